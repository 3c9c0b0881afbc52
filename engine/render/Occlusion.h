#pragma once
// Coarse occlusion of whole objects by the big opaque boxes of a scene (walls, floors, ceilings):
// an object is hidden when all of it lies in the shadow one face of one box casts from the eye.
// The test is exact for what it accepts (a face and its shadow are convex, so a convex hull of
// corners inside it is inside it), so culling what it hides changes no pixel.
//
//   Occluders occ;
//   occ.Begin(eye, forward, nearPlane);
//   occ.AddBox(model);           // each opaque unit box ("box" mesh) under its world matrix
//   occ.Finish();                // keeps the faces that hide the most of the view
//   if (occ.Hidden(corners, 8, centre, radius)) skip it;
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Occluders {
 public:
  // Faces smaller than this on either side are not worth testing against.
  static constexpr float kMinHalfExtent = 0.5f;
  // At most this many faces are kept (the largest as seen from the eye).
  static constexpr int kMaxFaces = 24;
  // An object must lie this far inside a shadow to count as hidden (depth and edge precision).
  static constexpr float kMargin = 0.01f;

  void Begin(glm::vec3 eye, glm::vec3 forward, float nearPlane);
  // The unit box centred at the origin (the "box" mesh) under `model`; only its faces that look
  // towards the eye and lie wholly beyond the near plane can hide anything.
  void AddBox(const glm::mat4& model);
  void Finish();
  bool empty() const { return faces_.empty(); }
  std::size_t size() const { return faces_.size(); }

  // True when the sphere, or else every one of the corners, lies in the shadow of one face.
  bool Hidden(const glm::vec3* corners, int count, glm::vec3 centre, float radius) const;

 private:
  struct Face {
    glm::vec4 planes[5];  // inward: the face's own plane (beyond it) and its four sides from the eye
    float score;          // the share of the view it covers, roughly
  };
  glm::vec3 eye_{0.f}, forward_{0.f, 0.f, 1.f};
  float near_ = 0.f;
  std::vector<Face> faces_;
};

}  // namespace engine
