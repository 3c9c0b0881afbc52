/*
 * Builds three overlays for advertising in code, each as a tree whose root is switched off before
 * it receives children or components. The consent dialogue and the offline notice share one frame,
 * Backdrop, which hands back the card that their texts and buttons are laid out on; the no-video
 * panel is a single box without a shade. Each builder returns its root still inactive, and the
 * caller keeps it until it is to be shown.
 */
#include "game/ads/AdsPanels.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/InternetConnectivity.h"
#include "game/kit/SceneKit.h"

using namespace engine;
using namespace game::uikit;
using game::Colours;

namespace {

// An element by its centre, in reference units from the parent's centre (y up).
GameObject* At(const char* name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
  GameObject* g = Node(*parent->scene(), name, parent->transform());
  Rect(g)->Place(kCenter, centre, size);
  return g;
}

// Wrapped text centred at `centre` that lets presses through to what lies under it.
Text* Words(const char* name, GameObject* parent, glm::vec2 centre, glm::vec2 size, const std::string& text,
            float fontSize, bool bold = false) {
  Text* t = PlacedLabel(*parent->scene(), name, parent->transform(), kCenter, centre, size, text, fontSize,
                        Colours().dialogInk, bold);
  t->wrap = true;
  t->raycastTarget = false;
  return t;
}

Button* AddButton(const char* name, GameObject* parent, glm::vec2 centre, glm::vec2 size, const std::string& label,
                  glm::vec4 color) {
  Text* t = nullptr;
  Button* b =
      MakeButton(*parent->scene(), name, parent->transform(), kCenter, centre, size, color, 14.f, label, 38.f, &t);
  b->targetGraphic = nullptr;  // the dialogue's buttons keep their colour when disabled
  t->gameObject()->name = "Text";
  // The caption lies on top of the button, so it must not catch the press meant for it.
  t->raycastTarget = false;
  t->wrap = true;
  return b;
}

// A full-screen shade that keeps presses off the game, with a card in the middle.
GameObject* Backdrop(const char* name, Transform* parent, glm::vec2 cardSize, GameObject*& card) {
  Scene& s = *parent->gameObject()->scene();
  GameObject* root = Node(s, name, parent);
  root->SetActive(false);  // a template: nothing in it wakes
  Rect(root)->Stretch();
  Fill(root, {0.f, 0.f, 0.f, 0.6f}, 0, true);
  card = Panel(s, "Card", root->transform(), kCenter, {0.f, 0.f}, cardSize, Colours().dialogPaper, 24.f, true);
  return root;
}

}  // namespace

GameObject* BuildConsentDialogue(Transform* parent) {
  GameObject* card = nullptr;
  // Positions below count from the middle of this 1100 by 720 card, so y runs from 360 at the top
  // to -360: the title at 270, 80 high, covers 310 down to 230.
  GameObject* root = Backdrop("ConsentDialogueTemplate", parent, {1100.f, 720.f}, card);
  Words("Title", card, {0.f, 270.f}, {1000.f, 80.f}, "Before you start", 56.f, true);
  Words("Body", card, {0.f, 160.f}, {960.f, 120.f},
        "Tovi Mart shows ads to stay free. Tell us your age and accept to continue.", 36.f);
  Text* age = Words("AgeCounter", card, {0.f, 50.f}, {600.f, 70.f}, "0 Year(s) old", 44.f);

  GameObject* track = At("AgeSlider", card, {0.f, -40.f}, {800.f, 40.f});
  auto* trackImg = track->AddComponent<Image>();
  trackImg->color = {0.82f, 0.82f, 0.85f, 1.f};
  trackImg->rounding = 20.f;
  auto* slider = track->AddComponent<Slider>();
  slider->wholeNumbers = true;
  slider->SetMinValue(0.f);
  slider->SetMaxValue(100.f);
  // The range is set first, then the starting value without notifying listeners; it agrees with
  // the counter's initial text of 0.
  slider->SetValueWithoutNotify(0.f);
  GameObject* fill = Node(*parent->gameObject()->scene(), "Fill", track->transform());
  Rect(fill)->Stretch();
  auto* fillImg = fill->AddComponent<Image>();
  fillImg->color = Colours().dialogGreen;
  fillImg->rounding = 20.f;
  // Fill and handle let presses through to the track beneath, which carries the slider.
  fillImg->raycastTarget = false;
  slider->fillRect = Rect(fill);
  GameObject* handleArea = Node(*parent->gameObject()->scene(), "HandleArea", track->transform());
  Rect(handleArea)->Stretch();
  GameObject* handle = At("Handle", handleArea, {0.f, 0.f}, {56.f, 56.f});
  auto* handleImg = handle->AddComponent<Image>();
  handleImg->color = glm::vec4(1.f);
  handleImg->rounding = 28.f;
  handleImg->raycastTarget = false;
  slider->handleRect = Rect(handle);

  Button* accept =
      AddButton("ContinueButton", card, {0.f, -150.f}, {420.f, 100.f}, "Accept and continue", Colours().dialogGreen);
  // Starts locked. With targetGraphic cleared in AddButton it looks the same as an unlocked
  // button, so the colour gives no hint of the state.
  accept->interactable = false;
  // The two link buttons sit side by side: centres at -260 and 260 with a width of 460 put their
  // inner edges at -30 and 30, a gap of 60.
  Button* privacy =
      AddButton("PrivacyPolicyButton", card, {-260.f, -280.f}, {460.f, 80.f}, "Privacy policy", Colours().dialogGrey);
  Button* terms =
      AddButton("TermsOfUseButton", card, {260.f, -280.f}, {460.f, 80.f}, "Terms of use", Colours().dialogGrey);

  // Added to the inactive root, so its references can be assigned before it wakes and binds its
  // handlers to these controls.
  auto* cm = root->AddComponent<ConsentManager>();
  cm->ageCounter = age;
  cm->continueButton = accept;
  cm->consentDialogue = root;
  cm->ageSlider = slider;
  cm->privacyPolicyButton = privacy;
  cm->termsOfUseButton = terms;
  return root;
}

GameObject* BuildNoRewardAdPanel(Transform* parent) {
  Scene& s = *parent->gameObject()->scene();
  GameObject* root = Node(s, "NoRewardAdPanelTemplate", parent);
  root->SetActive(false);
  Rect(root)->Place(kCenter, {0.f, 0.f}, {900.f, 200.f});
  Fill(root, {0.12f, 0.12f, 0.15f, 0.92f}, 24.f, true);
  Text* t = Label(s, "Text", root->transform(), "No video available right now.\nPlease try again in a moment.", 40.f,
                  Colours().white);
  // Insets of 30 at the sides and 20 above and below leave the text 840 by 160 of the 900 by 200
  // box.
  Rect(t->gameObject())->Stretch({30.f, 20.f}, {30.f, 20.f});
  t->wrap = true;
  t->raycastTarget = false;
  return root;
}

GameObject* BuildInternetConnectivityPanel(Transform* parent) {
  GameObject* card = nullptr;
  GameObject* root = Backdrop("InternetConnectivityPanelTemplate", parent, {1000.f, 460.f}, card);
  Words("Title", card, {0.f, 140.f}, {900.f, 80.f}, "No internet connection", 54.f, true);
  Words("Body", card, {0.f, 30.f}, {880.f, 120.f}, "Some features need a connection. Check your network and come back.",
        36.f);
  AddButton("OkButton", card, {0.f, -140.f}, {320.f, 100.f}, "OK", Colours().dialogGreen);
  // The check runs in Update, so it starts only once the notice is made active.
  root->AddComponent<InternetConnectivity>();
  return root;
}
