/*
 * Shows the full-screen ad, the banners and the consent form on a canvas of its own, and passes
 * presses on their buttons back to AdNetwork and ConsentService. Update reads the state of those
 * two systems and the Sync methods make the UI objects match it, so a press changes nothing here
 * directly; its effect appears at a later Update. EnsureRoot builds the canvas the first time
 * something has to be shown and must run before the Sync methods, which hang banners under root_.
 * Space taken by edge banners goes to UiSystem as safe-area insets, whether or not the canvas
 * exists yet.
 */
#include "engine/services/ServiceOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Screen.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/ConsentService.h"
#include "engine/services/RemoteConfigClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Canvas units are window pixels here; sizes are designed for a 1080-pixel-high screen.
float UiScale() {
  // 1920x1080 gives min(1, 1.6) = 1, and a 1080x1920 portrait window gives min(1.78, 0.9) = 0.9,
  // so narrow windows shrink by width. The floor of 0.25 keeps text from vanishing in tiny
  // windows.
  return std::max(0.25f, std::min(Screen::height / 1080.f, Screen::width / 1920.f * 1.6f));
}

// The result is used unchecked, so g must carry a RectTransform.
RectTransform* RT(GameObject* g) { return g->GetComponent<RectTransform>(); }

// The text fills its parent, so callers place the parent and not the label. The size is only a
// starting value; the Sync methods set fontSize again on each pass.
Text* Label(const char* name, GameObject* parent, const std::string& text, float size, UiTextAlign align) {
  GameObject* g = CreateUiObject(name, parent->transform());
  RT(g)->Stretch();
  auto* t = g->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = glm::vec4(1.f);
  // Otherwise the label, which covers its whole parent, could take the presses meant for the
  // button behind it.
  t->raycastTarget = false;
  return t;
}

Button* MakeButton(const char* name, GameObject* parent, const std::string& text, glm::vec4 color) {
  GameObject* g = CreateUiObject(name, parent->transform());
  auto* img = g->AddComponent<Image>();
  img->color = color;
  img->rounding = 12.f;
  auto* b = g->AddComponent<Button>();
  // Bold is more than looks: SyncConsentForm picks the font size of a text by this flag.
  Label("Text", g, text, 34.f, UiTextAlign::MiddleCenter)->bold = true;
  return b;
}

// Top-left anchored placement in pixels (y down), re-applied as the window changes size.
void PlaceTopLeft(GameObject* g, glm::vec2 topLeft, glm::vec2 size) { RT(g)->Place({0.f, 1.f}, {topLeft.x, -topLeft.y}, size); }

}  // namespace

ServiceOverlay::ServiceOverlay(Scene& scene) : scene_(scene) { scene.GetSystem<UiSystem>(); }

// Builds everything but the banners once, with both screens hidden. Positions are left to the Sync
// methods, which look the children up by the names given here and use the result unchecked, so a
// name must change in both places.
void ServiceOverlay::EnsureRoot() {
  if (root_) return;
  GameObject* r = CreateUiObject("ServiceOverlay");
  auto* canvas = r->AddComponent<Canvas>();
  canvas->sortOrder = kSortOrder;
  // The overlay has to survive a scene change, since an ad or the form can be up while one
  // happens.
  DontDestroyOnLoad(r);
  root_ = r;

  GameObject* full = CreateUiObject("FullScreenAd", r->transform());
  RT(full)->Stretch();
  full->AddComponent<Image>()->color = {0.06f, 0.07f, 0.10f, 0.97f};  // catches every press behind it
  GameObject* creative = CreateUiObject("Creative", full->transform());
  auto* cimg = creative->AddComponent<Image>();
  cimg->color = {0.18f, 0.45f, 0.80f, 1.f};
  cimg->rounding = 24.f;
  auto* click = creative->AddComponent<Button>();
  adTitle_ = Label("Title", creative, "Advertisement", 56.f, UiTextAlign::MiddleCenter);
  adTitle_->bold = true;
  // The handlers capture the scene and look the system up at the moment of the press, so a press
  // does nothing when the system is not there.
  Scene* sc = &scene_;
  click->onClick.AddListener([sc] {
    if (auto* net = sc->FindSystem<ads::AdNetwork>()) net->ClickShownAd();
  });
  GameObject* cd = CreateUiObject("Countdown", full->transform());
  countdown_ = Label("Text", cd, "", 40.f, UiTextAlign::MiddleLeft);
  Button* close = MakeButton("Close", full, "Close", {0.85f, 0.25f, 0.25f, 1.f});
  close->onClick.AddListener([sc] {
    if (auto* net = sc->FindSystem<ads::AdNetwork>()) net->CloseShownAd();
  });
  full->SetActive(false);
  fullScreen_ = full;

  GameObject* form = CreateUiObject("ConsentForm", r->transform());
  RT(form)->Stretch();
  form->AddComponent<Image>()->color = {0.f, 0.f, 0.f, 0.65f};
  GameObject* panel = CreateUiObject("Panel", form->transform());
  auto* pimg = panel->AddComponent<Image>();
  pimg->color = {0.97f, 0.97f, 0.98f, 1.f};
  pimg->rounding = 20.f;
  GameObject* title = CreateUiObject("Title", panel->transform());
  Text* tt = Label("Text", title, "Your privacy choices", 48.f, UiTextAlign::UpperCenter);
  tt->color = {0.1f, 0.1f, 0.12f, 1.f};
  tt->bold = true;
  GameObject* body = CreateUiObject("Body", panel->transform());
  Text* bt = Label("Text", body,
                   "We and our advertising partners would like to use data from this device to show you "
                   "personalised ads. Either choice lets you play.",
                   32.f, UiTextAlign::UpperLeft);
  bt->color = {0.2f, 0.2f, 0.24f, 1.f};
  Button* yes = MakeButton("Consent", panel, "Consent", {0.16f, 0.55f, 0.30f, 1.f});
  Button* no = MakeButton("DoNotConsent", panel, "Do not consent", {0.45f, 0.47f, 0.52f, 1.f});
  // Answering does not hide the form here; SyncConsentForm does that once formShowing() turns
  // false.
  yes->onClick.AddListener([sc] {
    if (auto* c = sc->FindSystem<ConsentService>()) c->AnswerForm(true);
  });
  no->onClick.AddListener([sc] {
    if (auto* c = sc->FindSystem<ConsentService>()) c->AnswerForm(false);
  });
  form->SetActive(false);
  consentForm_ = form;
}

// Without an ad network the insets keep their defaults. Banners on the same edge are not added up;
// the one reaching furthest into the screen decides.
UiInsets BannerInsets(const ads::AdNetwork* net) {
  UiInsets in;
  if (!net) return in;
  const float h = static_cast<float>(Screen::height);
  for (const ads::BannerView* b : net->BannersOnScreen()) {
    // Pixels with y down from the top. On a 1080-high screen a banner from y 980 to 1080 gives a
    // bottom inset of 100, and one from 0 to 90 a top inset of 90. The half pixel below allows for
    // rounding.
    const auto [mn, mx] = b->ScreenRect();
    // A banner against the top or the bottom edge holds that edge, full width. One standing
    // free (centred, at custom coordinates) is left out: no inset clears it.
    if (mx.y >= h - 0.5f)
      in.bottom = std::max(in.bottom, h - mn.y);
    else if (mn.y <= 0.5f)
      in.top = std::max(in.top, mx.y);
  }
  return in;
}

// The insets are set ahead of the early return, so they are also refreshed while the overlay has
// not been built.
void ServiceOverlay::Update(float) {
  auto* net = scene_.FindSystem<ads::AdNetwork>();
  auto* consent = scene_.FindSystem<ConsentService>();
  // The game's screens keep clear of the banners, from the frame a banner shows or changes size.
  scene_.GetSystem<UiSystem>()->SetSafeAreaInsets(BannerInsets(net));
  const bool wanted = (net && (net->showing() || !net->BannersOnScreen().empty())) || (consent && consent->formShowing());
  // Once the root exists the Sync methods run even with nothing to show, because they are what
  // hides a finished ad or form and removes old banners.
  if (!root_ && !wanted) return;
  EnsureRoot();
  // Canvas units stay window pixels whatever the window size.
  root_->GetComponent<Canvas>()->referenceResolution = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  SyncBanners();
  SyncFullScreen();
  SyncConsentForm();
}

void ServiceOverlay::SyncFullScreen() {
  auto* net = scene_.FindSystem<ads::AdNetwork>();
  const ads::AdNetwork::Showing* s = net ? net->showing() : nullptr;
  if (!fullScreen_) return;
  if (!s) {
    if (fullScreen_->activeSelf()) fullScreen_->SetActive(false);
    return;
  }
  if (!fullScreen_->activeSelf()) fullScreen_->SetActive(true);
  const float k = UiScale();
  const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  GameObject* full = fullScreen_.get();
  // A margin of 15% on each side: at 1920x1080 the creative starts at (288, 162) and is 1344x756.
  PlaceTopLeft(full->transform()->Find("Creative")->gameObject(), screen * 0.15f, screen * 0.7f);
  PlaceTopLeft(full->transform()->Find("Countdown")->gameObject(), {32.f * k, 24.f * k}, {700.f * k, 70.f * k});
  // Measured from the right edge: at 1920 wide and scale 1 the button spans x 1688 to 1888,
  // leaving 32 free.
  PlaceTopLeft(full->transform()->Find("Close")->gameObject(), {screen.x - 232.f * k, 24.f * k}, {200.f * k, 80.f * k});
  for (Text* t : full->GetComponentsInChildren<Text>(true)) t->fontSize = (t == adTitle_.get() ? 56.f : 36.f) * k;

  const char* format = s->format == ads::AdFormat::Rewarded   ? "Rewarded ad"
                       : s->format == ads::AdFormat::AppOpen  ? "App open ad"
                                                              : "Interstitial ad";
  adTitle_->text = std::string(format) + "\n" + s->adUnitId;
  // Rounded up, so 2.1 shows as 3 and 0 appears only when the time is over. The small subtraction
  // stops a float error such as 3.0000001 from showing as 4.
  const int left = static_cast<int>(std::ceil(s->secondsLeft - 1e-6));
  if (s->rewarded)
    countdown_->text = s->rewardEarned ? "Reward earned - you may close the ad" : "Reward in " + std::to_string(left) + " s";
  else
    countdown_->text = left > 0 ? "Ad ends in " + std::to_string(left) + " s" : "Ad finished";
}

// Matches banners_ to the banners now on screen by id: stale entries go first, then missing ones
// are created and all are placed.
void ServiceOverlay::SyncBanners() {
  auto* net = scene_.FindSystem<ads::AdNetwork>();
  std::map<uint64_t, const ads::BannerView*> live;
  if (net)
    for (const ads::BannerView* b : net->BannersOnScreen()) live[b->id()] = b;
  for (auto it = banners_.begin(); it != banners_.end();) {
    // An entry also goes when its object was destroyed elsewhere; if its banner is still live, the
    // loop below builds it again.
    if (!live.count(it->first) || !it->second) {
      if (it->second) Destroy(it->second.get());
      it = banners_.erase(it);
    } else {
      ++it;
    }
  }
  const float k = UiScale();
  for (auto& [id, view] : live) {
    // Indexing adds an empty entry for a new id, which the next test then fills.
    Ref<GameObject>& slot = banners_[id];
    if (!slot) {
      GameObject* g = CreateUiObject("Banner" + std::to_string(id), root_->transform());
      auto* img = g->AddComponent<Image>();
      img->color = view->size().height >= 250 ? glm::vec4(0.93f, 0.55f, 0.15f, 1.f) : glm::vec4(0.95f, 0.82f, 0.20f, 1.f);
      auto* b = g->AddComponent<Button>();
      Text* t = Label("Text", g, "Ad  " + view->adUnitId(), 28.f, UiTextAlign::MiddleCenter);
      t->color = {0.1f, 0.1f, 0.1f, 1.f};
      Scene* sc = &scene_;
      // Captures the id rather than the view pointer, which is only used during this pass and may
      // not outlive the banner.
      b->onClick.AddListener([sc, bannerId = id] {
        if (auto* n = sc->FindSystem<ads::AdNetwork>()) n->ClickBanner(bannerId);
      });
      slot = g;
      // Banners sit under the full-screen ad and the consent form.
      g->transform()->SetSiblingIndex(0);
    }
    // Done for existing banners too, so they follow a move or a window resize.
    const auto [mn, mx] = view->ScreenRect();
    PlaceTopLeft(slot.get(), mn, mx - mn);
    if (Text* t = slot->GetComponentInChildren<Text>()) t->fontSize = 28.f * k;
  }
}

void ServiceOverlay::SyncConsentForm() {
  auto* consent = scene_.FindSystem<ConsentService>();
  const bool on = consent && consent->formShowing();
  if (!consentForm_) return;
  if (consentForm_->activeSelf() != on) consentForm_->SetActive(on);
  if (!on) return;
  const float k = UiScale();
  const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  // Normally 1000 by 560 units scaled. The 40-pixel allowance matters only in very narrow windows:
  // at 280 wide the scale is at its floor of 0.25, and the panel becomes 240 wide instead of 250.
  const glm::vec2 size(std::min(screen.x - 40.f, 1000.f * k), 560.f * k);
  GameObject* panel = consentForm_->transform()->Find("Panel")->gameObject();
  PlaceTopLeft(panel, (screen - size) * 0.5f, size);
  PlaceTopLeft(panel->transform()->Find("Title")->gameObject(), {40.f * k, 36.f * k}, {size.x - 80.f * k, 70.f * k});
  PlaceTopLeft(panel->transform()->Find("Body")->gameObject(), {40.f * k, 120.f * k}, {size.x - 80.f * k, 260.f * k});
  // The 120 is three gaps of 40: left, middle and right. A 1000-wide panel at scale 1 gets buttons
  // 440 wide, at x 40 to 480 and 520 to 960, with 40 free below them.
  const glm::vec2 button((size.x - 120.f * k) * 0.5f, 96.f * k);
  PlaceTopLeft(panel->transform()->Find("DoNotConsent")->gameObject(), {40.f * k, size.y - 136.f * k}, button);
  PlaceTopLeft(panel->transform()->Find("Consent")->gameObject(), {80.f * k + button.x, size.y - 136.f * k}, button);
  // The title and both button labels are bold and get 44; the body text gets 32.
  for (Text* t : panel->GetComponentsInChildren<Text>(true)) t->fontSize = (t->bold ? 44.f : 32.f) * k;
}

// The overlay comes last, after the systems whose state it reads. It copes with a missing
// AdNetwork or ConsentService, as it tests what FindSystem returns, but uses UiSystem unchecked.
void InstallServices(Scene& scene) {
  scene.GetSystem<UiSystem>();
  scene.GetSystem<AnalyticsClient>();
  scene.GetSystem<RemoteConfigClient>();
  scene.GetSystem<ads::AdNetwork>();
  scene.GetSystem<ConsentService>();
  scene.GetSystem<ServiceOverlay>();
}

}  // namespace engine
