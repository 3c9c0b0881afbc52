#pragma once
// The settings' part of the play scene: the settings and sound buttons at the top right, the
// settings panel (resolution, look speed and shop colour sliders, the music, sound and vibration
// switches, the frame-rate read-out), the audio manager with every sound source, the volume
// follower, and their wiring.
#include <array>

#include "engine/core/Scene.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

class ToviAudio;
class ToviCharacter;
class ToviController;
class ToviUI;

namespace game {

struct ShopSounds;

struct SettingsHudLayout {
  engine::Button* SettingBtn = nullptr;
  engine::Button* SoundBtn = nullptr;
  engine::GameObject* PanelSettings = nullptr;
  engine::GameObject* settingsFrame = nullptr;  // where the panel's contents sit
  engine::Button* settingsCloseButton = nullptr;
  // Resolution, look speed sideways, up and down, at the counter; shop colour red, green, blue.
  std::array<engine::Slider*, 7> settingSliders{};
  // Music, sound, vibration; child 0 of each is its on/off icon.
  std::array<engine::Button*, 3> volumeToggles{};
  engine::Text* fpsText = nullptr;
};

struct SettingsLayout {
  ToviAudio* follower = nullptr;
};

// The two round buttons, into the walking view's root.
void BuildSettingsButtons(engine::Scene& s, engine::Transform* hud, SettingsHudLayout& out);
// The panel with its sliders, switches and frame-rate label, into the canvas.
void BuildSettingsPanel(engine::Scene& s, engine::Transform* canvas, SettingsHudLayout& out);

// The audio manager and its sources, the volume follower, and the panel's components.
SettingsLayout BuildSettings(engine::Scene& s, const SettingsHudLayout& hud);
void WireSettings(const SettingsHudLayout& hud, const SettingsLayout& settings, const ShopSounds& shop,
                  ToviController* controller, ToviCharacter* player, ToviUI* ui);

}  // namespace game
