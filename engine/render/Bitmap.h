#pragma once
// An RGBA picture in memory (8 bits a channel, rows top to bottom), and PNG output.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  Bitmap() = default;
  Bitmap(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});
  bool empty() const { return width <= 0 || height <= 0; }
  glm::u8vec4 At(int x, int y) const;  // outside reads as transparent black
  void Set(int x, int y, glm::u8vec4 c);
};

// Writes a PNG; false (and a logged reason) when the file cannot be written.
bool SavePng(const std::string& path, const Bitmap& image);
// Reads a PNG or any format stb_image knows; an empty image when it cannot.
Bitmap LoadBitmapFile(const std::string& path);

}  // namespace engine
