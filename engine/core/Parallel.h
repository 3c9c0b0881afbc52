#pragma once
// Independent pieces of one job run side by side on a few threads, the caller's among them.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace engine {

// Calls work(i) for every i in [0, count), each once, on up to 8 threads; returns when all are done.
// Where the machine has one core (or no threads), the caller does them all in order.
template <class Work>
void ParallelFor(std::size_t count, Work&& work) {
  std::atomic<std::size_t> next{0};
  auto drain = [&] {
    for (std::size_t i; (i = next++) < count;) work(i);
  };
  const std::size_t threads = std::min<std::size_t>(count, std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<std::thread> pool;
  for (std::size_t k = 1; k < threads; ++k) pool.emplace_back(drain);
  drain();
  for (std::thread& t : pool) t.join();
}

}  // namespace engine
