/*
 * Ties a mesh name and a material to an object and lists the component in its RenderWorld while
 * enabled. The name is resolved to a shared mesh on demand, and the world bounds are derived from
 * that mesh and the transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void MeshRenderer::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("mesh", mesh);
  v("color", material.color);
  v("emissionColor", material.emissionColor);
  v("emission", material.emission);
  v("mainTexture", material.mainTexture);
  v("mainTextureScale", material.mainTextureScale);
  v("mainTextureOffset", material.mainTextureOffset);
  v("renderMode", material.renderMode);
}

std::shared_ptr<const Mesh> MeshRenderer::sharedMesh() const {
  // The lookup is repeated only when the name changed or the last one failed, so a mesh registered
  // later is still picked up. warned_ keeps those retries from logging again.
  if (resolved_ && resolvedName_ == mesh) return resolved_;
  resolvedName_ = mesh;
  resolved_ = Mesh::Get(mesh);
  if (!resolved_ && !warned_) {
    warned_ = true;
    Log::Warning("MeshRenderer on " + (gameObject() ? gameObject()->path() : std::string("?")) +
                 ": unknown mesh '" + mesh + "'");
  }
  return resolved_;
}

void MeshRenderer::GetWorldBounds(glm::vec3& outMin, glm::vec3& outMax) const {
  auto m = sharedMesh();
  const glm::mat4& w = transform()->localToWorldMatrix();
  if (!m) {
    // Without a mesh the bounds shrink to the object's world position.
    outMin = outMax = glm::vec3(w[3]);
    return;
  }
  // Transformed box: centre plus the absolute matrix applied to the half extents.
  const glm::vec3 c = glm::vec3(w * glm::vec4(m->boundsCenter(), 1.f));
  const glm::vec3 h = (m->boundsMax - m->boundsMin) * 0.5f;
  // Absolute values make each axis add to the extent: a unit box turned 45 degrees about Y gets x
  // = 0.707 * 0.5 + 0.707 * 0.5, about 0.707.
  const glm::mat3 a(glm::abs(glm::vec3(w[0])), glm::abs(glm::vec3(w[1])), glm::abs(glm::vec3(w[2])));
  const glm::vec3 e = a * h;
  outMin = c - e;
  outMax = c + e;
}

void MeshRenderer::OnEnable() {
  if (RenderWorld* w = RenderWorld::Of(this, true)) w->renderers.Add(this, slot_);
}

void MeshRenderer::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(this, false)) w->renderers.Remove(slot_);
}

}  // namespace engine
