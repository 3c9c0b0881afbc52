/*
 * Runs the feature builders on a scene and copies what they leave in the play context into plain
 * structs that a test can hold. BuildPlayParts adds the features, runs their steps, then reads
 * each layout out of the context by its type and assigns it to the matching base of ShopView or
 * HudView. The context ends with that call, so whatever a test wants later must be copied out
 * there. The views keep raw pointers, such as the canvas, so use them only while the scene lives.
 */
#pragma once
// The play scene's built parts (templates, shop with the features' fixtures, HUD) as the game
// builds them, without the hub and the wiring: every feature's steps up to the HUD, then the
// handles gathered into one read-only view each for the tests.
#include <array>
#include <string_view>

#include "engine/core/Scene.h"
#include "game/adtriggers/AdTriggersBuilder.h"
#include "game/computer/ComputerBuilder.h"
#include "game/computer/ComputerScreenBuilder.h"
#include "game/computer/ExpansionBuilder.h"
#include "game/core/HudFrameBuilder.h"
#include "game/customers/CheckoutBuilder.h"
#include "game/kit/PlayContext.h"
#include "game/kit/SceneLook.h"
#include "game/kit/ShopPlan.h"
#include "game/player/PlayerBuilder.h"
#include "game/progress/ProgressBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/settings/SettingsBuilder.h"
#include "game/shop/ShopBuilder.h"
#include "game/stock/StockBuilder.h"

namespace scenetest {

// Joining the layouts by inheritance lets a test write shop.field without knowing which feature
// filled it. A base listed here also needs its own assignment in BuildPlayParts, or its fields
// keep their defaults.
struct ShopView : game::ShopLayout,
                  game::CheckoutLayout,
                  game::ComputerDeskLayout,
                  game::BinLayout,
                  game::ExpansionLayout {};

struct HudView : game::HudFrameLayout,
                 game::TouchControlsLayout,
                 game::ActionButtonsLayout,
                 game::GhostHintLayout,
                 game::SettingsHudLayout,
                 game::ProgressHudLayout,
                 game::HudMessagesLayout,
                 game::ComputerPanelLayout,
                 game::ComputerScreenLayout,
                 game::ColourPanelLayout,
                 game::PricePanelLayout,
                 game::FirstStartLayout,
                 game::AdTriggersHudLayout {
  engine::GameObject* canvas = nullptr;  // "HUD"
  game::NamedButtons named;

  // The twenty action buttons, in the registry's order.
  std::array<engine::Button*, 20> LinkerButtons() const {
    // Slot i holds the button named kLinkerButtonNames[i], so callers may use one index for both.
    // The loop runs to the array's 20, which the name list must cover.
    std::array<engine::Button*, 20> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = named.Find(game::kLinkerButtonNames[i]);
    return out;
  }
};

struct PlayParts {
  game::PrefabSet prefabs;
  ShopView shop;
  HudView hud;
};

// Builds them into `scene` (the current scene, inside its scene builder).
inline PlayParts BuildPlayParts(engine::Scene& scene) {
  // The plan is dereferenced here, so the shop's content has to be loaded first; ShopScene does
  // that in SetUp before BuildScene.
  game::PlayContext ctx(scene, *game::ShopPlan::instance(), game::Look());
  game::AddPlayFeatures(ctx);
  ctx.Run(game::Step::Hud);
  PlayParts p;
  p.prefabs = ctx.Get<game::PrefabSet>();
  // Each cast picks one base of the view, so the assignment fills that part and leaves the others
  // alone. ShopLayout arrives in four pieces: doors, places, sounds and appearance.
  static_cast<game::ShopDoors&>(p.shop) = ctx.Get<game::ShopDoors>();
  static_cast<game::ShopPlaces&>(p.shop) = ctx.Get<game::ShopPlaces>();
  static_cast<game::ShopSounds&>(p.shop) = ctx.Get<game::ShopSounds>();
  static_cast<game::ShopAppearance&>(p.shop) = ctx.Get<game::ShopAppearance>();
  static_cast<game::CheckoutLayout&>(p.shop) = ctx.Get<game::CheckoutLayout>();
  static_cast<game::ComputerDeskLayout&>(p.shop) = ctx.Get<game::ComputerDeskLayout>();
  static_cast<game::BinLayout&>(p.shop) = ctx.Get<game::BinLayout>();
  static_cast<game::ExpansionLayout&>(p.shop) = ctx.Get<game::ExpansionLayout>();
  HudView& h = p.hud;
  static_cast<game::HudFrameLayout&>(h) = ctx.Get<game::HudFrameLayout>();
  static_cast<game::TouchControlsLayout&>(h) = ctx.Get<game::TouchControlsLayout>();
  static_cast<game::ActionButtonsLayout&>(h) = ctx.Get<game::ActionButtonsLayout>();
  static_cast<game::GhostHintLayout&>(h) = ctx.Get<game::GhostHintLayout>();
  static_cast<game::SettingsHudLayout&>(h) = ctx.Get<game::SettingsHudLayout>();
  static_cast<game::ProgressHudLayout&>(h) = ctx.Get<game::ProgressHudLayout>();
  static_cast<game::HudMessagesLayout&>(h) = ctx.Get<game::HudMessagesLayout>();
  static_cast<game::ComputerPanelLayout&>(h) = ctx.Get<game::ComputerPanelLayout>();
  static_cast<game::ComputerScreenLayout&>(h) = ctx.Get<game::ComputerScreenLayout>();
  static_cast<game::ColourPanelLayout&>(h) = ctx.Get<game::ColourPanelLayout>();
  static_cast<game::PricePanelLayout&>(h) = ctx.Get<game::PricePanelLayout>();
  static_cast<game::FirstStartLayout&>(h) = ctx.Get<game::FirstStartLayout>();
  static_cast<game::AdTriggersHudLayout&>(h) = ctx.Get<game::AdTriggersHudLayout>();
  h.canvas = ctx.Get<game::HudCanvas>().canvas;
  h.named = ctx.Get<game::NamedButtons>();
  return p;
}

}  // namespace scenetest
