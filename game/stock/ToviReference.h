#pragma once
// A placed piece of furniture: it keeps its world record current whenever it has been moved,
// shows a ghost while the player moves it (coloured by whether the spot is free), commits the
// move when placed, and carves customers' navigation around itself.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class MeshRenderer;
}

class ToviController;

class ToviReference : public engine::Behaviour {
  TOVI_COMPONENT(ToviReference)

 public:
  static constexpr float kGhostHeight = 0.2420732f;

  engine::Ref<ToviController> _Controller;
  engine::Ref<engine::GameObject> Interactable;  // the model the ghost is copied from
  engine::Ref<engine::Transform> MovingGhost;    // the ghost while being moved
  glm::vec3 RotationTo{0.f};                     // the ghost's Euler angles
  glm::vec3 Velocity{0.f};
  bool IsTranscripted = true;  // the ghost's spot was free at the last check
  std::vector<engine::Ref<engine::MeshRenderer>> Renders;
  glm::vec3 PositionMe{0.f};
  glm::vec3 RotationMe{0.f};
  std::string IDIInformation;  // the furniture's world-save record, as last written
  std::string ItemName;
  std::string IconItem;
  float TimeToCheck = 0.2f;
  bool IsAdded = false;
  int CountItems = 0;  // instance number among the pieces of its icon
  int IsUsed = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // Called every frame while the piece is moved, with the point the player looks at.
  void SetPositionGhost(const glm::vec3& POS, int Action = 0);
  // Commits the move: the piece goes where its ghost stands.
  void DropIt();
  // Whether a spot overlapping these colliders is blocked (walls, doors, the road, the bin).
  static bool IsBlockingName(std::string_view name);

  void Fields(engine::FieldVisitor& v) override;

 private:
  // Takes the record text SaveDataObject reports, unless it found none.
  void KeepRecord(std::string written);
};
