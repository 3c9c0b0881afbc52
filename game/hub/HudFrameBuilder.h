#pragma once
// The core of the play scene's heads-up display: the "HUD" canvas, the walking view's root with
// the read-outs the controller keeps current (money, energy, shop name, day and clock, store level,
// checkouts), the message templates, and the first-start screens (name entry, welcome, goals).
// The wiring hands them to the controller and binds the buttons whose operations have no caller
// in code.
#include "engine/core/Scene.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

class ToviController;
class ToviUI;

namespace game {

struct HudFrameLayout {
  engine::GameObject* hudRoot = nullptr;  // everything of the walking view (hidden under full panels)
  engine::GameObject* crosshair = nullptr;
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
};

// Message templates (inactive; copies go under the same parent): a notification line with its
// text as child 0, and a toast whose child 0 is its text.
struct HudMessagesLayout {
  engine::GameObject* NotificationPref = nullptr;
  engine::GameObject* toastPrefab = nullptr;
  engine::Transform* toastParent = nullptr;
};

struct FirstStartLayout {
  // Shop-name entry: the field and the confirm button the name panel finds among its children.
  engine::GameObject* PanelLoginName = nullptr;
  engine::InputField* loginField = nullptr;
  engine::Button* loginConfirm = nullptr;
  engine::GameObject* welcomeScreen = nullptr;
  engine::Button* welcomeCloseButton = nullptr;
  engine::GameObject* ObjectiveScreen = nullptr;  // the objectives overview after the welcome
  engine::Button* objectiveCloseButton = nullptr;
};

// The screen canvas the HUD is built on (1920 x 1080 reference, height matched, drawn over the world).
engine::GameObject* BuildHudCanvas(engine::Scene& s);
HudFrameLayout BuildHudReadouts(engine::Scene& s, engine::Transform* canvas);
HudMessagesLayout BuildHudMessages(engine::Scene& s, engine::Transform* hudRoot);
FirstStartLayout BuildFirstStartScreens(engine::Scene& s, engine::Transform* canvas);

void WireHudFrame(const HudFrameLayout& frame, const HudMessagesLayout& messages, const FirstStartLayout& first,
                  engine::GameObject* computerPanel, ToviController* controller, ToviUI* ui);

}  // namespace game
