/*
 * Carries a delivery box from its arrival to its removal and keeps its record in the world save in
 * step with it. LateUpdate adds the record after a short delay and rewrites it once a box that was
 * moved has settled. IsOnUses hands the box to the player or starts DropSequence, which puts it
 * down where SetPosLocated last aimed. A box ends in SpawnBigObject or Trash, and both take its
 * record out of the save through the controller. WorldRecord holds the text as saved, needed to
 * name the old entry, while IDInformation follows the live pose.
 */
#include "game/stock/ToviBox.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/Interstitials.h"
#include "game/core/Notices.h"
#include "game/core/ToviController.h"
#include "game/core/WorldSave.h"
#include "game/player/BooleanManager.h"
#include "game/player/ToviCharacter.h"
#include "game/player/ToviReference.h"
#include "game/progress/DayLedger.h"
#include "game/progress/TutorialManager.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/Catalogue.h"
#include "game/stock/Dumpset.h"
#include "game/stock/ItemType.h"
#include "game/stock/TriggerShelf.h"

namespace {

// Whether a record's saved pose is the given one to within half the save's rounding, so writing
// the pose again would write the same text.
bool RecordHoldsPose(std::string_view record, const glm::vec3& pos, const glm::vec3& rot) {
  const auto fields = worldsave::SplitFields(record);
  // Position and rotation are the sixth and seventh fields, so a shorter record counts as not
  // matching and the pose is written again.
  if (fields.size() < 7) return false;
  const auto p = worldsave::TryParseVector3(fields[5]);
  const auto r = worldsave::TryParseVector3(fields[6]);
  constexpr float kHalfStep = 0.004f;
  // Angles are compared as plain numbers, so 359.999 and 0 degrees count as different; that costs
  // an extra write and loses nothing.
  auto near = [](const glm::vec3& a, const glm::vec3& b) {
    return std::abs(a.x - b.x) < kHalfStep && std::abs(a.y - b.y) < kHalfStep && std::abs(a.z - b.z) < kHalfStep;
  };
  return p && r && near(*p, pos) && near(*r, rot);
}

constexpr float kMarkerSmoothTime = 0.1f;
// A box that has moved less than this (m) a frame for kRestSeconds is at rest for the world save.
constexpr float kStillMove = 0.0005f;
// Summed from frame times, so at 60 frames a second it takes about 15 still frames in a row.
constexpr float kRestSeconds = 0.25f;

engine::Collider* FirstCollider(engine::GameObject* g) {
  return g ? g->GetComponentInChildren<engine::Collider>(true) : nullptr;
}

// Critically damped approach of `current` toward `target` (one axis).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  // A polynomial approximation of e to the power -x. With smoothTime 0.1 and dt 0.02, x is 0.4 and
  // the factor about 0.67, so a value resting at 0 with target 1 moves to about 0.06 and leaves
  // with a velocity of about 5.4.
  const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // True when the step went past the target. Landing on it with zero velocity keeps the value from
  // swinging back and forth.
  if ((target - current > 0.f) == (out > target)) {
    out = target;
    velocity = dt > 0.f ? (out - target) / dt : 0.f;
  }
  return out;
}

void PlaySceneSound(const char* name) {
  if (engine::GameObject* g = engine::GameObject::Find(name))
    if (auto* a = g->GetComponent<engine::AudioSource>()) a->Play();
}

}  // namespace

// Private run-time state such as trashed_, dropping_ and the rest timer is not visited here.
void ToviBox::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("_Controller", _Controller);
  v("_Dumpset", _Dumpset);
  v("Slots", Slots);
  v("InteractedOBJ", InteractedOBJ);
  v("GhostOBJ", GhostOBJ);
  v("InterractiveBox", InterractiveBox);
  v("RenderObject", RenderObject);
  v("ExplosionEffect", ExplosionEffect);
  v("Items", Items);
  v("BoxInUse", BoxInUse);
  v("BoxBigInislized", BoxBigInislized);
  v("PlaceOBJECT", PlaceOBJECT);
  v("IsTranscripted", IsTranscripted);
  v("IsDestroyed", IsDestroyed);
  v("IsAdded", IsAdded);
  v("ItemName", ItemName);
  v("IconItem", IconItem);
  v("Renders", Renders);
  v("_Anim", _Anim);
  v("OriginalScale", OriginalScale);
  v("PosAfterMoveTo", PosAfterMoveTo);
  v("VelocityInteract", VelocityInteract);
  v("RotationAxis", RotationAxis);
  v("PosToMoveInsideBig", PosToMoveInsideBig);
  v("PositionMe", PositionMe);
  v("RotationMe", RotationMe);
  v("IDInformation", IDInformation);
  v("WorldRecord", WorldRecord);
  v("CountItems", CountItems);
  v("IsUsed", IsUsed);
  v("TimeToCheck", TimeToCheck);
  v("PriceItem", PriceItem);
  v("MarketPriceItem", MarketPriceItem);
  v("salePriceItem", salePriceItem);
  v("IconFaces", IconFaces);
}

void ToviBox::Awake() {
  _Controller = ToviController::instance;
  _Dumpset = engine::GameObject::FindObjectOfType<Dumpset>(true);
}

void ToviBox::Start() {
  // Taken before a pick-up sets the scale to 1; DropSequence gives this value back.
  OriginalScale = transform()->localScale();
  _Anim = gameObject()->GetComponent<engine::Animation>();
  // The first item stays hidden while boxed. For a big box it is the furniture, which
  // SpawnBigObject switches on again.
  if (!Items.empty() && Items[0]) Items[0]->SetActive(false);
  for (const auto& face : IconFaces)
    if (face) face->sprite = IconItem;
  // All small boxes share one template; the category is the product's.
  if (const game::ProductDef* product =
          game::Catalogue::instance() ? game::Catalogue::instance()->Find(ItemName) : nullptr) {
    // The category is carried over by its number, so the product categories and ItemTypeEnum must
    // keep equal values.
    ItemType* type = gameObject()->GetComponent<ItemType>();
    if (!type) type = gameObject()->AddComponent<ItemType>();
    type->itemType = static_cast<ItemTypeEnum>(static_cast<int>(product->category));
  }
  // Navigation is carved around the box by the extents of its box collider. An obstacle already
  // present is left alone, and a box without such a collider gets none.
  if (!gameObject()->GetComponent<engine::NavMeshObstacle>()) {
    if (auto* box = gameObject()->GetComponentInChildren<engine::BoxCollider>(true)) {
      auto* obstacle = gameObject()->AddComponent<engine::NavMeshObstacle>();
      obstacle->center = box->center;
      obstacle->size = box->size;
      obstacle->carving = true;
    }
  }
}

// Passes the same fields in the same order as RefreshIdentity, so both give one text for one
// state; change the two together.
std::string ToviBox::BuildIdentity() const {
  return worldsave::MakeRecord(gameObject()->name, ItemName, IconItem, IsUsed, CountItems, transform()->position(),
                               transform()->eulerAngles());
}

void ToviBox::RefreshIdentity() {
  const glm::vec3 pos = transform()->position(), rot = transform()->eulerAngles();
  Identity& id = identity_;
  // Bit for bit: -0 and 0 are written differently.
  auto same = [](const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // Checking IDInformation against the cached text also catches a value set elsewhere, as
  // OnUnitTaken does; the text is then rebuilt for the live pose.
  if (id.made && IDInformation == id.text && IsUsed == id.used && CountItems == id.count && same(pos, id.position) &&
      same(rot, id.euler) && gameObject()->name == id.name && ItemName == id.item && IconItem == id.icon)
    return;
  IDInformation = worldsave::MakeRecord(gameObject()->name, ItemName, IconItem, IsUsed, CountItems, pos, rot);
  id = {gameObject()->name, ItemName, IconItem, IDInformation, IsUsed, CountItems, pos, rot, true};
}

void ToviBox::LateUpdate() {
  // Runs ahead of the early returns, so IDInformation is current even during the delay or without
  // a controller.
  RefreshIdentity();
  if (TimeToCheck > 0.f) {
    TimeToCheck -= engine::Time::deltaTime;
    return;
  }
  ToviController* controller = _Controller.get();
  if (!controller) return;
  const glm::vec3 pos = transform()->position();
  const glm::vec3 rot = transform()->eulerAngles();
  // First pass after the delay: the box gets its record, or takes up the one it came with.
  // PositionMe and RotationMe then hold the pose that later frames are compared with.
  if (!IsAdded) {
    IsAdded = true;
    // A delivered or rebuilt box is in the save already; its record is the one to move. One that
    // stands where its record says has nothing to write, which keeps a large rebuild from rewriting
    // the whole save once per box.
    const bool known = !WorldRecord.empty();
    if (!known) WorldRecord = IDInformation;
    if (!known || !RecordHoldsPose(WorldRecord, pos, rot)) {
      controller->AddDataObject(WorldRecord);
      // The save may word the record differently for the new pose, so the text it reports replaces
      // WorldRecord; later removals must name exactly that text.
      KeepRecord(controller->SaveDataObject(gameObject(), IconItem, ItemName, CountItems, WorldRecord, pos, rot, 1));
    }
    PositionMe = pos;
    RotationMe = rot;
    return;
  }
  // Measured against the last written pose, not the last frame, so a slow drift still adds up to a
  // move.
  const bool moved = glm::dot(pos - PositionMe, pos - PositionMe) >= worldsave::kSamePoseSqr ||
                     glm::dot(rot - RotationMe, rot - RotationMe) >= worldsave::kSamePoseSqr;
  // A falling or tumbling box is written once it has come to rest, not on every frame of the fall.
  const glm::quat q = transform()->rotation();
  // A quaternion and its negative are the same rotation, hence the absolute value. The limit
  // allows a turn of roughly a twentieth of a degree between frames.
  const bool still = glm::dot(pos - lastPos_, pos - lastPos_) < kStillMove * kStillMove &&
                     std::abs(glm::dot(q, lastRot_)) > 1.f - 1e-7f;
  stillTime_ = still ? stillTime_ + engine::Time::deltaTime : 0.f;
  lastPos_ = pos;
  lastRot_ = q;
  // IsOnUses clears BoxInUse as soon as the drop begins, while the box still hangs on the player
  // for a second; dropping_ covers that gap. Otherwise a pose in the player's hands could be
  // saved.
  if (!moved || BoxInUse || dropping_ || stillTime_ < kRestSeconds) return;
  KeepRecord(controller->SaveDataObject(gameObject(), IconItem, ItemName, CountItems, WorldRecord, pos, rot, 1));
  PositionMe = pos;
  RotationMe = rot;
}

// Letting go only starts the drop, and Holder is not used then. BoxInUse is already false at that
// point, although the player keeps the box until DropSequence has waited out its second.
void ToviBox::IsOnUses(bool mode, engine::Transform* Holder) {
  BoxInUse = mode;
  if (!mode) {
    StartCoroutine(DropSequence());
    return;
  }
  ToviAudioManager::Play(&ToviAudioManager::pickUpBoxAudioSource);
  ToviAudioManager::Play(&ToviAudioManager::boxOpenAudioSource);
  if (_Anim) _Anim->Play("Open");
  // Physics and the collider go off before the box is attached, so it neither falls nor pushes
  // against the player. DropSequence turns both on again.
  if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  if (engine::Collider* c = gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(false);
  // The holder becomes the parent without keeping the world pose, and the local values are then
  // reset, so the box snaps exactly onto the carrying point.
  transform()->SetParent(Holder, false);
  transform()->SetLocalScale(glm::vec3(1.f));
  transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  transform()->SetLocalPosition(glm::vec3(0.f));
  if (ToviCharacter* player = ToviCharacter::instance.get()) {
    player->BoxHolding = this;
    if (player->BOOL) player->BOOL->IsHoldingBox = true;
  }
}

engine::Coroutine ToviBox::DropSequence() {
  dropping_ = true;
  ToviAudioManager::Play(&ToviAudioManager::droppingBoxAudioSource);
  if (_Anim) _Anim->Play("Close");
  // The box stays parented during this second. SetPosLocated ignores calls meanwhile, which
  // freezes PosAfterMoveTo at the chosen spot.
  co_await engine::Wait(1.0);
  if (ToviCharacter* player = ToviCharacter::instance.get()) {
    // The player's reference is cleared only if it still names this box, so another box taken
    // meanwhile is not forgotten.
    if (player->BoxHolding.get() == this) player->BoxHolding = nullptr;
    if (player->BOOL) player->BOOL->IsHoldingBox = false;
  }
  SetHide();
  // Detached first: the scale and pose below are meant in world terms and would otherwise be
  // relative to the holder.
  transform()->SetParent(nullptr, true);
  transform()->SetLocalScale(OriginalScale);
  const glm::quat rot = InteractedOBJ ? InteractedOBJ->transform()->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
  // The box starts one metre above the spot and falls the rest, while the puff appears at the spot
  // itself. For a target of (1, 0, 2) the box starts at (1, 1, 2) and the puff at (1, 0, 2).
  transform()->SetPositionAndRotation(PosAfterMoveTo + glm::vec3(0.f, 1.f, 0.f), rot);
  if (ExplosionEffect) {
    engine::GameObject* puff = engine::Instantiate(ExplosionEffect.get());
    puff->transform()->SetPosition(transform()->position() - glm::vec3(0.f, 1.f, 0.f));
    puff->SetActive(true);
    engine::Destroy(puff, 3.0);
  }
  PlaySceneSound("TrashBinSound");
  if (engine::Collider* c = gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(true);
  // Physics resumes only after the box has been placed, with its velocity cleared, so no motion
  // from being carried goes into the fall.
  if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) {
    body->isKinematic = false;
    body->SetVelocity(glm::vec3(0.f));
    body->WakeUp();
  }
  dropping_ = false;
}

void ToviBox::SetPosLocated(const glm::vec3& Location, float FixedPositionY) {
  // Where DROP was pressed holds while the box goes down, wherever the view turns meanwhile.
  if (dropping_) return;
  if (!InteractedOBJ && InterractiveBox) {
    InteractedOBJ = engine::Instantiate(InterractiveBox.get());
    InteractedOBJ->transform()->SetPosition(glm::vec3(Location.x, FixedPositionY, Location.z));
    VelocityInteract = glm::vec3(0.f);
  }
  // The drop uses this exact point, not the marker's smoothed position, so the box lands where the
  // player aimed even if the marker is still catching up. It is set before the marker check, so a
  // box without a marker template can be dropped too.
  PosAfterMoveTo = Location;
  engine::GameObject* marker = InteractedOBJ.get();
  if (!marker) return;
  marker->SetActive(true);
  const float dt = engine::Time::deltaTime;
  glm::vec3 p = marker->transform()->position();
  const glm::vec3 target(Location.x, FixedPositionY, Location.z);
  for (int i = 0; i < 3; ++i) p[i] = SmoothDamp(p[i], target[i], VelocityInteract[i], kMarkerSmoothTime, dt);
  marker->transform()->SetPosition(p);
}

void ToviBox::SetHide() {
  // The marker is hidden, not destroyed; the next SetPosLocated shows it again and it glides on
  // from its old place.
  if (InteractedOBJ) InteractedOBJ->SetActive(false);
}

void ToviBox::SpawnBigObject(const glm::vec3& moveTo) {
  // The box's record gives way to the furniture's in one write: a restart finds one or the other.
  engine::PreferenceStore::Batch batch("unpacking furniture");
  // Set before the furniture's record is made below, which carries this value.
  IsUsed = 1;
  PlaceOBJECT = true;
  engine::GameObject* piece = Items.empty() ? nullptr : Items[0].get();
  if (piece) {
    // The piece must leave the box before the box is destroyed, or it would go with its parent.
    piece->transform()->SetParent(nullptr, true);
    piece->transform()->SetPosition(moveTo);
    // The piece faces the way the box was set down (to the quarter turn), so a box delivered
    // against a wall unpacks facing into the room.
    const float yaw = std::round(transform()->eulerAngles().y / 90.f) * 90.f;
    piece->transform()->SetEulerAngles(glm::vec3(0.f, yaw, 0.f));
    piece->transform()->SetLocalScale(glm::vec3(1.4f, 1.38f, 1.35f));
    if (engine::Collider* c = FirstCollider(piece)) c->SetEnabled(true);
    piece->layer = 11;
    // The number of pieces with this icon becomes the new piece's instance number. It is part of
    // the record that shelf slots are keyed by, so it keeps the stock of two equal shelves apart.
    int count = 0;
    for (ToviReference* r : engine::GameObject::FindObjectsOfType<ToviReference>())
      if (r->IconItem == IconItem) ++count;
    if (ToviReference* ref = piece->GetComponent<ToviReference>()) {
      // Recorded where it stands; the piece's own first save then finds nothing to change.
      ref->IDIInformation = worldsave::MakeRecord(piece->name, ItemName, IconItem, IsUsed, count,
                                                  piece->transform()->position(), piece->transform()->eulerAngles());
      if (ToviController* c = _Controller.get()) c->AddDataObject(ref->IDIInformation);
      ref->ItemName = ItemName;
      ref->IsUsed = IsUsed;
      ref->CountItems = count;
      ref->IconItem = IconItem;
    }
    // Switched on last, so the piece's own components start with its name, icon and record filled
    // in.
    piece->SetActive(true);
    // The tutorial points at the piece placed last.
    if (ToviController* c = _Controller.get()) c->shelfTutorial = piece;
  }
  if (ToviAudioManager* sounds = ToviAudioManager::Instance.get()) sounds->StartBigBox();
  if (ToviController* c = _Controller.get()) c->RemoveObject(WorldRecord.empty() ? IDInformation : WorldRecord);
  WorldRecord.clear();
  trashed_ = true;  // gone from the save: nothing may write it again
  engine::Destroy(gameObject());
}

// Expects the unit to be out of Items already, since the new count is the size of that list. An
// unchanged size writes nothing.
void ToviBox::OnUnitTaken() {
  const int left = static_cast<int>(Items.size());
  if (left == CountItems) return;
  engine::PreferenceStore::Batch batch("a box's new count");
  ToviController* controller = _Controller.get();
  // With no record saved yet there is nothing to replace; the first LateUpdate save will carry the
  // new count.
  if ((!IsAdded && WorldRecord.empty()) || !controller) {
    CountItems = left;
    return;
  }
  // Records are told apart by their count, so the old one is replaced rather than edited; the
  // new one keeps the pose last written (the box is in the player's hands now).
  std::string next;
  if (auto r = worldsave::WithCount(WorldRecord, left)) {
    next = std::move(*r);
  } else {
    // Used when the old record cannot be given a new count. An all-zero PositionMe and RotationMe
    // mean that no pose was noted yet, so the live one is taken.
    const bool settled = glm::dot(PositionMe, PositionMe) > 0.f || glm::dot(RotationMe, RotationMe) > 0.f;
    const glm::vec3 pos = settled ? PositionMe : transform()->position();
    const glm::vec3 rot = settled ? RotationMe : transform()->eulerAngles();
    next = worldsave::MakeRecord(gameObject()->name, ItemName, IconItem, IsUsed, left, pos, rot);
  }
  // CountItems must still hold the old count here, because BuildIdentity would otherwise name a
  // record that was never saved. With 12 units and one taken, the record for 12 goes and the one
  // for 11 comes in.
  controller->RemoveObject(!WorldRecord.empty()    ? WorldRecord
                           : IDInformation.empty() ? BuildIdentity()
                                                   : IDInformation);
  CountItems = left;
  IDInformation = next;
  WorldRecord = std::move(next);
  controller->AddDataObject(WorldRecord);
}

void ToviBox::KeepRecord(std::string written) {
  if (!written.empty()) WorldRecord = std::move(written);
}

void ToviBox::OnTriggerEnter(engine::Collider* other) {
  // IsDestroyed works as a permission here: it is true by default, and a box with it false cannot
  // be binned. trashed_ stops a second contact from counting the same box twice.
  if (!other || trashed_ || !IsDestroyed) return;
  if (other->gameObject()->name != "BoxDestroyer") return;
  Trash();
}

void ToviBox::Trash() {
  trashed_ = true;
  engine::PreferenceStore::Batch batch("binning a box");
  // Only the first box ever binned moves the tutorial on. The flag is set before the rows are
  // updated below, because UpdateArrow reads it.
  if (TutorialFlag(TutorialState::BoxPutInToBasket) == 0) {
    SetTutorialFlag(TutorialState::BoxPutInToBasket, 1);
    if (TutorialManager* t = TutorialManager::instance.get()) t->ShowTutorial(TutorialState::SetPrice);
  }
  ToviController* controller = _Controller.get();
  if (controller && controller->shelfTutorial) {
    engine::Transform* t = controller->shelfTutorial->transform();
    for (int i = 0; i < 4 && i < t->childCount(); ++i)
      if (auto* row = t->GetChild(i)->gameObject()->GetComponent<TriggerShelf>()) row->UpdateArrow();
  }
  const MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get();
  BreakInterstitial(remote && remote->boxDestroyInDustbeenValue, "Interstitial_Ad_Show_Box_Destroy");
  AnalyticsManager::TriggerFirebaseEvent("ItemsBoxDestroy");
  if (controller) {
    // The units still inside are counted as binned; a box named BigBox holds furniture and is left
    // out.
    if (gameObject()->name != "BigBox") DayLedger::Binned(CountItems);
    controller->RemoveObject(!WorldRecord.empty()    ? WorldRecord
                             : IDInformation.empty() ? BuildIdentity()
                                                     : IDInformation);
    WorldRecord.clear();
    notices::Post({ItemName + " HAS REMOVED"});
  }
  gameObject()->SetActive(false);
  engine::Destroy(gameObject());
}
