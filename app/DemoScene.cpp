/*
 * Builds a small walkable room in code: lit floor and walls, props, a first-person player, and a
 * HUD with touch controls and a panel of widgets. RegisterDemoScene hands Build to the engine, and
 * Build calls the builders in order, passing on the objects that later ones need: the sun to the
 * slider, the crate and lamp to the buttons, the status text to whatever reports into it. After
 * that, work happens in DemoWalker's fixed update and in the listeners on the widgets. Those
 * listeners hold their targets as Ref and test them before use.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/input/TouchPad.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace app {
namespace {
using namespace engine;

// First-person walking for the demo: stick/WASD move, touch pad/mouse look.
class DemoWalker final : public Behaviour {
  TOVI_COMPONENT(DemoWalker)
 public:
  // The transform that takes the pitch. It is a child of the walker's own object, so it inherits
  // the yaw; while unset, the walker still turns and moves but doesn't tilt.
  Ref<Transform> head;
  float speed = 4.f;
  float lookSpeed = 8.f;
  // Degrees, and the source of truth for the view: each fixed update writes them over the
  // transforms' rotation, so a turn applied straight to a transform is lost. Change these instead.
  float pitch = 10.f, yaw = 0.f;
  void Fields(FieldVisitor& v) override {
    v("head", head);
    v("speed", speed);
    v("pitch", pitch);
    v("yaw", yaw);
  }
  void FixedUpdate() override {
    yaw += Input::GetAxis("RotationX") * lookSpeed;
    // Subtracting makes positive RotationY input lower the pitch: from 10, an input of 2 at
    // lookSpeed 8 gives 10 - 16 = -6. The clamp stops the view short of straight up or down, where
    // it would tip over.
    pitch = std::clamp(pitch - Input::GetAxis("RotationY") * lookSpeed, -80.f, 80.f);
    transform()->SetEulerAngles({0, yaw, 0});
    if (head) head->SetLocalEulerAngles({pitch, 0, 0});
    // Directions come from the body, which has yaw but no pitch, so looking at the floor or
    // ceiling doesn't change the walking speed.
    glm::vec3 move =
        transform()->forward() * Input::GetAxis("Vertical") + transform()->right() * Input::GetAxis("Horizontal");
    // A constant downward push keeps the controller on the ground. It is scaled by speed like the
    // rest, so at speed 4 it amounts to 4 units a second, with no build-up as in a real fall.
    move.y = -1.f;
    if (auto* cc = GetComponent<CharacterController>()) cc->Move(move * speed * Time::deltaTime);
  }
};

// Creates a coloured mesh object at a world position. The collider is a box whatever the mesh, so
// the ball, can and capsule also collide as boxes.
GameObject* Solid(const char* name, const char* mesh, glm::vec3 pos, glm::vec3 scale, glm::vec4 color,
                  bool collider = true) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetPosition(pos);
  g->transform()->SetLocalScale(scale);
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material.SetColor("_Color", color);
  if (collider) g->AddComponent<BoxCollider>();
  return g;
}

// Creates a UI child placed by anchor, offset and size. Anchors run from {0, 0} at the parent's
// bottom left to {1, 1} at its top right, which is why items hung from the top have negative y
// offsets.
GameObject* Element(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  GameObject* g = CreateUiObject(name, parent->transform());
  g->GetComponent<RectTransform>()->Place(anchor, pos, size);
  return g;
}

// Adds text as a child object stretched over the parent with a small margin, so it follows the
// parent's size. The Text is returned for callers that adjust it further or keep it to write to
// later.
Text* Label(GameObject* parent, const std::string& text, float size, UiTextAlign align = UiTextAlign::MiddleCenter,
            glm::vec4 color = {0.1f, 0.1f, 0.12f, 1}) {
  GameObject* g = CreateUiObject("Text", parent->transform());
  g->GetComponent<RectTransform>()->Stretch({12, 4}, {12, 4});
  auto* t = g->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  return t;
}

// The button carries its own rounded Image as background and a white label on top. The caller
// attaches the click listener to the returned Button.
Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                   const std::string& label, glm::vec4 color) {
  GameObject* g = Element(name, parent, anchor, pos, size);
  auto* img = g->AddComponent<Image>();
  img->color = color;
  img->rounding = 14;
  auto* b = g->AddComponent<Button>();
  Label(g, label, 34, UiTextAlign::MiddleCenter, {1, 1, 1, 1});
  return b;
}

// The sun, the floor and four walls; returns the sun.
GameObject* BuildRoom() {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  // Centred at -0.1 and 0.2 thick, so the walking surface is at y = 0; the heights of walls and
  // props count from there.
  Solid("Floor", "box", {0, -0.1f, 0}, {14, 0.2f, 14}, {0.86f, 0.84f, 0.78f, 1});
  Solid("WallN", "box", {0, 1.5f, 7}, {14, 3, 0.2f}, {0.55f, 0.78f, 0.86f, 1});
  Solid("WallS", "box", {0, 1.5f, -7}, {14, 3, 0.2f}, {0.55f, 0.78f, 0.86f, 1});
  Solid("WallE", "box", {7, 1.5f, 0}, {0.2f, 3, 14}, {0.96f, 0.86f, 0.55f, 1});
  Solid("WallW", "box", {-7, 1.5f, 0}, {0.2f, 3, 14}, {0.96f, 0.86f, 0.55f, 1});
  return sun;
}

// Things to look at; the panel's buttons work on the crate and the lamp.
struct Props {
  GameObject* crate;
  GameObject* lamp;
};

Props BuildProps() {
  GameObject* crate = Solid("OutlinedCrate", "box", {-2, 0.5f, 3}, {1, 1, 1}, {0.8f, 0.5f, 0.25f, 1});
  crate->AddComponent<Outline>();
  GameObject* lamp = Solid("GlowingBall", "sphere", {0, 0.6f, 4}, {1.2f, 1.2f, 1.2f}, {0.2f, 0.6f, 1.0f, 1});
  lamp->GetComponent<MeshRenderer>()->material.SetColor("_EmissionColor", {0.1f, 0.4f, 0.9f, 1});
  // The glow starts switched on, so the first tap on the Glow button turns it off.
  lamp->GetComponent<MeshRenderer>()->material.EnableKeyword("_EMISSION");
  GameObject* can = Solid("Can", "cylinder", {2, 0.6f, 3}, {0.6f, 1.2f, 0.6f}, {0.9f, 0.15f, 0.2f, 1});
  // One full turn every 4 seconds; -1 repeats it without end.
  Tween::Rotate(can->transform(), glm::vec3(0, 360, 0), 4.f).SetLoops(-1);
  Solid("Capsule", "capsule", {3.5f, 1.0f, 1}, {0.8f, 1.0f, 0.8f}, {0.3f, 0.75f, 0.35f, 1});
  GameObject* sign = GameObject::Create("Sign");
  // The north wall is centred at z = 7 and 0.2 thick, so its inner face is at 6.9; 6.8 puts the
  // text just in front of it.
  sign->transform()->SetPosition({0, 2.3f, 6.8f});
  auto* tm = sign->AddComponent<TextMesh>();
  tm->text = "Engine demo room";
  tm->characterSize = 0.45f;
  tm->color = {0.15f, 0.2f, 0.35f, 1};
  tm->bold = true;
  return {crate, lamp};
}

// The body holds the controller and the walker, while the camera sits on a child head. That split
// lets yaw turn the whole body and pitch tilt the view alone.
void BuildPlayer() {
  GameObject* player = GameObject::Create("Player");
  player->transform()->SetPosition({0, 1.0f, -4});
  auto* cc = player->AddComponent<CharacterController>();
  cc->height = 1.8f;
  cc->radius = 0.35f;
  GameObject* head = GameObject::Create("Head", player->transform());
  head->transform()->SetLocalPosition({0, 0.7f, 0});
  head->AddComponent<Camera>()->backgroundColor = {0.62f, 0.8f, 0.95f, 1};
  auto* walker = player->AddComponent<DemoWalker>();
  walker->head = head->transform();
}

// The HUD's canvas with the look pad and the joystick.
GameObject* BuildHud() {
  GameObject* hud = CreateUiObject("Hud");
  hud->AddComponent<Canvas>();
  GameObject* look = CreateUiObject("TouchPad", hud->transform());
  look->GetComponent<RectTransform>()->Stretch();
  // Done after Stretch, which fills the whole canvas: moving the left anchor to the middle leaves
  // the pad the right half and keeps the left free for the joystick.
  look->GetComponent<RectTransform>()->anchorMin = {0.5f, 0};
  look->AddComponent<TouchPad>();
  GameObject* stick = Element("Joystick", hud, {0, 0}, {80, 80}, {300, 300});
  auto* stickImg = stick->AddComponent<Image>();
  stickImg->color = {1, 1, 1, 0.35f};
  // Half of the 300 size, which makes the square a circle; the knob's 60 against 120 does the
  // same.
  stickImg->rounding = 150;
  auto* joy = stick->AddComponent<Joystick>();
  GameObject* knob = CreateUiObject("Knob", stick->transform());
  knob->GetComponent<RectTransform>()->sizeDelta = {120, 120};
  auto* knobImg = knob->AddComponent<Image>();
  knobImg->color = {1, 1, 1, 0.85f};
  knobImg->rounding = 60;
  joy->handle = knob->GetComponent<RectTransform>();
  return hud;
}

// The panel with its title and the status line the controls write to.
GameObject* BuildPanel(GameObject* hud, Text** status) {
  // The panel's contents are placed by hand. Counting down from its top, the buttons span 160 to
  // 250, the slider 290 to 330, the name field 360 to 430 and the list 450 to 870, out of a height
  // of 900. Making one taller means moving those below it.
  GameObject* panel = Element("Panel", hud, {1, 1}, {-40, -40}, {560, 900});
  auto* panelImg = panel->AddComponent<Image>();
  panelImg->color = {1, 1, 1, 0.92f};
  panelImg->rounding = 24;
  GameObject* title = Element("Title", panel, {0.5f, 1}, {0, -20}, {520, 70});
  Label(title, "Demo panel", 44)->bold = true;
  *status = Label(Element("Status", panel, {0.5f, 1}, {0, -90}, {520, 50}), "Tap a button", 30);
  return panel;
}

// Both buttons toggle by reading the current state from the object itself, so they keep no flag of
// their own that could drift from it.
void AddEffectButtons(GameObject* panel, const Props& props, Text* status) {
  Button* glow = MakeButton("GlowButton", panel, {0, 1}, {20, -160}, {250, 90}, "Glow", {0.2f, 0.55f, 0.95f, 1});
  Ref<GameObject> lampRef = props.lamp;
  Ref<Text> statusRef = status;
  glow->onClick.AddListener([lampRef, statusRef] {
    if (!lampRef) return;
    Material& m = lampRef->GetComponent<MeshRenderer>()->material;
    // The state to switch to, read before the change; the status text below relies on it too.
    const bool on = !m.IsKeywordEnabled("_EMISSION");
    if (on)
      m.EnableKeyword("_EMISSION");
    else
      m.DisableKeyword("_EMISSION");
    if (statusRef) statusRef->text = on ? "Glow <color=#2A8CF0>on</color>" : "Glow off";
  });
  Button* outline =
      MakeButton("OutlineButton", panel, {1, 1}, {-20, -160}, {250, 90}, "Outline", {0.95f, 0.6f, 0.15f, 1});
  Ref<GameObject> crateRef = props.crate;
  outline->onClick.AddListener([crateRef, statusRef] {
    if (!crateRef) return;
    // Needs the Outline that BuildProps adds to the crate; the pointer is used without a test.
    auto* o = crateRef->GetComponent<Outline>();
    o->SetEnabled(!o->enabled());
    if (statusRef) statusRef->text = o->enabled() ? "Outline on" : "Outline off";
  });
}

// A slider for the sun's intensity.
void AddSunSlider(GameObject* panel, GameObject* sun) {
  GameObject* sliderObj = Element("Slider", panel, {0.5f, 1}, {0, -290}, {500, 40});
  sliderObj->AddComponent<Image>()->color = {0.8f, 0.82f, 0.86f, 1};
  auto* slider = sliderObj->AddComponent<Slider>();
  GameObject* fill = CreateUiObject("Fill", sliderObj->transform());
  fill->GetComponent<RectTransform>()->Stretch();
  fill->AddComponent<Image>()->color = {0.25f, 0.7f, 0.4f, 1};
  slider->fillRect = fill->GetComponent<RectTransform>();
  GameObject* handleArea = CreateUiObject("Handle Slide Area", sliderObj->transform());
  handleArea->GetComponent<RectTransform>()->Stretch();
  GameObject* handle = CreateUiObject("Handle", handleArea->transform());
  handle->GetComponent<RectTransform>()->sizeDelta = {44, 56};
  handle->AddComponent<Image>()->color = {0.15f, 0.45f, 0.25f, 1};
  slider->handleRect = handle->GetComponent<RectTransform>();
  // Places the handle without running listeners, so the sun keeps its initial intensity until the
  // slider is moved.
  slider->SetValueWithoutNotify(1.f);
  Ref<Light> sunRef = sun->GetComponent<Light>();
  slider->onValueChanged.AddListener([sunRef](float v) {
    // The 0.2 offset keeps some light at the low end: a value of 0 gives 0.2, and 0.5 gives 0.7.
    if (sunRef) sunRef->intensity = 0.2f + v;
  });
}

// A text field that greets the name typed into it.
void AddNameField(GameObject* panel, Text* status) {
  Ref<Text> statusRef = status;
  GameObject* fieldObj = Element("NameField", panel, {0.5f, 1}, {0, -360}, {500, 70});
  fieldObj->AddComponent<Image>()->color = {0.93f, 0.94f, 0.96f, 1};
  auto* field = fieldObj->AddComponent<InputField>();
  field->textComponent = Label(fieldObj, "", 32, UiTextAlign::MiddleLeft);
  Text* hint = Label(fieldObj, "Type a shop name", 32, UiTextAlign::MiddleLeft, {0.5f, 0.5f, 0.55f, 1});
  field->placeholder = hint;
  field->characterLimit = 20;
  field->onValueChanged.AddListener([statusRef](const std::string& s) {
    // Clearing the field brings back the line BuildPanel starts with, so the two strings should be
    // changed together.
    if (statusRef) statusRef->text = s.empty() ? "Tap a button" : "Hello, " + s;
  });
}

// A scrolling list of rows.
void AddList(GameObject* panel) {
  GameObject* view = Element("List", panel, {0.5f, 1}, {0, -450}, {500, 420});
  view->AddComponent<Image>()->color = {0.9f, 0.91f, 0.93f, 1};
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = CreateUiObject("Content", view->transform());
  auto* crt = content->GetComponent<RectTransform>();
  // Anchored along the view's top edge with the pivot at the top: the width follows the view, and
  // the height grows downwards as rows are added.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 0};
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->spacing = 8;
  column->padding = {10, 10, 10, 10};
  // Takes the content's height from the layout group. With rows 64 high that is 24 * 64 + 23 * 8 +
  // 20 = 1740, well over the view's 420, so there is something to scroll.
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  scroll->content = crt;
  for (int i = 1; i <= 24; ++i) {
    GameObject* row = Element("Row" + std::to_string(i), content, {0, 1}, {0, 0}, {480, 64});
    auto* rowImg = row->AddComponent<Image>();
    // Odd rows are white and even ones faintly blue, to tell neighbours apart.
    rowImg->color = i % 2 ? glm::vec4(1, 1, 1, 1) : glm::vec4(0.96f, 0.97f, 1, 1);
    rowImg->rounding = 8;
    Label(row, "Item " + std::to_string(i) + "   <color=#2E9E4F>$" + std::to_string(i) + ".50</color>", 30,
          UiTextAlign::MiddleLeft);
  }
}

// The order matters: the props must exist before the buttons that act on them, and BuildPanel must
// fill in status before the buttons and the name field capture it.
void Build(Scene& scene) {
  (void)scene;
  GameObject* sun = BuildRoom();
  const Props props = BuildProps();
  BuildPlayer();
  GameObject* hud = BuildHud();
  Text* status = nullptr;
  GameObject* panel = BuildPanel(hud, &status);
  AddEffectButtons(panel, props, status);
  AddSunSlider(panel, sun);
  AddNameField(panel, status);
  AddList(panel);
}

}  // namespace

void RegisterDemoScene(engine::Scene& scene) { scene.RegisterScene(kDemoSceneIndex, "Demo", Build); }

}  // namespace app
