// In the browser there are no threads: the writer keeps SQLite's own checkpoints, which run inside
// its commits on the main loop (the store in the browser is small, so each copies little).
#include "engine/prefs/WalCheckpointer.h"

namespace engine {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path&, sqlite3*) { return nullptr; }

WalCheckpointer::~WalCheckpointer() = default;

int WalCheckpointer::checkpointsRun() const { return 0; }

void WalCheckpointer::WaitIdle() {}

}  // namespace engine
