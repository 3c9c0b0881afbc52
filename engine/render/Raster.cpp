/*
 * Rasterises shapes on the CPU. A shape is a yes/no test on points, built from the polygon and
 * distance helpers; Fill turns its answers into a coverage per pixel, BlendMask reads coverage
 * from a mask, and both composite through BlendPixel.
 */
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>

namespace engine::raster {

// Even-odd rule: every edge crossed by a ray from p towards +x flips the answer. An edge counts
// only when its ends lie on different sides of p.y, so horizontal edges never reach the division.
bool InPolygon(const std::vector<glm::vec2>& poly, glm::vec2 p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  // The floor on the squared length turns a zero-length segment into the distance to point a.
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.f, 1.f);
  return glm::length(p - (a + ab * t));
}

float RoundBoxDistance(glm::vec2 p, float halfSize, float radius) {
  // Signed distance: negative inside, 0 on the edge. The centre of a box with halfSize 0.98 and
  // radius 0.35 gives -0.63 - 0.35 = -0.98.
  const glm::vec2 q = glm::abs(p) - glm::vec2(halfSize - radius);
  return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

namespace {
void BlendPixel(Bitmap& img, int x, int y, glm::u8vec4 c, float coverage) {
  if (coverage <= 0.f) return;
  const float a = float(c.a) / 255.f * coverage;
  const glm::u8vec4 d = img.At(x, y);
  const float da = float(d.a) / 255.f;
  // Source-over with straight alpha, hence the division by outA below. White at half coverage over
  // a clear pixel stays 255 white with alpha 128.
  const float outA = a + da * (1.f - a);
  if (outA <= 0.f) return;
  glm::u8vec4 o;
  for (int k = 0; k < 3; ++k)
    o[k] = uint8_t(std::lround((float(c[k]) * a + float(d[k]) * da * (1.f - a)) / outA));
  o.a = uint8_t(std::lround(outA * 255.f));
  img.Set(x, y, o);
}
}  // namespace

void Fill(Bitmap& img, const Shape& shape, glm::u8vec4 color) {
  constexpr int kSamples = 4;
  const glm::vec2 px(2.f / float(img.width), 2.f / float(img.height));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const glm::vec2 corner(float(x) * px.x - 1.f, float(y) * px.y - 1.f);
      // Pixels whose corners and centre agree are wholly in or out (shapes here have no
      // details smaller than a pixel); only edge pixels are sampled finely.
      const bool c0 = shape(corner), c1 = shape(corner + glm::vec2(px.x, 0.f)), c2 = shape(corner + glm::vec2(0.f, px.y)),
                 c3 = shape(corner + px), cc = shape(corner + px * 0.5f);
      if (c0 == c1 && c1 == c2 && c2 == c3 && c3 == cc) {
        if (cc) BlendPixel(img, x, y, color, 1.f);
        continue;
      }
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += shape(corner + glm::vec2((float(sx) + 0.5f) / kSamples * px.x, (float(sy) + 0.5f) / kSamples * px.y)) ? 1 : 0;
      // With 4 of 16 samples inside, the colour is blended at 0.25.
      BlendPixel(img, x, y, color, float(hits) / float(kSamples * kSamples));
    }
}

void BlendMask(Bitmap& img, const unsigned char* mask, int w, int h, int stride, int x0, int y0, glm::u8vec4 color) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) BlendPixel(img, x0 + x, y0 + y, color, float(mask[y * stride + x]) / 255.f);
}

}  // namespace engine::raster
