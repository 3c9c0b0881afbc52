#include "game/customers/CheckoutBuilder.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/ToviController.h"
#include "game/customers/CashRegister.h"
#include "game/customers/CustomerBuilder.h"
#include "game/customers/SideCashier.h"
#include "game/kit/SceneLook.h"
#include "game/kit/ShopPlan.h"

namespace game {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Scene;
using engine::Transform;
using glm::vec3;
using glm::vec4;
using namespace modelkit;

namespace {

// A counter's frame along its local z under `shop`: the body that blocks the walkable area, its top
// and the brand stripe on the customers' (-x) side.
Transform* CounterFrame(Scene& s, const char* name, Transform* shop, const PlanPose& pose, float length,
                        NavInputs& nav) {
  const Palette& c = Colours();
  Transform* t = Group(s, name, shop, pose.position, {0, pose.yaw, 0})->transform();
  MeshRenderer* body = Part(s, "CounterBody", t, "box", {0, 0.46f, 0}, {0.7f, 0.92f, length}, c.wood);
  body->material.mainTexture = "kit/wood";
  body->material.mainTextureScale = {1.f, 3.f};
  Volume(body->gameObject(), vec3(0.f), vec3(1.f));
  nav.Blocking(body->gameObject());
  Part(s, "CounterTop", t, "box", {0, 0.94f, 0}, {0.8f, 0.04f, length + 0.06f}, vec4(0.92f, 0.9f, 0.86f, 1));
  Part(s, "FrontStripe", t, "box", {-0.352f, 0.7f, 0}, {0.01f, 0.1f, length}, c.brand);
  return t;
}

// The register's monitor on its stand, facing the one behind the counter.
GameObject* RegisterMonitor(Scene& s, Transform* t, vec3 at) {
  const Palette& c = Colours();
  GameObject* reg = Group(s, "Register", t, at, {0, -90, 0});
  Part(s, "Stand", reg->transform(), "box", {0, 0.15f, 0}, {0.06f, 0.3f, 0.06f}, c.darkSteel);
  Part(s, "Monitor", reg->transform(), "box", {0, 0.4f, 0}, {0.42f, 0.3f, 0.04f}, vec4(0.15f, 0.16f, 0.2f, 1));
  return reg;
}

// The checkout sign hung over the counter's front, reading towards the customers and back.
void CheckoutSign(Scene& s, Transform* t, float width, float height) {
  SignSpec sign;
  sign.board = {width, 0.225f * width, 0.05f};
  sign.colour = Colours().brand;
  sign.text = Look().Text("checkoutSign");
  sign.characterSize = 0.1375f * width;
  sign.textDepth = 0.03f;
  sign.twoSided = true;
  sign.wireSpacing = 0.75f * width;
  sign.wireLength = 0.3f;
  Sign(s, "CheckoutSign", t, {-0.35f, height, 0}, 90, sign);
}

// A plainer counter where an employee serves: customers queue on its -x side, the employee stands
// on +x and lays each product on the counter's places as it scans it.
void BuildSideCheckout(Scene& s, const ShopPlan& plan, Transform* shop, NavInputs& nav, CheckoutLayout& L) {
  const auto& k = plan.sideCashier;
  const Palette& c = Colours();
  const float Lh = k.length * 0.5f;
  Transform* t = CounterFrame(s, "SideCheckout", shop, k.pose, k.length, nav);
  L.sideCheckout = t->gameObject();
  const float scanZ = -Lh + 0.35f;
  Part(s, "Scanner", t, "box", {-0.05f, 0.965f, scanZ}, {0.4f, 0.02f, 0.22f}, c.darkSteel);
  Glow(Part(s, "ScanLine", t, "box", {-0.05f, 0.978f, scanZ}, {0.36f, 0.004f, 0.02f}, vec4(1, 0.2f, 0.2f, 1)),
       {0.9f, 0.1f, 0.1f});
  RegisterMonitor(s, t, {0.2f, 0.96f, Lh - 0.35f});
  CheckoutSign(s, t, 1.4f, 2.65f);

  // The employee and the checkout's logic: the places on the counter, the queue's head facing it.
  L.sideCashier = Group(s, "SideCashier", t);
  Transform* staff = L.sideCashier->transform();
  GameObject* employee = BuildEmployee(s, staff, "Employee");
  employee->transform()->SetLocalPosition({0.62f, 0, 0});
  employee->transform()->SetLocalEulerAngles({0, -90, 0});
  auto* side = L.sideCashier->AddComponent<SideCashier>();
  side->_anim = employee->GetComponent<engine::Animator>();
  GameObject* arrive = Group(s, "ArrivePoint", staff, {-0.8f, 0, scanZ + 0.2f}, {0, 90, 0});
  side->ArrivePoint = arrive->transform();
  GameObject* slots = Group(s, "CounterSlots", staff, {-0.1f, 0.975f, 0});
  for (int i = 0; i < 6; ++i)
    side->Slots.emplace_back(
        Group(s, "Slot" + std::to_string(i), slots->transform(),
              {0.12f * static_cast<float>(i % 2), 0, scanZ + 0.3f + 0.2f * static_cast<float>(i / 2)})
            ->transform());
}

}  // namespace

CheckoutLayout BuildCheckout(Scene& s, const ShopPlan& plan, Transform* shop, NavInputs& nav) {
  CheckoutLayout L;
  const Palette& c = Colours();
  const float Lh = plan.counterLength * 0.5f;
  // The counter runs along local z; customers stand on its -x side, the cashier on +x.
  Transform* t = CounterFrame(s, "CashCounter", shop, plan.cashCounter, plan.counterLength, nav);
  L.cashCounter = t->gameObject();
  Part(s, "Kick", t, "box", {-0.3f, 0.05f, 0}, {0.12f, 0.1f, plan.counterLength - 0.04f}, vec4(0.25f, 0.22f, 0.2f, 1));
  // Belt where the goods are laid out, scanner, then the packing end.
  Part(s, "Belt", t, "box", {-0.12f, 0.965f, -Lh * 0.35f}, {0.42f, 0.012f, plan.counterLength * 0.6f},
       vec4(0.18f, 0.19f, 0.21f, 1));
  GameObject* slots = Group(s, "CounterSlots", t, {-0.12f, 0.975f, 0});
  for (int i = 0; i < 6; ++i) {
    GameObject* slot = Group(s, "Slot" + std::to_string(i), slots->transform(), {0, 0, -Lh + 0.25f + 0.2f * i});
    L.counterSlots.push_back(slot->transform());
  }
  const float scanZ = -Lh + 0.25f + 0.2f * 6 + 0.1f;
  Part(s, "Scanner", t, "box", {-0.1f, 0.965f, scanZ}, {0.4f, 0.02f, 0.22f}, c.darkSteel);
  Glow(Part(s, "ScanLine", t, "box", {-0.1f, 0.978f, scanZ}, {0.36f, 0.004f, 0.02f}, vec4(1, 0.2f, 0.2f, 1)),
       {0.9f, 0.1f, 0.1f});
  L.ScanTrigger = Group(s, "ScanTrigger", t, {-0.1f, 1.12f, scanZ});
  Volume(L.ScanTrigger, vec3(0.f), {0.42f, 0.3f, 0.26f}, true);
  GameObject* endSlots = Group(s, "EndSlots", t, {0.05f, 0.975f, 0});
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = Group(s, "EndSlot" + std::to_string(i), endSlots->transform(), {0.12f * (i - 1), 0, Lh - 0.3f});
    L.counterEndSlots.push_back(slot->transform());
  }
  // Register screen facing the cashier, card terminal, cash drawer.
  GameObject* reg = RegisterMonitor(s, t, {0.2f, 0.96f, scanZ + 0.3f});
  L.registerScreen = uikit::WorldCanvas(s, "RegisterScreen", reg->transform(), {0, 0.4f, -0.022f}, {0, 0, 0},
                                        {380, 260}, {0.38f, 0.26f});
  uikit::Paint(L.registerScreen, vec4(0.1f, 0.3f, 0.45f, 1), 8);
  uikit::Label(s, "Total", L.registerScreen->transform(), "$0", 64, vec4(0.6f, 1, 0.7f, 1),
               engine::UiTextAlign::MiddleCenter, true);
  GameObject* terminal = Group(s, "BankInput", t, {-0.05f, 0.96f, Lh - 0.55f});
  Part(s, "Terminal", terminal->transform(), "box", {0, 0.03f, 0}, {0.12f, 0.06f, 0.2f}, vec4(0.2f, 0.22f, 0.26f, 1));
  Part(s, "Keys", terminal->transform(), "box", {0, 0.062f, 0.03f}, {0.1f, 0.004f, 0.1f}, vec4(0.7f, 0.72f, 0.75f, 1));
  Glow(Part(s, "Display", terminal->transform(), "box", {0, 0.062f, -0.055f}, {0.09f, 0.004f, 0.05f},
            vec4(0.4f, 0.8f, 1, 1)),
       {0.2f, 0.5f, 0.7f});
  L.BankInput = terminal->transform();
  L.cashDrawer =
      Part(s, "CashDrawer", t, "box", {0.37f, 0.78f, scanZ + 0.35f}, {0.06f, 0.12f, 0.45f}, vec4(0.3f, 0.32f, 0.36f, 1))
          ->gameObject();
  L.flyingCardPos = Group(s, "flyingCardPos", t, {-0.05f, 1.04f, Lh - 0.55f})->transform();
  L.userCashPos = Group(s, "userCashPos", t, {0.1f, 1.0f, scanZ + 0.55f})->transform();
  for (int i = 0; i < 3; ++i)
    L.userCoinsRandomPositions.push_back(
        Group(s, "userCoinsPos" + std::to_string(i), t, {0.02f + 0.08f * i, 0.98f, scanZ + 0.75f})->transform());
  // Aiming over the counter's front edge offers the counter; the volume sits above the goods
  // and the customer's hands so that taps on them from behind the counter pass under it.
  L.CashierTrigger = Group(s, "CashierTrigger", t, {-0.35f, 2.02f, 0});
  Volume(L.CashierTrigger, vec3(0.f), {0.2f, 1.14f, plan.counterLength}, true);
  L.CashierTrigger->layer = layers::kFixture;
  // Checkout sign over it, reading towards the customers on its -x side and back at the cashier.
  CheckoutSign(s, t, 1.6f, 2.75f);
  if (plan.sideCashier.present) BuildSideCheckout(s, plan, shop, nav, L);
  return L;
}

void WireCheckout(const CheckoutLayout& checkout, Transform* cameraReference, ToviController* controller) {
  if (checkout.cashCounter) checkout.cashCounter->AddComponent<CashRegister>()->CameraReference = cameraReference;
  if (checkout.sideCashier)
    if (auto* side = checkout.sideCashier->GetComponent<SideCashier>()) side->_ToviController = controller;
  controller->flyingCardPos = checkout.flyingCardPos;
  controller->userCashPos = checkout.userCashPos;
  controller->userCoinsRandomPositions.assign(checkout.userCoinsRandomPositions.begin(),
                                              checkout.userCoinsRandomPositions.end());
}

}  // namespace game
