/*
 * Builds the computer desk in the shop and the full-screen computer interface, then hands their
 * parts to the objects that operate them. The build functions create objects and return plain
 * layouts of pointers; WireComputer, called once all of them exist, copies pointers into the UI
 * and the controller and passes the layouts on to WireComputerScreen. The computer panel starts
 * closed with its shop page active, so opening it reveals a ready first page.
 */
#include "game/computer/ComputerBuilder.h"

#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/computer/ComputerButtons.h"
#include "game/computer/ComputerController.h"
#include "game/computer/ComputerScreenBuilder.h"
#include "game/computer/SelectedShopTabCatagory.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/kit/SceneLook.h"
#include "game/kit/ShopPlan.h"
#include "game/stock/Catalogue.h"
#include "game/stock/StockBuilder.h"

namespace game {

using engine::Button;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Scene;
using engine::Text;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec3;
using glm::vec4;
using namespace modelkit;
using namespace uikit;

ComputerDeskLayout BuildComputerDesk(Scene& s, const ShopPlan& plan, Transform* shop, NavInputs& nav) {
  ComputerDeskLayout L;
  const Palette& c = Colours();
  // The desk's parts are children of this group, so the positions below are local and follow the
  // planned place and yaw.
  L.computerRoot = Group(s, "ComputerDesk", shop, plan.computer.position, {0, plan.computer.yaw, 0});
  Transform* t = L.computerRoot->transform();
  // Local -z is where the player stands.
  MeshRenderer* top = Part(s, "DeskTop", t, "box", {0, 0.74f, 0}, {1.3f, 0.04f, 0.65f}, c.wood);
  top->material.mainTexture = "kit/wood";
  // Odd or even i picks the side and i < 2 the depth: 0 gives (-0.6, 0.28) and 3 gives (0.6,
  // -0.28). Each leg spans 0 to 0.72 and meets the underside of the top, 0.74 minus half of 0.04.
  for (int i = 0; i < 4; ++i)
    Part(s, "Leg", t, "box", {(i % 2 ? 0.6f : -0.6f), 0.36f, (i < 2 ? 0.28f : -0.28f)}, {0.05f, 0.72f, 0.05f},
         c.darkSteel);
  // One box from the floor to 0.76, the height of the desk's surface, stands in for the top and
  // legs.
  Volume(L.computerRoot, {0, 0.38f, 0}, {1.3f, 0.76f, 0.65f});
  nav.Blocking(L.computerRoot);
  Part(s, "Tower", t, "box", {0.5f, 0.98f, 0.12f}, {0.18f, 0.44f, 0.4f}, vec4(0.2f, 0.21f, 0.25f, 1));
  Part(s, "Keyboard", t, "box", {-0.05f, 0.77f, -0.12f}, {0.46f, 0.02f, 0.15f}, vec4(0.25f, 0.26f, 0.3f, 1));
  Part(s, "Mouse", t, "box", {0.28f, 0.77f, -0.12f}, {0.05f, 0.02f, 0.08f}, vec4(0.25f, 0.26f, 0.3f, 1));
  Part(s, "Stand", t, "box", {-0.05f, 0.84f, 0.14f}, {0.08f, 0.16f, 0.06f}, c.darkSteel);
  L.InteractComputer = Group(s, "InteractComputer", t, {-0.05f, 1.06f, 0.12f});
  Part(s, "Monitor", L.InteractComputer->transform(), "box", {0, 0, 0}, {0.62f, 0.38f, 0.04f},
       vec4(0.15f, 0.16f, 0.2f, 1));
  // The layers are stepped towards the player: the monitor's face is at -0.02, the screen's at
  // -0.023 and the text at -0.025, so no two surfaces share a plane and flicker.
  Glow(Part(s, "Screen", L.InteractComputer->transform(), "box", {0, 0, -0.021f}, {0.58f, 0.34f, 0.004f},
            vec4(0.25f, 0.55f, 0.95f, 1)),
       {0.15f, 0.35f, 0.7f});
  WorldText(s, "ScreenText", L.InteractComputer->transform(), {0, 0, -0.025f}, Look().Text("computerScreen"), 0.07f);
  // A generous volume so that the screen is easy to aim at.
  Volume(L.InteractComputer, {0, -0.02f, -0.04f}, {0.72f, 0.5f, 0.2f});
  L.InteractComputer->layer = layers::kFixture;
  // Chair.
  GameObject* chair = Group(s, "Chair", t, {0.62f, 0, -0.62f}, {0, 35, 0});  // pushed aside, clear of the screen
  Part(s, "Seat", chair->transform(), "box", {0, 0.46f, 0}, {0.46f, 0.06f, 0.46f}, vec4(0.2f, 0.4f, 0.75f, 1));
  Part(s, "Back", chair->transform(), "box", {0, 0.78f, -0.22f}, {0.46f, 0.56f, 0.05f}, vec4(0.2f, 0.4f, 0.75f, 1));
  // Reaches 0.44, a little into the seat whose underside is at 0.43, so no gap shows.
  Part(s, "Post", chair->transform(), "kit/cyl8", {0, 0.22f, 0}, {0.06f, 0.44f, 0.06f}, c.darkSteel);
  // Arrow over the desk for the empty-shop hint.
  L.directionForEmptyShop =
      HintArrow(s, "directionForEmptyShop", t, {0, 1.75f, 0}, {0.08f, 0.3f, 0.08f}, {0.24f, 0.2f, 0.12f}, 0.2f);
  return L;
}

ComputerPanelLayout BuildComputerPanel(Scene& s, Transform* canvas) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  ComputerPanelLayout h;
  // The pages and the buttons that switch them sit on its right edge.
  h.PanelComputer = Node(s, "PanelComputer", canvas);
  Rect(h.PanelComputer)->Stretch();
  h.computerBg = Cover(s, "computerBg", h.PanelComputer->transform(), vec4(0.13f, 0.2f, 0.33f, 0.97f), true);
  GameObject* top = Panel(s, "TopBar", h.computerBg->transform(), kTop, {0, 0}, {0, 110}, c.blue, 0);
  // Replaces the anchors set by Panel: with both anchors on the top edge and a width of 0 the bar
  // spans its parent's full width, while the height stays 110.
  Rect(top)->anchorMin = {0, 1};
  Rect(top)->anchorMax = {1, 1};
  Text* title =
      Label(s, "Title", top->transform(), look.Text("computerTitle"), 48, c.white, UiTextAlign::MiddleLeft, true);
  Rect(title->gameObject())->Stretch({40, 0}, {0, 0});
  GameObject* balance = Panel(s, "Balance", top->transform(), kRight, {-300, 0}, {360, 80}, c.panel, 40);
  // The sign is a separate label, so CashText holds just the number; the sign starts at 24 and the
  // number at 60.
  Rect(Label(s, "Sign", balance->transform(), "$", 40, c.greenDark, UiTextAlign::MiddleLeft, true)->gameObject())
      ->Stretch({24, 0}, {0, 0});
  h.CashText = Label(s, "CashText", balance->transform(), "150.00", 40, c.ink, UiTextAlign::MiddleLeft, true);
  Rect(h.CashText->gameObject())->Stretch({60, 0}, {10, 0});
  // Must hold at least three captions, one for each page in the order they are made below.
  const std::vector<std::string>& captions = look.List("computerPages");
  auto page = [&](const char* name, const std::string& caption) {
    GameObject* p = Node(s, name, h.computerBg->transform());
    // Left and bottom 40, right 300, top 150: the right side leaves room for the 240 wide buttons
    // with 30 on either side, the top for the 110 bar and 40 of space.
    Rect(p)->Stretch({40, 40}, {300, 150});
    Fill(p, c.panelSolid, 28);
    Text* t = Label(s, "Caption", p->transform(), caption, 44, c.inkSoft, UiTextAlign::MiddleCenter, true);
    Rect(t->gameObject())->Stretch();
    return p;
  };
  h.shopPage = page("shopPage", captions[0]);
  h.bankPage = page("bankPage", captions[1]);
  h.customizationPage = page("customizationPage", captions[2]);
  h.bankPage->SetActive(false);
  h.customizationPage->SetActive(false);
  Transform* bg = h.computerBg->transform();
  h.Shop = PillButton(s, "Shop", bg, kRight, {-30, 140}, {240, 110}, c.orange, look.Caption("Shop"));
  h.Customization =
      PillButton(s, "Customization", bg, kRight, {-30, -10}, {240, 110}, c.purple, look.Caption("Customization"));
  h.TurnOff = PillButton(s, "TurnOff", bg, kBottomRight, {-30, 40}, {240, 110}, c.red, look.Caption("TurnOff"));
  h.computerCrossBtn = RoundButton(s, "crossBtn", top->transform(), kRight, {-20, 0}, 86, c.red, "X", 44)->gameObject();
  // A child of the cross button, so it appears and disappears with it.
  HintMarker(s, h.computerCrossBtn->transform(), {0, -150});
  h.computerCrossBtn->SetActive(false);
  // Made after the pages and buttons, so it lies over them when switched on.
  h.computerBgRef = Cover(s, "bgRef", h.computerBg->transform(), vec4(0.05f, 0.07f, 0.12f, 0.45f));
  h.computerBgRef->SetActive(false);
  h.PanelComputer->SetActive(false);
  return h;
}

ColourPanelLayout BuildColourPanel(Scene& s, Transform* canvas) {
  ColourPanelLayout L;
  L.PanelColorize =
      FramePanel(s, "PanelColorize", canvas, Look().Text("colourPanelTitle"), Colours().pink, &L.colorizeCloseButton);
  return L;
}

// Both ui and controller are used without a null check and must exist by now.
void WireComputer(const ComputerDeskLayout& desk, const ComputerPanelLayout& panel, const ColourPanelLayout& colour,
                  const ComputerScreenLayout& screen, const PrefabSet& prefabs, ToviController* controller,
                  ToviUI* ui) {
  ui->PanelComputer = panel.PanelComputer;
  ui->PanelColorize = colour.PanelColorize;
  ui->CashText = panel.CashText;
  controller->computerBg = panel.computerBg;
  controller->bankPage = panel.bankPage;
  controller->customizationPage = panel.customizationPage;
  controller->shopPage = panel.shopPage;
  controller->directionForEmptyShop = desk.directionForEmptyShop;
  controller->computerObjectParent = desk.computerRoot;
  // The computer's components on its screen, with the catalogue tabs bound to this scene's templates.
  WireComputerScreen(screen, panel, colour, prefabs, controller);
  // The listener outlives the layouts passed in, so it keeps its own Ref to the panel and checks
  // it on each press.
  const engine::Ref<GameObject> colorize(colour.PanelColorize);
  if (colour.colorizeCloseButton)
    colour.colorizeCloseButton->onClick.AddListener([colorize] {
      if (colorize) colorize->SetActive(false);
    });
}

}  // namespace game
