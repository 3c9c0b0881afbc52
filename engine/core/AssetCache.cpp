/*
 * Keeps generated assets between runs in one file per pack, under 64-bit keys. The first Get or
 * Put on a pack reads its whole file; Get then hands entries out, Put collects new ones, and
 * nothing reaches the disk before Flush. One mutex guards the packs: Get, Put and Flush hold it
 * while they call the helpers, which do not lock. With no folder set or no program key, Get finds
 * nothing and Put drops its data.
 */
#include "engine/core/AssetCache.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// File: magic, entry count, then per entry key, size, checksum, bytes; all little-endian u64.
constexpr char kMagic[8] = {'T', 'O', 'V', 'I', 'C', 'A', 'C', '1'};

struct Pack {
  // Read from disk and not yet handed out; an entry leaves memory once taken.
  std::map<uint64_t, std::vector<uint8_t>> entries;
  std::map<uint64_t, std::vector<uint8_t>> added;  // made this run, for the next Flush
  std::set<uint64_t> taken;                        // read this run; kept when the pack is written again
  bool loaded = false;
  bool dirty = false;
  bool damaged = false;
};

struct State {
  std::mutex mutex;
  fs::path folder;
  std::map<std::string, Pack, std::less<>> packs;
};

State& S() {
  static State s;
  return s;
}

bool ReadU64(std::FILE* f, uint64_t& v) { return std::fread(&v, sizeof v, 1, f) == 1; }

// Reads into a local map and hands it over only if the whole file checks out, so a damaged pack
// yields no entries. A file that cannot be opened counts as an empty pack.
void LoadPack(const fs::path& file, Pack& pack) {
  pack.loaded = true;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return;
  std::error_code ec;
  const uint64_t fileSize = fs::file_size(file, ec);
  char magic[8];
  uint64_t count = 0;
  bool ok = !ec && std::fread(magic, 1, 8, f) == 8 && std::memcmp(magic, kMagic, 8) == 0 && ReadU64(f, count);
  // Counts the bytes the format accounts for: 16 for magic and count, then 24 per entry header
  // plus its data. One entry of 100 bytes needs a file of exactly 140.
  uint64_t used = 16;
  std::map<uint64_t, std::vector<uint8_t>> entries;
  for (uint64_t i = 0; ok && i < count; ++i) {
    uint64_t key = 0, size = 0, sum = 0;
    ok = ReadU64(f, key) && ReadU64(f, size) && ReadU64(f, sum);
    used += 24;
    // The size is checked against what is left of the file before it is used to allocate; min
    // keeps the unsigned subtraction from wrapping.
    if (!ok || size > fileSize - std::min(used, fileSize)) {
      ok = false;
      break;
    }
    std::vector<uint8_t> bytes(size);
    ok = (size == 0 || std::fread(bytes.data(), 1, size, f) == size) && AssetCache::Hash(bytes.data(), size) == sum;
    used += size;
    if (ok) entries.emplace(key, std::move(bytes));
  }
  std::fclose(f);
  if (!ok || used != fileSize) {
    Log::Warning("Asset cache: " + file.string() + " is damaged; it is made again");
    pack.damaged = true;
    return;
  }
  pack.entries = std::move(entries);
}

// The caller must hold the mutex, and the pointer is good only until SetFolder or Reset clears the
// packs.
Pack* Open(State& s, std::string_view name) {
  // Without knowing which program made an entry, an old one could be taken for new.
  if (s.folder.empty() || AssetCache::ProgramKey() == 0) return nullptr;
  auto it = s.packs.find(name);
  if (it == s.packs.end()) it = s.packs.emplace(std::string(name), Pack{}).first;
  if (!it->second.loaded) LoadPack(s.folder / (it->first + ".cache"), it->second);
  return &it->second;
}

}  // namespace

void AssetCache::SetFolder(const fs::path& folder) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.folder = folder;
  s.packs.clear();
}

const fs::path& AssetCache::folder() { return S().folder; }

std::optional<std::vector<uint8_t>> AssetCache::Get(std::string_view pack, uint64_t key) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  Pack* p = Open(s, pack);
  if (!p) return std::nullopt;
  auto it = p->entries.find(key);
  if (it == p->entries.end()) return std::nullopt;
  // Moved out, not copied: a second Get of the same key in this run misses unless the packs are
  // cleared in between.
  std::vector<uint8_t> bytes = std::move(it->second);
  p->entries.erase(it);
  p->taken.insert(key);
  return bytes;
}

void AssetCache::Put(std::string_view pack, uint64_t key, std::vector<uint8_t> bytes) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  Pack* p = Open(s, pack);
  if (!p) return;
  p->added[key] = std::move(bytes);
  p->dirty = true;
}

void AssetCache::Flush() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.folder.empty() || ProgramKey() == 0) return;
  for (auto& named : s.packs) {
    const std::string& name = named.first;
    Pack& pack = named.second;
    if (!pack.dirty) continue;
    pack.dirty = false;
    std::error_code ec;
    fs::create_directories(s.folder, ec);
    const fs::path file = s.folder / (name + ".cache"), tmp = s.folder / (name + ".cache.tmp");
    // What this run read from disk (unless damaged) and what it made; entries nobody asked for (an
    // older build's, a room since rebuilt) go.
    Pack all;
    // Entries handed out have left memory, so the file is read again to carry them over.
    if (!pack.damaged) LoadPack(file, all);
    std::erase_if(all.entries, [&](const auto& e) { return !pack.taken.count(e.first); });
    for (auto& [key, bytes] : pack.added) all.entries[key] = std::move(bytes);
    pack.added.clear();
    pack.damaged = false;
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f != nullptr;
    auto u64 = [&](uint64_t v) { ok = ok && std::fwrite(&v, sizeof v, 1, f) == 1; };
    if (ok) ok = std::fwrite(kMagic, 1, 8, f) == 8;
    u64(all.entries.size());
    for (const auto& [key, bytes] : all.entries) {
      u64(key);
      u64(bytes.size());
      u64(Hash(bytes.data(), bytes.size()));
      ok = ok && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    }
    if (f && std::fclose(f) != 0) ok = false;
    // The old pack stays in place until the new one is completely written and closed, so a failed
    // write leaves it as it was.
    if (ok) fs::rename(tmp, file, ec);
    if (!ok || ec) {
      fs::remove(tmp, ec);
      Log::Warning("Asset cache: cannot write " + file.string() + "; the assets are made again next time");
    }
  }
}

void AssetCache::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.packs.clear();
}

uint64_t AssetCache::ProgramKey() {
  // Path, size and modification time identify the build, so a rebuilt program gets a new key.
  // Where the link cannot be read the key is 0, which turns the cache off.
  static const uint64_t key = [] {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return uint64_t(0);
    const uint64_t size = fs::file_size(exe, ec);
    const auto mtime = static_cast<long long>(fs::last_write_time(exe, ec).time_since_epoch().count());
    const std::string id = exe.string() + ":" + std::to_string(size) + ":" + std::to_string(mtime);
    return HashText(id, 0x7E57);
  }();
  return key;
}

uint64_t AssetCache::Hash(const void* data, std::size_t size, uint64_t seed) {
  // FNV-1a over 8-byte words, with a final mix.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = 0xcbf29ce484222325ull ^ (seed * 0x9E3779B97F4A7C15ull) ^ size;
  std::size_t i = 0;
  // Whole words first, then the tail byte by byte: 20 bytes make two words and four single bytes.
  // Pack files store this hash as their checksum, so different arithmetic makes existing packs
  // read as damaged.
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace engine
