// Runs a fuzz target without libFuzzer: every file of a corpus folder, then byte mutations of
// them (flips, truncations, insertions) with a fixed seed, so CI exercises each parser.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target that is linked with this main.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [MUTATIONS]\n", argv[0]);
    return 2;
  }
  std::vector<std::string> inputs;
  for (auto& e : std::filesystem::directory_iterator(argv[1])) {
    std::ifstream in(e.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The empty input is a case of its own, and it keeps the list from being empty, so the modulo
  // below never divides by zero.
  inputs.emplace_back();
  for (auto& s : inputs) LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  const long mutations = argc > 2 ? std::atol(argv[2]) : 1000;
  // The seed fixes the number sequence, but the order of directory_iterator is unspecified, so
  // another file system may pair the numbers with other files.
  std::mt19937 rng(12345);
  for (long i = 0; i < mutations; ++i) {
    std::string s = inputs[rng() % inputs.size()];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < edits; ++k) {
      // Taken anew for each edit because the length changes. Position 0 is still valid for an
      // insertion into an empty string.
      const std::size_t pos = s.empty() ? 0 : rng() % s.size();
      switch (rng() % 4) {
        case 0: if (!s.empty()) s[pos] = static_cast<char>(rng()); break;
        case 1: s.resize(pos); break;
        // Thirteen characters, the last being the explicit zero byte at index 12.
        case 2: s.insert(pos, 1, "{}[]\",:0-e\\u\x00"[rng() % 13]); break;
        case 3: if (!s.empty()) s.insert(pos, s.substr(pos, rng() % 16)); break;
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  std::printf("replayed %zu inputs and %ld mutations\n", inputs.size(), mutations);
  return 0;
}
