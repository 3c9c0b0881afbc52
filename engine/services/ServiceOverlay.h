#pragma once
// What the ad network and consent substitutes put on screen, as ordinary UI in the scene: a
// full-screen ad with its countdown and close button, banners at their positions, and the
// consent form. Kept in step with the substitutes every frame; the automation protocol and tests
// press its buttons like any other ("ServiceOverlay/FullScreenAd/Close", ".../ConsentForm/Panel/Consent").
#include <cstdint>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace ads {
class AdNetwork;
}
class Text;

class ServiceOverlay final : public SceneSystem {
 public:
  static constexpr int kSortOrder = 30000;  // above every game canvas

  explicit ServiceOverlay(Scene& scene);
  int Order() const override { return 900; }  // after the substitutes, before the UI lays out
  void Update(float dt) override;

  GameObject* root() const { return root_.get(); }

 private:
  void EnsureRoot();
  void SyncFullScreen();
  void SyncBanners();
  void SyncConsentForm();

  Scene& scene_;
  Ref<GameObject> root_;
  Ref<GameObject> fullScreen_, consentForm_;
  Ref<Text> adTitle_, countdown_;
  std::map<uint64_t, Ref<GameObject>> banners_;
};

// The edges of the screen the banners on screen hold: a banner at the bottom (or top) edge
// holds that edge to its height.
UiInsets BannerInsets(const ads::AdNetwork* net);

// Creates every service substitute of the scene (and the overlay) up front, so none of them is
// first made from inside another one's frame step.
void InstallServices(Scene& scene);

}  // namespace engine
