#pragma once
// A delivery box: a small box of product units or a big box holding one piece of furniture. It
// is picked up onto the player's carrying point, dropped at the marker it shows on the floor,
// thrown into the bin, or (a big box) unpacked where it stands; it keeps its own world record.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animation;
class Image;
class MeshRenderer;
}  // namespace engine

class ToviController;
class Dumpset;

class ToviBox : public engine::Behaviour {
  TOVI_COMPONENT(ToviBox)

 public:
  // Local scale of a unit in a small box's slot: the units stand upright inside the box's walls.
  static constexpr float kUnitScale = 0.55f;
  // Told when a box is taken into the hands (true) and once it is let go (false): the carrier
  // (the player) keeps what it holds; empty until there is one.
  static inline std::function<void(ToviBox*, bool)> carried;

  engine::Ref<ToviController> _Controller;
  engine::Ref<Dumpset> _Dumpset;
  std::vector<engine::Ref<engine::Transform>> Slots;  // unit i sits in Slots[i]
  engine::Ref<engine::GameObject> InteractedOBJ;      // the drop marker, made on first use
  engine::Ref<engine::GameObject> GhostOBJ;
  engine::Ref<engine::GameObject> InterractiveBox;  // template of the drop marker
  engine::Ref<engine::GameObject> RenderObject;
  engine::Ref<engine::GameObject> ExplosionEffect;     // puff where a dropped box lands
  std::vector<engine::Ref<engine::GameObject>> Items;  // index 0 is the next unit out
  bool BoxInUse = false;
  bool BoxBigInislized = false;
  bool PlaceOBJECT = false;
  bool IsTranscripted = true;
  bool IsDestroyed = true;
  bool IsAdded = false;
  std::string ItemName;
  std::string IconItem;  // the product icon's sprite name
  std::vector<engine::Ref<engine::MeshRenderer>> Renders;
  engine::Ref<engine::Animation> _Anim;
  glm::vec3 OriginalScale{1.f};
  glm::vec3 PosAfterMoveTo{15.f, 0.f, 8.f};
  glm::vec3 VelocityInteract{0.f};
  glm::vec3 RotationAxis{0.f};
  glm::vec3 PosToMoveInsideBig{0.f};
  glm::vec3 PositionMe{0.f};
  glm::vec3 RotationMe{0.f};
  std::string IDInformation;
  // The exact text of this box's record in the world save ("" until it has one); boxes of one
  // product and count are told apart by it.
  std::string WorldRecord;
  int CountItems = 0;
  int IsUsed = 0;
  float TimeToCheck = 0.2f;
  float PriceItem = 0.f;
  float MarketPriceItem = 0.f;
  float salePriceItem = 0.f;
  std::vector<engine::Ref<engine::Image>> IconFaces;  // where a small box shows its product's icon

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;

  // Pick up (true, onto Holder) or put down (false: the drop sequence).
  void IsOnUses(bool mode, engine::Transform* Holder);
  // The drop marker glides toward (Location.x, FixedPositionY, Location.z).
  void SetPosLocated(const glm::vec3& Location, float FixedPositionY);
  void SetHide();
  // Unpacks the furniture of a big box at moveTo and removes the box.
  void SpawnBigObject(const glm::vec3& moveTo);
  void SetOutline(bool) {}
  void ActivateBigOutline(bool) {}

  // A unit has left the box: the count and the world record follow what it still holds.
  void OnUnitTaken();
  // The record text for the current pose.
  std::string BuildIdentity() const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Coroutine DropSequence();
  void Trash();
  // Takes the record text SaveDataObject reports, unless it found none.
  void KeepRecord(std::string written);
  bool trashed_ = false;
  bool dropping_ = false;
  glm::vec3 lastPos_{0.f};
  glm::quat lastRot_{1.f, 0.f, 0.f, 0.f};
  float stillTime_ = 0.f;
  // What IDInformation was last made from: it is written again only when one of them changed.
  struct Identity {
    std::string name, item, icon, text;
    int used = 0, count = 0;
    glm::vec3 position{0.f}, euler{0.f};
    bool made = false;
  } identity_;
  void RefreshIdentity();
};
