#include "game/scenes/HudBuilder.h"

#include <string>

#include "engine/input/Joystick.h"
#include "engine/input/TouchPad.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec2;
using glm::vec4;
using engine::Scene;
using namespace uikit;

namespace uikit {

GameObject* Node(Scene& s, std::string name, Transform* parent) {
  GameObject* g = s.CreateGameObject(std::move(name), parent);
  g->AddComponent<engine::RectTransform>();
  return g;
}

engine::RectTransform* Rect(GameObject* g) { return g->GetComponent<engine::RectTransform>(); }

Image* Fill(GameObject* g, vec4 colour, float rounding, bool catches) {
  Image* im = g->AddComponent<Image>();
  im->color = colour;
  im->rounding = rounding;
  im->raycastTarget = catches;
  return im;
}

void Paint(GameObject* g, vec4 colour, float rounding) { Fill(g, colour, rounding); }

GameObject* Panel(Scene& s, std::string name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, vec4 colour,
                  float rounding) {
  GameObject* g = Node(s, std::move(name), parent);
  Rect(g)->Place(anchor, pos, size);
  Fill(g, colour, rounding);
  return g;
}

Text* Label(Scene& s, std::string name, Transform* parent, std::string text, float size, vec4 colour,
            UiTextAlign align, bool bold) {
  GameObject* g = Node(s, std::move(name), parent);
  Rect(g)->Stretch();
  Text* t = g->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = colour;
  t->alignment = align;
  t->bold = bold;
  t->wrap = false;
  return t;
}

namespace {
Button* MakeButton(Scene& s, std::string name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, vec4 colour,
                   float rounding, std::string label, float fontSize) {
  GameObject* g = Node(s, std::move(name), parent);
  Rect(g)->Place(anchor, pos, size);
  Image* im = Fill(g, colour, rounding, true);
  Button* b = g->AddComponent<Button>();
  b->targetGraphic = im;
  Label(s, "Label", g->transform(), std::move(label), fontSize, kWhite, UiTextAlign::MiddleCenter, true);
  return b;
}
}  // namespace

Button* RoundButton(Scene& s, std::string name, Transform* parent, vec2 anchor, vec2 pos, float diameter,
                    vec4 colour, std::string label, float fontSize) {
  return MakeButton(s, std::move(name), parent, anchor, pos, {diameter, diameter}, colour, diameter / 2,
                    std::move(label), fontSize);
}

Button* PillButton(Scene& s, std::string name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, vec4 colour,
                   std::string label) {
  return MakeButton(s, std::move(name), parent, anchor, pos, size, colour, size.y / 2, std::move(label),
                    size.y * 0.42f);
}

GameObject* WorldCanvas(Scene& s, std::string name, Transform* parent, glm::vec3 pos, glm::vec3 euler,
                        vec2 canvasSize, vec2 worldSize) {
  GameObject* g = Node(s, std::move(name), parent);
  g->transform()->SetLocalPosition(pos);
  g->transform()->SetLocalEulerAngles(euler);
  auto* c = g->AddComponent<engine::Canvas>();
  c->renderMode = engine::CanvasRenderMode::WorldSpace;
  c->worldCanvasSize = canvasSize;
  c->worldSize = worldSize;
  Rect(g)->sizeDelta = canvasSize;
  return g;
}

}  // namespace uikit

namespace {

// Offset of a bottom-right-anchored element whose centre lies `dx` left of and `dy` above the
// screen's bottom-right corner.
vec2 Corner(float dx, float dy, float w, float h = -1) {
  if (h < 0) h = w;
  return {-(dx - w * 0.5f), dy - h * 0.5f};
}

constexpr vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kCenter{0.5f, 0.5f}, kLeft{0, 0.5f}, kRight{1, 0.5f}, kBottom{0.5f, 0};

// A pill with a round coloured badge at its left holding a glyph, and a value label.
Text* StatPill(Scene& s, Transform* parent, const std::string& name, vec2 pos, float width, vec4 badge,
               const std::string& glyph, const std::string& value, Button** plus) {
  GameObject* pill = Panel(s, name, parent, kTopLeft, pos, {width, 84}, kHudPanel, 42);
  GameObject* b = Panel(s, "Badge", pill->transform(), kLeft, {8, 0}, {68, 68}, badge, 34);
  Label(s, "Glyph", b->transform(), glyph, 40, kWhite, UiTextAlign::MiddleCenter, true);
  Text* t = Label(s, "Value", pill->transform(), value, 44, kWhite, UiTextAlign::MiddleLeft, true);
  Rect(t->gameObject())->Stretch({92, 0}, {plus ? 84 : 16, 0});
  if (plus) {
    *plus = RoundButton(s, "Plus", pill->transform(), kRight, {-8, 0}, 68, kGreen, "+", 52);
  }
  return t;
}

// A yellow pin over the button, pointing down at it.
GameObject* HintMarker(Scene& s, Transform* parent, vec2 pos) {
  GameObject* h = Node(s, "Hint", parent);
  Rect(h)->Place(kTop, {pos.x, 84 + pos.y}, {72, 92});
  Fill(h, kYellow)->sprite = "marker";
  h->SetActive(false);
  return h;
}

GameObject* LockOverlay(Scene& s, Transform* parent, float diameter) {
  GameObject* lock = Panel(s, "Lock", parent, kCenter, {0, 0}, {diameter, diameter}, vec4(0.08f, 0.1f, 0.16f, 0.62f),
                           diameter / 2);
  // A padlock: shackle drawn as a ring (two rounded rectangles), then the body.
  Panel(s, "Shackle", lock->transform(), kCenter, {0, 16}, {44, 50}, kWhite, 22);
  Panel(s, "ShackleHole", lock->transform(), kCenter, {0, 14}, {24, 36}, vec4(0.3f, 0.33f, 0.4f, 1), 12);
  Panel(s, "Body", lock->transform(), kCenter, {0, -14}, {62, 46}, kWhite, 10);
  lock->SetActive(false);
  return lock;
}

// A full-screen dimmed screen with a centred card; returns the card.
GameObject* ModalScreen(Scene& s, const std::string& name, Transform* parent, vec2 cardSize, vec4 headColour,
                   const std::string& title, GameObject** screenOut) {
  GameObject* screen = Node(s, name, parent);
  Rect(screen)->Stretch();
  Fill(screen, vec4(0.05f, 0.07f, 0.12f, 0.55f), 0, true);
  GameObject* card = Panel(s, "Card", screen->transform(), kCenter, {0, 0}, cardSize, kPanelSolid, 36);
  GameObject* head = Panel(s, "Header", card->transform(), kTop, {0, 0}, {cardSize.x, 120}, headColour, 36);
  Label(s, "Title", head->transform(), title, 54, kWhite, UiTextAlign::MiddleCenter, true);
  *screenOut = screen;
  return card;
}

// A titled frame over the whole screen with a close button at the top right.
GameObject* FramePanel(Scene& s, const std::string& name, Transform* parent, const std::string& title, vec4 accent,
                       Button** close) {
  GameObject* panel = Node(s, name, parent);
  Rect(panel)->Stretch();
  Fill(panel, vec4(0.05f, 0.07f, 0.12f, 0.5f), 0, true);
  GameObject* frame = Node(s, "Frame", panel->transform());
  Rect(frame)->Stretch({120, 70}, {120, 70});
  Fill(frame, kPanelSolid, 40);
  GameObject* bar = Panel(s, "TitleBar", frame->transform(), kTop, {0, 0}, {0, 120}, accent, 40);
  Rect(bar)->anchorMin = {0, 1};
  Rect(bar)->anchorMax = {1, 1};
  Label(s, "Title", bar->transform(), title, 56, kWhite, UiTextAlign::MiddleCenter, true);
  if (close) *close = RoundButton(s, "Close", bar->transform(), kRight, {-20, 0}, 92, kRed, "X", 48);
  panel->SetActive(false);
  return panel;
}

Text* CardLine(Scene& s, Transform* parent, const std::string& name, const std::string& text, float y, float size,
               vec4 colour, bool bold = false) {
  Text* t = Label(s, name, parent, text, size, colour, UiTextAlign::MiddleCenter, bold);
  Rect(t->gameObject())->Place(kTop, {0, y}, {0, size * 1.6f});
  Rect(t->gameObject())->anchorMin = {0, 1};
  Rect(t->gameObject())->anchorMax = {1, 1};
  Rect(t->gameObject())->sizeDelta.x = -80;
  return t;
}

}  // namespace

std::array<Button*, 20> HudLayout::LinkerButtons() const {
  return {BtnInteract, TurnOff,  Shop,       Customization, LeaveCash,   SettingBtn, TutorialBtn,
          ActiveEraser, EmptyHand, SoundBtn, PickUp,        DataPrompt,  DropBtn,    UnpackItem,
          RotateLeft,  RotateRight, PlaceBtn, MoveBtn,      FillShelfBtn, ChangePriceBtn};
}

Button* HudLayout::LinkerButton(std::string_view name) const {
  const auto all = LinkerButtons();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (kLinkerButtonNames[i] == name) return all[i];
  return nullptr;
}

HudLayout BuildHud(Scene& s) {
  HudLayout h;
  h.canvas = Node(s, "HUD", nullptr);
  auto* canvas = h.canvas->AddComponent<engine::Canvas>();
  canvas->referenceResolution = {1920, 1080};
  canvas->matchWidthOrHeight = 1.f;  // landscape phones differ in width; keep the height
  canvas->sortOrder = 10;
  Transform* root = h.canvas->transform();

  // Touch areas first, so everything else is drawn over them and catches presses first.
  h.touchPadArea = Node(s, "TouchPad", root);
  Rect(h.touchPadArea)->anchorMin = {0.5f, 0};
  Rect(h.touchPadArea)->anchorMax = {1, 1};
  Rect(h.touchPadArea)->sizeDelta = {0, 0};
  h.PanelController = Node(s, "PanelController", root);
  Rect(h.PanelController)->Stretch();
  h.joystickArea = Node(s, "Joystick", h.PanelController->transform());
  Rect(h.joystickArea)->Place(kBottomLeft, {70, 70}, {380, 380});
  Fill(h.joystickArea, vec4(1, 1, 1, 0), 190, true);  // catches the thumb over the whole stick
  {
    Panel(s, "Ring", h.joystickArea->transform(), kCenter, {0, 0}, {380, 380},
                             vec4(0.11f, 0.15f, 0.25f, 0.28f), 190);
    Panel(s, "Inner", h.joystickArea->transform(), kCenter, {0, 0}, {330, 330}, vec4(1, 1, 1, 0.16f), 165);
    GameObject* knob = Panel(s, "Knob", h.joystickArea->transform(), kCenter, {0, 0}, {170, 170},
                             vec4(1, 1, 1, 0.88f), 85);
    auto* stick = h.joystickArea->AddComponent<engine::Joystick>();
    stick->handle = Rect(knob);
    stick->movementRange = 150;  // the knob stops at the ring's edge
  }
  h.touchPadArea->AddComponent<engine::TouchPad>();

  h.hudRoot = Node(s, "Gameplay", root);
  Rect(h.hudRoot)->Stretch();
  Transform* hud = h.hudRoot->transform();

  h.crosshair = Panel(s, "Crosshair", hud, kCenter, {0, 0}, {14, 14}, vec4(1, 1, 1, 0.9f), 7);

  // Top left.
  h.CashValue = StatPill(s, hud, "Money", {28, -28}, 360, kGold, "$", "$150.00", &h.plusBtnCash);
  h.Energy = StatPill(s, hud, "EnergyPanel", {28, -126}, 270, kBlue, "E", "100", &h.plusBtnEnergy);
  h.plusBtnCash->gameObject()->name = "plusBtnCash";
  h.plusBtnEnergy->gameObject()->name = "plusBtnEnergy";
  h.plusBtnCash->gameObject()->SetActive(false);
  h.plusBtnEnergy->gameObject()->SetActive(false);

  // Top centre.
  {
    GameObject* name = Panel(s, "StoreName", hud, kTop, {0, -14}, {420, 52}, vec4(kHudPanel.r, kHudPanel.g, kHudPanel.b, 0.45f),
                             26);
    h.NameStore = Label(s, "NameStore", name->transform(), "", 32, kWhite, UiTextAlign::MiddleCenter, true);
    GameObject* clock = Panel(s, "DayClock", hud, kTop, {0, -76}, {460, 84}, kHudPanel, 42);
    h.dayShop = Label(s, "dayShop", clock->transform(), "DAY 1", 42, kYellow, UiTextAlign::MiddleCenter, true);
    Rect(h.dayShop->gameObject())->Place(kLeft, {24, 0}, {170, 84});
    Panel(s, "Divider", clock->transform(), kCenter, {-30, 0}, {4, 54}, vec4(1, 1, 1, 0.3f), 2);
    h.timeShop = Label(s, "timeShop", clock->transform(), "09:00 AM", 42, kWhite, UiTextAlign::MiddleCenter, true);
    Rect(h.timeShop->gameObject())->Place(kRight, {-20, 0}, {230, 84});
  }

  // Top right: settings, then store level, then checkouts.
  h.SettingBtn = RoundButton(s, "SettingBtn", hud, kTopRight, {-28, -28}, 104, kInk, "SET", 30);
  h.SoundBtn = RoundButton(s, "SoundBtn", hud, kTopRight, {-28, -150}, 90, kPurple, "SND", 28);
  h.TutorialBtn = RoundButton(s, "TutorialBtn", hud, kTopRight, {-28, -258}, 90, kBlue, "?", 48);
  {
    GameObject* level = Panel(s, "StoreLevelPanel", hud, kTopRight, {-156, -28}, {440, 112}, kHudPanel, 30);
    h.StoreLevel = Label(s, "StoreLevel", level->transform(), "STORE LEVEL 1", 36, kWhite, UiTextAlign::MiddleCenter,
                         true);
    Rect(h.StoreLevel->gameObject())->Place(kTop, {0, -8}, {420, 50});
    GameObject* track = Panel(s, "LevelBar", level->transform(), kBottom, {0, 16}, {392, 34},
                              vec4(1, 1, 1, 0.22f), 17);
    GameObject* fill = Node(s, "LevelValueFill", track->transform());
    Rect(fill)->Stretch({4, 4}, {4, 4});
    h.LevelValueFill = Fill(fill, kGreen, 13);
    h.LevelValueFill->fillMethod = engine::UiFillMethod::Horizontal;
    h.LevelValueFill->fillAmount = 0;
    GameObject* checkouts = Panel(s, "Checkouts", hud, kTopRight, {-156, -152}, {250, 76}, kHudPanel, 38);
    GameObject* badge = Panel(s, "Badge", checkouts->transform(), kLeft, {6, 0}, {64, 64}, kGreen, 32);
    Label(s, "Glyph", badge->transform(), "OK", 26, kWhite, UiTextAlign::MiddleCenter, true);
    h.completedCheckouttext = Label(s, "completedCheckouttext", checkouts->transform(), "0", 40, kWhite,
                                    UiTextAlign::MiddleLeft, true);
    Rect(h.completedCheckouttext->gameObject())->Stretch({84, 0}, {12, 0});
  }

  // Box prompt, bottom centre: name and icon of the box looked at.
  {
    h.DataPrompt = PillButton(s, "DataPrompt", hud, kBottom, {196, 230}, {440, 112},
                              vec4(kInk.r, kInk.g, kInk.b, 0.86f), "");
    GameObject* dp = h.DataPrompt->gameObject();
    // Child 0: the product name (replace the default label); child 1: the icon.
    Text* name = dp->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    name->color = kWhite;
    name->fontSize = 40;
    name->alignment = UiTextAlign::MiddleLeft;
    Rect(name->gameObject())->Stretch({128, 0}, {20, 0});
    name->gameObject()->name = "ItemName";
    Panel(s, "ItemIcon", dp->transform(), kLeft, {12, 0}, {92, 92}, kWhite, 14);
    dp->SetActive(false);
  }

  // Right thumb: the action buttons. Buttons that can show together never overlap.
  h.BtnInteract = RoundButton(s, "BtnInteract", hud, kBottomRight, Corner(150, 150, 220), 220, kGreen, "USE", 52);
  HintMarker(s, h.BtnInteract->gameObject()->transform(), {0, 0});
  h.LeaveCash = PillButton(s, "LeaveCash", hud, kBottomRight, Corner(470, 530, 280, 96), {280, 96}, kRed, "LEAVE");
  h.PickUp = RoundButton(s, "PickUp", hud, kBottomRight, Corner(390, 110, 160), 160, kOrange, "PICK UP", 32);
  h.DropBtn = RoundButton(s, "DropBtn", hud, kBottomRight, Corner(390, 110, 160), 160, kRed, "DROP", 36);
  {
    // Child 1: an arrow glyph under the label; 2: hint marker; 3: lock overlay.
    Transform* t = h.DropBtn->gameObject()->transform();
    Rect(t->GetChild(0)->gameObject())->anchoredPosition = {0, 18};
    Text* arrow = Label(s, "Icon", t, "V", 34, kWhite, UiTextAlign::MiddleCenter, true);
    Rect(arrow->gameObject())->Place(kCenter, {0, -30}, {80, 40});
    HintMarker(s, t, {0, 0});
    LockOverlay(s, t, 170);
  }
  h.FillShelfBtn = RoundButton(s, "FillShelfBtn", hud, kBottomRight, Corner(160, 390, 160), 160, kBlue, "FILL", 40);
  HintMarker(s, h.FillShelfBtn->gameObject()->transform(), {0, 0});
  h.UnpackItem = RoundButton(s, "UnpackItem", hud, kBottomRight, Corner(400, 330, 150), 150, kOrange, "UNPACK", 30);
  h.MoveBtn = RoundButton(s, "MoveBtn", hud, kBottomRight, Corner(590, 110, 150), 150, kPurple, "MOVE", 36);
  h.ChangePriceBtn = RoundButton(s, "ChangePriceBtn", hud, kBottomRight, Corner(160, 390, 160), 160, kGold, "PRICE", 36);
  HintMarker(s, h.ChangePriceBtn->gameObject()->transform(), {0, 0});
  h.PlaceBtn = RoundButton(s, "PlaceBtn", hud, kBottomRight, Corner(390, 110, 160), 160, kGreen, "PLACE", 36);
  h.RotateLeft = RoundButton(s, "RotateLeft", hud, kBottomRight, Corner(590, 110, 150), 150, kBlue, "< TURN", 30);
  h.RotateRight = RoundButton(s, "RotateRight", hud, kBottomRight, Corner(160, 390, 160), 160, kBlue, "TURN >", 30);
  // Eraser and empty hand, a pair on the right edge.
  h.EmptyHand = RoundButton(s, "EmptyHand", hud, kBottomRight, Corner(210, 620, 110), 110, kTeal, "HAND", 26);
  h.ActiveEraser = RoundButton(s, "ActiveEraser", hud, kBottomRight, Corner(80, 620, 110), 110, kPink, "ERASE", 24);
  for (Button* b : {h.BtnInteract, h.LeaveCash, h.PickUp, h.DropBtn, h.FillShelfBtn, h.UnpackItem, h.MoveBtn,
                    h.ChangePriceBtn, h.PlaceBtn, h.RotateLeft, h.RotateRight})
    b->gameObject()->SetActive(false);
  h.BtnInteract->interactable = false;

  // Objective cards, left middle; shown from the fast-delivery step on.
  {
    h.notificationCanvas = Node(s, "notificationCanvas", hud);
    Rect(h.notificationCanvas)->Place(kLeft, {28, 60}, {440, 190});
    static const char* kTitles[10] = {"SERVE 4 CUSTOMERS",   "ORDER NEW PRODUCTS", "SERVE 8 CUSTOMERS",
                                      "BUY A PRODUCT LICENCE", "SERVE 12 CUSTOMERS", "BUY A NEW SHELF",
                                      "SERVE 15 CUSTOMERS",  "BUY AN EXPANSION",   "ORDER MORE PRODUCTS",
                                      "SERVE MORE CUSTOMERS"};
    for (int i = 0; i < 10; ++i) {
      GameObject* card = Panel(s, std::string(kObjectiveNames[i]), h.notificationCanvas->transform(), kCenter,
                               {0, 0}, {440, 190}, kPanel, 28);
      Panel(s, "Stripe", card->transform(), kLeft, {0, 0}, {16, 190}, kGreen, 8);
      Text* head = Label(s, "Heading", card->transform(), "OBJECTIVE", 28, kInkSoft, UiTextAlign::UpperLeft, true);
      Rect(head->gameObject())->Stretch({40, 0}, {20, 18});
      Text* title = Label(s, "Title", card->transform(), kTitles[i], 40, kInk, UiTextAlign::MiddleLeft, true);
      Rect(title->gameObject())->Stretch({40, 40}, {20, 40});
      const bool counts = i == 0 || i == 2 || i == 4 || i == 6 || i == 9;
      if (counts) {
        static const char* kGoal[10] = {"/ 4", "", "/ 8", "", "/ 12", "", "/ 15", "", "", ""};
        Text* count = Label(s, "Count", card->transform(), "0", 40, kGreenDark, UiTextAlign::LowerLeft, true);
        Rect(count->gameObject())->Stretch({40, 18}, {300, 0});
        Text* goal = Label(s, "Goal", card->transform(), i == 9 ? "/ 20" : kGoal[i], 40, kInkSoft,
                           UiTextAlign::LowerLeft, true);
        Rect(goal->gameObject())->Stretch({150, 18}, {20, 0});
        switch (i) {
          case 0: h.objectiveCheckouts4Text = count; break;
          case 2: h.objectiveCheckouts8Text = count; break;
          case 4: h.objectiveCheckouts12Text = count; break;
          case 6: h.objectiveCheckouts15Text = count; break;
          default:
            h.objectiveCheckoutsGenericText = count;
            h.objectiveCheckoutsGenericTotalText = goal;
        }
      }
      card->SetActive(false);
      h.objectiveScreens[i] = card;
    }
    h.notificationCanvas->SetActive(false);
  }

  // Notifications stack under the clock; toasts above the box prompt.
  {
    GameObject* list = Node(s, "Notifications", hud);
    Rect(list)->Place(kTop, {0, -176}, {900, 400});
    auto* column = list->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 10;
    column->childAlignment = UiTextAlign::UpperCenter;
    h.NotificationPref = Panel(s, "NotificationPref", list->transform(), kTop, {0, 0}, {760, 72},
                               vec4(0.11f, 0.15f, 0.25f, 0.86f), 36);
    Text* msg = Label(s, "Text", h.NotificationPref->transform(), "ORDER HAS ARRIVED!", 36, kWhite,
                      UiTextAlign::MiddleCenter, true);
    Rect(msg->gameObject())->Stretch({24, 0}, {24, 0});
    h.NotificationPref->SetActive(false);

    GameObject* toasts = Node(s, "Toasts", hud);
    Rect(toasts)->Place(kBottom, {0, 300}, {800, 100});
    h.toastParent = toasts->transform();
    h.toastPrefab = Panel(s, "Toast", toasts->transform(), kCenter, {0, 0}, {700, 88}, vec4(0.9f, 0.3f, 0.24f, 0.95f),
                          44);
    Text* tt = Label(s, "Text", h.toastPrefab->transform(), "No More Products", 40, kWhite,
                     UiTextAlign::MiddleCenter, true);
    Rect(tt->gameObject())->Stretch({20, 0}, {20, 0});
    h.toastPrefab->SetActive(false);
  }

  h.PanelGhost = Panel(s, "PanelGhost", hud, kTop, {0, -176}, {820, 80}, vec4(0.55f, 0.36f, 0.96f, 0.9f), 40);
  Label(s, "Text", h.PanelGhost->transform(), "TURN AND PLACE THE FURNITURE", 34, kWhite, UiTextAlign::MiddleCenter,
        true);
  h.PanelGhost->SetActive(false);

  h.dayEnd = PillButton(s, "dayEnd", hud, kTop, {0, -270}, {420, 100}, kOrange, "END THE DAY");
  h.dayEnd->gameObject()->SetActive(false);

  // Computer: the pages and the buttons that switch them sit on its right edge.
  {
    h.PanelComputer = Node(s, "PanelComputer", root);
    Rect(h.PanelComputer)->Stretch();
    h.computerBg = Node(s, "computerBg", h.PanelComputer->transform());
    Rect(h.computerBg)->Stretch();
    Fill(h.computerBg, vec4(0.13f, 0.2f, 0.33f, 0.97f), 0, true);
    GameObject* top = Panel(s, "TopBar", h.computerBg->transform(), kTop, {0, 0}, {0, 110}, kBlue, 0);
    Rect(top)->anchorMin = {0, 1};
    Rect(top)->anchorMax = {1, 1};
    Text* title = Label(s, "Title", top->transform(), "TOVI MART OFFICE", 48, kWhite, UiTextAlign::MiddleLeft, true);
    Rect(title->gameObject())->Stretch({40, 0}, {0, 0});
    GameObject* balance = Panel(s, "Balance", top->transform(), kRight, {-300, 0}, {360, 80}, kPanel, 40);
    Label(s, "Sign", balance->transform(), "$", 40, kGreenDark, UiTextAlign::MiddleLeft, true)
        ->gameObject()
        ->GetComponent<engine::RectTransform>()
        ->Stretch({24, 0}, {0, 0});
    h.CashText = Label(s, "CashText", balance->transform(), "150.00", 40, kInk, UiTextAlign::MiddleLeft, true);
    Rect(h.CashText->gameObject())->Stretch({60, 0}, {10, 0});
    auto page = [&](const char* name, const char* caption) {
      GameObject* p = Node(s, name, h.computerBg->transform());
      Rect(p)->Stretch({40, 40}, {300, 150});
      Fill(p, kPanelSolid, 28);
      Text* t = Label(s, "Caption", p->transform(), caption, 44, kInkSoft, UiTextAlign::MiddleCenter, true);
      Rect(t->gameObject())->Stretch();
      return p;
    };
    h.shopPage = page("shopPage", "PRODUCT CATALOGUE");
    h.bankPage = page("bankPage", "BANK");
    h.customizationPage = page("customizationPage", "LICENCES AND EXPANSIONS");
    h.bankPage->SetActive(false);
    h.customizationPage->SetActive(false);
    h.Shop = PillButton(s, "Shop", h.computerBg->transform(), kRight, {-30, 140}, {240, 110}, kOrange, "SHOP");
    h.Customization = PillButton(s, "Customization", h.computerBg->transform(), kRight, {-30, -10}, {240, 110},
                                 kPurple, "UPGRADE");
    h.TurnOff = PillButton(s, "TurnOff", h.computerBg->transform(), kBottomRight, {-30, 40}, {240, 110}, kRed, "EXIT");
    h.computerCrossBtn = RoundButton(s, "crossBtn", top->transform(), kRight, {-20, 0}, 86, kRed, "X", 44)->gameObject();
    HintMarker(s, h.computerCrossBtn->transform(), {0, -150});
    h.computerCrossBtn->SetActive(false);
    h.computerBgRef = Node(s, "bgRef", h.computerBg->transform());
    Rect(h.computerBgRef)->Stretch();
    Fill(h.computerBgRef, vec4(0.05f, 0.07f, 0.12f, 0.45f));
    h.computerBgRef->SetActive(false);
    h.PanelComputer->SetActive(false);
  }

  h.PanelSettings = FramePanel(s, "PanelSettings", root, "SETTINGS", kInk, &h.settingsCloseButton);
  h.PanelColorize = FramePanel(s, "PanelColorize", root, "SHOP COLOUR", kPink, &h.colorizeCloseButton);
  h.PanelPrices = FramePanel(s, "PanelPrices", root, "SET PRICE", kGold, &h.pricesCloseButton);
  {
    // What confirming a price costs in energy.
    GameObject* cost = Panel(s, "EnergyCost", h.PanelPrices->transform()->GetChild(0), kBottom, {0, 40}, {320, 84},
                             kPanel, 42);
    GameObject* badge = Panel(s, "Badge", cost->transform(), kLeft, {8, 0}, {68, 68}, kBlue, 34);
    Label(s, "Glyph", badge->transform(), "E", 40, kWhite, UiTextAlign::MiddleCenter, true);
    h.EnergyOfPrice = Label(s, "EnergyOfPrice", cost->transform(), "1", 44, kInk, UiTextAlign::MiddleLeft, true);
    Rect(h.EnergyOfPrice->gameObject())->Stretch({92, 0}, {16, 0});
  }
  // The two first-day tutorial boards: a short one, then the one that stays until dismissed.
  for (int i = 0; i < 2; ++i) {
    GameObject* board = nullptr;
    GameObject* card = ModalScreen(s, i == 0 ? "PanelTutorial0" : "PanelTutorial1", root, {1000, 520},
                                   i == 0 ? kBlue : kGreen, i == 0 ? "HOW TO PLAY" : "YOUR FIRST DAY", &board);
    CardLine(s, card->transform(), "Line1",
             i == 0 ? "Walk with the stick on the left, look around with your right thumb."
                    : "Shelve the delivery, set a price, then open the door.",
             -200, 36, kInk);
    board->SetActive(false);
    (i == 0 ? h.PanelTutorial0 : h.PanelTutorial1) = board;
  }

  // Shop-name entry.
  {
    GameObject* card = ModalScreen(s, "PanelLoginName", root, {900, 520}, kBlue, "NAME YOUR SHOP", &h.PanelLoginName);
    GameObject* field = Panel(s, "Field", card->transform(), kCenter, {0, 10}, {700, 110}, vec4(0.93f, 0.95f, 0.98f, 1),
                              24);
    h.loginField = field->AddComponent<engine::InputField>();
    field->GetComponent<engine::Image>()->raycastTarget = true;  // a tap on the entry focuses it
    Text* ft = Label(s, "Text", field->transform(), "", 48, kInk, UiTextAlign::MiddleLeft, true);
    Rect(ft->gameObject())->Stretch({30, 0}, {30, 0});
    Text* ph = Label(s, "Placeholder", field->transform(), "Shop name", 48, kInkSoft, UiTextAlign::MiddleLeft, false);
    Rect(ph->gameObject())->Stretch({30, 0}, {30, 0});
    h.loginField->textComponent = ft;
    h.loginField->placeholder = ph;
    h.loginField->characterLimit = 20;
    h.loginConfirm = PillButton(s, "BtnVerifie", card->transform(), kBottom, {0, 50}, {360, 110}, kGreen, "OK");
    h.PanelLoginName->SetActive(false);
  }

  // First-start screens, on top of everything.
  {
    GameObject* card = ModalScreen(s, "welcomeScreen", root, {1100, 640}, kGreen, "WELCOME TO TOVI MART", &h.welcomeScreen);
    CardLine(s, card->transform(), "Line1", "Your very own corner shop is ready.", -180, 44, kInk, true);
    CardLine(s, card->transform(), "Line2", "Fill the shelves, set fair prices and open the door.", -250, 38,
             kInkSoft);
    CardLine(s, card->transform(), "Line3", "Every happy customer brings you closer to the next store level.", -305,
             38, kInkSoft);
    h.welcomeCloseButton =
        PillButton(s, "CloseWelcome", card->transform(), kBottom, {0, 50}, {420, 120}, kGreen, "LET'S GO");
    h.welcomeScreen->SetActive(false);
  }
  {
    GameObject* card = ModalScreen(s, "ObjectiveScreen", root, {1100, 700}, kOrange, "YOUR GOALS", &h.ObjectiveScreen);
    const char* goals[] = {"1.  Put the delivered goods on the shelf", "2.  Set a price and open the shop",
                           "3.  Serve your customers at the counter", "4.  Order new stock on the computer",
                           "5.  Grow your store level and expand"};
    for (int i = 0; i < 5; ++i)
      Rect(CardLine(s, card->transform(), "Goal" + std::to_string(i + 1), goals[i], -170.f - 72.f * i, 40, kInk)
               ->gameObject())
          ->sizeDelta.x = -160;
    for (int i = 0; i < 5; ++i)
      card->transform()->Find("Goal" + std::to_string(i + 1))->gameObject()->GetComponent<Text>()->alignment =
          UiTextAlign::MiddleLeft;
    h.objectiveCloseButton =
        PillButton(s, "CloseObjective", card->transform(), kBottom, {0, 50}, {420, 120}, kOrange, "START");
    h.ObjectiveScreen->SetActive(false);
  }
  return h;
}

}  // namespace game
