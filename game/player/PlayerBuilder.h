#pragma once
// The player's part of the play scene: the body with its camera, carried-box holder and eraser;
// the touch controls (the stick and the look pad); the action buttons within reach of the right
// thumb with the box prompt; the hint strip shown while furniture is moved; and the button
// registry's wiring. Some buttons' children are found by index: child 1 of BtnInteract,
// FillShelfBtn and ChangePriceBtn is the hint marker; child 2 of DropBtn is its hint marker and
// child 3 its lock overlay; DataPrompt's child 0 is the name text and child 1 the icon image.
#include <array>
#include <string_view>

#include "engine/core/Scene.h"

namespace engine {
class Button;
}  // namespace engine

class ToviCharacter;
class ToviController;
class ToviLinker;

namespace game {

// Where the player starts and the fixtures it acts on with a tap: the counter's front, the
// computer, the doors.
struct PlayerSurroundings {
  engine::Transform* playerStart = nullptr;
  engine::GameObject* CashierTrigger = nullptr;
  engine::GameObject* InteractComputer = nullptr;
  engine::GameObject* entranceDoor = nullptr;
  engine::GameObject* storageDoor = nullptr;
};

// The twenty action buttons, in registry order.
inline constexpr std::array<std::string_view, 20> kLinkerButtonNames = {
    "BtnInteract",  "TurnOff",     "Shop",     "Customization", "LeaveCash",    "SettingBtn",    "TutorialBtn",
    "ActiveEraser", "EmptyHand",   "SoundBtn", "PickUp",        "DataPrompt",   "DropBtn",       "UnpackItem",
    "RotateLeft",   "RotateRight", "PlaceBtn", "MoveBtn",       "FillShelfBtn", "ChangePriceBtn"};

// The stick (bottom left, an engine Joystick whose handle is its "Knob") and the look pad over the
// right half (an engine TouchPad); they feed the input axes.
struct TouchControlsLayout {
  engine::GameObject* touchPadArea = nullptr;
  engine::GameObject* PanelController = nullptr;  // the walking controls (the stick), hidden at the counter
  engine::GameObject* joystickArea = nullptr;
};
TouchControlsLayout BuildTouchControls(engine::Scene& s, engine::Transform* canvas);

struct ActionButtonsLayout {
  engine::Button* DataPrompt = nullptr;
  engine::Button* BtnInteract = nullptr;
  engine::Button* LeaveCash = nullptr;
  engine::Button* PickUp = nullptr;
  engine::Button* DropBtn = nullptr;
  engine::Button* FillShelfBtn = nullptr;
  engine::Button* UnpackItem = nullptr;
  engine::Button* MoveBtn = nullptr;
  engine::Button* ChangePriceBtn = nullptr;
  engine::Button* PlaceBtn = nullptr;
  engine::Button* RotateLeft = nullptr;
  engine::Button* RotateRight = nullptr;
  engine::Button* EmptyHand = nullptr;
  engine::Button* ActiveEraser = nullptr;
};
// Buttons that can show together never overlap; all start hidden but the eraser pair.
ActionButtonsLayout BuildActionButtons(engine::Scene& s, engine::Transform* hud);

struct GhostHintLayout {
  engine::GameObject* PanelGhost = nullptr;  // hint strip while furniture is moved
};
GhostHintLayout BuildGhostHint(engine::Scene& s, engine::Transform* hud);

// The player at the shop's start, facing its heading.
ToviCharacter* BuildPlayer(engine::Scene& s, const PlayerSurroundings& around, ToviController* controller);

// The twenty buttons, in registry order, into the registry.
void WireActionButtons(const std::array<engine::Button*, 20>& buttons, ToviLinker* linker);

}  // namespace game
