#include "game/player/PlayerBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Joystick.h"
#include "engine/input/TouchPad.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ToviController.h"
#include "game/kit/SceneKit.h"
#include "game/kit/SceneLook.h"
#include "game/player/ToviCharacter.h"
#include "game/player/ToviLinker.h"

namespace game {

using engine::Button;
using engine::GameObject;
using engine::Scene;
using engine::Text;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using namespace uikit;

namespace {

// Offset of a bottom-right-anchored element whose centre lies `dx` left of and `dy` above the
// screen's bottom-right corner.
vec2 Corner(float dx, float dy, float w, float h = -1) {
  // A missing height means a square or round element, so the width serves for both.
  if (h < 0) h = w;
  // Turns a centre into the offset of the element's bottom-right corner. The leave button's
  // Corner(470, 530, 280, 96) gives x = -(470 - 140) = -330 and y = 530 - 48 = 482.
  return {-(dx - w * 0.5f), dy - h * 0.5f};
}

// Returns the lock hidden. The corner radius is half the diameter, which makes the dimming panel a
// full disc over a round button.
GameObject* LockOverlay(Scene& s, Transform* parent, float diameter) {
  GameObject* lock =
      Panel(s, "Lock", parent, kCenter, {0, 0}, {diameter, diameter}, vec4(0.08f, 0.1f, 0.16f, 0.62f), diameter / 2);
  // A padlock: shackle drawn as a ring (two rounded rectangles), then the body.
  const vec4 white = Colours().white;
  // The ring is 10 thick at the sides, (44 - 24) / 2. The body is made last and reaches up to y =
  // 9, so it covers the lower part of the ring and leaves just the arch showing.
  Panel(s, "Shackle", lock->transform(), kCenter, {0, 16}, {44, 50}, white, 22);
  Panel(s, "ShackleHole", lock->transform(), kCenter, {0, 14}, {24, 36}, vec4(0.3f, 0.33f, 0.4f, 1), 12);
  Panel(s, "Body", lock->transform(), kCenter, {0, -14}, {62, 46}, white, 10);
  lock->SetActive(false);
  return lock;
}

}  // namespace

TouchControlsLayout BuildTouchControls(Scene& s, Transform* root) {
  TouchControlsLayout h;
  // The look pad hangs directly under the root and not under PanelController, so hiding the
  // walking controls leaves it untouched.
  h.touchPadArea = Node(s, "TouchPad", root);
  Rect(h.touchPadArea)->anchorMin = {0.5f, 0};
  Rect(h.touchPadArea)->anchorMax = {1, 1};
  // A zero size delta makes the pad exactly as large as its anchors, the right half at full height
  // on any screen shape.
  Rect(h.touchPadArea)->sizeDelta = {0, 0};
  h.PanelController = Node(s, "PanelController", root);
  Rect(h.PanelController)->Stretch();
  h.joystickArea = Node(s, "Joystick", h.PanelController->transform());
  Rect(h.joystickArea)->Place(kBottomLeft, {70, 70}, {380, 380});
  Fill(h.joystickArea, vec4(1, 1, 1, 0), 190, true);  // catches the thumb over the whole stick
  Panel(s, "Ring", h.joystickArea->transform(), kCenter, {0, 0}, {380, 380}, vec4(0.11f, 0.15f, 0.25f, 0.28f), 190);
  Panel(s, "Inner", h.joystickArea->transform(), kCenter, {0, 0}, {330, 330}, vec4(1, 1, 1, 0.16f), 165);
  GameObject* knob =
      Panel(s, "Knob", h.joystickArea->transform(), kCenter, {0, 0}, {170, 170}, vec4(1, 1, 1, 0.88f), 85);
  auto* stick = h.joystickArea->AddComponent<engine::Joystick>();
  stick->handle = Rect(knob);
  stick->movementRange = 150;  // the knob stops at the ring's edge
  h.touchPadArea->AddComponent<engine::TouchPad>();
  return h;
}

ActionButtonsLayout BuildActionButtons(Scene& s, Transform* hud) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  auto caption = [&look](const char* name) { return look.Caption(name); };
  ActionButtonsLayout h;
  // Box prompt, bottom centre: name and icon of the box looked at.
  {
    Text* name = nullptr;
    h.DataPrompt =
        PillButton(s, "DataPrompt", hud, kBottom, {196, 230}, {440, 112}, vec4(vec3(c.ink), 0.86f), "", &name);
    GameObject* dp = h.DataPrompt->gameObject();
    // Child 0: the product name (the restyled label); child 1: the icon.
    name->color = c.white;
    name->fontSize = 40;
    name->alignment = UiTextAlign::MiddleLeft;
    Rect(name->gameObject())->Stretch({128, 0}, {20, 0});
    name->gameObject()->name = "ItemName";
    Panel(s, "ItemIcon", dp->transform(), kLeft, {12, 0}, {92, 92}, c.white, 14);
    dp->SetActive(false);
  }

  // Right thumb: round buttons placed as the look says.
  auto thumb = [&](const char* name, Text** label = nullptr) {
    const ThumbButton& t = look.Thumb(name);
    return RoundButton(s, name, hud, kBottomRight, Corner(t.at.x, t.at.y, t.size), t.size, t.colour, caption(name),
                       t.fontSize, label);
  };
  h.BtnInteract = thumb("BtnInteract");
  HintMarker(s, h.BtnInteract->gameObject()->transform(), {0, 0});
  h.LeaveCash =
      PillButton(s, "LeaveCash", hud, kBottomRight, Corner(470, 530, 280, 96), {280, 96}, c.red, caption("LeaveCash"));
  h.PickUp = thumb("PickUp");
  Text* dropLabel = nullptr;
  h.DropBtn = thumb("DropBtn", &dropLabel);
  {
    // Child 1: an arrow glyph under the label; 2: hint marker; 3: lock overlay.
    Transform* t = h.DropBtn->gameObject()->transform();
    Rect(dropLabel->gameObject())->anchoredPosition = {0, 18};
    Text* arrow = Label(s, "Icon", t, "V", 34, c.white, UiTextAlign::MiddleCenter, true);
    Rect(arrow->gameObject())->Place(kCenter, {0, -30}, {80, 40});
    HintMarker(s, t, {0, 0});
    LockOverlay(s, t, look.Thumb("DropBtn").size + 10);
  }
  h.FillShelfBtn = thumb("FillShelfBtn");
  HintMarker(s, h.FillShelfBtn->gameObject()->transform(), {0, 0});
  h.UnpackItem = thumb("UnpackItem");
  h.MoveBtn = thumb("MoveBtn");
  h.ChangePriceBtn = thumb("ChangePriceBtn");
  HintMarker(s, h.ChangePriceBtn->gameObject()->transform(), {0, 0});
  h.PlaceBtn = thumb("PlaceBtn");
  h.RotateLeft = thumb("RotateLeft");
  h.RotateRight = thumb("RotateRight");
  // Eraser and empty hand, a pair on the right edge.
  h.EmptyHand = thumb("EmptyHand");
  h.ActiveEraser = thumb("ActiveEraser");
  StateBadge(s, h.ActiveEraser, look.Text("switchOn"), c.green);  // the eraser is in hand
  for (Button* b : {h.BtnInteract, h.LeaveCash, h.PickUp, h.DropBtn, h.FillShelfBtn, h.UnpackItem, h.MoveBtn,
                    h.ChangePriceBtn, h.PlaceBtn, h.RotateLeft, h.RotateRight})
    b->gameObject()->SetActive(false);
  h.BtnInteract->interactable = false;
  return h;
}

GhostHintLayout BuildGhostHint(Scene& s, Transform* hud) {
  GhostHintLayout h;
  h.PanelGhost = Panel(s, "PanelGhost", hud, kTop, {0, -176}, {820, 80}, vec4(0.55f, 0.36f, 0.96f, 0.9f), 40);
  Label(s, "Text", h.PanelGhost->transform(), Look().Text("ghostHint"), 34, Colours().white, UiTextAlign::MiddleCenter,
        true);
  // Starts hidden, so the strip has to be activated when furniture is picked up for moving.
  h.PanelGhost->SetActive(false);
  return h;
}

ToviCharacter* BuildPlayer(Scene& s, const PlayerSurroundings& around, ToviController* controller) {
  // The body starts at local x = 0 under its parent, so the first real step is noticed.
  GameObject* root = GameObject::Create("PlayerRoot");
  if (around.playerStart) root->transform()->SetPosition(around.playerStart->position());
  GameObject* body = GameObject::Create("Player", root->transform());
  body->transform()->SetLocalPosition({0.f, 1.02f, 0.f});
  // The start heading is on the body, so the camera's own pitch starts at exactly 0.
  if (around.playerStart) body->transform()->SetRotation(around.playerStart->rotation());
  auto* cc = body->AddComponent<engine::CharacterController>();
  cc->radius = 0.35f;
  cc->height = 2.f;

  GameObject* cam = GameObject::Create("Main Camera", body->transform());
  cam->transform()->SetLocalPosition({0.f, 0.65f, 0.f});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 62.f;
  // The near plane's corners, on the widest screens played on (21:9), stay well inside the body's
  // capsule, which keeps its radius and skin from every wall: walking up to one never cuts into it.
  const float tanHalf = std::tan(glm::radians(camera->fieldOfView * 0.5f)), widest = 21.f / 9.f;
  const float cornerPerNear = std::sqrt(1.f + tanHalf * tanHalf * (1.f + widest * widest));
  camera->nearClipPlane = std::min(0.05f, 0.5f * (cc->radius - cc->skinWidth) / cornerPerNear);
  camera->farClipPlane = 200.f;

  GameObject* holder = GameObject::Create("HolderBox", cam->transform());
  // The carried box rides low and tilted open toward the camera: its units show, the view stays clear.
  holder->transform()->SetLocalPosition({0.f, -0.5f, 0.95f});
  holder->transform()->SetLocalEulerAngles({-28.f, 0.f, 0.f});
  GameObject* eraser = GameObject::Create("Eraser", cam->transform());
  eraser->transform()->SetLocalPosition({0.28f, -0.3f, 0.6f});
  modelkit::Part(s, "Block", eraser->transform(), "box", {0, 0, 0}, {0.09f, 0.05f, 0.16f}, vec4(0.95f, 0.45f, 0.6f, 1));
  modelkit::Part(s, "Sleeve", eraser->transform(), "box", {0, 0, -0.05f}, {0.095f, 0.055f, 0.07f},
                 vec4(0.25f, 0.45f, 0.85f, 1));
  modelkit::SetLayer(eraser, layers::kHeld);
  eraser->SetActive(false);

  auto* player = body->AddComponent<ToviCharacter>();
  player->_Controller = cc;
  player->_ToviController = controller;
  player->CameraTransform = cam->transform();
  player->Eraser = eraser->transform();
  player->HolderBox = holder->transform();
  player->SkipMask = engine::Physics::LayerBit(layers::kHeld);
  player->doorObject = around.entranceDoor;
  player->computerObject = around.InteractComputer;
  return player;
}

// Entry i of the array goes to slot i of the table, with nothing checking names. PickUp, for
// example, must be at index 10; swapping two entries would silently give each button the other's
// role.
void WireActionButtons(const std::array<Button*, 20>& buttons, ToviLinker* linker) {
  engine::Ref<Button>* slots[20] = {
      &linker->BtnInteract, &linker->TurnOff,    &linker->Shop,         &linker->Customization,
      &linker->LeaveCash,   &linker->SettingBtn, &linker->TutorialBtn,  &linker->ActiveEraser,
      &linker->EmptyHand,   &linker->SoundBtn,   &linker->PickUp,       &linker->DataPrompt,
      &linker->DropBtn,     &linker->UnpackItem, &linker->RotateLeft,   &linker->RotateRight,
      &linker->PlaceBtn,    &linker->MoveBtn,    &linker->FillShelfBtn, &linker->ChangePriceBtn};
  for (std::size_t i = 0; i < buttons.size(); ++i) *slots[i] = buttons[i];
}

}  // namespace game
