#pragma once
// Generated assets kept on disk between runs (synthesised sounds, drawn icons), so a start does
// not make them again. Each pack is one file in the cache folder, a set of entries under 64-bit
// keys; a key is a hash of everything the entry was made from, the program's own identity
// included, so a changed recipe or a new build never meets an old entry. A file that is short,
// damaged or from another build is ignored and written afresh.
//
// Packs are read on first use and written by Flush() when something was added; a pack written
// keeps what this run read from it and what it added, so entries of older builds and rooms that
// changed do not pile up. Without a folder (tests, tools) nothing is read or written.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetCache {
 public:
  static void SetFolder(const std::filesystem::path& folder);
  static const std::filesystem::path& folder();

  // The entry under `key` in `pack`, when the pack on disk holds it intact.
  static std::optional<std::vector<uint8_t>> Get(std::string_view pack, uint64_t key);
  // Keeps an entry for the next Flush().
  static void Put(std::string_view pack, uint64_t key, std::vector<uint8_t> bytes);
  // Writes every pack that gained entries (whole, through a temporary file and a rename).
  static void Flush();
  // Forgets what was read (tests).
  static void Reset();

  // A hash that changes with the running program (its path, size and modification time); 0 when
  // the program cannot be found, and then nothing is cached.
  static uint64_t ProgramKey();
  static uint64_t Hash(const void* data, std::size_t size, uint64_t seed = 0);
  static uint64_t HashText(std::string_view text, uint64_t seed = 0) { return Hash(text.data(), text.size(), seed); }
};

}  // namespace engine
