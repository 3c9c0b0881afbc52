#include "game/scenes/HudBuilder.h"

#include "engine/ui/Button.h"

namespace game {

std::array<engine::Button*, 20> HudLayout::LinkerButtons() const {
  return {BtnInteract,  TurnOff,     Shop,     Customization, LeaveCash,    SettingBtn,    TutorialBtn,
          ActiveEraser, EmptyHand,   SoundBtn, PickUp,        DataPrompt,   DropBtn,       UnpackItem,
          RotateLeft,   RotateRight, PlaceBtn, MoveBtn,       FillShelfBtn, ChangePriceBtn};
}

engine::Button* HudLayout::LinkerButton(std::string_view name) const {
  const auto all = LinkerButtons();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (kLinkerButtonNames[i] == name) return all[i];
  return nullptr;
}

// Later parts are drawn over earlier ones and catch presses first.
HudLayout BuildHud(engine::Scene& s) {
  HudLayout h;
  h.canvas = BuildHudCanvas(s);
  engine::Transform* canvas = h.canvas->transform();
  // Touch areas first, under everything else.
  static_cast<TouchControlsLayout&>(h) = BuildTouchControls(s, canvas);
  // The walking view.
  static_cast<HudFrameLayout&>(h) = BuildHudReadouts(s, canvas);
  engine::Transform* hud = h.hudRoot->transform();
  BuildSettingsButtons(s, hud, h);
  BuildTutorialButton(s, hud, h);
  static_cast<ActionButtonsLayout&>(h) = BuildActionButtons(s, hud);
  // The walking view is hidden behind the counter, and LEAVE is the way out from there.
  h.LeaveCash->gameObject()->transform()->SetParent(canvas, false);
  BuildObjectiveCards(s, hud, h);
  static_cast<HudMessagesLayout&>(h) = BuildHudMessages(s, hud);
  static_cast<GhostHintLayout&>(h) = BuildGhostHint(s, hud);
  BuildDayEndButton(s, hud, h);
  BuildNetworkNotice(s, hud, h);
  BuildTutorialHintLayer(s, canvas, h);
  // Full-screen panels, the first-start screens on top.
  static_cast<ComputerPanelLayout&>(h) = BuildComputerPanel(s, canvas);
  BuildRewardOffers(s, h.bankPage, h);
  BuildSettingsPanel(s, canvas, h);
  BuildUpdateButton(s, h.settingsFrame, h);
  static_cast<ColourPanelLayout&>(h) = BuildColourPanel(s, canvas);
  static_cast<PricePanelLayout&>(h) = BuildPricePanel(s, canvas);
  BuildTutorialBoards(s, canvas, h);
  BuildTutorialHints(s, canvas, h);
  static_cast<FirstStartLayout&>(h) = BuildFirstStartScreens(s, canvas);
  // The computer's screen fills its panel (and lifts the notices above everything).
  static_cast<ComputerScreenLayout&>(h) = BuildComputerScreen(s, h, h, h, canvas);
  // The advertisement break covers everything.
  BuildIdleBreakPanel(s, canvas, h);
  return h;
}

}  // namespace game
