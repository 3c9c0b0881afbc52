/*
 * Turns ordered lines into goods in the shop, and rebuilds deliveries kept from an earlier run.
 * Deliver sends each line either to PlaceInside, which puts furniture down at once, or through
 * MakeBox and Queue, which hand a hidden box to the OrderManager with a wait and a skip price.
 * Arrive ends the trip: it stacks the box, shows it and adds it to the world save. Waits and
 * prices grow with the shared ToviController::orderCounter, so the order of the lines matters.
 * Restore goes through MakeBox again but leaves that counter and the day's figures alone.
 */
#include "game/computer/Delivery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/computer/OrderManager.h"
#include "game/core/Notices.h"
#include "game/core/ToviController.h"
#include "game/core/ToviMods.h"
#include "game/core/ToviTransform.h"
#include "game/core/WorldSave.h"
#include "game/player/ToviReference.h"
#include "game/progress/DayLedger.h"
#include "game/stock/BoxFactory.h"
#include "game/stock/ShopCatalogue.h"
#include "game/stock/StockBuilder.h"
#include "game/stock/ToviBox.h"

namespace delivery {
namespace {

using engine::GameObject;

// Wraps the index into the list, negative values included: with four spots, 5 gives spot 1 and -1
// gives spot 3. The empty check has to come first, since a remainder by zero is undefined.
glm::vec3 SpotPosition(const std::vector<engine::Ref<engine::Transform>>& spots, int index) {
  if (spots.empty()) return glm::vec3(0.f);
  const int n = static_cast<int>(spots.size());
  engine::Transform* t = spots[static_cast<std::size_t>(((index % n) + n) % n)].get();
  return t ? t->position() : glm::vec3(0.f);
}

glm::quat SpotRotation(const std::vector<engine::Ref<engine::Transform>>& spots, int index) {
  if (spots.empty()) return glm::quat(1.f, 0.f, 0.f, 0.f);
  const int n = static_cast<int>(spots.size());
  engine::Transform* t = spots[static_cast<std::size_t>(((index % n) + n) % n)].get();
  return t ? t->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
}

// Deliver uses the result as the count of a new big box. It is evaluated before that box is made,
// so the box does not count itself.
int ActiveBoxesOf(const std::string& name) {
  int n = 0;
  for (ToviBox* b : GameObject::FindObjectsOfType<ToviBox>())
    if (b->ItemName == name) ++n;
  return n;
}

struct MadeBox {
  GameObject* box = nullptr;
  std::string record;
};

// One box of `line`, hidden, at `at`; a big box gets `bigCount` as its count.
MadeBox MakeBox(ToviController& c, const game::ManagerSpawning& line, glm::vec3 at, glm::quat facing, int bigCount) {
  ToviMods* mods = c.gameObject()->GetComponent<ToviMods>();
  GameObject* tpl = mods ? (line.IsBigBox ? mods->BoxLarg.get() : mods->BoxSmall.get()) : nullptr;
  ToviBox* box = boxes::Make(tpl, line, line.IsBigBox ? bigCount : line.ItemsToSpawn);
  // The empty result has a null box; callers test for that before they queue anything.
  if (!box) return {};
  GameObject* boxObject = box->gameObject();
  boxObject->transform()->SetPosition(at);
  // Boxes face the way their spot does (big boxes along a wall unpack facing into the room).
  boxObject->transform()->SetRotation(facing);
  MadeBox out;
  out.box = boxObject;
  out.record = worldsave::MakeRecord(boxObject->name, box->ItemName, box->IconItem, box->IsUsed, box->CountItems, at,
                                     boxObject->transform()->eulerAngles());
  // This record holds the spot's own height. Arrive writes a new one once stacking has settled the
  // final position.
  box->IDInformation = out.record;
  return out;
}

// Furniture that goes straight into the storage room.
void PlaceInside(ToviController& c, const game::ManagerSpawning& line) {
  const ToviTransform* spots = c.gameObject()->GetComponent<ToviTransform>();
  for (int i = 0; i < line.ItemsToSpawn && line.ModelTovi; ++i) {
    GameObject* piece = engine::Instantiate(line.ModelTovi.get());
    piece->name = line.ModelTovi->name;
    ToviReference* ref = piece->GetComponent<ToviReference>();
    if (!ref) ref = piece->AddComponent<ToviReference>();
    // Numbers the piece among those with the same icon. The new piece gets its icon only further
    // down, so the test against ref is what includes it: with two such pieces already placed, it
    // becomes 3.
    int n = 0;
    for (ToviReference* r : GameObject::FindObjectsOfType<ToviReference>())
      if (r->IconItem == line.IconItem || r == ref) ++n;
    glm::vec3 at(0.f);
    if (spots && !spots->ListInsideRoom.empty())
      at =
          SpotPosition(spots->ListInsideRoom, engine::Random::Range(0, static_cast<int>(spots->ListInsideRoom.size())));
    piece->transform()->SetPosition(at);
    piece->transform()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    piece->layer = 11;
    ref->IconItem = line.IconItem;
    ref->ItemName = line.NameItem;
    ref->CountItems = n;
  }
}

void Queue(ToviController& c, const MadeBox& made, float seconds, int energy, const game::ManagerSpawning& line,
           int spawnIndex) {
  // The counter starts below zero in every process, so its first boxes come out negative: they
  // arrive at once and cost nothing to skip, never paying the player for skipping.
  seconds = std::max(0.f, seconds);
  energy = std::max(0, energy);
  pendingdeliveries::Entry e;
  e.product = line.NameItem;
  e.icon = line.IconItem;
  e.units = line.ItemsToSpawn;
  e.spawnIndex = spawnIndex;
  e.bigBox = line.IsBigBox;
  // The count is read back from the box because a big box's count does not come from the line.
  // Restore needs the stored value to make the same box again.
  if (ToviBox* b = made.box->GetComponent<ToviBox>()) e.count = b->CountItems;
  if (OrderManager* m = OrderManager::instance.get()) {
    m->PlaceOrder(seconds, made.box, energy, std::move(e));
    return;
  }
  // Nothing times deliveries in this scene: the box arrives at once.
  Arrive(&c, made.box);
}

}  // namespace

std::vector<GameObject*> Deliver(ToviController& c, std::vector<std::string> information,
                                 const std::vector<OrderedLine>& lines, bool tutorial) {
  std::vector<GameObject*> made_boxes;
  if (!tutorial) notices::Post(std::move(information));
  // What is bought is counted in the day's figures in the same write as the deliveries on the way.
  engine::PreferenceStore::Batch batch("a delivery on its way");
  const ToviTransform* spots = c.gameObject()->GetComponent<ToviTransform>();
  for (const OrderedLine& ol : lines) {
    const game::ManagerSpawning& line = ol.line;
    if (line.ShouldPlaceInside) {
      PlaceInside(c, line);
      DayLedger::Bought(0, line.ModelTovi ? line.ItemsToSpawn : 0);
      continue;
    }
    // The tutorial ignores the basket position: a small box uses spot 0 of its list and a big one
    // spot 1.
    const int k = tutorial ? (line.IsBigBox ? 1 : 0) : ol.spawnIndex;
    glm::vec3 at(0.f);
    glm::quat facing(1.f, 0.f, 0.f, 0.f);
    if (spots) {
      const auto& list = line.IsBigBox ? spots->ListBigBox : spots->ListSmallBox;
      at = SpotPosition(list, k);
      facing = SpotRotation(list, k);
    }
    const MadeBox made = MakeBox(c, line, at, facing, line.IsBigBox ? ActiveBoxesOf(line.NameItem) : 0);
    // A line whose box could not be made is dropped before the ledger and the counter are touched,
    // so it does not lengthen the wait of later lines.
    if (!made.box) continue;
    made_boxes.push_back(made.box);
    DayLedger::BoxOrdered();
    if (const ToviBox* b = made.box->GetComponent<ToviBox>())
      DayLedger::Bought(line.IsBigBox ? 0 : b->CountItems, line.IsBigBox ? 1 : 0);
    if (!tutorial) {
      // The counter is raised before it is used: going from 0 to 1 gives 30 seconds and a skip
      // price of 2, and the third box gets 90 seconds and 6.
      ToviController::orderCounter += 1;
      const int n = ToviController::orderCounter;
      Queue(c, made, 30.f * static_cast<float>(n), 2 * n, line, k);
      continue;
    }
    // Tutorial times use the value before the increment: 0 gives 20 seconds and a price of 2,
    // while -1 gives 0 and 0. At -2 the box is also kept in spawnBoxRef, and its price of -2 is
    // raised to 0 by Queue.
    const int before = ToviController::orderCounter;
    ToviController::orderCounter = before + 1;
    if (before != -2) {
      Queue(c, made, 20.f * static_cast<float>(before) + 20.f, 2 * (before + 1), line, k);
    } else {
      c.spawnBoxRef = made.box;
      Queue(c, made, 0.f, 2 * ToviController::orderCounter, line, k);
    }
  }
  return made_boxes;
}

void Arrive(ToviController* c, GameObject* boxObject) {
  if (!boxObject) return;
  ToviBox* box = boxObject->GetComponent<ToviBox>();
  glm::vec3 at = boxObject->transform()->position();
  // Boxes of the same spot from earlier rounds may still lie there: the new one goes on top.
  float height = 0.36f;
  if (auto* volume = boxObject->GetComponent<engine::BoxCollider>()) height = volume->size.y;
  // The scan repeats after a lift because the new height may meet a box already passed over. With
  // the default height, a box at 0 lifts this one to 0.38, and another at 0.38 lifts it to 0.76.
  // Each lift exceeds the 0.324 overlap limit, so the height only rises and the loop ends.
  for (bool moved = true; moved;) {
    moved = false;
    for (ToviBox* other : GameObject::FindObjectsOfType<ToviBox>()) {
      if (other == box) continue;
      const glm::vec3 p = other->gameObject()->transform()->position();
      if (glm::length(glm::vec2(p.x - at.x, p.z - at.z)) < 0.35f && std::abs(p.y - at.y) < height * 0.9f) {
        at.y = p.y + height + 0.02f;
        moved = true;
      }
    }
  }
  boxObject->transform()->SetPosition(at);
  boxObject->SetActive(true);
  DayLedger::Delivered();
  // Without a controller or a ToviBox the object is still shown and counted as delivered, but no
  // record of it is saved.
  if (!box || !c) return;
  box->IDInformation = worldsave::MakeRecord(boxObject->name, box->ItemName, box->IconItem, box->IsUsed,
                                             box->CountItems, at, boxObject->transform()->eulerAngles());
  c->AddDataObject(box->IDInformation);
  box->WorldRecord = box->IDInformation;
}

bool Restore(ToviController* c, const pendingdeliveries::Entry& entry, OrderManager& manager) {
  if (!c) return false;
  const game::ShopItem* product = ShopCatalogue::Find(entry.product, entry.icon);
  // Furniture placed inside never has a box to wait for, so such an entry is refused like an
  // unknown product.
  if (!product || product->ShouldPlaceInside) return false;
  game::ManagerSpawning line = game::ManagerSpawning::FromProduct(*product, entry.units);
  const ToviTransform* spots = c->gameObject()->GetComponent<ToviTransform>();
  glm::vec3 at(0.f);
  glm::quat facing(1.f, 0.f, 0.f, 0.f);
  if (spots) {
    const auto& list = line.IsBigBox ? spots->ListBigBox : spots->ListSmallBox;
    at = SpotPosition(list, entry.spawnIndex);
    facing = SpotRotation(list, entry.spawnIndex);
  }
  // entry.count matters only for a big box; a small one takes its count from the units given to
  // FromProduct.
  const MadeBox made = MakeBox(*c, line, at, facing, entry.count);
  if (!made.box) return false;
  manager.PlaceOrder(entry.remaining, made.box, entry.energy, entry);
  return true;
}

}  // namespace delivery
