/*
 * Looks for a font by file name through a list of folders and loads it whole into memory.
 * ReadFontFile gets the path from FindFontFile, and both report a miss as an empty result, so
 * callers test for empty.
 */
#include "engine/render/FontFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

std::string FindFontFile(const std::string& file) {
  namespace fs = std::filesystem;
  std::vector<fs::path> dirs;
  if (const char* env = std::getenv("TOVI_FONT_DIR")) dirs.emplace_back(env);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path d = exe.parent_path();
    dirs.push_back(d);
    dirs.push_back(d / "fonts");
    dirs.push_back(d.parent_path() / "fonts");
    dirs.push_back(d.parent_path().parent_path() / "fonts");
  }
#ifdef TOVI_FONT_DIR
  dirs.emplace_back(TOVI_FONT_DIR);
#endif
#ifdef TOVI_SYSTEM_FONT_DIR
  dirs.emplace_back(TOVI_SYSTEM_FONT_DIR);
#endif
  dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
  // The first folder holding a regular file of that name wins, so one under $TOVI_FONT_DIR is
  // taken before those beside the executable.
  for (const fs::path& d : dirs) {
    const fs::path p = d / file;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

std::vector<unsigned char> ReadFontFile(const std::string& file) {
  const std::string path = FindFontFile(file);
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size <= 0) return {};
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
  return bytes;
}

}  // namespace engine
