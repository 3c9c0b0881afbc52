#pragma once
// The play scene's heads-up display for a phone held in landscape (1920 x 1080 reference,
// height matched), built panel by panel by the features the panels belong to. HudLayout holds
// every feature's handles; the scene assembly wires each feature with its own part.
#include <array>
#include <string_view>

#include "engine/core/Scene.h"
#include "game/computer/ComputerBuilder.h"
#include "game/computer/ComputerScreenBuilder.h"
#include "game/core/HudFrameBuilder.h"
#include "game/player/PlayerBuilder.h"
#include "game/progress/ProgressBuilder.h"
#include "game/settings/SettingsBuilder.h"
#include "game/stock/StockBuilder.h"

namespace game {

// The twenty action buttons, in registry order.
inline constexpr std::array<std::string_view, 20> kLinkerButtonNames = {
    "BtnInteract",  "TurnOff",     "Shop",     "Customization", "LeaveCash",    "SettingBtn",    "TutorialBtn",
    "ActiveEraser", "EmptyHand",   "SoundBtn", "PickUp",        "DataPrompt",   "DropBtn",       "UnpackItem",
    "RotateLeft",   "RotateRight", "PlaceBtn", "MoveBtn",       "FillShelfBtn", "ChangePriceBtn"};

struct HudLayout : HudFrameLayout,
                   TouchControlsLayout,
                   ActionButtonsLayout,
                   GhostHintLayout,
                   SettingsHudLayout,
                   ProgressHudLayout,
                   HudMessagesLayout,
                   ComputerPanelLayout,
                   ComputerScreenLayout,
                   ColourPanelLayout,
                   PricePanelLayout,
                   FirstStartLayout {
  engine::GameObject* canvas = nullptr;  // "HUD", screen canvas

  std::array<engine::Button*, 20> LinkerButtons() const;
  // The button of that name, or null.
  engine::Button* LinkerButton(std::string_view name) const;
};

// Builds the HUD into `scene` (which must be the current scene).
HudLayout BuildHud(engine::Scene& scene);

}  // namespace game
