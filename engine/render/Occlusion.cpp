/*
 * Builds the shadow volumes behind box faces and tests objects against them. Begin has to come
 * first, because AddBox derives its planes from the eye, direction and near plane stored there.
 * Each usable face becomes five inward planes and a score; Finish trims the list by score and
 * Hidden only reads it. A point is inside a plane when dot(normal, point) + w is not negative.
 */
#include "engine/render/Occlusion.h"

#include <algorithm>

namespace engine {

void Occluders::Begin(glm::vec3 eye, glm::vec3 forward, float nearPlane) {
  eye_ = eye;
  forward_ = glm::normalize(forward);
  near_ = nearPlane;
  faces_.clear();
}

void Occluders::AddBox(const glm::mat4& model) {
  const glm::vec3 centre(model[3]);
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 u = glm::vec3(model[(axis + 1) % 3]) * 0.5f;
    const glm::vec3 v = glm::vec3(model[(axis + 2) % 3]) * 0.5f;
    const float lu = glm::length(u), lv = glm::length(v);
    if (lu < kMinHalfExtent || lv < kMinHalfExtent) continue;
    const glm::vec3 half = glm::vec3(model[axis]) * 0.5f;
    for (float side : {1.f, -1.f}) {
      const glm::vec3 c = centre + half * side;
      glm::vec3 n = glm::cross(u, v);
      const float nl = glm::length(n);
      if (nl < 1e-8f) continue;
      n /= nl;
      if (glm::dot(n, c - centre) < 0.f) n = -n;  // outwards
      const float facing = glm::dot(n, eye_ - c);
      if (facing <= kMargin) continue;  // seen edge-on or from behind (or the eye is inside)
      // Corners go round the face, so neighbours in the array share an edge; the side planes below
      // rely on that.
      const glm::vec3 q[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
      bool clipped = false;
      for (const glm::vec3& p : q) clipped = clipped || glm::dot(p - eye_, forward_) <= near_;
      if (clipped) continue;  // the near plane cuts a hole in it
      Face f;
      // Beyond the face: the side away from the eye.
      f.planes[0] = glm::vec4(-n, glm::dot(n, c) - kMargin);
      bool degenerate = false;
      for (int i = 0; i < 4; ++i) {
        glm::vec3 pn = glm::cross(q[i] - eye_, q[(i + 1) % 4] - eye_);
        const float l = glm::length(pn);
        if (l < 1e-8f) {
          degenerate = true;
          break;
        }
        pn /= l;
        // The cross product's sign depends on the winding, so the normal is turned towards the
        // face's centre to point inwards.
        if (glm::dot(pn, c - eye_) < 0.f) pn = -pn;
        f.planes[1 + i] = glm::vec4(pn, -glm::dot(pn, eye_) - kMargin);
      }
      if (degenerate) continue;
      const float d2 = std::max(glm::dot(c - eye_, c - eye_), 1e-4f);
      // Roughly the solid angle: area times the cosine (facing / d) over d squared. The floor on
      // d2 avoids dividing by zero.
      f.score = 4.f * lu * lv * facing / (d2 * std::sqrt(d2));
      faces_.push_back(f);
    }
  }
}

void Occluders::Finish() {
  if (faces_.size() <= std::size_t(kMaxFaces)) return;
  // Only partitions: the best kMaxFaces come first, in no particular order among themselves.
  std::nth_element(faces_.begin(), faces_.begin() + kMaxFaces, faces_.end(),
                   [](const Face& a, const Face& b) { return a.score > b.score; });
  faces_.resize(std::size_t(kMaxFaces));
}

bool Occluders::Hidden(const glm::vec3* corners, int count, glm::vec3 centre, float radius) const {
  for (const Face& f : faces_) {
    bool out = false, sphereIn = true;
    for (const glm::vec4& p : f.planes) {
      const float d = glm::dot(glm::vec3(p), centre) + p.w;
      // A sphere wholly outside one plane rules this face out; one wholly inside all five settles
      // it without looking at the corners.
      if (d < -radius) {
        out = true;
        break;
      }
      sphereIn = sphereIn && d >= radius;
    }
    if (out) continue;
    if (sphereIn) return true;
    if (!corners) continue;
    bool all = true;
    for (int i = 0; i < count && all; ++i)
      for (const glm::vec4& p : f.planes)
        if (glm::dot(glm::vec3(p), corners[i]) + p.w < 0.f) {
          all = false;
          break;
        }
    if (all) return true;
  }
  return false;
}

}  // namespace engine
