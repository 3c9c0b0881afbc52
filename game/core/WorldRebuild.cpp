#include "game/core/WorldRebuild.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/NumberText.h"
#include "game/core/ToviMods.h"
#include "game/core/WorldSave.h"
#include "game/player/ToviReference.h"
#include "game/stock/BoxFactory.h"
#include "game/stock/ShopCatalogue.h"
#include "game/stock/ToviBox.h"

namespace worldsave {
namespace {

using Products = std::vector<const game::ShopItem*>;

void Place(engine::GameObject* g, const glm::vec3& pos, const glm::vec3& euler) {
  g->transform()->SetPosition(pos);
  g->transform()->SetEulerAngles(euler);
}

std::string SkipText(std::string_view record, std::string_view why) {
  std::string s = "World save: skipping the record \"";
  s.append(record.substr(0, 160));
  s.append("\": ");
  s.append(why);
  return s;
}

bool IsBox(std::string_view objectName) { return objectName == "Interactive Box" || objectName == "BigBox"; }

// Why no catalogue entry matches a record's name and icon, or nullopt when one does. Boxes name
// their product by title, placed furniture by its template's object name.
std::optional<std::string> Unmatched(const Products& products, std::string_view objectName, std::string_view title,
                                     std::string_view icon) {
  const bool box = IsBox(objectName);
  const game::ShopItem* named = nullptr;
  for (const game::ShopItem* p : products) {
    const bool sameName = box ? p->NameItem == title : p->OBJ && p->OBJ->name == objectName;
    if (!sameName) continue;
    if (p->ImageIcon == icon) return std::nullopt;
    named = p;
  }
  if (!named)
    return std::string(box ? "no product \"" : "no furniture \"") + std::string(box ? title : objectName) +
           "\" in the catalogue";
  return "the icon \"" + std::string(icon) + "\" is not the icon of \"" + std::string(box ? title : objectName) +
         "\" (\"" + named->ImageIcon + "\")";
}

// One record of the world save, its fields read.
struct SavedRecord {
  std::string_view record;
  std::string_view stored;  // the save's own text of it (another pose when the box was set apart)
  std::string_view objectName, title, icon;
  int used = 0, count = 0;
  glm::vec3 pos{0.f}, euler{0.f};

  std::string_view saved() const { return stored.empty() ? record : stored; }
};

std::optional<SavedRecord> ParseRecord(std::string_view record) {
  const std::vector<std::string_view> f = SplitFields(record);
  if (f.size() < static_cast<std::size_t>(kFieldCount)) {
    engine::Log::Warning(SkipText(record, "fewer than seven fields"));
    return std::nullopt;
  }
  const auto used = engine::ParseInt(f[3]);
  const auto count = engine::ParseInt(f[4]);
  if (!used || !count || *count < 0) {
    engine::Log::Warning(SkipText(record, "the used flag or the count is not a whole number of 0 or more"));
    return std::nullopt;
  }
  SavedRecord rec;
  rec.record = record;
  rec.objectName = f[0];
  rec.title = f[1];
  rec.icon = f[2];
  rec.used = *used;
  rec.count = *count;
  rec.pos = StringToVector3(f[5]);
  rec.euler = StringToVector3(f[6]);
  return rec;
}

// Boxes were saved once they had come to rest: they are put back asleep and stay so until
// something touches them, so a large save does not wake every body at once, and boxes that shift
// by a hair do not each rewrite the save. Collected during the rebuild, put to sleep after it in
// one pass (the physics world makes the bodies once for all of them).
using Resting = std::vector<engine::Ref<engine::GameObject>>;

// A delivery box with its units (a small box, one per slot) or its furniture (a big box).
void RebuildBox(const SavedRecord& rec, ToviMods* mods, Resting& resting) {
  const bool big = rec.objectName == "BigBox";
  const game::ShopItem* p = ShopCatalogue::Find(rec.title, rec.icon);
  engine::GameObject* tpl = !mods ? nullptr : big ? mods->BoxLarg.get() : mods->BoxSmall.get();
  if (!p || !tpl) return;
  engine::Log::Info(big ? "My LogNew: BigBoxInstantiated" : "My LogNew: BoxInstantiated");
  // A box holds one unit per slot; a larger recorded count keeps its record but fills the box. A
  // big box holds its one piece whatever its count says.
  game::ManagerSpawning line = game::ManagerSpawning::FromProduct(*p, big ? 1 : rec.count);
  line.IsBigBox = big;
  ToviBox* box = boxes::Make(tpl, line, rec.count, big ? 0 : rec.used);
  if (!box) return;
  if (!big && static_cast<int>(box->Slots.size()) < rec.count)
    engine::Log::Warning(SkipText(rec.record, "more units than the box has slots; the box is filled"));
  box->WorldRecord = std::string(rec.saved());
  engine::GameObject* boxObject = box->gameObject();
  Place(boxObject, rec.pos, rec.euler);
  boxObject->SetActive(true);
  resting.emplace_back(boxObject);
}

// A placed piece of furniture.
engine::GameObject* RebuildFurniture(const SavedRecord& rec, const Products& products) {
  engine::GameObject* last = nullptr;
  for (const game::ShopItem* p : products) {
    if (!p->OBJ || p->OBJ->name != rec.objectName || p->ImageIcon != rec.icon) continue;
    engine::GameObject* piece = engine::Instantiate(p->OBJ.get());
    piece->SetActive(false);
    piece->name = p->OBJ->name;
    ToviReference* ref = piece->GetComponent<ToviReference>();
    if (!ref) ref = piece->AddComponent<ToviReference>();
    ref->IDIInformation = rec.record;
    ref->IconItem = p->ImageIcon;
    ref->ItemName = std::string(rec.title);
    ref->CountItems = rec.count;
    ref->IsUsed = rec.used;
    piece->layer = 11;
    if (!p->ShouldPlaceInside) piece->transform()->SetLocalScale(glm::vec3(1.4f, 1.38f, 1.35f));
    Place(piece, rec.pos, rec.euler);
    piece->SetActive(true);
    last = piece;
  }
  return last;
}

void PutToSleep(const Resting& resting) {
  if (resting.empty()) return;
  engine::Physics::SyncTransforms();
  for (const auto& box : resting)
    if (box)
      if (auto* body = box->GetComponent<engine::Rigidbody>()) body->Sleep();
}

}  // namespace

engine::GameObject* Rebuild(std::string_view save, ToviMods* mods) {
  const Products products = ShopCatalogue::All();
  RebuildReport rebuild;
  std::vector<std::string> stored;
  const std::vector<std::string> records = PrepareRebuild(
      SplitRecords(save),
      [&](std::string_view name, std::string_view title, std::string_view icon) {
        return Unmatched(products, name, title, icon);
      },
      &rebuild, &stored);
  AnnounceRebuild(rebuild);
  engine::GameObject* lastPiece = nullptr;
  Resting resting;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::optional<SavedRecord> rec = ParseRecord(records[i]);
    if (!rec) continue;
    if (i < stored.size()) rec->stored = stored[i];
    if (IsBox(rec->objectName)) {
      RebuildBox(*rec, mods, resting);
    } else if (engine::GameObject* piece = RebuildFurniture(*rec, products)) {
      lastPiece = piece;
    }
  }
  PutToSleep(resting);
  return lastPiece;
}

}  // namespace worldsave
