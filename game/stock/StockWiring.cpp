/*
 * Adds the game components to the stock templates, then joins the finished scene to the
 * controller. DressStockTemplates works on the templates themselves, so it has to run before
 * copies are made from them. WireStock runs later, when the controller, the shop and the HUD
 * layout exist: it fills the price panel, turns the big-box spots, sets up the bin and seeds the
 * prices. Template parts and layout objects that are missing are skipped, so an incomplete prefab
 * or HUD leaves its own feature unwired and the others continue.
 */
#include "game/stock/StockWiring.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/computer/ComputerController.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/player/ToviReference.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/ShopBuilder.h"
#include "game/stock/Catalogue.h"
#include "game/stock/Dumpset.h"
#include "game/stock/ItemType.h"
#include "game/stock/ToviBox.h"
#include "game/stock/ToviShelf.h"
#include "game/stock/TriggerShelf.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using glm::vec2;
using glm::vec4;

constexpr vec2 kCentre{0.5f, 0.5f}, kLeftSide{0.f, 0.5f}, kRightSide{1.f, 0.5f}, kBottomSide{0.5f, 0.f};

// A ToviBox or ItemType already on the template is reused, so dressing it again adds no second
// one. The small variant also needs a current scene, because its icon canvases are built there.
void DressBox(BoxTemplate& b, const PrefabSet& prefabs, bool small) {
  if (!b.root) return;
  if (small) {
    // The product's icon printed on both long sides (set when a box starts).
    engine::Scene& s = *engine::Scene::Current();
    for (int side = 0; side < 2; ++side) {
      // Side 0 lies at z = +0.2235 unturned and side 1 at z = -0.2235 turned by 180 degrees, so
      // the two icons look away from each other.
      const float z = (side == 0 ? 1.f : -1.f) * 0.2235f;
      GameObject* canvas = uikit::WorldCanvas(s, ToviBox::kIconFaces[side], b.root->transform(), {0.19f, 0.0f, z},
                                              {0, side == 0 ? 180.f : 0.f, 0}, {200, 200}, {0.17f, 0.17f});
      GameObject* icon = uikit::Node(s, "Icon", canvas->transform());
      uikit::Rect(icon)->Stretch({8, 8}, {8, 8});
      uikit::Paint(icon, vec4(1.f), 20);
      modelkit::SetLayer(canvas, b.root->layer);
    }
  }
  ToviBox* box = b.root->GetComponent<ToviBox>();
  if (!box) box = b.root->AddComponent<ToviBox>();
  // Both are stored as templates: a box instantiates its own marker the first time it shows one,
  // and a fresh effect for each drop.
  box->InterractiveBox = prefabs.dropMarker;
  box->ExplosionEffect = prefabs.dropEffect;
  // The category stays unset here; ToviBox::Start fills it in once the product name is known.
  if (!b.root->GetComponent<ItemType>()) b.root->AddComponent<ItemType>();
}

// Aiming at a price tag must find the tag before the row's own volume, also from above, where the
// volume of the row below reaches up over the tag: the tag's volume stands in front of the row's.
void StandTagProud(GameObject* row, GameObject* tag) {
  auto* rowVolume = row ? row->GetComponent<engine::BoxCollider>() : nullptr;
  auto* tagVolume = tag ? tag->GetComponent<engine::BoxCollider>() : nullptr;
  if (!rowVolume || !tagVolume) return;
  // Both fronts are measured along z in the row's space. Adding only the tag's local position is
  // right as long as the tag is a direct, unturned and unscaled child of the row.
  const float rowFront = rowVolume->center.z + rowVolume->size.z * 0.5f;
  const float tagFront = tag->transform()->localPosition().z + tagVolume->center.z + tagVolume->size.z * 0.5f;
  constexpr float kAhead = 0.02f;
  // Only the centre moves, so the tag's volume keeps its depth. With a row front at 0.20 and a tag
  // front at 0.16, the centre shifts by 0.06 to bring the front to 0.22; a tag already that far
  // ahead is left alone.
  if (tagFront < rowFront + kAhead) tagVolume->center.z += rowFront + kAhead - tagFront;
}

// ItemType and ToviShelf are added without looking for existing ones, so this must run once per
// template.
void DressFurniture(FurnitureTemplate& f) {
  if (!f.root) return;
  ToviReference* ref = f.root->GetComponent<ToviReference>();
  if (!ref) ref = f.root->AddComponent<ToviReference>();
  ref->Interactable = f.ghost;
  auto* type = f.root->AddComponent<ItemType>();
  // The cast goes by number, so the product categories and ItemTypeEnum must keep the same order.
  if (f.product) type->itemType = static_cast<ItemTypeEnum>(static_cast<int>(f.product->category));
  auto* shelf = f.root->AddComponent<ToviShelf>();
  if (f.pointTarget) shelf->PointTarget = f.pointTarget->transform();
  // The slots, price texts and price tags are read with the row's index, so they must be at least
  // as long as rows. Null rows are skipped and leave no gap in Shelfs: for rows {a, null, b}, b
  // becomes Shelfs[1].
  for (std::size_t r = 0; r < f.rows.size(); ++r) {
    GameObject* rowObject = f.rows[r];
    if (!rowObject) continue;
    auto* row = rowObject->AddComponent<TriggerShelf>();
    row->SlotsMenu.assign(f.slots[r].begin(), f.slots[r].end());
    if (Transform* t = rowObject->transform()->Find("Toggle")) row->ToggleShelf = t->gameObject();
    if (Transform* t = rowObject->transform()->Find("Eraser")) row->EraserShelf = t->gameObject();
    if (f.priceTexts[r]) row->Prices.emplace_back(f.priceTexts[r]);
    StandTagProud(rowObject, f.priceTags[r]);
    shelf->Shelfs.emplace_back(row);
  }
}

// Returns the value text, whose parent is the line node that also holds the caption;
// BuildPricePanel relies on that to get from one to the other.
engine::Text* PanelLine(engine::Scene& s, Transform* parent, const std::string& caption, const std::string& name,
                        float y, vec4 colour) {
  GameObject* line = uikit::Node(s, name + "Line", parent);
  uikit::Rect(line)->Place(kCentre, {150, y}, {560, 70});
  engine::Text* c = uikit::Label(s, name + "Caption", line->transform(), caption, 38, uikit::kInkSoft,
                                 engine::UiTextAlign::MiddleLeft);
  (void)c;
  engine::Text* value = uikit::Label(s, name, line->transform(), "$0.00", 44, colour, engine::UiTextAlign::MiddleRight, true);
  return value;
}

// The price panel's contents: the labels the panel finds by name (under the frame's second child),
// the slider with its keys, and the confirm button (the first button found in the panel).
void BuildPricePanel(engine::Scene& s, const HudLayout& hud, ToviController* controller) {
  GameObject* panel = hud.PanelPrices;
  if (!panel || panel->transform()->childCount() == 0) return;
  Transform* frame = panel->transform()->GetChild(0);
  GameObject* confirmArea = uikit::Node(s, "ConfirmArea", frame);
  uikit::Rect(confirmArea)->Stretch();
  // Sibling order matters here: this area goes first so that its button is found before minus and
  // plus, and Content then takes index 1, where the labels are looked up.
  confirmArea->transform()->SetSiblingIndex(0);
  engine::Button* confirm =
      uikit::PillButton(s, "ConfirmPrice", confirmArea->transform(), {1.f, 0.f}, {-40, 40}, {340, 100}, uikit::kGreen, "OK");
  GameObject* content = uikit::Node(s, "Content", frame);
  uikit::Rect(content)->Stretch({40, 150}, {40, 130});
  content->transform()->SetSiblingIndex(1);
  Transform* c = content->transform();

  GameObject* icon = uikit::Panel(s, "Item Image", c, kLeftSide, {40, 60}, {260, 260}, vec4(1.f), 30);
  (void)icon;
  PanelLine(s, c, "Market price", "Market Price", 150, uikit::kInk);
  PanelLine(s, c, "Your price", "Price", 80, uikit::kBlue);
  PanelLine(s, c, "Unit cost", "Cost Price", 10, uikit::kInk);
  // The value's parent is the line, and PanelLine named the caption "Profit Price" + "Caption"; it
  // is looked up by that name and then renamed.
  engine::Text* profit = PanelLine(s, c, "Change", "Profit Price", -60, uikit::kGreenDark);
  // The caption of the change line turns green or red with it.
  if (Transform* line = profit->transform()->parent())
    if (Transform* cap = line->Find("Profit PriceCaption")) cap->gameObject()->name = "ProfitPriceText";

  GameObject* track = uikit::Panel(s, "PriceSlider", c, kBottomSide, {0, 20}, {900, 44}, vec4(0.82f, 0.84f, 0.88f, 1), 22);
  auto* slider = track->AddComponent<engine::Slider>();
  GameObject* fill = uikit::Node(s, "Fill", track->transform());
  uikit::Rect(fill)->Stretch();
  engine::Image* fillImage = uikit::Fill(fill, uikit::kGold, 22);
  // The fill and the handle ignore raycasts so that presses reach the track, which carries the
  // Slider.
  fillImage->raycastTarget = false;
  slider->fillRect = uikit::Rect(fill);
  GameObject* handleArea = uikit::Node(s, "HandleArea", track->transform());
  uikit::Rect(handleArea)->Stretch();
  GameObject* handle = uikit::Panel(s, "Handle", handleArea->transform(), kCentre, {0, 0}, {70, 70}, vec4(1.f), 35);
  if (auto* img = handle->GetComponent<engine::Image>()) img->raycastTarget = false;
  slider->handleRect = uikit::Rect(handle);
  engine::Button* minus = uikit::RoundButton(s, "MinusButton", c, kBottomSide, {-520, 10}, 96, uikit::kRed, "-", 60);
  engine::Button* plus = uikit::RoundButton(s, "PlusButton", c, kBottomSide, {520, 10}, 96, uikit::kGreen, "+", 60);

  controller->priceChnageSlider = slider;
  controller->plusButton = plus;
  controller->minusButton = minus;
  (void)confirm;
}

}  // namespace

void DressStockTemplates(PrefabSet& prefabs) {
  DressBox(prefabs.BoxSmall, prefabs, true);
  DressBox(prefabs.BoxLarg, prefabs, false);
  for (FurnitureTemplate& f : prefabs.furniture) DressFurniture(f);
}

// Without a controller or a current scene nothing at all is wired.
void WireStock(const PrefabSet&, const ShopLayout& shop, const HudLayout& hud, ToviController* controller) {
  engine::Scene* scene = engine::Scene::Current();
  if (!controller || !scene) return;
  // ToviUI is looked for on the controller's own object, so it must have been added there
  // beforehand.
  if (ToviUI* ui = controller->gameObject()->GetComponent<ToviUI>()) {
    ui->PanelGhost = hud.PanelGhost;
    ui->EnergyOfPrice = hud.EnergyOfPrice;
  }
  BuildPricePanel(*scene, hud, controller);

  // Big boxes are delivered along the storage room's back wall: they face into the room.
  for (engine::Transform* spot : shop.ListBigBox)
    if (spot) spot->SetRotation(engine::QuatFromEuler(glm::vec3(0.f, 180.f, 0.f)));

  // The bin and its lids.
  if (shop.TriggerTrash) {
    auto* bin = shop.TriggerTrash->AddComponent<Dumpset>();
    // Lids that are null or have no Animator are left out of BodyCap.
    for (GameObject* lid : shop.binLids)
      if (auto* a = lid ? lid->GetComponent<engine::Animator>() : nullptr) bin->BodyCap.emplace_back(a);
  }

  // Only the tutorial items depend on the catalogue; the prices are seeded even when there is
  // none.
  if (ComputerController* computer = hud.PanelComputer ? hud.PanelComputer->GetComponent<ComputerController>() : nullptr) {
    if (const Catalogue* catalogue = Catalogue::instance()) {
      computer->tutorialSmallItem = catalogue->tutorialSmallBox;
      computer->tutorialBigItem = catalogue->tutorialBigBox;
    }
    // The tabs sit in the closed computer panel and would start only once it opens; every shelf
    // label and the price panel read the prices before that, so they are seeded with the scene.
    for (const auto& tab : computer->COMP)
      if (tab) tab->PricesByDefaultSet();
  }
}

}  // namespace game
