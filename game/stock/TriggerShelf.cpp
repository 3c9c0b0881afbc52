/*
 * Manages one row of shelf slots: what stands in them, the price shown, and a saved record for
 * each slot. UpdateShelfData runs after a unit has been put in and TakeItem after one has left;
 * both adjust the totals and write slot records through WriteSlot. LoadShelfData reads those
 * records back and rebuilds the units, once the furniture has its own record, since SlotKey
 * derives the storage keys from it. The child objects of the slots decide what is in stock, and
 * SlotUnit is the one place that reads them.
 */
#include "game/stock/TriggerShelf.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/NumberText.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/NumberFormat.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviController.h"
#include "game/player/ToviReference.h"
#include "game/progress/DayLedger.h"
#include "game/progress/TutorialState.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/ShopCatalogue.h"
#include "game/stock/ToviShelf.h"

using Tovimont::DataType;
using Tovimont::ToviBackend;

namespace {

constexpr float kRestoredUnitScale = 1.3f;

// Empty fields are kept: "a//b" gives three parts and an empty text gives one. The parts are views
// into the argument, which must outlive them.
std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = s.find('/', start);
    out.push_back(s.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return out;
    start = slash + 1;
  }
}

std::string PriceLabel(float price) { return "$" + FormatF2(price); }

}  // namespace

void TriggerShelf::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("ShelfData", ShelfData);
  v("Controller", Controller);
  v("SlotsMenu", SlotsMenu);
  v("EraserShelf", EraserShelf);
  v("ToggleShelf", ToggleShelf);
  v("TypeShelf", TypeShelf);
  v("IconNameItem", IconNameItem);
  v("Prices", Prices);
  v("marketPrice", marketPrice);
  v("TotalItems", TotalItems);
}

void TriggerShelf::Awake() {
  Controller = ToviController::instance;
  // Only the direct parent is looked at. A row elsewhere has no ShelfData, so it keeps only its
  // own and the controller's totals and has no record to load from.
  if (engine::Transform* parent = transform()->parent())
    if (auto* shelf = parent->gameObject()->GetComponent<ToviShelf>()) ShelfData = shelf;
}

void TriggerShelf::Start() { UpdateArrow(); }

engine::GameObject* TriggerShelf::SlotUnit(const engine::Transform* slot) {
  if (!slot || slot->childCount() == 0) return nullptr;
  engine::GameObject* g = slot->GetChild(0)->gameObject();
  // A unit about to be destroyed counts as gone, so its slot is free within the same frame. Only
  // the first child is considered.
  return g->IsDestroyPending() ? nullptr : g;
}

engine::GameObject* TriggerShelf::FirstUnit() const {
  for (const auto& slot : SlotsMenu)
    if (engine::GameObject* u = SlotUnit(slot.get())) return u;
  return nullptr;
}

// Keeps the first five fields of a furniture record and drops the pose, so moving the shelf does
// not change its slot keys. "Rack/Shelf/icon/1/2/..." gives "Rack/Shelf/icon/1/2"; fewer than five
// fields give "null".
std::string TriggerShelf::IDInformation(std::string_view ID) {
  const std::vector<std::string_view> f = Split(ID);
  if (f.size() < 5) return "null";
  std::string out;
  out.append(f[0]).append("/").append(f[1]).append("/").append(f[2]).append("/");
  // Whole numbers written back in decimal; a field that is not one reads as 0.
  out.append(FormatIntText(engine::ParseInt(f[3]).value_or(0))).append("/");
  out.append(FormatIntText(engine::ParseInt(f[4]).value_or(0)));
  return out;
}

std::string TriggerShelf::SlotKey(const engine::Transform* slot) const {
  std::string id;
  engine::GameObject* unitObject = ShelfData ? ShelfData->gameObject() : nullptr;
  if (unitObject)
    if (auto* ref = unitObject->GetComponent<ToviReference>()) id = ref->IDIInformation;
  // The parts are joined without a separator: identity "Rack/Shelf/icon/1/2", slot "Slot3" and
  // unit "Rack" give "Rack/Shelf/icon/1/2Slot3Rack". The row's name is not in it, so slot names
  // must differ across the rows of a unit. Changing this format would cut existing saves off from
  // their stock.
  std::string key = IDInformation(id);
  if (slot) key += slot->gameObject()->name;
  if (unitObject) key += unitObject->name;
  return key;
}

void TriggerShelf::WriteSlot(const engine::Transform* slot, std::string_view icon, std::string_view state,
                             std::string_view price) {
  // The order is slot name, icon, type, state, price, and LoadShelfData reads the fields by these
  // positions. A slash inside a value would shift them. The slot must not be null.
  std::string value;
  value.append(slot->gameObject()->name).append("/").append(icon).append("/").append(TypeShelf).append("/");
  value.append(state).append("/").append(price);
  ToviBackend::SaveData(SlotKey(slot), value, DataType::stringV);
}

void TriggerShelf::AddCount(int n) {
  // Row, unit and shop totals change together here; a negative n takes units off.
  TotalItems += n;
  if (ShelfData) ShelfData->TotalItems += n;
  if (ToviController* c = Controller ? Controller.get() : ToviController::instance.get()) c->TotalItems += n;
}

void TriggerShelf::SetActionToggle() {
  if (ShelfData)
    ShelfData->ActivateTrigger(this);
  else if (ToggleShelf)
    ToggleShelf->SetActive(true);
}

void TriggerShelf::DisableToggle() {
  if (ToggleShelf) ToggleShelf->SetActive(false);
}

void TriggerShelf::UpdateShelfData(engine::GameObject* unit) {
  ItemInfo* info = unit ? unit->GetComponent<ItemInfo>() : nullptr;
  const std::string icon = info ? info->IconItem : std::string();
  const float price = info ? ToviBackend::GetValueFromFloat(info->ItemName) : 0.f;
  // The price tag is taken to be the fifth child, so the order of the row's children matters.
  engine::Transform* tag = transform()->childCount() > 4 ? transform()->GetChild(4) : nullptr;
  for (const auto& slot : SlotsMenu) {
    engine::GameObject* held = SlotUnit(slot.get());
    if (!held) continue;
    if (tag) tag->gameObject()->SetActive(true);
    if (!Prices.empty() && Prices[0]) {
      Prices[0]->text.clear();
      const ItemInfo* i = held->GetComponent<ItemInfo>();
      Prices[0]->text = PriceLabel(i ? ToviBackend::GetValueFromFloat(i->ItemName) : 0.f);
    }
  }
  IconNameItem = icon;
  // Counts one unit per call, so it has to be called once for each unit put in, after the unit is
  // under its slot.
  AddCount(1);
  const std::string priceText = engine::FormatFloat(price);
  // The whole row is written, not just the new slot, because icon, type and price are shared by
  // the row. The price goes in as a plain number, without the dollar sign of the label.
  for (const auto& slot : SlotsMenu)
    if (slot) WriteSlot(slot.get(), icon, SlotUnit(slot.get()) ? "active" : "null", priceText);
}

void TriggerShelf::TakeItem(engine::Transform* Slot) {
  // The slot's record and the day's count of units taken are one write.
  engine::PreferenceStore::Batch batch("a unit taken off a shelf");
  if (Slot) DayLedger::Taken(1);
  bool any = false;
  // The taken unit must already be detached or marked for destruction, or the row would still look
  // stocked.
  for (const auto& slot : SlotsMenu)
    if (SlotUnit(slot.get())) any = true;
  if (!any) {
    // An emptied row forgets its type, icon and price before the slot is written, so the record
    // carries the cleared values.
    TypeShelf = "null";
    IconNameItem.clear();
    for (const auto& p : Prices)
      if (p) p->text.clear();
  }
  if (Slot) WriteSlot(Slot, IconNameItem, "null", !Prices.empty() && Prices[0] ? Prices[0]->text : std::string());
  AddCount(-1);
}

void TriggerShelf::LoadShelfData() {
  std::string id;
  if (ShelfData)
    if (auto* ref = ShelfData->gameObject()->GetComponent<ToviReference>()) id = ref->IDIInformation;
  // Without the furniture's record the slot keys would be wrong, so nothing is loaded.
  if (id.empty()) return;
  const std::vector<const game::ShopItem*> products = ShopCatalogue::All();
  for (const auto& slotRef : SlotsMenu) {
    engine::Transform* slot = slotRef.get();
    // Filled slots are passed over, so a second load neither doubles their units nor counts them
    // again.
    if (!slot || SlotUnit(slot)) continue;
    const std::string record = ToviBackend::GetValueFromString(SlotKey(slot));
    if (record.empty()) continue;
    const std::vector<std::string_view> f = Split(record);
    // Only a complete record that names this very slot and is marked "active" brings a unit back.
    if (f.size() < 5 || f[0] != slot->gameObject()->name || f[3] != "active") continue;
    AddCount(1);
    // The stored text may be a plain number from UpdateShelfData or a label from PriceLoad. Once
    // the product is found below, the first label is rewritten from its current price.
    for (const auto& p : Prices)
      if (p) p->text = std::string(f[4]);
    for (const game::ShopItem* product : products) {
      if (product->ImageIcon != f[1] || !product->OBJ) continue;
      engine::GameObject* unit = engine::Instantiate(product->OBJ.get(), slot);
      unit->name = product->OBJ->name;
      unit->transform()->SetLocalPosition(glm::vec3(0.f));
      unit->transform()->SetLocalEulerAngles(glm::vec3(0.f));
      unit->transform()->SetLocalScale(glm::vec3(kRestoredUnitScale));
      ItemInfo* info = unit->GetComponent<ItemInfo>();
      if (!info) info = unit->AddComponent<ItemInfo>();
      info->ItemName = product->NameItem;
      info->salePrice = product->salePrice;
      info->IconItem = product->ImageIcon;
      // The catalogue's unit cost and market price, as a delivered unit has them, so sales and
      // profit stay right after a restart.
      info->Priceitem = product->PriceItem;
      info->MarketItemPrice = product->MarketPrice;
      unit->SetActive(true);
      IconNameItem = product->ImageIcon;
      if (!Prices.empty() && Prices[0]) Prices[0]->text = PriceLabel(ToviBackend::GetValueFromFloat(product->NameItem));
      TypeShelf = std::string(f[2]);
    }
  }
}

// Saves the price shown at the moment, so the label must be updated before this is called. Empty
// slots keep their records.
void TriggerShelf::PriceLoad() {
  engine::Transform* tag = transform()->childCount() > 4 ? transform()->GetChild(4) : nullptr;
  for (const auto& slot : SlotsMenu) {
    if (!slot) continue;
    if (tag) tag->gameObject()->SetActive(true);
    if (SlotUnit(slot.get()))
      WriteSlot(slot.get(), IconNameItem, "active", !Prices.empty() && Prices[0] ? Prices[0]->text : std::string());
  }
}

engine::GameObject* TriggerShelf::Arrow() const {
  engine::Transform* a = transform()->Find("arrow");
  return a ? a->gameObject() : nullptr;
}

void TriggerShelf::UpdateArrow() {
  engine::GameObject* arrow = Arrow();
  if (!arrow) return;
  // True only between two tutorial steps: a box has been binned and no price has been set yet.
  const bool show = TutorialFlag(TutorialState::BoxPutInToBasket) == 1 && TutorialFlag(TutorialState::SetPrice) == 0;
  // An empty row leaves its arrow as it was, since the state is applied only when a unit is found.
  for (const auto& slot : SlotsMenu)
    if (SlotUnit(slot.get())) arrow->SetActive(show);
}

// Only ever hides the arrow, once the price step is done and the row holds a unit; UpdateArrow is
// what shows it.
void TriggerShelf::UpdateArrow1() {
  engine::GameObject* arrow = Arrow();
  if (!arrow) return;
  for (const auto& slot : SlotsMenu)
    if (SlotUnit(slot.get()) && TutorialFlag(TutorialState::SetPrice) == 1) arrow->SetActive(false);
}
