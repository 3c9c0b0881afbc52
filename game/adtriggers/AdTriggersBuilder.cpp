/*
 * Creates the widgets of the play scene's advertisement features and connects them to the
 * components that drive them. The four widget builders fill one shared AdTriggersHudLayout;
 * BuildAdTriggers then reads it to create the components, and WireAdTriggers joins both sides, so
 * it has to run last. Where the bank page or settings frame is absent, the matching button
 * pointers stay null and the later steps pass over them.
 */
#include "game/adtriggers/AdTriggersBuilder.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/adtriggers/GameUpdate.h"
#include "game/adtriggers/IdleStateAd.h"
#include "game/adtriggers/InternetCheck.h"
#include "game/core/ToviUI.h"
#include "game/kit/SceneKit.h"
#include "game/kit/SceneLook.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec3;
using glm::vec4;
using namespace uikit;

namespace {

template <class F>
void OnClick(engine::Button* b, F f) {
  // The null test covers buttons that were not built, such as the two offers when there is no bank
  // page.
  if (b) b->onClick.AddListener(std::move(f));
}

}  // namespace

void BuildNetworkNotice(Scene& s, Transform* hud, AdTriggersHudLayout& out) {
  const Palette& c = Colours();
  GameObject* notice = Panel(s, "NoInternetNotice", hud, kBottom, {0, 28}, {720, 70}, vec4(vec3(c.red), 0.92f), 35);
  Label(s, "Text", notice->transform(), Look().Text("noInternetNotice"), 30, c.white, UiTextAlign::MiddleCenter, true);
  notice->SetActive(false);
  out.noInternetNotice = notice;
}

void BuildRewardOffers(Scene& s, GameObject* bankPage, AdTriggersHudLayout& out) {
  if (!bankPage) return;
  const Palette& c = Colours();
  // Must hold at least two captions, since entries 0 and 1 are read below.
  const std::vector<std::string>& captions = Look().List("rewardButtons");
  GameObject* offers = Node(s, "RewardOffers", bankPage->transform());
  Rect(offers)->Place(kBottom, {0, 40}, {1220, 110});
  // Two 580 wide pills at opposite ends of the 1220 wide row leave 60 between them.
  out.GetCashThroughAd =
      PillButton(s, "GetCashThroughAd", offers->transform(), kLeft, {0, 0}, {580, 96}, c.teal, captions[0]);
  out.GetEnergyThroughAd =
      PillButton(s, "GetEnergyThroughAd", offers->transform(), kRight, {0, 0}, {580, 96}, c.blue, captions[1]);
}

void BuildUpdateButton(Scene& s, GameObject* settingsFrame, AdTriggersHudLayout& out) {
  if (!settingsFrame) return;
  out.updateButton = PillButton(s, "UpdateButton", settingsFrame->transform(), kBottomRight, {-60, 40}, {400, 110},
                                Colours().orange, Look().Text("updateButton"));
}

void BuildIdleBreakPanel(Scene& s, Transform* canvas, AdTriggersHudLayout& out) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  GameObject* panel = Cover(s, "adBreakPanel", canvas, vec4(vec3(c.shade), 0.8f), true);
  GameObject* card = Panel(s, "Card", panel->transform(), kCenter, {0, 0}, {760, 460}, c.panelSolid, 36);
  GameObject* head = Panel(s, "Header", card->transform(), kTop, {0, 0}, {760, 120}, c.purple, 36);
  Label(s, "Title", head->transform(), look.Text("adBreakTitle"), 54, c.white, UiTextAlign::MiddleCenter, true);
  PlacedLabel(s, "Line", card->transform(), kTop, {0, -150}, {700, 60}, look.Text("adBreakLine"), 34, c.inkSoft, false);
  // Empty until the break begins: IdleStateAd writes 3, 2 and 1 here, a second each, and clears it
  // at the end.
  out.counterText = PlacedLabel(s, "counterText", card->transform(), kBottom, {0, 40}, {300, 220}, "", 150, c.purple);
  panel->SetActive(false);
  out.adBreakPanel = panel;
}

AdTriggersLayout BuildAdTriggers(Scene&, const AdTriggersHudLayout& hud) {
  AdTriggersLayout out;
  // The idle and network components live on their own object, not on the panels they show, because
  // Update does not run on an inactive object and a hidden panel could then not bring itself back.
  GameObject* g = GameObject::Create("AdTriggers");
  out.idle = g->AddComponent<IdleStateAd>();
  out.networkCheck = g->AddComponent<InternetCheck>();
  if (hud.updateButton) out.update = hud.updateButton->gameObject()->AddComponent<GameUpdate>();
  return out;
}

void WireAdTriggers(const AdTriggersHudLayout& hud, const AdTriggersLayout& triggers, ToviUI* ui) {
  triggers.idle->adBreakPanel = hud.adBreakPanel;
  triggers.idle->counterText = hud.counterText;
  triggers.networkCheck->panel = hud.noInternetNotice;
  // The listeners hold a Ref and test it at the click, so a press after the target is destroyed
  // does nothing.
  const Ref<ToviUI> u(ui);
  OnClick(hud.GetCashThroughAd, [u] {
    if (u) u->GetCashThroughAd();
  });
  OnClick(hud.GetEnergyThroughAd, [u] {
    if (u) u->GetEnergyThroughAd();
  });
  const Ref<GameUpdate> update(triggers.update);
  OnClick(hud.updateButton, [update] {
    if (update) update->OnUpdateButtonPressed();
  });
}

}  // namespace game
