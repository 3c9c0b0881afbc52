#pragma once
// Moves the store's write-ahead log back into the database file on a thread of its own, so that a
// write on the main thread costs one commit and never the copying of a thousand pages. The writer's
// connection keeps committing into the log meanwhile; what a write acknowledged is in the log
// either way, so moving it later changes nothing about what survives a crash.
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace engine {

class WalCheckpointer {
 public:
  // Log size, in pages, that asks for a checkpoint (SQLite's own automatic threshold).
  static constexpr int kPages = 1000;
  // A log that grew this large despite the background (writes without a pause) has its rest
  // copied by the writer itself, so it cannot grow without bound.
  static constexpr int kForcePages = 4000;

  // Opens a second connection to `file` and takes over the checkpoints of `writer` (whose
  // automatic ones stop). Null when the connection cannot be opened; `writer` then keeps its
  // automatic checkpoints.
  static std::unique_ptr<WalCheckpointer> Start(const std::filesystem::path& file, sqlite3* writer);
  // Finishes a checkpoint under way and closes the connection; the writer's close does the last.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Checkpoints run so far (tests, benchmarks).
  int checkpointsRun() const;
  // Blocks until every checkpoint asked for so far has run (tests).
  void WaitIdle();

 private:
  WalCheckpointer(sqlite3* writer, sqlite3* own);
  static int OnCommit(void* self, sqlite3* db, const char* schema, int pages);
  void Run();

  sqlite3* writer_;
  sqlite3* db_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  int wantedPages_ = 0;  // log size at the latest request; 0 when nothing is asked
  bool busy_ = false;
  bool stop_ = false;
  int runs_ = 0;
  std::thread thread_;
};

}  // namespace engine
