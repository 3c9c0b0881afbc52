/*
 * Adds the advertisement features to a HUD that already exists, creating each widget together with
 * the component or click handler behind it. BuildAdTriggers is the single entry and passes the
 * HudLayout to one helper per feature. Each helper tests the HUD parts it depends on, so a missing
 * page drops that feature and leaves the others working. Button presses go to ToviUI or
 * GameUpdate, while IdleStateAd and InternetCheck work from their own updates.
 */
#include "game/adtriggers/AdTriggersWiring.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/adtriggers/GameUpdate.h"
#include "game/adtriggers/IdleStateAd.h"
#include "game/adtriggers/InternetCheck.h"
#include "game/core/ToviUI.h"
#include "game/scenes/HudBuilder.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec4;
using namespace uikit;

// A null button is skipped, which lets the settings close button be absent without a check at the
// call.
template <class F>
void OnClick(engine::Button* b, F f) {
  if (b) b->onClick.AddListener(std::move(f));
}

void BuildIdleBreak(engine::Scene& s, Transform* canvas) {
  GameObject* panel = Node(s, "adBreakPanel", canvas);
  Rect(panel)->Stretch();
  Fill(panel, vec4(0.05f, 0.07f, 0.12f, 0.8f), 0, true);
  GameObject* card = Panel(s, "Card", panel->transform(), {0.5f, 0.5f}, {0, 0}, {760, 460}, kPanelSolid, 36);
  GameObject* head = Panel(s, "Header", card->transform(), {0.5f, 1}, {0, 0}, {760, 120}, kPurple, 36);
  Label(s, "Title", head->transform(), "AD BREAK", 54, kWhite, UiTextAlign::MiddleCenter, true);
  engine::Text* line = Label(s, "Line", card->transform(), "Taking a break? An advertisement starts in", 34, kInkSoft,
                             UiTextAlign::MiddleCenter, false);
  Rect(line->gameObject())->Place({0.5f, 1}, {0, -150}, {700, 60});
  engine::Text* counter = Label(s, "counterText", card->transform(), "", 150, kPurple, UiTextAlign::MiddleCenter, true);
  Rect(counter->gameObject())->Place({0.5f, 0}, {0, 40}, {300, 220});
  panel->SetActive(false);
  // The component gets an object separate from the panel, so hiding the panel does not deactivate
  // the object that runs the countdown.
  auto* idle = GameObject::Create("IdleStateAd")->AddComponent<IdleStateAd>();
  idle->adBreakPanel = panel;
  idle->counterText = counter;
}

void BuildRewardOffers(engine::Scene& s, const HudLayout& hud, ToviUI* ui) {
  if (!hud.bankPage) return;
  GameObject* offers = Node(s, "RewardOffers", hud.bankPage->transform());
  // Two buttons of 520 fill 1040 of the 1100 width, leaving 60 between them.
  Rect(offers)->Place({0.5f, 0}, {0, 40}, {1100, 140});
  const Ref<ToviUI> u(ui);
  OnClick(PillButton(s, "GetCashThroughAd", offers->transform(), {0, 0.5f}, {0, 0}, {520, 120}, kGreen,
                     "WATCH AN AD: +$30"),
          [u] {
            if (u) u->GetCashThroughAd();
          });
  OnClick(PillButton(s, "GetEnergyThroughAd", offers->transform(), {1, 0.5f}, {0, 0}, {520, 120}, kBlue,
                     "WATCH AN AD: +20 ENERGY"),
          [u] {
            if (u) u->GetEnergyThroughAd();
          });
}

void BuildNetworkNotice(engine::Scene& s, const HudLayout& hud) {
  if (!hud.hudRoot) return;
  GameObject* notice = Panel(s, "NoInternetNotice", hud.hudRoot->transform(), {0.5f, 0}, {0, 28}, {720, 70},
                             vec4(0.91f, 0.3f, 0.26f, 0.92f), 35);
  Label(s, "Text", notice->transform(), "NO INTERNET: ADS AND REWARDS ARE OFF", 30, kWhite, UiTextAlign::MiddleCenter,
        true);
  notice->SetActive(false);
  // The check sits outside the notice it switches, so it stays on an active object while the
  // notice is hidden.
  GameObject::Create("InternetCheck")->AddComponent<InternetCheck>()->panel = notice;
}

void BuildSettingsExtras(engine::Scene& s, const HudLayout& hud, ToviUI* ui) {
  const Ref<ToviUI> u(ui);
  // Registered before the early return below, so closing the settings still asks for the
  // interstitial when no update button can be built.
  OnClick(hud.settingsCloseButton, [u] {
    if (u) u->WatchInterstitialAd();
  });
  if (!hud.PanelSettings || hud.PanelSettings->transform()->childCount() == 0) return;
  // The first child is taken as the panel's frame, so it has to stay at index 0 for the button to
  // land inside it.
  Transform* frame = hud.PanelSettings->transform()->GetChild(0);
  engine::Button* update = PillButton(s, "UpdateButton", frame, {1, 0}, {-60, 40}, {400, 110}, kOrange, "UPDATE GAME");
  auto* updater = update->gameObject()->AddComponent<GameUpdate>();
  // The handler reaches the component through a Ref tested on each press, so it holds no bare
  // pointer to it.
  const Ref<GameUpdate> g(updater);
  OnClick(update, [g] {
    if (g) g->OnUpdateButtonPressed();
  });
}

}  // namespace

void BuildAdTriggers(engine::Scene& s, const HudLayout& hud, ToviUI* ui) {
  BuildRewardOffers(s, hud, ui);
  BuildNetworkNotice(s, hud);
  BuildSettingsExtras(s, hud, ui);
  // Last, so the break covers everything else on the screen.
  if (hud.canvas) BuildIdleBreak(s, hud.canvas->transform());
}

}  // namespace game
