#pragma once
// Small software rasteriser for generated sprites and icons (internal).
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine::raster {

// Shapes are tested in [-1, 1] x [-1, 1], y down.
using Shape = std::function<bool(glm::vec2)>;

bool InPolygon(const std::vector<glm::vec2>& poly, glm::vec2 p);
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);
float RoundBoxDistance(glm::vec2 p, float halfSize, float radius);

// Blends `color` over the image wherever the shape covers it (4 x 4 samples a pixel).
void Fill(Bitmap& img, const Shape& shape, glm::u8vec4 color);
// Blends a coverage mask (0..255) at (x0, y0) in `color`.
void BlendMask(Bitmap& img, const unsigned char* mask, int w, int h, int stride, int x0, int y0, glm::u8vec4 color);

}  // namespace engine::raster
