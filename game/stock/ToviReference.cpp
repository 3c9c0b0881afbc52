/*
 * Keeps a placed piece of furniture in the world save and lets the player move it by means of a
 * ghost. After a short delay LateUpdate registers the piece, has its shelf rows restore their
 * stock, and from then on saves a changed pose. SetPositionGhost makes the ghost on its first call
 * and on later calls hides the piece, moves the ghost and tests the spot. DropIt takes over the
 * ghost's pose and removes it, and the next LateUpdate sees the difference and saves it.
 * MovingGhost is the shared sign that a move is under way.
 */
#include "game/stock/ToviReference.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ToviLinker.h"
#include "game/core/WorldSave.h"
#include "game/hub/ToviController.h"
#include "game/stock/ToviShelf.h"
#include "game/stock/TriggerShelf.h"

namespace {

// Angles are compared as plain numbers too, so 359.9 and 0.1 degrees count as different and lead
// to a save.
bool SamePose(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < worldsave::kSamePoseSqr;
}

}  // namespace

void ToviReference::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("_Controller", _Controller);
  v("Interactable", Interactable);
  v("MovingGhost", MovingGhost);
  v("RotationTo", RotationTo);
  v("Velocity", Velocity);
  v("IsTranscripted", IsTranscripted);
  v("Renders", Renders);
  v("PositionMe", PositionMe);
  v("RotationMe", RotationMe);
  v("IDIInformation", IDIInformation);
  v("ItemName", ItemName);
  v("IconItem", IconItem);
  v("TimeToCheck", TimeToCheck);
  v("IsAdded", IsAdded);
  v("CountItems", CountItems);
  v("IsUsed", IsUsed);
}

void ToviReference::Awake() { _Controller = ToviController::instance; }

// An obstacle already on the object is kept, and a piece without a box collider gets none.
void ToviReference::Start() {
  if (gameObject()->GetComponent<engine::NavMeshObstacle>()) return;
  auto* box = gameObject()->GetComponentInChildren<engine::BoxCollider>(true);
  if (!box) return;
  auto* obstacle = gameObject()->AddComponent<engine::NavMeshObstacle>();
  obstacle->center = box->center;
  obstacle->size = box->size;
  obstacle->carving = true;
}

void ToviReference::Update() {
  // Follows the piece's yaw until a ghost exists, so a new ghost starts out facing as the piece
  // does, upright. During a move RotationTo is left alone and sets the ghost's turn.
  if (!MovingGhost) RotationTo = glm::vec3(0.f, transform()->eulerAngles().y, 0.f);
}

void ToviReference::LateUpdate() {
  if (TimeToCheck > 0.f) {
    TimeToCheck -= engine::Time::deltaTime;
    return;
  }
  // A piece without an icon name is never recorded.
  if (IconItem.empty()) return;
  ToviController* controller = _Controller.get();
  if (!controller) return;
  const glm::vec3 pos = transform()->position();
  const glm::vec3 rot = transform()->eulerAngles();
  if (IsAdded) {
    if (SamePose(pos, PositionMe) && SamePose(rot, RotationMe)) return;
    // A piece being moved is not saved. PositionMe keeps the old pose, so the change is still
    // noticed once DropIt has cleared MovingGhost.
    if (MovingGhost) return;
    KeepRecord(controller->SaveDataObject(gameObject(), IconItem, ItemName, CountItems, IDIInformation, pos, rot, 1));
    PositionMe = pos;
    RotationMe = rot;
    return;
  }
  // A piece unpacked from a box or rebuilt from the save can bring its record along; only one
  // without gets a new text.
  if (IDIInformation.empty())
    IDIInformation = worldsave::MakeRecord(gameObject()->name, ItemName, IconItem, IsUsed, CountItems, pos, rot);
  // The record text has to exist before the rows load, because TriggerShelf builds its slot keys
  // from it and loads nothing while it is empty.
  controller->AddDataObject(IDIInformation);
  if (auto* shelf = gameObject()->GetComponent<ToviShelf>())
    for (const auto& row : shelf->Shelfs)
      if (row) row->LoadShelfData();
  KeepRecord(controller->SaveDataObject(gameObject(), IconItem, ItemName, CountItems, IDIInformation, pos, rot, 1));
  IsAdded = true;
}

void ToviReference::KeepRecord(std::string written) {
  // Only the pose changes, so the identity the shelf slots are keyed by stays the same.
  if (!written.empty()) IDIInformation = std::move(written);
}

bool ToviReference::IsBlockingName(std::string_view name) {
  // Matches parts of names in lower case, so "Wall_03" blocks and "Shelf" does not. The unsigned
  // char parameter matters: tolower is undefined for negative values.
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"door", "wall", "road", "triggertrash", "boxdestroyer"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

void ToviReference::SetPositionGhost(const glm::vec3& POS, int) {
  if (!MovingGhost) {
    if (!Interactable) return;
    engine::GameObject* ghost = engine::Instantiate(Interactable.get());
    ghost->name = Interactable->name;
    // The model keeps the size it has on the placed piece.
    ghost->transform()->SetLocalScale(Interactable->transform()->lossyScale());
    ghost->transform()->SetPosition(transform()->position());
    ghost->transform()->SetEulerAngles(RotationTo);
    Renders.clear();
    for (engine::MeshRenderer* r : ghost->GetComponentsInChildren<engine::MeshRenderer>(true)) Renders.emplace_back(r);
    MovingGhost = ghost->transform();
    IsTranscripted = true;
    if (ToviController* c = _Controller.get())
      for (const auto& r : Renders)
        if (r) r->material.color = c->NormalColor;
    // The first call only creates the ghost where the piece stands; following POS and testing the
    // spot begin with the next call.
    return;
  }
  engine::GameObject* ghost = MovingGhost->gameObject();
  ghost->SetActive(true);
  gameObject()->SetActive(false);
  MovingGhost->SetPosition(glm::vec3(POS.x, kGhostHeight, POS.z));
  MovingGhost->SetEulerAngles(RotationTo);

  engine::Collider* volume = ghost->GetComponentInChildren<engine::Collider>(true);
  bool blocked = false;
  if (volume) {
    volume->SetEnabled(true);
    if (auto* box = dynamic_cast<engine::BoxCollider*>(volume)) box->center.y = 0.f;
    // The ghost was moved just above, so the physics side must catch up before the bounds are
    // read, or the old spot would be tested.
    engine::Physics::SyncTransforms();
    // The overlap test gets a centre and extents but no rotation, so a turned piece is tested by a
    // larger box: a 2 by 1 footprint at 45 degrees covers about 2.12 by 2.12.
    const engine::Bounds b = volume->bounds();
    for (engine::Collider* other : engine::Physics::OverlapBox(b.center, b.extents)) {
      if (other == volume) continue;
      if (IsBlockingName(other->gameObject()->name)) {
        blocked = true;
        break;
      }
    }
  }
  ToviController* controller = _Controller.get();
  ToviLinker* linker = controller ? controller->gameObject()->GetComponent<ToviLinker>() : nullptr;
  auto paint = [this](const glm::vec4& colour) {
    for (const auto& r : Renders)
      if (r) r->material.color = colour;
  };
  // Colour and button change only when the result flips. A new ghost starts as free and in the
  // normal colour, so a blocked first test shows at once.
  if (IsTranscripted && blocked) {
    if (controller) paint(controller->WrongColor);
    if (linker) ToviLinker::SetPressable(linker->PlaceBtn, false);
    IsTranscripted = false;
  } else if (!IsTranscripted && !blocked) {
    if (controller) paint(controller->NormalColor);
    if (linker) ToviLinker::SetPressable(linker->PlaceBtn, true);
    IsTranscripted = true;
  }
}

// Does not look at IsTranscripted itself; a blocked spot is held back by PlaceBtn being switched
// off in SetPositionGhost. Without a ghost the call does nothing.
void ToviReference::DropIt() {
  if (!MovingGhost) return;
  engine::Transform* ghost = MovingGhost.get();
  ghost->SetParent(nullptr, true);
  // The height comes along too, so a piece whose ghost has been moved ends up at kGhostHeight. The
  // pose must be read before the ghost is destroyed.
  transform()->SetPosition(ghost->position());
  transform()->SetEulerAngles(ghost->eulerAngles());
  gameObject()->SetActive(true);
  engine::Destroy(ghost->gameObject());
  MovingGhost = nullptr;
}
