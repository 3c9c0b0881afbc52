#pragma once
// The play scene's heads-up display for a phone held in landscape (1920 x 1080 reference,
// height matched): money, energy, day and clock, store level, the action buttons within reach of
// the right thumb, the joystick and touch pad, and the screens and panels the game shows and
// hides. Builds objects only; the game components that drive them are wired by the scene
// assembly through the pointers returned here.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/ui/UiDraw.h"

namespace engine {
class Button;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The twenty action buttons, in registry order.
inline constexpr std::array<std::string_view, 20> kLinkerButtonNames = {
    "BtnInteract", "TurnOff",   "Shop",      "Customization", "LeaveCash",    "SettingBtn", "TutorialBtn",
    "ActiveEraser", "EmptyHand", "SoundBtn", "PickUp",        "DataPrompt",   "DropBtn",    "UnpackItem",
    "RotateLeft",  "RotateRight", "PlaceBtn", "MoveBtn",      "FillShelfBtn", "ChangePriceBtn"};

// The ten objective screens, in objective order (names as the objectives are called).
inline constexpr std::array<std::string_view, 10> kObjectiveNames = {
    "Perform4CheckOuts",  "Buy2Products",       "Perform8CheckOuts",    "PurchaseNewProductLicense",
    "Perform12CheckOuts", "PurchaseNewShelf",   "Perform15CheckOuts",   "PurchaseNewExpansion",
    "BuyMoreProducts",    "PerformGenericCheckOuts"};

struct HudLayout {
  engine::GameObject* canvas = nullptr;  // "HUD", screen canvas
  engine::GameObject* hudRoot = nullptr;  // everything of the walking view (hidden under full panels)

  // Top left: money and energy with their shortcuts.
  engine::Text* CashValue = nullptr;  // "$" and two decimals, refreshed every frame
  engine::Text* Energy = nullptr;     // energy as a whole number
  engine::Button* plusBtnCash = nullptr;
  engine::Button* plusBtnEnergy = nullptr;
  // Top centre: shop name, day and clock.
  engine::Text* NameStore = nullptr;
  engine::Text* dayShop = nullptr;
  engine::Text* timeShop = nullptr;
  // Top right: store level and checkouts.
  engine::Text* StoreLevel = nullptr;
  engine::Image* LevelValueFill = nullptr;  // horizontal fill 0..1
  engine::Text* completedCheckouttext = nullptr;

  // Action buttons (registry order as kLinkerButtonNames). Children the game relies on:
  // child 1 of BtnInteract, FillShelfBtn and ChangePriceBtn is the hint marker; child 2 of DropBtn
  // is its hint marker and child 3 its lock overlay; DataPrompt's child 0 is the name text and
  // child 1 the icon image. TurnOff, Shop and Customization sit on the computer panel.
  engine::Button* BtnInteract = nullptr;
  engine::Button* TurnOff = nullptr;
  engine::Button* Shop = nullptr;
  engine::Button* Customization = nullptr;
  engine::Button* LeaveCash = nullptr;
  engine::Button* SettingBtn = nullptr;
  engine::Button* TutorialBtn = nullptr;
  engine::Button* ActiveEraser = nullptr;
  engine::Button* EmptyHand = nullptr;
  engine::Button* SoundBtn = nullptr;
  engine::Button* PickUp = nullptr;
  engine::Button* DataPrompt = nullptr;
  engine::Button* DropBtn = nullptr;
  engine::Button* UnpackItem = nullptr;
  engine::Button* RotateLeft = nullptr;
  engine::Button* RotateRight = nullptr;
  engine::Button* PlaceBtn = nullptr;
  engine::Button* MoveBtn = nullptr;
  engine::Button* FillShelfBtn = nullptr;
  engine::Button* ChangePriceBtn = nullptr;
  std::array<engine::Button*, 20> LinkerButtons() const;
  // The button of that name, or null.
  engine::Button* LinkerButton(std::string_view name) const;

  // Touch controls: the stick (bottom left, an engine Joystick whose handle is its "Knob") and the
  // look pad over the right half (an engine TouchPad); they feed the input axes.
  engine::GameObject* joystickArea = nullptr;
  engine::GameObject* touchPadArea = nullptr;
  engine::GameObject* crosshair = nullptr;
  engine::GameObject* PanelController = nullptr;  // the walking controls (the stick), hidden at the counter

  // First-start screens.
  engine::GameObject* welcomeScreen = nullptr;
  engine::Button* welcomeCloseButton = nullptr;
  engine::GameObject* ObjectiveScreen = nullptr;  // the objectives overview after the welcome
  engine::Button* objectiveCloseButton = nullptr;

  // Objective cards (left side), shown from the fast-delivery tutorial step on.
  engine::GameObject* notificationCanvas = nullptr;
  std::array<engine::GameObject*, 10> objectiveScreens{};  // as kObjectiveNames
  engine::Text* objectiveCheckouts4Text = nullptr;
  engine::Text* objectiveCheckouts8Text = nullptr;
  engine::Text* objectiveCheckouts12Text = nullptr;
  engine::Text* objectiveCheckouts15Text = nullptr;
  engine::Text* objectiveCheckoutsGenericText = nullptr;
  engine::Text* objectiveCheckoutsGenericTotalText = nullptr;

  // Message templates (inactive; copies go under the same parent): a notification line with its
  // text as child 0, and a toast whose child 0 is its text.
  engine::GameObject* NotificationPref = nullptr;
  engine::GameObject* toastPrefab = nullptr;
  engine::Transform* toastParent = nullptr;

  // Panels shown and hidden by the game (contents of the computer, settings, colour and price
  // panels come with their own features; here they are titled frames with a close button).
  engine::GameObject* PanelComputer = nullptr;
  engine::GameObject* PanelSettings = nullptr;
  engine::GameObject* PanelLoginName = nullptr;
  engine::GameObject* PanelColorize = nullptr;
  engine::GameObject* PanelPrices = nullptr;
  engine::GameObject* PanelGhost = nullptr;  // hint strip while furniture is moved
  engine::GameObject* PanelTutorial0 = nullptr;
  engine::GameObject* PanelTutorial1 = nullptr;
  engine::Text* EnergyOfPrice = nullptr;     // energy a price change costs, on the price panel
  engine::Text* CashText = nullptr;          // the computer's balance, two decimals, no sign
  engine::Button* dayEnd = nullptr;          // ends the day once the shop has closed
  engine::Button* settingsCloseButton = nullptr;
  engine::Button* colorizeCloseButton = nullptr;
  engine::Button* pricesCloseButton = nullptr;
  // The computer's pages and parts the game moves between.
  engine::GameObject* computerBg = nullptr;
  engine::GameObject* shopPage = nullptr;
  engine::GameObject* bankPage = nullptr;
  engine::GameObject* customizationPage = nullptr;
  engine::GameObject* computerBgRef = nullptr;  // tutorial overlay of the computer
  engine::GameObject* computerCrossBtn = nullptr;  // close button; child 1 is its hint marker
  // Shop-name entry: the field and the confirm button the name panel finds among its children.
  engine::InputField* loginField = nullptr;
  engine::Button* loginConfirm = nullptr;
};

// Builds the HUD into `scene` (which must be the current scene).
HudLayout BuildHud(engine::Scene& scene);

// Small builders for UI objects, shared by the HUD and the world canvases of the shop.
namespace uikit {

using engine::GameObject;
using engine::Scene;
using engine::Transform;

inline const glm::vec4 kWhite{1, 1, 1, 1};
inline const glm::vec4 kPanel{1, 1, 1, 0.93f};
inline const glm::vec4 kPanelSolid{0.97f, 0.98f, 1, 1};
inline const glm::vec4 kHudPanel{0.09f, 0.12f, 0.2f, 0.74f};  // read-outs over the 3D view
inline const glm::vec4 kInk{0.11f, 0.15f, 0.25f, 1};
inline const glm::vec4 kInkSoft{0.38f, 0.43f, 0.53f, 1};
inline const glm::vec4 kGreen{0.18f, 0.78f, 0.44f, 1};
inline const glm::vec4 kGreenDark{0.1f, 0.55f, 0.3f, 1};
inline const glm::vec4 kBlue{0.2f, 0.56f, 0.9f, 1};
inline const glm::vec4 kOrange{1.0f, 0.58f, 0.12f, 1};
inline const glm::vec4 kRed{0.91f, 0.3f, 0.26f, 1};
inline const glm::vec4 kYellow{1.0f, 0.84f, 0.2f, 1};
inline const glm::vec4 kGold{0.96f, 0.7f, 0.13f, 1};
inline const glm::vec4 kPurple{0.55f, 0.38f, 0.93f, 1};
inline const glm::vec4 kPink{0.94f, 0.4f, 0.6f, 1};
inline const glm::vec4 kTeal{0.1f, 0.7f, 0.68f, 1};

// An object with a RectTransform (centred, 100 x 100).
GameObject* Node(Scene& s, std::string name, Transform* parent);
engine::RectTransform* Rect(GameObject* g);
// Adds an Image of one colour; it does not catch pointers unless `catches`.
engine::Image* Fill(GameObject* g, glm::vec4 colour, float rounding = 0, bool catches = false);
// The same without naming the UI image type, for code that also uses the renderer's pictures.
void Paint(GameObject* g, glm::vec4 colour, float rounding = 0);
// A coloured rectangle placed at `anchor` (also its pivot) with offset and size.
GameObject* Panel(Scene& s, std::string name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                  glm::vec4 colour, float rounding = 0);
// A label filling its parent.
engine::Text* Label(Scene& s, std::string name, Transform* parent, std::string text, float size, glm::vec4 colour,
                    engine::UiTextAlign align = engine::UiTextAlign::MiddleCenter, bool bold = false);
// Buttons: an Image with the Button on it, child 0 its label.
engine::Button* RoundButton(Scene& s, std::string name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                            float diameter, glm::vec4 colour, std::string label, float fontSize);
engine::Button* PillButton(Scene& s, std::string name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, glm::vec4 colour, std::string label);
// A world canvas at a local pose: `canvasSize` canvas units covering `worldSize` (its own units,
// before the object's scale); it faces local -Z. Children are placed in canvas units.
GameObject* WorldCanvas(Scene& s, std::string name, Transform* parent, glm::vec3 pos, glm::vec3 euler,
                        glm::vec2 canvasSize, glm::vec2 worldSize);

}  // namespace uikit
}  // namespace game
