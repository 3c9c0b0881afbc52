#pragma once
// Draws a mesh with a material at its object's transform. A composite model is a hierarchy of
// objects with one MeshRenderer each.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class MeshRenderer final : public Component {
  TOVI_COMPONENT(MeshRenderer)
 public:
  std::string mesh = "box";  // a name Mesh::Get knows
  Material material;         // this renderer's own (see Material.h)

  void Fields(FieldVisitor& v) override;

  // The mesh behind `mesh`; null (and one warning) for an unknown name.
  std::shared_ptr<const Mesh> sharedMesh() const;
  void SetMesh(std::string name) { mesh = std::move(name); }
  // World-space bounding box corners of the mesh under the current transform.
  void GetWorldBounds(glm::vec3& min, glm::vec3& max) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable std::string resolvedName_;
  mutable std::shared_ptr<const Mesh> resolved_;
  mutable bool warned_ = false;
  RegistrySlot slot_;
};

}  // namespace engine
