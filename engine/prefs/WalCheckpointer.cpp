#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path& file, sqlite3* writer) {
  if (!writer) return nullptr;
  sqlite3* own = nullptr;
  if (sqlite3_open_v2(file.c_str(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    Log::Warning("Saves: no background checkpoints for " + file.string() + " (" +
                 (own ? sqlite3_errmsg(own) : "cannot open") + "); they run inside writes");
    sqlite3_close(own);
    return nullptr;
  }
  // Syncs the log before copying it and the file after, as the automatic checkpoint does.
  sqlite3_exec(own, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(own, 1000);
  return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(writer, own));
}

WalCheckpointer::WalCheckpointer(sqlite3* writer, sqlite3* own) : writer_(writer), db_(own) {
  // Replaces the automatic checkpoint, which is itself a commit hook.
  sqlite3_wal_hook(writer_, &WalCheckpointer::OnCommit, this);
  thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
  sqlite3_wal_hook(writer_, nullptr, nullptr);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  sqlite3_close(db_);
}

int WalCheckpointer::OnCommit(void* self, sqlite3* db, const char*, int pages) {
  auto* c = static_cast<WalCheckpointer*>(self);
  if (pages < kPages) return SQLITE_OK;
  // Writes without a pause never let a background checkpoint finish (the log starts over only
  // when everything in it was copied before the next write). The writer then copies the little
  // the background left over itself; passive, so it never waits for the other connection.
  if (pages >= kForcePages) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  {
    std::lock_guard lock(c->mutex_);
    c->wantedPages_ = pages;
  }
  c->wake_.notify_one();
  return SQLITE_OK;
}

void WalCheckpointer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || wantedPages_ > 0; });
    if (stop_) break;
    wantedPages_ = 0;
    busy_ = true;
    lock.unlock();
    // Passive: copies what it can without ever making the writer wait. The writer starts the log
    // from the top again on its next commit once everything has been copied.
    int logged = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      Log::Warning(std::string("Saves: a background checkpoint failed (") + sqlite3_errmsg(db_) + ")");
    lock.lock();
    busy_ = false;
    ++runs_;
    idle_.notify_all();
  }
}

int WalCheckpointer::checkpointsRun() const {
  std::lock_guard lock(mutex_);
  return runs_;
}

void WalCheckpointer::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stop_ || (!busy_ && wantedPages_ == 0); });
}

}  // namespace engine
