// What the substitutes and the advertising package put on screen, pressed through the UI.
#include "ServicesFixture.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ConsentService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsPanels.h"
#include "game/ads/ConsentManager.h"

using namespace engine;
using engine::ads::AdNetwork;
using svctest::ServicesTest;

namespace {

class OverlayTest : public ServicesTest {
 protected:
  // Looked up on each call rather than stored, and dereferenced at once, so the scene must already
  // have a UiSystem.
  UiSystem& Ui() { return *scene->GetSystem<UiSystem>(); }
  // A real press and release at the element's spot on screen.
  bool Press(const std::string& path) {
    // False means the object was not found or has no point on screen. True only says that a press
    // was sent there, so the tests check its effect separately.
    GameObject* g = GameObject::Find(path);
    if (!g) return false;
    auto at = Ui().ScreenPointOf(g);
    if (!at) return false;
    Ui().Press(*at);
    return true;
  }
  // Takes the first Text on the object or below it. The placeholder turns a missing object into a
  // readable mismatch instead of a null access.
  std::string TextOf(const std::string& path) {
    GameObject* g = GameObject::Find(path);
    Text* t = g ? g->GetComponentInChildren<Text>() : nullptr;
    return t ? t->text : "(missing)";
  }
};

TEST_F(OverlayTest, AFullScreenAdCountsDownAndClosesWithItsButton) {
  // The settings are changed in place before Load, so the 0.3 s step below outlasts the 0.2 s
  // latency.
  AdNetwork::Get().settings().loadLatency = 0.2;
  AdNetwork::Get().settings().rewardedSeconds = 5;
  std::shared_ptr<ads::RewardedAd> ad;
  // The callback keeps a shared pointer to the ad, which holds it alive through showing and
  // closing.
  ads::RewardedAd::Load("unit-r", {}, [&](std::shared_ptr<ads::RewardedAd> a, std::optional<ads::AdError>) { ad = a; });
  Step(0.3);
  ASSERT_TRUE(ad);
  std::string events;
  ad->OnAdClicked.AddListener([&] { events += "click "; });
  ad->OnAdFullScreenContentClosed.AddListener([&] { events += "closed "; });
  int rewards = 0;
  ad->Show([&](ads::Reward) { ++rewards; });
  Step(0.1);
  ASSERT_TRUE(GameObject::Find("ServiceOverlay/FullScreenAd"));
  EXPECT_EQ(TextOf("ServiceOverlay/FullScreenAd/Countdown"), "Reward in 5 s");
  // The shade catches presses meant for the game behind it.
  EXPECT_EQ(Ui().Raycast({5.f, 1075.f}).object, GameObject::Find("ServiceOverlay/FullScreenAd"));
  ASSERT_TRUE(Press("ServiceOverlay/FullScreenAd/Creative"));
  // Together with the 0.1 s step after Show this makes 5.1 s, just past the 5 s the reward needs.
  Step(5);
  EXPECT_EQ(TextOf("ServiceOverlay/FullScreenAd/Countdown"), "Reward earned - you may close the ad");
  EXPECT_EQ(rewards, 1);
  ASSERT_TRUE(Press("ServiceOverlay/FullScreenAd/Close"));
  Step(0.1);
  // The exact string checks order and count at once: a repeated click or an early close would
  // change it.
  EXPECT_EQ(events, "click closed ");
  EXPECT_FALSE(GameObject::Find("ServiceOverlay/FullScreenAd"));
  // An ad can be shown once; another showing needs a fresh load.
  EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(OverlayTest, UnattendedRunsCanLetAdsCloseThemselves) {
  std::string error;
  ASSERT_TRUE(ServiceConfig::ApplyFlags({"--ads-auto-close", "1", "--ads-seconds", "2", "--ads-latency", "0"}, &error));
  // Configure gets default settings, and the flags applied above still win over them. Without this
  // call the network would not have been given the new values.
  AdNetwork::Get().Configure({});
  std::shared_ptr<ads::InterstitialAd> ad;
  ads::InterstitialAd::Load("unit-i", {}, [&](std::shared_ptr<ads::InterstitialAd> a, std::optional<ads::AdError>) { ad = a; });
  Step(0.1);
  ASSERT_TRUE(ad);
  bool closed = false;
  ad->OnAdFullScreenContentClosed.AddListener([&] { closed = true; });
  ad->Show();
  // The ad runs 2 s and closes itself 1 s later, so 3 s in total. At 2.9 s it is finished but
  // still open; the 0.2 s step below brings it to 3.1 s.
  Step(2.9);
  EXPECT_FALSE(closed);
  EXPECT_EQ(TextOf("ServiceOverlay/FullScreenAd/Countdown"), "Ad finished");
  Step(0.2);
  EXPECT_TRUE(closed);
}

TEST_F(OverlayTest, BannersAreDrawnWhereTheyWereAskedFor) {
  AdNetwork::Get().settings().loadLatency = 0;
  using ads::AdPosition;
  using ads::AdSize;
  struct Case {
    AdSize size;
    AdPosition position;
    glm::vec4 rect;  // left, top, width, height in pixels on a 1920x1080 screen
  };
  // The rectangles follow from centring or edge alignment. A 320x50 banner at the bottom has left
  // (1920 - 320) / 2 = 800 and top 1080 - 50 = 1030; the centred 300x250 one has top (1080 - 250)
  // / 2 = 415.
  const Case cases[] = {
      {AdSize::Banner(), AdPosition::Bottom, {800, 1030, 320, 50}},
      {AdSize::Banner(), AdPosition::Top, {800, 0, 320, 50}},
      {AdSize::MediumRectangle(), AdPosition::TopLeft, {0, 0, 300, 250}},
      {AdSize::MediumRectangle(), AdPosition::BottomRight, {1620, 830, 300, 250}},
      {AdSize::MediumRectangle(), AdPosition::Center, {810, 415, 300, 250}},
      {AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth), AdPosition::Bottom,
       {0, 990, 1920, 90}},
  };
  for (const Case& c : cases) {
    // The view lives for one pass of the loop, so banners from earlier cases can't overlap or be
    // found by mistake.
    auto view = std::make_unique<ads::BannerView>("unit-b", c.size, c.position);
    view->LoadAd({});
    Step(0.1);
    // The overlay object carries the view's id in its name, which ties the drawn object to this
    // very view.
    GameObject* drawn = GameObject::Find("ServiceOverlay/Banner" + std::to_string(view->id()));
    ASSERT_TRUE(drawn);
    // Layout is run by hand so that screenRect() reflects the banner just drawn.
    Ui().Layout();
    const UiRect r = drawn->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.min.x, c.rect.x, 0.5f);
    EXPECT_NEAR(r.min.y, c.rect.y, 0.5f);
    EXPECT_NEAR(r.width(), c.rect.z, 0.5f);
    EXPECT_NEAR(r.height(), c.rect.w, 0.5f);
    // Hiding must remove the drawn object, not only make it invisible, as the lookup after the
    // next step shows.
    view->Hide();
    Step(0.1);
    EXPECT_FALSE(GameObject::Find("ServiceOverlay/Banner" + std::to_string(view->id())));
  }
  // An adaptive banner's height on other screens (units at 160 dpi are pixels).
  const struct {
    int width, height, banner;
  } screens[] = {{640, 360, 54}, {360, 640, 54}, {800, 300, 50}, {2400, 1080, 90}};
  // The expected heights agree with 15 % of the shorter side held between 50 and 90: 360 gives 54,
  // 300 gives 45 and is raised to 50, 1080 gives 162 and is cut to 90.
  for (const auto& s : screens) {
    Screen::width = s.width;
    Screen::height = s.height;
    EXPECT_EQ(AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth).height, s.banner)
        << s.width << "x" << s.height;
  }
  // The screen size is static state shared by everything that follows, so it is put back before
  // the next banner is laid out.
  Screen::width = 1920;
  Screen::height = 1080;
  // This constructor takes left and top in place of a named position.
  auto custom = std::make_unique<ads::BannerView>("unit-c", AdSize::MediumRectangle(), 100, 200);
  custom->LoadAd({});
  Step(0.1);
  Ui().Layout();
  const UiRect r = GameObject::Find("ServiceOverlay/Banner" + std::to_string(custom->id()))
                       ->GetComponent<RectTransform>()
                       ->screenRect();
  EXPECT_NEAR(r.min.x, 100, 0.5f);
  EXPECT_NEAR(r.min.y, 200, 0.5f);
}

TEST_F(OverlayTest, TheConsentFormIsAnsweredWithItsButtons) {
  // Refusal comes first and consent second, and the order matters: the check after the loop relies
  // on consent being the last stored answer. The second pass also shows that a refusal does not
  // stop the form from being asked again.
  for (bool consent : {false, true}) {
    NextRun();
    ConsentSettings s;
    s.regionRequiresForm = true;
    s.latency = 0;
    ConsentService::Get().Configure(s);
    std::optional<FormError> answered;
    bool done = false;
    ConsentService::Get().RequestConsentInfoUpdate({}, [&](std::optional<FormError>) {
      // The form is requested from inside the update's callback, because whether it is required is
      // known only once the update has finished.
      ConsentService::Get().LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) {
        answered = e;
        done = true;
      });
    });
    Step(0.1);
    ASSERT_TRUE(ConsentService::Get().formShowing());
    ASSERT_TRUE(Press(consent ? "ServiceOverlay/ConsentForm/Panel/Consent" : "ServiceOverlay/ConsentForm/Panel/DoNotConsent"));
    // No step lies between the press and this check, so the callback has to run during the press
    // itself.
    EXPECT_TRUE(done);
    // Refusing is an answer and not an error, so the optional stays empty for both buttons.
    EXPECT_FALSE(answered.has_value());
    EXPECT_EQ(ConsentService::Get().CanRequestAds(), consent);
    Step(0.1);
    EXPECT_FALSE(GameObject::Find("ServiceOverlay/ConsentForm"));
  }
  // A given consent is remembered on the next launch; the form is not asked again.
  NextRun();
  ConsentSettings s;
  s.regionRequiresForm = true;
  s.latency = 0;
  ConsentService::Get().Configure(s);
  bool done = false;
  ConsentService::Get().RequestConsentInfoUpdate({}, [&](std::optional<FormError>) {
    ConsentService::Get().LoadAndShowConsentFormIfRequired([&](std::optional<FormError>) { done = true; });
  });
  Step(0.1);
  // Nothing was pressed in this run, so done can be true only if the call completed without
  // waiting for the form.
  EXPECT_TRUE(done);
  EXPECT_TRUE(ConsentService::Get().CanRequestAds());
}

TEST_F(OverlayTest, TheAgeDialogEnablesAcceptForAnAgeAndStoresTheConsent) {
  GameObject* holder = CreateUiObject("AdsManager");
  // The holder stays inactive while its component is filled in, so AdsManager wakes with its
  // account, consent mode and dialogue already set.
  holder->SetActive(false);
  holder->AddComponent<Canvas>();
  auto* m = holder->AddComponent<AdsManager>();
  m->accountName = AdsManager::Account::GooglePlay;
  m->userConsent = AdsManager::UserConsent::ShowConsent;
  m->privacyPolicyLink = "https://tovimart.example/privacy";
  m->consentDialogue = BuildConsentDialogue(holder->transform());
  holder->SetActive(true);
  m->InitializingAds();
  Step(0.1);
  GameObject* dialog = m->consentDialogueInstance();
  ASSERT_TRUE(dialog && dialog->activeInHierarchy());
  auto* cm = dialog->GetComponent<ConsentManager>();
  EXPECT_FALSE(cm->continueButton->interactable);
  EXPECT_EQ(cm->ageCounter->text, "0 Year(s) old");
  // Two parents up from the button is the dialog itself, through the card. This proves the button
  // belongs to the shown dialog and not to another copy.
  EXPECT_EQ(cm->continueButton->gameObject()->transform()->parent()->parent()->gameObject(), dialog);

  // The handler is called directly with a fraction: the label keeps 18.7, while the stored age
  // drops the fraction and becomes 18.
  cm->OnSliderValueChange(18.7f);
  EXPECT_EQ(cm->ageCounter->text, "18.7 Year(s) old");
  EXPECT_EQ(cm->_userAge, 18);
  EXPECT_TRUE(cm->continueButton->interactable);
  // Passing through 30 first makes the move to 0 a real change of value, so the button is seen
  // going back from enabled to disabled.
  cm->ageSlider->SetValue(30.f);
  cm->ageSlider->SetValue(0.f);  // the slider drives the same handler
  EXPECT_FALSE(cm->continueButton->interactable);
  EXPECT_EQ(cm->ageCounter->text, "0 Year(s) old");
  // Leaves the button enabled for the press below, and 25 is the age the manager must report
  // afterwards.
  cm->ageSlider->SetValue(25.f);

  ASSERT_TRUE(Press("AdsManager/ConsentDialogue/Card/PrivacyPolicyButton"));
  EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{"https://tovimart.example/privacy"});
  ASSERT_TRUE(Press("AdsManager/ConsentDialogue/Card/ContinueButton"));
  EXPECT_FALSE(dialog->activeSelf());
  // Accepting has three effects checked here: the stored preference, the age handed to the
  // manager, and the ad providers being added.
  EXPECT_EQ(PreferenceStore::Instance().GetInt(AdsManager::kConsentPref, 0), 1);
  EXPECT_EQ(m->GetUserCurrentAge(), 25);
  EXPECT_TRUE(m->_isAllAdsProviderAdded);
}

}  // namespace
