#include "engine/prefs/PreferenceStore.h"

#include <algorithm>

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/NumberText.h"
#include "engine/prefs/WalCheckpointer.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Any text, including an empty view whose data() is null: binding a null pointer would store NULL.
const char* Data(std::string_view s) { return s.data() ? s.data() : ""; }

std::string Quote(std::string_view s) {
  constexpr std::size_t kMax = 80;
  std::string out = "\"";
  out.append(s.substr(0, kMax));
  if (s.size() > kMax) out += "...";
  out += '"';
  return out;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Lock contention, I/O and memory trouble say nothing about the file's contents, so they must not
// get a good save moved aside.
bool IsTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

// For the player: why progress cannot be saved.
std::string WriteReason(int rc) {
  switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "the save folder or file is read-only";
    case SQLITE_CANTOPEN:
      return "the save file cannot be opened";
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program holds the save";
    case SQLITE_IOERR:
      return "the disk reported an error";
    default:
      return sqlite3_errstr(rc);
  }
}

// "file:" URI of a path for a read-only connection, every unsafe byte percent-encoded.
std::string ReadOnlyUri(const fs::path& path, bool immutable) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  out += immutable ? "?immutable=1" : "?mode=ro";
  return out;
}

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"  // 1 text, 2 int, 3 float (PrefKind)
    " value TEXT NOT NULL"     // numbers as C-locale text
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

}  // namespace

const char* PrefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Text:
      return "text";
    case PrefKind::Int:
      return "int";
    case PrefKind::Float:
      return "float";
    default:
      return "none";
  }
}

// ---- opening and recovery ----

PreferenceStore::PreferenceStore(fs::path file, Options options) : path_(std::move(file)), options_(options) {
  if (path_.empty()) return;
  std::error_code ec;
  const bool existed = fs::exists(path_, ec);
  std::string problem;
  const OpenResult first = TryOpen(problem);
  if (first == OpenResult::Ok) {
    Log::Info("Saves: opened " + path_.string() + ", " + std::to_string(values_.size()) + " keys");
    if (readOnly_)
      Log::Error("Saves: " + path_.string() + " can be read but not written (" + writeProblem_ +
                 "); progress cannot be saved until it can");
    return;
  }
  values_.clear();
  openProblem_ = problem;
  const int openRc = openRc_;
  if (first == OpenResult::Unavailable && existed) {
    // A save that is there but cannot be written (a read-only folder) is played from as it is;
    // starting a fresh game over it would lose it the moment writing works again.
    std::string readProblem;
    if (TryOpen(readProblem, /*readOnly=*/true) == OpenResult::Ok) {
      readOnly_ = true;
      writeProblem_ = WriteReason(openRc);
      Log::Error("Saves: " + path_.string() + " can be read but not written (" + problem + "); its " +
                 std::to_string(values_.size()) + " keys are kept, progress cannot be saved until it can");
      return;
    }
    values_.clear();
    mayReconnect_ = false;
    writeProblem_ = "the saved game cannot be read";
    Log::Error("Saves: cannot use " + path_.string() + " (" + problem + "; reading only: " + readProblem +
               "); it is left as it is and progress of this run will not be kept");
    return;
  }
  if (first == OpenResult::Unavailable || !existed) {
    writeProblem_ = WriteReason(openRc);
    Log::Error("Saves: cannot use " + path_.string() + " (" + problem + "); progress of this run will not be kept");
    return;
  }
  std::string moveProblem;
  if (!MoveAside(moveProblem)) {
    mayReconnect_ = false;
    writeProblem_ = "the saved game cannot be read or moved aside";
    Log::Error("Saves: " + path_.string() + " is unreadable (" + problem + ") and could not be moved aside (" +
               moveProblem + "); progress of this run will not be kept");
    return;
  }
  recovered_ = true;
  std::string again;
  if (TryOpen(again) != OpenResult::Ok) {
    values_.clear();
    writeProblem_ = WriteReason(openRc_);
    Log::Error("Saves: " + path_.string() + " was unreadable (" + problem + ") and was moved aside to " +
               movedAside_.string() + ", but a fresh save could not be started (" + again +
               "); progress of this run will not be kept");
    return;
  }
  Log::Error("Saves: " + path_.string() + " was unreadable (" + problem + "); moved it aside to " +
             movedAside_.string() + " and started a fresh save");
}

PreferenceStore::~PreferenceStore() { CloseDb(); }

void PreferenceStore::CloseDb() {
  checkpointer_.reset();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_finalize(deleteAll_);
  upsert_ = delete_ = deleteAll_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// A new save is made whole under another name and then moved into place, so a save file that is
// there was never left half-made by this game (killed between creating the file and writing its
// first page): an empty one was emptied by something else. Failing here changes nothing; the
// ordinary open then meets the same problem and reports it.
void PreferenceStore::CreateWhole() {
  std::error_code ec;
  const std::string fresh = path_.string() + ".new";
  for (const char* side : {"", "-journal", "-wal", "-shm"}) fs::remove(fresh + side, ec);
  sqlite3* db = nullptr;
  const bool made =
      sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) ==
          SQLITE_OK &&
      sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (db) sqlite3_close(db);
  if (made) fs::rename(fresh, path_, ec);
  for (const char* side : {"", "-journal"}) fs::remove(fresh + side, ec);
}

PreferenceStore::OpenResult PreferenceStore::TryOpen(std::string& problem, bool readOnly) {
  values_.clear();
  openRc_ = SQLITE_OK;
  // Something that is not an SQLite file at all goes aside before SQLite touches it or its sidecars.
  {
    std::error_code ec;
    if (!readOnly && !fs::exists(path_, ec)) CreateWhole();
    // A save never shrinks to nothing by itself: an empty file is as unreadable as a broken one.
    if (fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0) {
      problem = "the file is empty";
      return OpenResult::Unreadable;
    }
    if (fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) > 0) {
      char magic[16] = {};
      std::FILE* f = std::fopen(path_.c_str(), "rb");
      const std::size_t n = f ? std::fread(magic, 1, sizeof magic, f) : 0;
      if (f) std::fclose(f);
      if (!f) {
        problem = "cannot read the file";
        return OpenResult::Unavailable;
      }
      if (n != sizeof magic || std::memcmp(magic, "SQLite format 3", sizeof magic) != 0) {
        problem = "not a database file";
        return OpenResult::Unreadable;
      }
    }
  }

  int rc = SQLITE_OK;
  if (!readOnly) {
    rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                         nullptr);
  } else {
    // Without a writable folder SQLite may not manage its shared-memory file; an immutable
    // connection reads the file as it lies.
    for (bool immutable : {false, true}) {
      const std::string uri = ReadOnlyUri(path_, immutable);
      rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
      if (rc == SQLITE_OK &&
          sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK)
        break;
      if (rc == SQLITE_OK) rc = sqlite3_errcode(db_);
      if (!immutable) {
        sqlite3_close(db_);
        db_ = nullptr;
      }
    }
  }
  auto fail = [&](int code, const std::string& step) {
    openRc_ = code;
    problem = step + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    // Leave a WAL as it is, so the file goes aside exactly as found.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseDb();
    return IsTransient(code) ? OpenResult::Unavailable : OpenResult::Unreadable;
  };
  // Runs a statement that returns at most one text; `out` gets it.
  auto query = [&](const char* sql, std::string* out) {
    sqlite3_stmt* st = nullptr;
    int r = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (r == SQLITE_OK) {
      r = sqlite3_step(st);
      if (r == SQLITE_ROW && out) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        *out = t ? t : "";
      }
      if (r == SQLITE_ROW || r == SQLITE_DONE) r = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return r;
  };
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
  // SQLite falls back to reading when the file or its folder cannot be written. On a read-only
  // file system it then cannot make the shared-memory file a save in WAL mode needs, and every
  // read fails as if the file were broken: such a save is opened for reading instead.
  if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
    CloseDb();
    openRc_ = SQLITE_READONLY;
    problem = "the file or its folder is read-only";
    return OpenResult::Unavailable;
  }

  // Nothing is written before the file has proved sound and of the right shape.
  std::string verdict;
  if ((rc = query("PRAGMA integrity_check", &verdict)) != SQLITE_OK) return fail(rc, "integrity check");
  if (verdict != "ok") {
    for (char& c : verdict)
      if (c == '\n') c = ' ';
    problem = "integrity check failed: " + verdict.substr(0, 200);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseDb();
    return OpenResult::Unreadable;
  }
  std::string hasTable;
  if ((rc = query("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &hasTable)) != SQLITE_OK)
    return fail(rc, "schema");
  if (hasTable.empty() && readOnly) return OpenResult::Ok;  // a save without values yet
  if (hasTable.empty() && (rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, "schema");
  // A table of another shape fails here.
  if ((rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &delete_,
                               nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_, nullptr)) !=
          SQLITE_OK)
    return fail(rc, "schema");

  sqlite3_stmt* st = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr)) != SQLITE_OK)
    return fail(rc, "load");
  int skipped = 0;
  std::string firstSkipped;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    const int kind = sqlite3_column_int(st, 1);
    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    const std::string_view text(v ? v : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
    bool ok = k && v;
    if (ok) {
      switch (kind) {
        case static_cast<int>(PrefKind::Text):
          values_.emplace(key, std::string(text));
          break;
        case static_cast<int>(PrefKind::Int):
          if (auto i = ParseInt(text))
            values_.emplace(key, *i);
          else
            ok = false;
          break;
        case static_cast<int>(PrefKind::Float):
          if (auto f = ParseFloat(text))
            values_.emplace(key, *f);
          else
            ok = false;
          break;
        default:
          ok = false;
      }
    }
    if (!ok && skipped++ == 0) firstSkipped = key;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return fail(rc, "load");

  if (readOnly) return OpenResult::Ok;
  // WAL keeps every commit across a crash of the process; NORMAL skips the fsync per commit.
  // A file that cannot switch (read-only) still serves its values; its writes fail and say so.
  std::string mode;
  rc = query("PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK || mode != "wal")
    Log::Warning("Saves: " + path_.string() + " is not in WAL mode (" + (rc ? sqlite3_errmsg(db_) : mode) + ")");
  if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    Log::Warning("Saves: cannot set synchronous=NORMAL on " + path_.string() + " (" + sqlite3_errmsg(db_) + ")");
  if (rc == SQLITE_OK && mode == "wal") checkpointer_ = WalCheckpointer::Start(path_, db_);

  if (skipped)
    Log::Warning("Saves: ignored " + std::to_string(skipped) + " unreadable value(s) in " + path_.string() +
                 ", first under " + Quote(firstSkipped));
  return OpenResult::Ok;
}

bool PreferenceStore::MoveAside(std::string& problem) {
  const std::string base = path_.string() + ".corrupt-" + UtcStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(path_, target, ec);
  if (ec) {
    problem = ec.message();
    return false;
  }
  movedAside_ = target;
  // The sidecars go along: a stale WAL left beside the fresh file would be replayed into it.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path side = path_.string() + suffix;
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, target + suffix, ec);
    if (ec) {
      problem = side.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// ---- the process-wide store ----

namespace {
std::unique_ptr<PreferenceStore> g_instance;
}

PreferenceStore& PreferenceStore::Instance() {
  if (!g_instance) {
    Log::Warning("Saves: no save file was opened; values live in memory only");
    g_instance = std::make_unique<PreferenceStore>(fs::path{});
  }
  return *g_instance;
}

PreferenceStore& PreferenceStore::OpenInstance(const fs::path& dataDir) {
  g_instance.reset();
  std::error_code ec;
  if (!dataDir.empty()) fs::create_directories(dataDir, ec);
  if (ec) Log::Error("Saves: cannot create " + dataDir.string() + " (" + ec.message() + ")");
  g_instance = std::make_unique<PreferenceStore>(dataDir / kFileName);
  return *g_instance;
}

PreferenceStore& PreferenceStore::SetInstance(std::unique_ptr<PreferenceStore> store) {
  g_instance = std::move(store);
  return Instance();
}

void PreferenceStore::CloseInstance() { g_instance.reset(); }

// ---- reads ----

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(def);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t def) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
  return def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* f = std::get_if<float>(&it->second)) return *f;
  return def;
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

PrefKind PreferenceStore::Kind(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return PrefKind::None;
  switch (it->second.index()) {
    case 0:
      return PrefKind::Text;
    case 1:
      return PrefKind::Int;
    default:
      return PrefKind::Float;
  }
}

// ---- writes ----

void PreferenceStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
  return Write(key, PrefKind::Text, value);
}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) {
  Put(key, value);
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return Write(key, PrefKind::Int, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  Put(key, value);
  // Shortest form that reads back as the same float, always with '.'.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return Write(key, PrefKind::Float, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

namespace {

// A batch's keys for a log line: the first few, quoted.
std::string KeyList(const std::vector<std::string>& keys) {
  constexpr std::size_t kShown = 4;
  std::string out;
  for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) {
    if (i) out += ", ";
    out += Quote(keys[i]);
  }
  if (keys.size() > kShown) out += " and " + std::to_string(keys.size() - kShown) + " more";
  return out;
}

}  // namespace

// Inside a batch a change only marks its key; the batch's end writes them all in one transaction.
bool PreferenceStore::NoteBatchKey(std::string_view key) {
  if (std::find(batchKeys_.begin(), batchKeys_.end(), key) == batchKeys_.end()) batchKeys_.emplace_back(key);
  return db_ && !readOnly_;
}

bool PreferenceStore::Write(std::string_view key, PrefKind kind, std::string_view text) {
  if (batchDepth_ > 0) return NoteBatchKey(key);
  if (!db_ || readOnly_) return Reconnect();
  sqlite3_bind_text64(upsert_, 1, Data(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
  sqlite3_bind_text64(upsert_, 3, Data(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  const int rc = sqlite3_step(upsert_);
  bool ok = Finish(rc, "write", key);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (ok && needsWriteAll_) ok = WriteEverything();
  return ok;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  if (batchDepth_ > 0) return NoteBatchKey(key);
  if (!db_ || readOnly_) return Reconnect();
  sqlite3_bind_text64(delete_, 1, Data(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  const int rc = sqlite3_step(delete_);
  bool ok = Finish(rc, "delete", key);
  sqlite3_reset(delete_);
  sqlite3_clear_bindings(delete_);
  if (ok && needsWriteAll_) ok = WriteEverything();
  return ok;
}

bool PreferenceStore::DeleteAll() {
  values_.clear();
  if (batchDepth_ > 0) {
    // Everything memory holds is what the file must hold: the next write writes it all.
    needsWriteAll_ = true;
    return db_ && !readOnly_;
  }
  if (!db_ || readOnly_) return Reconnect();
  const int rc = sqlite3_step(deleteAll_);
  bool ok = Finish(rc, "delete all", {});
  sqlite3_reset(deleteAll_);
  if (ok && needsWriteAll_) ok = WriteEverything();
  return ok;
}

bool PreferenceStore::Finish(int rc, std::string_view what, std::string_view key) {
  if (rc == SQLITE_DONE) {
    ++commits_;
    if (failedWrites_ > 0)
      Log::Info("Saves: writing to " + path_.string() + " works again after " + std::to_string(failedWrites_) +
                " failed write(s)");
    failedWrites_ = 0;
    if (!needsWriteAll_) writeProblem_.clear();
    return true;
  }
  return WriteFailed(rc, what, key.empty() && what == "delete all" ? std::string("every value") : Quote(key));
}

// `which` names what was not written; `message` is SQLite's own word on it, taken before anything
// else (a rollback) could replace it.
bool PreferenceStore::WriteFailed(int rc, std::string_view what, const std::string& which, const std::string& message) {
  needsWriteAll_ = true;
  writeProblem_ = WriteReason(rc);
  const std::string why = !message.empty() ? message : db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  // A full disk would otherwise log on every frame; one line per run of failures is enough.
  if (failedWrites_++ == 0)
    Log::Error("Saves: could not " + std::string(what) + " " + which + " in " + path_.string() + " (" + why +
               "); every value is kept and written once saving works again");
  return false;
}

// Runs one upsert of a value as memory holds it.
int PreferenceStore::Upsert(std::string_view key, const Value& value) {
  std::string text;
  PrefKind kind = PrefKind::Text;
  if (auto* str = std::get_if<std::string>(&value)) {
    text = *str;
  } else if (auto* i = std::get_if<int32_t>(&value)) {
    kind = PrefKind::Int;
    text = FormatInt(*i);
  } else {
    kind = PrefKind::Float;
    text = FormatFloat(std::get<float>(value));
  }
  sqlite3_bind_text64(upsert_, 1, Data(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
  sqlite3_bind_text64(upsert_, 3, Data(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  const int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc;
}

namespace {

// After a failed step or COMMIT: SQLite's message, then a rollback if a transaction is still open
// (a failed COMMIT of a full disk has rolled back by itself).
std::string RollBack(sqlite3* db) {
  std::string message = sqlite3_errmsg(db);
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return message;
}

}  // namespace

// The file gets exactly what memory holds, in one transaction: what a failed write left out and
// what was deleted meanwhile.
bool PreferenceStore::WriteEverything() {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  std::string message;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    for (auto it = values_.begin(); rc == SQLITE_DONE && it != values_.end(); ++it) rc = Upsert(it->first, it->second);
    if (rc == SQLITE_DONE) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) message = RollBack(db_);
  }
  if (rc != SQLITE_OK)
    return WriteFailed(rc, "write", "the " + std::to_string(values_.size()) + " values kept in memory", message);
  needsWriteAll_ = false;
  writeProblem_.clear();
  ++commits_;
  Log::Info("Saves: every value is in " + path_.string() + " again (" + std::to_string(values_.size()) + " keys)");
  return true;
}

// ---- batches ----

PreferenceStore::Batch::Batch(std::string_view what) : Batch(PreferenceStore::Instance(), what) {}

PreferenceStore::Batch::Batch(PreferenceStore& store, std::string_view what) : store_(&store) {
  store_->BeginBatch(what);
}

bool PreferenceStore::Batch::Commit() {
  if (!open_) return true;
  open_ = false;
  return store_->EndBatch();
}

void PreferenceStore::BeginBatch(std::string_view what) {
  if (batchDepth_++ == 0) {
    batchWhat_ = what;
    batchKeys_.clear();
  }
}

bool PreferenceStore::EndBatch() {
  if (batchDepth_ <= 0) return false;
  if (--batchDepth_ > 0) return db_ && !readOnly_;
  if (batchKeys_.empty() && !needsWriteAll_) return true;
  if (!db_ || readOnly_) {
    batchKeys_.clear();
    return Reconnect();
  }
  if (needsWriteAll_) {
    batchKeys_.clear();
    return WriteEverything();
  }
  const bool ok = WriteBatch();
  batchKeys_.clear();
  return ok;
}

bool PreferenceStore::WriteBatch() {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  std::string message;
  if (rc == SQLITE_OK) {
    rc = SQLITE_DONE;
    for (std::size_t i = 0; rc == SQLITE_DONE && i < batchKeys_.size(); ++i) {
      const std::string& key = batchKeys_[i];
      auto it = values_.find(key);
      if (it != values_.end()) {
        rc = Upsert(key, it->second);
      } else {
        sqlite3_bind_text64(delete_, 1, Data(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        rc = sqlite3_step(delete_);
        sqlite3_reset(delete_);
        sqlite3_clear_bindings(delete_);
      }
    }
    if (rc == SQLITE_DONE) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) message = RollBack(db_);
  } else {
    message = sqlite3_errmsg(db_);
  }
  if (rc != SQLITE_OK) return WriteFailed(rc, "write", batchWhat_ + " (" + KeyList(batchKeys_) + ")", message);
  return Finish(SQLITE_DONE, "write", {});
}

// A store that can only read, or lost its file, tries a writable connection again; it keeps the
// values in memory, which are newer than the file's.
bool PreferenceStore::Reconnect() {
  if (path_.empty() || !mayReconnect_) return false;
  const int64_t now = SteadyMs();
  if (now - lastReconnectMs_ < options_.reconnectEveryMs) return false;
  lastReconnectMs_ = now;
  auto kept = std::move(values_);
  CloseDb();
  readOnly_ = false;
  std::string problem;
  const OpenResult r = TryOpen(problem);
  values_ = std::move(kept);
  if (r != OpenResult::Ok || readOnly_) {
    CloseDb();
    readOnly_ = false;
    if (r != OpenResult::Ok) writeProblem_ = WriteReason(openRc_);
    return false;
  }
  needsWriteAll_ = true;
  return WriteEverything();
}

}  // namespace engine

namespace engine {

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace engine
