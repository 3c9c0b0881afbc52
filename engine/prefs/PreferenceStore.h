#pragma once
// Typed key-value store for everything that survives a restart (text, 32-bit int, 32-bit float
// under text keys). Reads are served from memory; every write goes to SQLite at once in its own
// transaction (WAL, synchronous=NORMAL), so a killed process loses nothing it was told was written.
// The log is moved back into the file by a WalCheckpointer on its own thread. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class WalCheckpointer;

enum class PrefKind { None = 0, Text = 1, Int = 2, Float = 3 };

// "none", "text", "int" or "float".
const char* PrefKindName(PrefKind kind);

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.db";

  struct Options {
    // How long a write waits for a lock held by another connection before it fails.
    int busyTimeoutMs = 500;
    // How often a store that cannot write tries a writable connection again, at a write.
    int reconnectEveryMs = 2000;
  };

  // Opens (or creates) the store in `file`. A file that cannot be read as a sound store is moved
  // aside to "<file>.corrupt-<UTC time>" and a fresh store begins; see recoveredFromCorruption().
  // If even that fails the store runs from memory only (isPersistent() is false).
  // An empty path gives a memory-only store.
  explicit PreferenceStore(std::filesystem::path file, Options options);
  explicit PreferenceStore(std::filesystem::path file) : PreferenceStore(std::move(file), Options{}) {}
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The process-wide store the game uses. The app opens it with OpenInstance(dataDir); until then
  // (e.g. in a test that never opens one) a memory-only store stands in.
  static PreferenceStore& Instance();
  static PreferenceStore& OpenInstance(const std::filesystem::path& dataDir);
  static PreferenceStore& SetInstance(std::unique_ptr<PreferenceStore> store);
  static void CloseInstance();

  // A value of another kind than asked for reads as the default.
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  bool HasKey(std::string_view key) const;
  PrefKind Kind(std::string_view key) const;

  // Replace the key's value, whatever kind it had. The value is kept in memory even when the
  // write to disk fails; the result says whether it reached the file. After a failure every later
  // write tries again (a store that lost its connection reconnects, at most every two seconds),
  // and the first that succeeds writes every value kept in memory, so nothing set meanwhile is lost.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int32_t value);
  bool SetFloat(std::string_view key, float value);

  // For tools; the game itself never deletes.
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Writes that belong together (money and its ledger line, a box's record and the shelf it
  // filled) reach the file in one transaction or not at all. While a batch is open every setter
  // changes memory at once and defers the file; the outermost batch writes them when it ends.
  // `what` names the action in the log line of a failed write ("a sale").
  class Batch {
   public:
    explicit Batch(std::string_view what);
    Batch(PreferenceStore& store, std::string_view what);
    ~Batch() { Commit(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends the batch now. True when its writes reached the file, or when an outer batch holds
    // them still; false when they failed (they stay in memory, as any failed write does).
    bool Commit();

   private:
    PreferenceStore* store_;
    bool open_ = true;
  };
  bool inBatch() const { return batchDepth_ > 0; }
  // Transactions that reached the file since opening (tests and tools: one action, one write).
  uint64_t commits() const { return commits_; }

  std::size_t size() const { return values_.size(); }
  // Every key, in name order (tools and the debug inspector).
  std::vector<std::string> Keys() const;
  const std::filesystem::path& path() const { return path_; }
  bool isPersistent() const { return db_ != nullptr; }
  bool recoveredFromCorruption() const { return recovered_; }
  // Where the unreadable file went, when recoveredFromCorruption().
  const std::filesystem::path& movedAsidePath() const { return movedAside_; }
  // Why the file was moved aside or could not be used; empty when all went well.
  const std::string& openProblem() const { return openProblem_; }
  // Why progress cannot be saved right now ("the save folder or file is read-only", "the disk is
  // full", ...), for the player; empty while writes reach the file. A save that exists but could
  // only be read keeps its values and is never written over by a fresh one.
  const std::string& writeProblem() const { return writeProblem_; }
  // Null when checkpoints run inside writes (memory-only store, no second connection).
  WalCheckpointer* checkpointer() const { return checkpointer_.get(); }

 private:
  using Value = std::variant<std::string, int32_t, float>;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  enum class OpenResult { Ok, Unreadable, Unavailable };

  void CreateWhole();
  OpenResult TryOpen(std::string& problem, bool readOnly = false);
  void CloseDb();
  bool WriteFailed(int rc, std::string_view what, const std::string& which, const std::string& message = {});
  void BeginBatch(std::string_view what);
  bool EndBatch();
  int Upsert(std::string_view key, const Value& value);
  bool WriteBatch();
  bool Reconnect();
  bool WriteEverything();
  bool MoveAside(std::string& problem);
  void Put(std::string_view key, Value value);
  bool Write(std::string_view key, PrefKind kind, std::string_view text);
  bool NoteBatchKey(std::string_view key);
  bool Finish(int rc, std::string_view what, std::string_view key);

  std::filesystem::path path_;
  Options options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
  bool recovered_ = false;
  std::filesystem::path movedAside_;
  std::string openProblem_;
  int failedWrites_ = 0;  // consecutive; only the first of a run is logged
  std::string writeProblem_;
  bool readOnly_ = false;        // the connection can read but not write
  bool mayReconnect_ = true;     // false when an existing save could not even be read
  bool needsWriteAll_ = false;   // a write failed: the file lags behind memory
  int64_t lastReconnectMs_ = -1000000;
  int openRc_ = 0;  // the SQLite code of the last failed open
  int batchDepth_ = 0;
  uint64_t commits_ = 0;
  std::string batchWhat_;               // the outermost batch's action
  std::vector<std::string> batchKeys_;  // keys written in the open batch, once each, in order
};

}  // namespace engine
