/*
 * Keeps an RGBA picture as one flat byte vector and moves pictures to and from image files through
 * stb; pixel (x, y) starts at byte (y * width + x) * 4, so size and vector must agree.
 */
#include "engine/render/Bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

// A negative size becomes 0, which leaves the vector empty and the loop without a step.
Bitmap::Bitmap(int w, int h, glm::u8vec4 fill) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
  rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = fill.r;
    rgba[i + 1] = fill.g;
    rgba[i + 2] = fill.b;
    rgba[i + 3] = fill.a;
  }
}

glm::u8vec4 Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, glm::u8vec4 c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

bool SavePng(const std::string& path, const Bitmap& image) {
  if (image.empty()) {
    Log::Error("screenshot " + path + ": no picture to write");
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Log::Error("cannot write " + path);
    return false;
  }
  return true;
}

Bitmap LoadBitmapFile(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The final 4 forces four channels whatever the file holds, so the copy below can count on w * h
  // * 4 bytes.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  Bitmap img;
  if (!data) return img;
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
  // stb allocated the buffer, so it is freed here once copied.
  stbi_image_free(data);
  return img;
}

}  // namespace engine
