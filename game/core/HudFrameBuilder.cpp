/*
 * Builds the HUD from code and connects it to the game. Separate functions make the canvas, the
 * read-outs, the message templates and the first-start screens, and each returns a layout of
 * pointers to the parts others need. WireHudFrame then takes those layouts, stores the pointers in
 * the controller and the UI component, and attaches the button handlers. Positions are fixed
 * numbers chosen to fit one another, so moving one element usually means checking its neighbours.
 */
#include "game/core/HudFrameBuilder.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/kit/SceneKit.h"
#include "game/kit/SceneLook.h"

namespace game {

using engine::Button;
using engine::GameObject;
using engine::Scene;
using engine::Text;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using namespace uikit;

namespace {

// A pill with a round coloured badge at its left holding a glyph, and a value label.
Text* StatPill(Scene& s, Transform* parent, const std::string& name, vec2 pos, float width, vec4 badge,
               const std::string& glyph, const std::string& value, Button** plus) {
  // The plus argument is both a switch and an output: a null pointer gives a pill without a
  // button, any other receives the button made here.
  const Palette& c = Colours();
  // The corner value is half the height, which rounds the ends fully: 42 for a height of 84, and
  // 34 for the 68 badge, which becomes a circle.
  GameObject* pill = Panel(s, name, parent, kTopLeft, pos, {width, 84}, c.hudPanel, 42);
  GameObject* b = Panel(s, "Badge", pill->transform(), kLeft, {8, 0}, {68, 68}, badge, 34);
  Label(s, "Glyph", b->transform(), glyph, 40, c.white, UiTextAlign::MiddleCenter, true);
  Text* t = Label(s, "Value", pill->transform(), value, 44, c.white, UiTextAlign::MiddleLeft, true);
  // The left inset clears the badge, which ends at 8 + 68 = 76. With a button the right inset is
  // 84, because the button takes 68 plus its margin of 8; without one, 16 is enough.
  Rect(t->gameObject())->Stretch({92, 0}, {plus ? 84 : 16, 0});
  if (plus) *plus = RoundButton(s, "Plus", pill->transform(), kRight, {-8, 0}, 68, c.green, "+", 52);
  return t;
}

// Skips a button that is null, so the wiring below need not test each one first.
template <class F>
void OnClick(Button* b, F f) {
  if (b) b->onClick.AddListener(std::move(f));
}

}  // namespace

GameObject* BuildHudCanvas(Scene& s) { return ScreenCanvas(s, "HUD", 10); }

// Everything hangs under the one Gameplay node, so the whole view can be hidden or shown through
// hudRoot. The texts given here are only starting values; the returned pointers are what later
// code writes to.
HudFrameLayout BuildHudReadouts(Scene& s, Transform* canvas) {
  const Palette& c = Colours();
  HudFrameLayout h;
  h.hudRoot = Node(s, "Gameplay", canvas);
  Rect(h.hudRoot)->Stretch();
  Transform* hud = h.hudRoot->transform();

  h.crosshair = Panel(s, "Crosshair", hud, kCenter, {0, 0}, {14, 14}, vec4(1, 1, 1, 0.9f), 7);
  Rect(h.crosshair)->ignoreSafeArea = true;  // where the aiming ray goes, whatever a banner holds

  // Top left.
  h.CashValue = StatPill(s, hud, "Money", {28, -28}, 360, c.gold, "$", "$150.00", &h.plusBtnCash);
  // The money pill above ends at 28 + 84 = 112, so starting at 126 leaves a gap of 14.
  h.Energy = StatPill(s, hud, "EnergyPanel", {28, -126}, 270, c.blue, "E", "100", &h.plusBtnEnergy);
  // StatPill names each of its buttons "Plus", so the two are renamed here to tell them apart.
  h.plusBtnCash->gameObject()->name = "plusBtnCash";
  h.plusBtnEnergy->gameObject()->name = "plusBtnEnergy";
  // Both buttons start hidden. WireHudFrame passes their objects to the controller and attaches
  // their handlers.
  h.plusBtnCash->gameObject()->SetActive(false);
  h.plusBtnEnergy->gameObject()->SetActive(false);

  // Top centre.
  GameObject* name = Panel(s, "StoreName", hud, kTop, {0, -14}, {420, 52}, vec4(vec3(c.hudPanel), 0.45f), 26);
  h.NameStore = Label(s, "NameStore", name->transform(), "", 32, c.white, UiTextAlign::MiddleCenter, true);
  // Until the shop has a name, the pill says what it is for (a tap opens the name entry).
  Label(s, "Placeholder", name->transform(), Look().Text("nameTitle"), 30, vec4(1, 1, 1, 0.7f),
        UiTextAlign::MiddleCenter, true);
  // The name pill ends at 14 + 52 = 66, so the clock at 76 sits 10 below it.
  GameObject* clock = Panel(s, "DayClock", hud, kTop, {0, -76}, {460, 84}, c.hudPanel, 42);
  h.dayShop = Label(s, "dayShop", clock->transform(), "DAY 1", 42, c.yellow, UiTextAlign::MiddleCenter, true);
  // Within the clock's 460 the day covers 24 to 194, the divider is centred at 230 - 30 = 200, and
  // the time covers 210 to 440. Widening one label makes it run into the divider.
  Rect(h.dayShop->gameObject())->Place(kLeft, {24, 0}, {170, 84});
  Panel(s, "Divider", clock->transform(), kCenter, {-30, 0}, {4, 54}, vec4(1, 1, 1, 0.3f), 2);
  h.timeShop = Label(s, "timeShop", clock->transform(), "09:00 AM", 42, c.white, UiTextAlign::MiddleCenter, true);
  Rect(h.timeShop->gameObject())->Place(kRight, {-20, 0}, {230, 84});

  // Top right, left of the settings buttons: store level, then checkouts.
  GameObject* level = Panel(s, "StoreLevelPanel", hud, kTopRight, {-156, -28}, {440, 112}, c.hudPanel, 30);
  h.StoreLevel =
      Label(s, "StoreLevel", level->transform(), "STORE LEVEL 1", 36, c.white, UiTextAlign::MiddleCenter, true);
  Rect(h.StoreLevel->gameObject())->Place(kTop, {0, -8}, {420, 50});
  GameObject* track = Panel(s, "LevelBar", level->transform(), kBottom, {0, 16}, {392, 34}, vec4(1, 1, 1, 0.22f), 17);
  GameObject* fill = Node(s, "LevelValueFill", track->transform());
  // The inset of 4 on each side leaves the fill 34 - 8 = 26 high, which is why its corner value is
  // 13.
  Rect(fill)->Stretch({4, 4}, {4, 4});
  h.LevelValueFill = Fill(fill, c.green, 13);
  h.LevelValueFill->fillMethod = engine::UiFillMethod::Horizontal;
  // Progress is shown through fillAmount, so the node keeps its size; 0 is an empty bar.
  h.LevelValueFill->fillAmount = 0;
  // The level panel ends at 28 + 112 = 140, so this one starts 12 below it.
  GameObject* checkouts = Panel(s, "Checkouts", hud, kTopRight, {-156, -152}, {250, 76}, c.hudPanel, 38);
  GameObject* badge = Panel(s, "Badge", checkouts->transform(), kLeft, {6, 0}, {64, 64}, c.green, 32);
  Label(s, "Glyph", badge->transform(), "OK", 26, c.white, UiTextAlign::MiddleCenter, true);
  h.completedCheckouttext =
      Label(s, "completedCheckouttext", checkouts->transform(), "0", 40, c.white, UiTextAlign::MiddleLeft, true);
  Rect(h.completedCheckouttext->gameObject())->Stretch({84, 0}, {12, 0});
  return h;
}

// Builds one notice and one toast as inactive templates, each under the node its kind is shown in.
HudMessagesLayout BuildHudMessages(Scene& s, Transform* hud) {
  const Palette& c = Colours();
  HudMessagesLayout h;
  // Notifications stack under the clock; toasts above the box prompt.
  GameObject* list = Node(s, "Notifications", hud);
  // The clock ends at 76 + 84 = 160, so the list starts 16 below it.
  Rect(list)->Place(kTop, {0, -176}, {900, 400});
  // The layout group places the notices in a column, so no code has to work out their positions.
  auto* column = list->AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = 10;
  column->childAlignment = UiTextAlign::UpperCenter;
  h.NotificationPref =
      Panel(s, "NotificationPref", list->transform(), kTop, {0, 0}, {820, 100}, vec4(0.11f, 0.15f, 0.25f, 0.86f), 36);
  Text* msg = Label(s, "Text", h.NotificationPref->transform(), "ORDER HAS ARRIVED!", 32, c.white,
                    UiTextAlign::MiddleCenter, true);
  msg->wrap = true;  // a customer's longer words take two lines
  // The wide right inset keeps the text off the count badge, which takes 14 + 76 = 90.
  Rect(msg->gameObject())->Stretch({24, 0}, {100, 0});
  // How many times the same notice came while it was up.
  GameObject* count = Panel(s, "Count", h.NotificationPref->transform(), kRight, {-14, 0}, {76, 56}, c.gold, 28);
  Rect(Label(s, "Text", count->transform(), "", 32, c.ink, UiTextAlign::MiddleCenter, true)->gameObject())->Stretch();
  count->SetActive(false);
  // The Notifications layer in CoreFeature finds the list as this object's parent, so the template
  // must stay a direct child of it.
  h.NotificationPref->SetActive(false);

  GameObject* toasts = Node(s, "Toasts", hud);
  Rect(toasts)->Place(kBottom, {0, 300}, {800, 100});
  h.toastParent = toasts->transform();
  h.toastPrefab =
      Panel(s, "Toast", toasts->transform(), kCenter, {0, 0}, {700, 88}, vec4(0.9f, 0.3f, 0.24f, 0.95f), 44);
  Text* tt =
      Label(s, "Text", h.toastPrefab->transform(), "No More Products", 40, c.white, UiTextAlign::MiddleCenter, true);
  Rect(tt->gameObject())->Stretch({20, 0}, {20, 0});
  h.toastPrefab->SetActive(false);
  return h;
}

// Each screen is built hidden. ModalScreen returns the card that the contents go on and gives the
// whole screen through its last argument; it is that screen, not the card, that gets switched on
// and off.
FirstStartLayout BuildFirstStartScreens(Scene& s, Transform* root) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  FirstStartLayout h;
  // Shop-name entry.
  {
    GameObject* card =
        ModalScreen(s, "PanelLoginName", root, {900, 520}, c.blue, look.Text("nameTitle"), &h.PanelLoginName);
    GameObject* field =
        Panel(s, "Field", card->transform(), kCenter, {0, 10}, {700, 110}, vec4(0.93f, 0.95f, 0.98f, 1), 24);
    h.loginField = field->AddComponent<engine::InputField>();
    field->GetComponent<engine::Image>()->raycastTarget = true;  // a tap on the entry focuses it
    Text* ft = Label(s, "Text", field->transform(), "", 48, c.ink, UiTextAlign::MiddleLeft, true);
    Rect(ft->gameObject())->Stretch({30, 0}, {30, 0});
    Text* ph = Label(s, "Placeholder", field->transform(), look.Text("namePlaceholder"), 48, c.inkSoft,
                     UiTextAlign::MiddleLeft);
    Rect(ph->gameObject())->Stretch({30, 0}, {30, 0});
    // The field needs both labels: one for the typed text, the other for the hint. They share the
    // same insets so that the hint sits where the text will appear.
    h.loginField->textComponent = ft;
    h.loginField->placeholder = ph;
    h.loginField->characterLimit = 20;
    h.loginConfirm =
        PillButton(s, "BtnVerifie", card->transform(), kBottom, {0, 50}, {360, 110}, c.green, look.Text("nameButton"));
    h.PanelLoginName->SetActive(false);
  }
  // First-start screens, on top of everything.
  {
    GameObject* card =
        ModalScreen(s, "welcomeScreen", root, {1180, 640}, c.green, look.Text("welcomeTitle"), &h.welcomeScreen);
    // The three lines are read by index without a size check, so the list in the look data must
    // hold at least three entries.
    const std::vector<std::string>& lines = look.List("welcomeLines");
    CardLine(s, card->transform(), "Line1", lines[0], -180, 44, c.ink, true);
    CardLine(s, card->transform(), "Line2", lines[1], -250, 34, c.inkSoft);
    CardLine(s, card->transform(), "Line3", lines[2], -305, 34, c.inkSoft);
    h.welcomeCloseButton = PillButton(s, "CloseWelcome", card->transform(), kBottom, {0, 50}, {420, 120}, c.green,
                                      look.Text("welcomeButton"));
    h.welcomeScreen->SetActive(false);
  }
  {
    GameObject* card =
        ModalScreen(s, "ObjectiveScreen", root, {1100, 700}, c.orange, look.Text("goalsTitle"), &h.ObjectiveScreen);
    const std::vector<std::string>& goals = look.List("goals");
    // Any number of goals is accepted, each 72 below the last: the third, with i = 2, is named
    // Goal3 and sits at -170 - 144 = -314. Nothing stops a long list from running down to the
    // button.
    for (std::size_t i = 0; i < goals.size(); ++i) {
      Text* t = CardLine(s, card->transform(), "Goal" + std::to_string(i + 1), goals[i],
                         -170.f - 72.f * static_cast<float>(i), 40, c.ink);
      Rect(t->gameObject())->sizeDelta.x = -160;
      t->alignment = UiTextAlign::MiddleLeft;
    }
    h.objectiveCloseButton = PillButton(s, "CloseObjective", card->transform(), kBottom, {0, 50}, {420, 120}, c.orange,
                                        look.Text("goalsButton"));
    h.ObjectiveScreen->SetActive(false);
  }
  return h;
}

// The controller and ui must not be null. Call this once per HUD, since each call adds another set
// of listeners and another button on the shop's name.
void WireHudFrame(const HudFrameLayout& frame, const HudMessagesLayout& messages, const FirstStartLayout& first,
                  GameObject* computerPanel, ToviController* controller, ToviUI* ui) {
  ui->PanelLoginName = first.PanelLoginName;
  ui->Energy = frame.Energy;
  controller->NameStore = frame.NameStore;
  controller->CashValue = frame.CashValue;
  controller->StoreLevel = frame.StoreLevel;
  controller->LevelValueFill = frame.LevelValueFill;
  controller->dayShop = frame.dayShop;
  controller->timeShop = frame.timeShop;
  controller->completedCheckouttext = frame.completedCheckouttext;
  controller->welcomeScreen = first.welcomeScreen;
  controller->ObjectiveScreen = first.ObjectiveScreen;
  // The controller keeps the button's object rather than the button.
  if (frame.plusBtnCash) controller->plusBtnCash = frame.plusBtnCash->gameObject();
  if (frame.plusBtnEnergy) controller->plusBtnEnergy = frame.plusBtnEnergy->gameObject();
  controller->NotificationPref = messages.NotificationPref;
  controller->maxNotifications = Look().maxNotices;
  controller->toastPrefab = messages.toastPrefab;
  controller->toastParent = messages.toastParent;

  // The buttons whose operations have no caller in code.
  const engine::Ref<ToviController> c(controller);
  // The handlers run long after this function has returned, so they hold their own copy of the
  // reference and test it at each click.
  OnClick(first.welcomeCloseButton, [c] {
    if (c) c->CloseWelcomeScreen();
  });
  OnClick(first.objectiveCloseButton, [c] {
    if (c) c->CloseObjectiveScreen();
  });
  const engine::Ref<GameObject> computer(computerPanel);
  // The panel is switched on before the hub is told. The two hub calls are the same pair that
  // ToviCustomize makes when cash is short.
  OnClick(frame.plusBtnCash, [c, computer] {
    if (computer) computer->SetActive(true);
    if (c) {
      c->PlusBtnCashDirectPressed();
      c->PlusBtnCashPressed();
    }
  });
  OnClick(frame.plusBtnEnergy, [c, computer] {
    if (computer) computer->SetActive(true);
    if (c) c->PlusBtnEnergyPressed();
  });
  const engine::Ref<GameObject> login(first.PanelLoginName);
  // This handler only hides the screen; it does not read the typed name.
  OnClick(first.loginConfirm, [login] {
    if (login) login->SetActive(false);
  });
  // Tapping the shop's name opens the name entry.
  if (frame.NameStore) {
    // The label must be a raycast target for taps to reach it. The button sits on the label's own
    // object, not on the pill around it.
    frame.NameStore->raycastTarget = true;
    OnClick(frame.NameStore->gameObject()->AddComponent<Button>(), [c] {
      if (c) c->SetNameChange();
    });
  }
}

}  // namespace game
