/*
 * Builds the customer side of the checkout and connects it: the figures and their spawner, the
 * register, the payment screens and the evening banners. The build steps pass one CustomerLayout
 * along, each filling in its share. The register comes before the screens, because the terminal,
 * the drawer and the evening panel hand their labels and panels to it. WireCustomers then takes
 * the finished layout and ties buttons and fields to the controller and the player. Until that
 * second call the payment buttons have no listeners.
 */
#include "game/customers/CustomerBuilder.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Poses.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/customers/CashRegister.h"
#include "game/customers/CheckoutBuilder.h"
#include "game/customers/NPC.h"
#include "game/customers/ToviNPC.h"
#include "game/kit/SceneKit.h"
#include "game/kit/SceneLook.h"
#include "game/player/BooleanManager.h"
#include "game/player/TextCameraFocus.h"
#include "game/player/ToviCharacter.h"
#include "game/shop/ShopBuilder.h"
#include "game/stock/StockBuilder.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using glm::vec3;
using glm::vec4;
using modelkit::Group;
using modelkit::Part;

// Built on the first call and handed out again on later ones, so the customers share one state
// graph. The pointer is to const, which keeps one figure from altering the graph for the rest.
std::shared_ptr<const engine::AnimatorController> CustomerAnimator() {
  static std::shared_ptr<const engine::AnimatorController> shared = [] {
    using engine::Poses::Fidget;
    auto c = std::make_shared<engine::AnimatorController>();
    auto& base = c->AddLayer("Base");
    // Movement is the state the gestures fall back to. The chains are tied by name, so renaming it
    // means changing each Then("Movement") below as well.
    base.AddState("Movement", 1.f, engine::Poses::Locomotion("Speed", 1.6f), true);
    base.AddState("LowPick", 2.2f, engine::Poses::Reach(engine::ReachHeight::Low)).Then("Movement");
    base.AddState("MiddlePick", 1.8f, engine::Poses::Reach(engine::ReachHeight::Middle)).Then("Movement");
    base.AddState("HighPick", 2.0f, engine::Poses::Reach(engine::ReachHeight::High)).Then("Movement");
    // The card or the note stays held out over the counter until the player takes it.
    base.AddState("GiveCashAnim", 0.5f, engine::Poses::OfferAndHold()).Then("HoldingOut");
    // There is no Then here, so the pose lasts until something else starts another state.
    // GiveCashAnim leads in, but no chain leads out to PickupCash.
    base.AddState("HoldingOut", 1.f, engine::Poses::OfferAndHold(true), true);
    base.AddState("PickupCash", 1.2f, engine::Poses::Offer()).Then("Movement");
    base.AddState("HeadYes", 1.2f, engine::Poses::Nod(2)).Then("Movement");
    base.AddState("HeadNo", 1.2f, engine::Poses::Shake(3)).Then("Movement");
    base.AddState("CustomerWaiting1", 2.5f, Fidget(0)).Then("Movement");
    base.AddState("CustomerWaiting2", 2.5f, Fidget(1)).Then("Movement");
    base.AddState("CustomerWaiting3", 2.5f, Fidget(2)).Then("Movement");
    // Carry lives in a layer of its own, outside the gesture chains, and so needs no Then back to
    // Movement.
    c->AddLayer("Carry", 0.f).AddState("Carry", 1.f, engine::Poses::Carry(), true);
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return shared;
}

// Colours and proportions of one figure, with 1 as the plain width and height. Nothing here has a
// default value, so whoever makes a FigureLook must set all of the fields before FigureBody reads
// them. The female flag picks the skirt, the rounder torso and the extra hair at the back.
struct FigureLook {
  vec4 skin, hair, top, bottom, shoes;
  float width, height;
  bool female;
};

// BuildCustomerModels picks from these palettes with literal moduli (4, 4, 6 and 4), and
// BuildEmployee with fixed indices. An added colour is not used until its modulus grows, and a
// removed one would let an index run past the end.
const vec4 kSkins[] = {
    {0.96f, 0.8f, 0.67f, 1}, {0.82f, 0.62f, 0.46f, 1}, {0.6f, 0.42f, 0.3f, 1}, {0.4f, 0.27f, 0.2f, 1}};
const vec4 kHair[] = {{0.15f, 0.1f, 0.07f, 1}, {0.45f, 0.3f, 0.15f, 1}, {0.85f, 0.7f, 0.4f, 1}, {0.3f, 0.3f, 0.32f, 1}};
const vec4 kTops[] = {{0.85f, 0.25f, 0.25f, 1}, {0.2f, 0.45f, 0.8f, 1}, {0.95f, 0.75f, 0.2f, 1},
                      {0.3f, 0.65f, 0.4f, 1},   {0.6f, 0.35f, 0.7f, 1}, {0.95f, 0.55f, 0.6f, 1}};
const vec4 kBottoms[] = {
    {0.2f, 0.24f, 0.36f, 1}, {0.35f, 0.3f, 0.25f, 1}, {0.15f, 0.15f, 0.17f, 1}, {0.5f, 0.52f, 0.56f, 1}};

// A figure's body, bones named as the poses expect, its speech bubble first.
GameObject* FigureBody(engine::Scene& s, Transform* parent, const std::string& name, const FigureLook& k) {
  // The root's origin is at floor level, between the feet. With H = 1 the hip is at 0.9 and the
  // shoe's centre at 0.9 - 0.87 = 0.03, which puts a 0.07 thick sole about on the ground.
  GameObject* root = Group(s, name, parent);
  Transform* r = root->transform();
  const float H = k.height, W = k.width;
  const float hip = 0.9f * H;
  // Child 0: the speech bubble over the head (shown with a message).
  GameObject* bubble =
      uikit::WorldCanvas(s, "SpeechBubble", r, {0, 2.1f * H, 0}, {0, 180, 0}, {1300, 150}, {2.6f, 0.3f});
  uikit::Paint(bubble, vec4(1.f, 1.f, 1.f, 0.92f), 40);
  bubble->AddComponent<TextCameraFocus>();  // read from wherever the player stands, never mirrored
  // Large enough to read across the sales floor; a long complaint takes two lines.
  uikit::Label(s, "Text", bubble->transform(), "", 56, Colours().ink, engine::UiTextAlign::MiddleCenter, true)->wrap =
      true;
  bubble->SetActive(false);

  // Legs.
  for (int side = 0; side < 2; ++side) {
    const float x = (side == 0 ? -0.1f : 0.1f) * W;
    // The group's pivot is at the hip, so turning it swings thigh and shoe together. The thigh is
    // centred half its length down (0.42 of 0.84), which brings its top to the pivot. The legs
    // hang from the root rather than from Body, so leaning the body leaves the feet where they
    // are.
    GameObject* leg = Group(s, side == 0 ? "LegL" : "LegR", r, {x, hip, 0});
    Part(s, "Thigh", leg->transform(), "kit/cyl12", {0, -0.42f * H, 0}, {0.15f * W, 0.84f * H, 0.15f}, k.bottom);
    Part(s, "Shoe", leg->transform(), "box", {0, -0.87f * H, 0.04f}, {0.12f * W, 0.07f, 0.24f}, k.shoes);
  }
  // Body (pivot at the hips) with the head and arms.
  GameObject* body = Group(s, "Body", r, {0, hip, 0});
  Transform* b = body->transform();
  if (k.female) {
    Part(s, "Skirt", b, "kit/frustum", {0, -0.05f, 0}, {0.42f * W, 0.3f, 0.3f}, k.bottom, {180, 0, 0});
    Part(s, "Torso", b, "kit/cyl12", {0, 0.3f * H, 0}, {0.34f * W, 0.55f * H, 0.22f}, k.top);
  } else {
    Part(s, "Torso", b, "box", {0, 0.3f * H, 0}, {0.4f * W, 0.6f * H, 0.24f}, k.top);
  }
  // The head's pivot is at the neck, just above the torso, whose top is at 0.6 * H. Its parts have
  // fixed sizes: a wider or taller figure gets the same head, only placed higher.
  GameObject* head = Group(s, "Head", b, {0, 0.62f * H, 0});
  Transform* h = head->transform();
  Part(s, "Neck", h, "kit/cyl8", {0, 0.03f, 0}, {0.09f, 0.08f, 0.09f}, k.skin);
  Part(s, "Face", h, "kit/sphere", {0, 0.16f, 0}, {0.21f, 0.25f, 0.22f}, k.skin);
  Part(s, "Hair", h, "kit/sphere", {0, 0.22f, -0.02f}, {0.23f, 0.17f, 0.23f}, k.hair);
  if (k.female) Part(s, "HairBack", h, "box", {0, 0.1f, -0.08f}, {0.2f, 0.26f, 0.07f}, k.hair);
  for (int side = 0; side < 2; ++side) {
    // The shoulders sit just outside the torso: 0.23 * W from the middle, against a half width of
    // 0.2 * W for the box and 0.17 * W for the cylinder.
    const float x = (side == 0 ? -0.23f : 0.23f) * W;
    GameObject* arm = Group(s, side == 0 ? "ArmL" : "ArmR", b, {x, 0.56f * H, 0});
    // Sleeve and forearm overlap a little to hide the joint. With H = 1 the sleeve reaches down to
    // -0.31 and the forearm starts at -0.29.
    Part(s, "Sleeve", arm->transform(), "kit/cyl8", {0, -0.15f * H, 0}, {0.1f, 0.32f * H, 0.1f}, k.top);
    Part(s, "Forearm", arm->transform(), "kit/cyl8", {0, -0.42f * H, 0}, {0.08f, 0.26f * H, 0.08f}, k.skin);
    GameObject* hand = Group(s, "Hand", arm->transform(), {0, -0.6f * H, 0.02f});
    // The left hand carries the basket. The right one carries the paper bag, the card and the
    // note, which all start hidden so that each can be shown when its moment comes.
    if (side == 0) {
      // The basket hangs from the left hand; its children are the places for the goods.
      GameObject* basket = Group(s, "Shopping Basket", hand->transform(), {0, -0.12f, 0.06f});
      Part(s, "Tray", basket->transform(), "box", {0, -0.06f, 0}, {0.22f, 0.12f, 0.34f}, vec4(0.85f, 0.15f, 0.2f, 1));
      Part(s, "Handle", basket->transform(), "box", {0, 0.06f, 0}, {0.02f, 0.14f, 0.3f}, vec4(0.2f, 0.2f, 0.22f, 1));
      // Goods stand in its slots; the tray and handle come first, so slot children start at 2.
      for (int i = 0; i < 5; ++i) {
        // The slots zigzag along the tray: x alternates between -0.05 and 0.05 while z goes from
        // -0.12 to 0.12 in steps of 0.06. That stays inside the 0.34 long tray, and the scale of
        // 0.45 shrinks the goods to fit.
        GameObject* slot =
            Group(s, "BasketSlot" + std::to_string(i), basket->transform(),
                  {0.05f * (i % 2 == 0 ? -1.f : 1.f), 0.02f, -0.12f + 0.06f * i}, vec3(0.f), vec3(0.45f));
        (void)slot;
      }
    } else {
      GameObject* bag = Group(s, "Paper bag", hand->transform(), {0, -0.16f, 0.05f});
      Part(s, "Bag", bag->transform(), "box", {0, 0, 0}, {0.24f, 0.3f, 0.14f}, vec4(0.76f, 0.6f, 0.42f, 1));
      bag->SetActive(false);
      // Flat across the fingers: held out, its face turns to the cashier; laid down, it lies flat.
      // The tap target takes in the hand holding it, so a finger on what shows acts.
      GameObject* card = Group(s, "Bankcard", hand->transform(), {0, -0.05f, 0.08f});
      Part(s, "Card", card->transform(), "box", {0, 0, 0}, {0.086f, 0.008f, 0.054f}, vec4(0.15f, 0.35f, 0.75f, 1));
      // Seen from the card, the hand's pivot is at y 0.05 and z -0.08. The volume covers y from
      // -0.07 to 0.11 and z from -0.14 to 0.06, so it holds both. Moving the card in the hand
      // means shifting this centre too.
      modelkit::Volume(card, {0, 0.02f, -0.04f}, {0.2f, 0.18f, 0.2f}, true);
      card->SetActive(false);
      GameObject* cash = Group(s, "CashHandy", hand->transform(), {0, -0.05f, 0.08f});
      Part(s, "Note", cash->transform(), "box", {0, 0, 0}, {0.15f, 0.006f, 0.07f}, vec4(0.45f, 0.7f, 0.45f, 1));
      // Wider than the card's volume because the note is wider: 0.15 against 0.086.
      modelkit::Volume(cash, {0, 0.02f, -0.04f}, {0.24f, 0.18f, 0.2f}, true);
      cash->SetActive(false);
    }
  }

  return root;
}

// Makes a walking customer out of the bare body by adding navigation, a collider for ray casts,
// the shared animator and the NPC behaviour. NPC goes on last, when the other components are
// already on the object. BuildEmployee stops at the body and adds just an animator, so staff
// neither navigate nor turn up as customers.
GameObject* Figure(engine::Scene& s, Transform* parent, const std::string& name, const FigureLook& k) {
  GameObject* root = FigureBody(s, parent, name, k);
  const float H = k.height;
  auto* agent = root->AddComponent<engine::NavMeshAgent>();
  // The agent and the capsule below use the same radius and height. Change them together, or the
  // space a customer takes up when walking will differ from what a ray cast hits.
  agent->radius = 0.25f;
  agent->height = 1.8f * H;
  agent->acceleration = 10.f;
  agent->angularSpeed = 360.f;
  auto* capsule = root->AddComponent<engine::CapsuleCollider>();
  capsule->isTrigger = true;
  // Ray casts and overlaps still find customers; no behaviour answers one walking into a volume.
  capsule->triggerEvents = false;
  capsule->radius = 0.25f;
  capsule->height = 1.8f * H;
  // Half the height, which stands the capsule on the floor: with H = 1 it runs from 0 to 1.8.
  capsule->center = {0, 0.9f * H, 0};
  auto* anim = root->AddComponent<engine::Animator>();
  anim->SetController(CustomerAnimator());
  root->AddComponent<NPC>();
  return root;
}

}  // namespace

// Builds a member of staff with one fixed look, the top in the brand colour. The figure has the
// same bones as a customer but its own small state graph, in which Scan plays once and returns to
// Idle.
GameObject* BuildEmployee(engine::Scene& scene, Transform* parent, const std::string& name) {
  FigureLook k;
  k.female = false;
  k.skin = kSkins[1];
  k.hair = kHair[0];
  k.top = Colours().brand;
  k.bottom = kBottoms[2];
  k.shoes = {0.12f, 0.1f, 0.1f, 1};
  k.width = 1.f;
  k.height = 1.f;
  GameObject* root = FigureBody(scene, parent, name, k);
  // Built once and shared by later employees, as CustomerAnimator does for customers.
  static std::shared_ptr<const engine::AnimatorController> animator = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    auto& base = c->AddLayer("Base");
    base.AddState("Idle", 3.f, engine::Poses::Idle(), true);
    base.AddState("Scan", 0.8f, engine::Poses::Swipe()).Then("Idle");
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  root->AddComponent<engine::Animator>()->SetController(animator);
  return root;
}

// Builds the figures that customers are made from, under the templates root. The look depends on
// the index alone, so the same count gives the same crowd each time. For example, i = 3 gives
// female_2 with skin 2, hair 1, top 3, bottom 1, shoes 0, width 1.02 and height 0.94. A count of
// zero returns an empty list.
std::vector<GameObject*> BuildCustomerModels(engine::Scene& scene, Transform* templatesRoot, int count) {
  modelkit::RegisterAssets();
  std::vector<GameObject*> out;
  const vec4 shoes[] = {{0.12f, 0.1f, 0.1f, 1}, {0.9f, 0.9f, 0.92f, 1}, {0.4f, 0.25f, 0.15f, 1}};
  for (int i = 0; i < count; ++i) {
    FigureLook k;
    k.female = i % 2 == 1;
    // The multipliers 3, 5 and 7 share no factor with 4, so four figures in a row go through the
    // whole palette, each palette in its own order. Skins come as 1, 0, 3, 2 and hair as 2, 3, 0,
    // 1. An even multiplier would leave some colours out.
    k.skin = kSkins[(i * 3 + 1) % 4];
    k.hair = kHair[(i * 5 + 2) % 4];
    k.top = kTops[i % 6];
    k.bottom = kBottoms[(i * 7) % 4];
    k.shoes = shoes[i % 3];
    // i / 2 gives a male and the female after him the same width. The widths run 0.9, 1.02, 1.14
    // and then start over.
    k.width = 0.9f + 0.12f * static_cast<float>((i / 2) % 3);
    k.height = (k.female ? 0.94f : 1.0f) + 0.03f * static_cast<float>(i % 3);
    // Even indices are male and odd ones female, each numbered from 1: male_1, female_1, male_2
    // and so on. An odd count ends with one more male.
    const std::string name = (k.female ? "female_" : "male_") + std::to_string(i / 2 + 1);
    out.push_back(Figure(scene, templatesRoot, name, k));
  }
  return out;
}

namespace {

// The customer templates and the spawner that sends them in.
void BuildSpawner(engine::Scene& scene, const ShopPlaces& places, const PrefabSet& prefabs, CustomerLayout& L) {
  // A copy of the plan's customer settings, or the defaults of the struct when there is no plan,
  // so the lines below need no further test.
  const ShopPlan::Customers tune = ShopPlan::instance() ? ShopPlan::instance()->customers : ShopPlan::Customers{};
  // Without a templates root the model list stays empty, and the spawner is still set up but has
  // no figures to send.
  if (prefabs.templatesRoot) L.models = BuildCustomerModels(scene, prefabs.templatesRoot->transform(), tune.figures);
  for (GameObject* m : L.models)
    if (auto* npc = m->GetComponent<NPC>()) npc->StuckGiveUpTime = tune.giveUpSeconds;
  GameObject* people = GameObject::Create("Customers");
  L.spawner = people->AddComponent<ToviNPC>();
  for (Transform* t : places.PointSpawn) L.spawner->PointSpawn.emplace_back(t);
  for (Transform* t : places.TargetWayPoint) L.spawner->TargetWayPoint.emplace_back(t);
  L.spawner->LookAtIdle = places.LookAtIdle;
  L.spawner->PayingZone = places.PayingZone;
  for (GameObject* m : L.models) L.spawner->LISTNPC.emplace_back(m);
  // The spawner's own object is also the parent for the customers, which keeps them apart from the
  // templates.
  L.spawner->CustomersParent = people->transform();
  L.spawner->RandomTotalBuyers = tune.allowance;
  L.spawner->LimitCharacter = tune.limit;
  L.spawner->TimeBtw = tune.firstWait;
}

// The register on the counter, with the receipt list on its screen.
void BuildRegister(engine::Scene& scene, const CheckoutLayout& counter, const ShopPlaces& places, CustomerLayout& L) {
  // Without a counter, register_ is left unset. That is why the later steps and WireCustomers test
  // it before use.
  if (counter.cashCounter) {
    L.register_ = counter.cashCounter->GetComponent<CashRegister>();
    // A register already on the counter is reused, since a second component would split the state
    // between two of them.
    if (!L.register_) L.register_ = counter.cashCounter->AddComponent<CashRegister>();
    CashRegister* reg = L.register_;
    reg->CameraReference = places.CameraReference;
    reg->FlyOut = places.FlyOut;
    reg->FacePosition = places.FacePosition;
    reg->BankInput = counter.BankInput;
    for (Transform* t : counter.counterSlots) reg->Slots.emplace_back(t);
    for (Transform* t : counter.counterEndSlots) reg->EndSlots.emplace_back(t);
    if (counter.registerScreen) {
      Transform* screen = counter.registerScreen->transform();
      if (Transform* total = screen->Find("Total")) {
        // The payment reads the amount due from this text, so it is more than a display. It is
        // found by the child's name, "Total", and if no such child exists PriceTotal is left as it
        // was.
        reg->PriceTotal = total->gameObject()->GetComponent<engine::Text>();
        // The total sits at the foot of the screen, the receipt above it.
        uikit::Rect(total->gameObject())->anchorMin = {0, 0};
        uikit::Rect(total->gameObject())->anchorMax = {1, 0.3f};
      }
      GameObject* list = uikit::Node(scene, "Receipt", screen);
      auto* rect = uikit::Rect(list);
      rect->anchorMin = {0.04f, 0.32f};
      rect->anchorMax = {0.96f, 0.96f};
      // With no extra size the rectangle is exactly the span between its anchors. The receipt
      // starts at 0.32 and the total ends at 0.3, which leaves a narrow gap.
      rect->sizeDelta = {0, 0};
      list->AddComponent<engine::VerticalLayoutGroup>();
      GameObject* row = uikit::Node(scene, "Row", list->transform());
      auto* rr = uikit::Rect(row);
      rr->anchorMin = rr->anchorMax = {0.5f, 1.f};
      rr->sizeDelta = {340, 30};
      engine::Text* name =
          uikit::Label(scene, "Name", row->transform(), "", 24, vec4(1.f), engine::UiTextAlign::MiddleLeft);
      engine::Text* price = uikit::Label(scene, "Price", row->transform(), "", 24, vec4(0.6f, 1, 0.7f, 1),
                                         engine::UiTextAlign::MiddleRight);
      (void)name;
      (void)price;
      // A hidden pattern line with empty Name and Price labels. The register is handed the list
      // and not the row, so the row has to be reached as a child of the list.
      row->SetActive(false);
      reg->ContainerItems = list->transform();
    }
  }
}

// Notes and coins the player lays down from the drawer.
void BuildMoneyTemplates(engine::Scene& scene, const PrefabSet& prefabs, CustomerLayout& L) {
  // Both pieces are kept under the templates root. Without one, notePrefab and coinPrefab stay
  // unset and are passed on that way by WireCustomers.
  if (prefabs.templatesRoot) {
    Transform* t = prefabs.templatesRoot->transform();
    GameObject* note = Group(scene, "CashNote", t);
    Part(scene, "Face", note->transform(), "box", {0, 0.002f, 0}, {0.1f, 0.004f, 0.21f}, vec4(0.55f, 0.78f, 0.52f, 1));
    // The print lies on top of the face instead of in it: the face ends at 0.004 and the print
    // fills 0.004 to 0.005. Surfaces at the same height would flicker.
    Part(scene, "Print", note->transform(), "box", {0, 0.0045f, 0}, {0.05f, 0.001f, 0.07f},
         vec4(0.25f, 0.45f, 0.3f, 1));
    L.notePrefab = note;
    GameObject* coin = Group(scene, "Coin", t);
    Part(scene, "Face", coin->transform(), "kit/cyl24", {0, 0.002f, 0}, {0.045f, 0.006f, 0.045f},
         vec4(0.85f, 0.72f, 0.35f, 1));
    L.coinPrefab = coin;
  }
}

// The payment screens' canvas over the view.
Transform* BuildPaymentCanvas(engine::Scene& scene) {
  GameObject* pay = uikit::Node(scene, "Payment", nullptr);
  auto* canvas = pay->AddComponent<engine::Canvas>();
  canvas->referenceResolution = {1920, 1080};
  // A value of 1 scales the canvas by screen height alone. Sizes are in units of a 1080 high
  // screen, so a wider screen adds room at the sides and leaves the keys the same size.
  canvas->matchWidthOrHeight = 1.f;
  canvas->minFontPixels = MinTextPixels();
  canvas->sortOrder = 20;
  canvas->safeArea = true;
  return pay->transform();
}

// The card terminal: narrow and against the right edge. From the counter's view the register's
// screen, with the total to type, stands right of the middle and must stay in sight beside the keys.
void BuildCardTerminal(engine::Scene& scene, Transform* root, CustomerLayout& L) {
  const glm::vec2 right{1.f, 0.5f};
  L.cardPanel =
      uikit::Panel(scene, "CardTerminal", root, right, {-16, 0}, {440, 900}, vec4(0.13f, 0.15f, 0.2f, 0.96f), 28);
  {
    Transform* t = L.cardPanel->transform();
    GameObject* screen =
        uikit::Panel(scene, "Display", t, {0.5f, 1.f}, {0, -36}, {392, 120}, vec4(0.55f, 0.85f, 0.95f, 1), 12);
    L.terminalDisplay = uikit::Label(scene, "Amount", screen->transform(), "", 64, Colours().ink,
                                     engine::UiTextAlign::MiddleRight, true);
    GameObject* hint = uikit::Panel(scene, "Guide", t, {0.5f, 1.f}, {0, -166}, {392, 50}, vec4(0, 0, 0, 0));
    // The guide label is made only when there is a register to own it; otherwise the strip stays
    // empty.
    if (L.register_)
      L.register_->guideText = uikit::Label(scene, "GuideText", hint->transform(), Look().Text("terminalGuide"), 30,
                                            vec4(0.8f, 0.85f, 0.9f, 1));
    const char* keys[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "del"};
    for (int i = 0; i < 12; ++i) {
      // Three columns 136 apart and rows 118 apart, counted from the top middle of the panel. Key
      // "5" has i = 4, so column 1 and row 1, which gives (0, -350). With keys of 124 by 100 the
      // gaps are 12 across and 18 down.
      const glm::vec2 pos{-136.f + 136.f * static_cast<float>(i % 3), -232.f - 118.f * static_cast<float>(i / 3)};
      const vec4 colour = i == 11 ? Colours().orange : vec4(0.85f, 0.87f, 0.9f, 1);
      engine::Button* b = uikit::PillButton(scene, std::string("Key") + keys[i], t, {0.5f, 1.f}, pos, {124, 100},
                                            colour, i == 11 ? "DEL" : keys[i]);
      // The key is stored under its value, not its caption: the button reads DEL but is stored as
      // "del". WireCustomers compares these strings, so a change here has to be made there too.
      L.terminalKeys.emplace_back(keys[i], b);
    }
    engine::Button* check =
        uikit::PillButton(scene, "KeyCheck", t, {0.5f, 0.f}, {0, 40}, {392, 90}, Colours().green, "OK");
    L.terminalKeys.emplace_back("check", check);
  }
  // The panel starts hidden. It is handed to the player as myCanvas, and the drawer below is
  // treated the same way as cashUiCanvas.
  L.cardPanel->SetActive(false);
}

// Lays out the cash drawer: amounts along the top, coins at the lower left, notes to their right,
// and undo and OK on the right side. The amounts given and due go to the register, if there is
// one, while the sum counted out so far goes into the layout for the player.
void BuildCashDrawer(engine::Scene& scene, Transform* root, CustomerLayout& L) {
  L.cashPanel =
      uikit::Panel(scene, "CashDrawer", root, {0.5f, 0.f}, {0, 30}, {1500, 500}, vec4(0.13f, 0.15f, 0.2f, 0.96f), 28);
  {
    Transform* t = L.cashPanel->transform();
    // Puts a line of text in an invisible box placed from the panel's top left corner. It returns
    // the text so the caller can keep the changing ones; for plain captions the result is dropped.
    auto label = [&](const char* name, glm::vec2 pos, const char* text, vec4 colour) {
      GameObject* box = uikit::Panel(scene, name, t, {0.f, 1.f}, pos, {340, 60}, vec4(0, 0, 0, 0));
      return uikit::Label(scene, std::string(name) + "Text", box->transform(), text, 34, colour,
                          engine::UiTextAlign::MiddleLeft, true);
    };
    // The list needs at least three entries, because the captions are taken by position: giving,
    // change, giving back.
    const auto& lines = Look().List("drawerLines");
    engine::Text* giving = label("Giving", {200, -40}, lines[0].c_str(), vec4(0.8f, 0.85f, 0.9f, 1));
    engine::Text* receiving = label("Receiving", {560, -40}, "", Colours().yellow);
    label("ChangeLabel", {200, -100}, lines[1].c_str(), vec4(0.8f, 0.85f, 0.9f, 1));
    engine::Text* change = label("Change", {560, -100}, "", Colours().yellow);
    label("GivingBack", {900, -40}, lines[2].c_str(), vec4(0.8f, 0.85f, 0.9f, 1));
    L.enteredAmount = label("Entered", {900, -100}, "", Colours().red);
    if (L.register_) {
      L.register_->givingText = giving;
      L.register_->customerReciving = receiving;
      L.register_->customerChange = change;
    }
    // The two arrays run in parallel, and their order matters beyond this function: WireCustomers
    // matches the buttons to the player's named fields by position. A new denomination has to be
    // added at the same place in each.
    const float values[10] = {0.01f, 0.05f, 0.1f, 0.25f, 0.5f, 1.f, 5.f, 10.f, 20.f, 50.f};
    const char* names[10] = {"1c", "5c", "10c", "25c", "50c", "$1", "$5", "$10", "$20", "$50"};
    for (int i = 0; i < 10; ++i) {
      const bool coin = i < 5;
      // Coins start at 60 and the last ends at 60 + 488 + 110 = 658, short of the notes at 700.
      // The different heights line up the middles: 60 + 110 / 2 and 40 + 150 / 2 both give 115.
      const glm::vec2 pos{coin ? 60.f + 122.f * static_cast<float>(i) : 700.f + 132.f * static_cast<float>(i - 5),
                          coin ? 60.f : 40.f};
      engine::Button* b =
          coin ? uikit::RoundButton(scene, names[i], t, {0.f, 0.f}, pos, 110, vec4(0.8f, 0.68f, 0.35f, 1), names[i], 30)
               : uikit::PillButton(scene, names[i], t, {0.f, 0.f}, pos, {115, 150}, vec4(0.42f, 0.68f, 0.44f, 1),
                                   names[i]);
      L.denominations.emplace_back(values[i], b);
    }
    L.undo = uikit::PillButton(scene, "Undo", t, {1.f, 1.f}, {-230, -175}, {170, 100}, Colours().orange, "UNDO");
    L.ok = uikit::PillButton(scene, "CashOk", t, {1.f, 1.f}, {-40, -175}, {170, 100}, Colours().green, "OK");
  }
  L.cashPanel->SetActive(false);
}

// The evening: a banner while customers are still inside, another once they are all served,
// and the day's figures.
void BuildEvening(engine::Scene& scene, Transform* root, CustomerLayout& L) {
  // They sit between the clock and END THE DAY, clear of the hint card, and step aside while a
  // screen the player works in is open.
  GameObject* evening = uikit::Node(scene, "EveningBanners", root);
  uikit::Rect(evening)->Stretch();
  // The banners share a parent so that they can be hidden together while a panel is open. Each
  // keeps its own active flag, and the right one is back when the parent is shown again.
  L.eveningBanners = evening;
  // Both banners get the same place and size, so they are meant to be shown one at a time;
  // together they would cover each other.
  auto banner = [&](const char* name, const std::string& text, vec4 colour) {
    GameObject* b = uikit::Panel(scene, name, evening->transform(), {0.5f, 1.f}, {0, -172}, {860, 88}, colour, 30);
    engine::Text* t =
        uikit::Label(scene, "Text", b->transform(), text, 34, vec4(1.f), engine::UiTextAlign::MiddleCenter, true);
    uikit::Rect(t->gameObject())->Stretch({20, 0}, {20, 0});
    b->SetActive(false);
    return b;
  };
  // The numbers run against the list: the first text belongs to dayEndCanvas2, customers still
  // inside, and the second to dayEndCanvas1, shop empty.
  L.dayEndCanvas2 = banner("DayEndCustomersInside", Look().List("eveningBanners")[0], vec4(0.15f, 0.2f, 0.45f, 0.92f));
  L.dayEndCanvas1 = banner("DayEndShopEmpty", Look().List("eveningBanners")[1], vec4(0.12f, 0.45f, 0.3f, 0.92f));
  // This panel hangs from the canvas root and not from the banners' parent, so hiding the banners
  // does not hide the day's figures.
  L.endDayPanel = uikit::Panel(scene, "EndDayPanel", root, {0.5f, 0.5f}, {0, 0}, {900, 560}, vec4(0, 0, 0, 0.4f));
  {
    GameObject* card = uikit::Panel(scene, "Card", L.endDayPanel->transform(), {0.5f, 0.5f}, {0, 0}, {860, 520},
                                    Colours().panelSolid, 30);
    GameObject* figures = uikit::Node(scene, "Figures", card->transform());
    uikit::Rect(figures)->Stretch();
    GameObject* title =
        uikit::Panel(scene, "Title", figures->transform(), {0.5f, 1.f}, {0, -40}, {800, 80}, vec4(0, 0, 0, 0));
    uikit::Label(scene, "TitleText", title->transform(), Look().List("dayFigures")[0], 52, Colours().ink,
                 engine::UiTextAlign::MiddleCenter, true);
    // Entry 0 is the title used above, and entries 1 to 3 are the captions, so the list needs at
    // least four.
    const auto& figureLines = Look().List("dayFigures");
    const std::string captions[3] = {figureLines[1], figureLines[2], figureLines[3]};
    for (int i = 0; i < 3; ++i) {
      // The object takes its caption as its name. Rewording a caption therefore also changes the
      // name that a lookup would need.
      GameObject* line = uikit::Node(scene, captions[i], figures->transform());
      uikit::Rect(line)->Place({0.5f, 1.f}, {0, -150.f - 100.f * static_cast<float>(i)}, {700, 80});
      // The line's own text is the figure; its caption sits beside it.
      engine::Text* value = line->AddComponent<engine::Text>();
      value->text = "$0.00";
      value->fontSize = 46;
      value->color = i == 0 ? Colours().greenDark : Colours().ink;
      value->alignment = engine::UiTextAlign::MiddleRight;
      GameObject* cap = uikit::Node(scene, "Caption", line->transform());
      uikit::Rect(cap)->Stretch();
      uikit::Label(scene, "CaptionText", cap->transform(), captions[i], 40, Colours().inkSoft,
                   engine::UiTextAlign::MiddleLeft);
    }
  }
  L.endDayPanel->SetActive(false);
  if (L.register_) {
    L.register_->dayEndCanvas1 = L.dayEndCanvas1;
    L.register_->dayEndCanvas2 = L.dayEndCanvas2;
    L.register_->_endDayPanel = L.endDayPanel;
  }
}

}  // namespace

CustomerLayout BuildCustomers(engine::Scene& scene, const CheckoutLayout& counter, const ShopPlaces& places,
                              const PrefabSet& prefabs) {
  CustomerLayout L;
  BuildSpawner(scene, places, prefabs, L);
  BuildRegister(scene, counter, places, L);
  BuildMoneyTemplates(scene, prefabs, L);
  Transform* root = BuildPaymentCanvas(scene);
  BuildCardTerminal(scene, root, L);
  BuildCashDrawer(scene, root, L);
  // A wrong amount and OK: a short refusal over the payment screens, above the drawer.
  L.wrongAmountToast =
      uikit::Panel(scene, "WrongAmount", root, {0.5f, 0.f}, {0, 560}, {760, 96}, vec4(0.85f, 0.22f, 0.2f, 0.95f), 48);
  uikit::Label(scene, "Text", L.wrongAmountToast->transform(), Look().Text("wrongAmount"), 40, vec4(1.f),
               engine::UiTextAlign::MiddleCenter, true);
  // The drawer's top edge is at 30 + 500 = 530, so the toast at 560 clears it by 30. It starts
  // hidden and reaches the controller as wrongValueEnteredToast.
  L.wrongAmountToast->SetActive(false);

  BuildEvening(scene, root, L);
  return L;
}

// Connects a built layout to the controller and the player, either of which may be null; what
// depends on a missing one is left out. Call it once per layout: listeners are added, not
// replaced, so a second call would make one tap enter a digit twice.
void WireCustomers(CustomerLayout& layout, ToviController* controller, ToviCharacter* player) {
  if (controller && layout.eveningBanners) controller->hiddenUnderPanels.emplace_back(layout.eveningBanners);
  if (CashRegister* reg = layout.register_) {
    reg->_controller = controller;
    reg->CharacterManager = player;
    if (player) reg->BOOL = player->gameObject()->GetComponent<BooleanManager>();
  }
  if (controller) controller->wrongValueEnteredToast = layout.wrongAmountToast;
  // Everything below needs the player. Without one the controller has received just the banners
  // and the toast, and the buttons stay without listeners.
  if (!player) return;
  player->myCanvas = layout.cardPanel;
  player->cashUiCanvas = layout.cashPanel;
  player->inputText = layout.terminalDisplay;
  player->EnteredAmount = layout.enteredAmount;
  player->okBtn = layout.ok;
  player->resetLast = layout.undo;
  // The handlers hold this reference and test it on each tap, because a button may outlive the
  // player.
  const engine::Ref<ToviCharacter> p(player);
  for (auto& [key, button] : layout.terminalKeys) {
    if (!button) continue;
    // The handler needs its own copy, since the loop's key refers into the layout, which may be
    // gone by the time of a tap.
    const std::string k = key;
    button->onClick.AddListener([p, k] {
      if (!p) return;
      // The two named keys have their own operations. Anything else, a digit or the dot, is passed
      // on as text, so tapping 7 calls Input("7").
      if (k == "del")
        p->Resetvalue();
      else if (k == "check")
        p->CheckCardAmount();
      else
        p->Input(k);
    });
  }
  for (auto& [value, button] : layout.denominations) {
    const float v = value;
    if (button)
      button->onClick.AddListener([p, v] {
        if (p) p->AddValue(v);
      });
  }
  if (layout.undo)
    layout.undo->onClick.AddListener([p] {
      if (p) p->UndoLastAction();
    });
  if (layout.ok)
    layout.ok->onClick.AddListener([p] {
      if (p) p->OkBtnPressed();
    });
  // The button that ends the day belongs to the ToviUI on the controller's object, while the
  // action belongs to the register. Both must exist, and the button be set, for the link to be
  // made.
  if (controller && layout.register_)
    if (auto* ui = controller->gameObject()->GetComponent<ToviUI>())
      if (ui->dayEnd) {
        const engine::Ref<CashRegister> reg(layout.register_);
        ui->dayEnd->onClick.AddListener([reg] {
          if (reg) reg->EndDayBtnPressend();
        });
      }
  // The keys under their own names: the terminal's on the controller, the drawer's on the player.
  if (controller) {
    // Pointers to the controller's fields, arranged so that the index is the digit and 10 is the
    // dot. Key "7" gives '7' - '0' = 7 and fills seven. The keys "del" and "check" are longer than
    // one character and match neither case.
    engine::Ref<engine::Button>* digits[11] = {&controller->zero,  &controller->one,   &controller->two,
                                               &controller->three, &controller->four,  &controller->five,
                                               &controller->six,   &controller->seven, &controller->eight,
                                               &controller->nine,  &controller->dot};
    for (auto& [key, button] : layout.terminalKeys) {
      if (key == ".")
        *digits[10] = button;
      else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        *digits[key[0] - '0'] = button;
    }
  }
  // Same order as the values in BuildCashDrawer, from one cent to fifty dollars: index 3 is the
  // 0.25 button and goes to _25cent. The loop stops at the shorter of the two lists.
  engine::Ref<engine::Button>* drawer[10] = {
      &player->_1cent,   &player->_5cent,   &player->_10cent,   &player->_25cent,   &player->_50cent,
      &player->_1dollar, &player->_5dollar, &player->_10dollar, &player->_20dollar, &player->_50dollar};
  for (std::size_t i = 0; i < layout.denominations.size() && i < 10; ++i) *drawer[i] = layout.denominations[i].second;
  if (controller) {
    controller->cash1DollorPrefab = layout.notePrefab;
    controller->oneCentPrefab = layout.coinPrefab;
    // The controller and the player refer to the same two buttons under different names, here
    // cashOkBtn and cashUndoBtn, there okBtn and resetLast. Disabling one through either name
    // affects both.
    controller->cashOkBtn = layout.ok;
    controller->cashUndoBtn = layout.undo;
  }
}

}  // namespace game
