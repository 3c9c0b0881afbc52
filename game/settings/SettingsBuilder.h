#pragma once
// The settings' part of the play scene: the settings and sound buttons at the top right, the
// settings panel with the sliders the controller seeds on the very first start, the audio
// manager with its sound sources, and their wiring.
#include "engine/core/Scene.h"

namespace engine {
class Button;
}  // namespace engine

class ToviCharacter;
class ToviController;
class ToviUI;

namespace game {

struct SettingsHudLayout {
  engine::Button* SettingBtn = nullptr;
  engine::Button* SoundBtn = nullptr;
  engine::GameObject* PanelSettings = nullptr;
  engine::Button* settingsCloseButton = nullptr;
};

// The two round buttons, into the walking view's root.
void BuildSettingsButtons(engine::Scene& s, engine::Transform* hud, SettingsHudLayout& out);
// The panel (a titled frame for now), into the canvas.
void BuildSettingsPanel(engine::Scene& s, engine::Transform* canvas, SettingsHudLayout& out);

// The audio manager and its sources, then the panel's sliders.
void BuildSettings(engine::Scene& s, const SettingsHudLayout& hud);
void WireSettings(const SettingsHudLayout& hud, ToviController* controller, ToviCharacter* player, ToviUI* ui);

}  // namespace game
