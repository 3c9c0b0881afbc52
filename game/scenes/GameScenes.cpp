#include "game/scenes/GameScenes.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/input/TouchPad.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ServicesSetup.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/computer/ComputerButtons.h"
#include "game/computer/ComputerController.h"
#include "game/computer/SelectedShopTabCatagory.h"
#include "game/core/HomeLoading.h"
#include "game/core/MainMenuManager.h"
#include "game/core/SceneLoadMode.h"
#include "game/core/ToviController.h"
#include "game/core/ToviCustomColor.h"
#include "game/core/ToviMain.h"
#include "game/core/ToviMods.h"
#include "game/core/ToviRef.h"
#include "game/core/ToviTransform.h"
#include "game/core/ToviUI.h"
#include "game/core/Tovidata.h"
#include "game/core/splashLoading.h"
#include "game/customers/CashRegister.h"
#include "game/player/BooleanManager.h"
#include "game/player/ToviCharacter.h"
#include "game/player/ToviLinker.h"
#include "game/player/ToviReference.h"
#include "game/progress/TutorialManager.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/remoteconfig/RemoteConfigManager.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/ShopBuilder.h"
#include "game/settings/SliderMods.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/ToviBox.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using glm::vec2;
using glm::vec4;

LaunchOptions g_launch;
std::string g_contentError;

const vec4 kInk{0.11f, 0.14f, 0.2f, 1.f};
const vec4 kWhite{1.f};
const vec4 kGreen{0.2f, 0.72f, 0.36f, 1.f};
const vec4 kRed{0.86f, 0.26f, 0.24f, 1.f};
const vec4 kGold{0.98f, 0.75f, 0.18f, 1.f};
const vec4 kSky{0.36f, 0.67f, 0.93f, 1.f};

// ---- small UI kit for the screens outside the shop ------------------------------------------

engine::RectTransform* Rect(GameObject* g) { return g->GetComponent<engine::RectTransform>(); }

GameObject* ScreenCanvas(const std::string& name) {
  GameObject* g = engine::CreateUiObject(name);
  auto* c = g->AddComponent<engine::Canvas>();
  c->referenceResolution = {1920, 1080};
  c->matchWidthOrHeight = 1.f;
  return g;
}

engine::Image* Box(const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, vec4 colour,
                   float rounding = 0.f) {
  GameObject* g = engine::CreateUiObject(name, parent);
  Rect(g)->Place(anchor, pos, size);
  auto* im = g->AddComponent<engine::Image>();
  im->color = colour;
  im->rounding = rounding;
  return im;
}

engine::Text* Label(const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, std::string text,
                    float fontSize, vec4 colour, bool bold = true) {
  GameObject* g = engine::CreateUiObject(name, parent);
  Rect(g)->Place(anchor, pos, size);
  auto* t = g->AddComponent<engine::Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = colour;
  t->bold = bold;
  t->wrap = false;
  t->alignment = engine::UiTextAlign::MiddleCenter;
  return t;
}

engine::Button* PushButton(const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
                           vec4 colour, const std::string& caption) {
  engine::Image* im = Box(name, parent, anchor, pos, size, colour, size.y / 2);
  auto* b = im->gameObject()->AddComponent<engine::Button>();
  b->targetGraphic = im;
  Label("Label", im->transform(), {0.5f, 0.5f}, {0, 0}, size, caption, size.y * 0.42f, kWhite);
  return b;
}

// A full-width progress bar: returns the fill image.
engine::Image* ProgressBar(Transform* parent, float y) {
  Box("BarBack", parent, {0.5f, 0.f}, {0, y}, {1100, 44}, vec4(1, 1, 1, 0.25f), 22);
  engine::Image* fill = Box("BarFill", parent, {0.5f, 0.f}, {0, y}, {1100, 44}, kGold, 22);
  fill->fillMethod = engine::UiFillMethod::Horizontal;
  fill->fillAmount = 0.f;
  return fill;
}

GameObject* Backdrop(const std::string& canvasName, vec4 colour) {
  GameObject* canvas = ScreenCanvas(canvasName);
  GameObject* bg = engine::CreateUiObject("Background", canvas->transform());
  Rect(bg)->Stretch();
  bg->AddComponent<engine::Image>()->color = colour;
  return canvas;
}

// ---- services that live for the whole run --------------------------------------------------

// The analytics, remote-configuration and advertising managers, unless they exist; each keeps
// its object across scene loads. Made outside the splash, the ad manager stays in its scene.
void EnsureServices() { CreateServiceObjects(g_launch.contentDir); }

// ---- scenes 0 to 2 --------------------------------------------------------------------------

void BuildSplash(engine::Scene&) {
  GameObject* canvas = Backdrop("SplashCanvas", kSky);
  Transform* c = canvas->transform();
  Label("Title", c, {0.5f, 0.5f}, {0, 80}, {1400, 200}, "TOVI MART", 150, kWhite);
  Label("Subtitle", c, {0.5f, 0.5f}, {0, -60}, {1400, 80}, "your corner shop", 56, kWhite, false);
  auto* splash = canvas->AddComponent<splashLoading>();
  splash->fillImage = ProgressBar(c, 160);
  // The advertising manager leaves the splash after its delay (or when the launch ad closes).
  EnsureServices();
}

void BuildHomeLoading(engine::Scene&) {
  GameObject* canvas = Backdrop("HomeLoadingCanvas", kInk);
  Transform* c = canvas->transform();
  Label("Title", c, {0.5f, 0.5f}, {0, 60}, {1400, 160}, "TOVI MART", 110, kGold);
  Label("Loading", c, {0.5f, 0.f}, {0, 240}, {800, 70}, "LOADING...", 44, kWhite);
  canvas->AddComponent<HomeLoading>()->fillImage = ProgressBar(c, 160);
}

void BuildMainMenu(engine::Scene&) {
  GameObject* canvas = Backdrop("MainMenuCanvas", kSky);
  Transform* c = canvas->transform();
  auto* menu = canvas->AddComponent<MainMenuManager>();
  auto* main = canvas->AddComponent<ToviMain>();
  Label("Title", c, {0.5f, 1.f}, {0, -190}, {1400, 180}, "TOVI MART", 140, kWhite);

  // Money and energy pills, each with its coin.
  engine::Image* cash = Box("CashPanel", c, {0.f, 1.f}, {40, -40}, {440, 100}, vec4(0, 0, 0, 0.3f), 50);
  Label("Sign", Box("Coin", cash->transform(), {0.f, 0.5f}, {10, 0}, {80, 80}, kGold, 40)->transform(), {0.5f, 0.5f},
        {0, 0}, {80, 80}, "$", 46, kInk);
  menu->totalCashText = Label("totalCashText", cash->transform(), {0.f, 0.5f}, {110, 0}, {310, 100}, "0.00", 48, kGold);
  engine::Image* energy = Box("EnergyPanel", c, {0.f, 1.f}, {500, -40}, {300, 100}, vec4(0, 0, 0, 0.3f), 50);
  Label("Sign", Box("Coin", energy->transform(), {0.f, 0.5f}, {10, 0}, {80, 80}, kSky, 40)->transform(), {0.5f, 0.5f},
        {0, 0}, {80, 80}, "E", 46, kWhite);
  menu->totalEnergyText =
      Label("totalEnergyText", energy->transform(), {0.f, 0.5f}, {110, 0}, {170, 100}, "0", 48, kWhite);

  const engine::Ref<ToviMain> mainRef(main);
  const engine::Ref<MainMenuManager> menuRef(menu);
  PushButton("PlayButton", c, {0.5f, 0.5f}, {0, -40}, {520, 160}, kGreen, "PLAY")->onClick.AddListener([mainRef] {
    if (mainRef) mainRef->StartGame();
  });
  PushButton("ExitButton", c, {0.5f, 0.5f}, {0, -240}, {360, 110}, kRed, "EXIT")->onClick.AddListener([menuRef] {
    if (menuRef) menuRef->ExitGame();
  });

  GameObject* exitPanel = engine::CreateUiObject("ExitPanel", c);
  Rect(exitPanel)->Stretch();
  exitPanel->AddComponent<engine::Image>()->color = vec4(0.05f, 0.07f, 0.12f, 0.6f);
  engine::Image* card = Box("Card", exitPanel->transform(), {0.5f, 0.5f}, {0, 0}, {900, 460}, kWhite, 36);
  Label("Question", card->transform(), {0.5f, 1.f}, {0, -110}, {860, 100}, "QUIT THE GAME?", 64, kInk);
  PushButton("ExitYesBtn", card->transform(), {0.5f, 0.f}, {-200, 70}, {320, 120}, kRed, "YES")
      ->onClick.AddListener([menuRef] {
        if (menuRef) menuRef->ExitYesBtn();
      });
  PushButton("ExitNoBtn", card->transform(), {0.5f, 0.f}, {200, 70}, {320, 120}, kGreen, "NO")
      ->onClick.AddListener([menuRef] {
        if (menuRef) menuRef->ExitNoBtn();
      });
  exitPanel->SetActive(false);
  menu->ExitPanel = exitPanel;
}

// ---- scene 3: the shop ----------------------------------------------------------------------

void BuildContentError(const std::string& error) {
  GameObject* canvas = Backdrop("ContentErrorCanvas", kInk);
  engine::Text* t = Label("Error", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {1800, 900},
                          "The game's content could not be loaded:\n" + error, 34, kWhite, false);
  t->wrap = true;
  t->richText = false;
}

// Game components on the templates, so every copy carries them.
void DressTemplates(PrefabSet& prefabs) {
  if (GameObject* small = prefabs.BoxSmall.root) {
    auto* box = small->AddComponent<ToviBox>();
    box->Slots.assign(prefabs.BoxSmall.slots.begin(), prefabs.BoxSmall.slots.end());
    box->RenderObject = prefabs.BoxSmall.model;
  }
  if (GameObject* big = prefabs.BoxLarg.root) big->AddComponent<ToviBox>()->RenderObject = prefabs.BoxLarg.model;
  for (FurnitureTemplate& f : prefabs.furniture)
    if (f.root) f.root->AddComponent<ToviReference>();
}

ToviCharacter* BuildPlayer(const ShopLayout& shop, ToviController* controller) {
  // The body starts at local x = 0 under its parent, so the first real step is noticed.
  GameObject* root = GameObject::Create("PlayerRoot");
  if (shop.playerStart) root->transform()->SetPosition(shop.playerStart->position());
  GameObject* body = GameObject::Create("Player", root->transform());
  body->transform()->SetLocalPosition({0.f, 1.02f, 0.f});
  // The start heading is on the body, so the camera's own pitch starts at exactly 0.
  if (shop.playerStart) body->transform()->SetRotation(shop.playerStart->rotation());
  auto* cc = body->AddComponent<engine::CharacterController>();
  cc->radius = 0.35f;
  cc->height = 2.f;

  GameObject* cam = GameObject::Create("Main Camera", body->transform());
  cam->transform()->SetLocalPosition({0.f, 0.65f, 0.f});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 62.f;
  camera->nearClipPlane = 0.05f;
  camera->farClipPlane = 200.f;

  GameObject* holder = GameObject::Create("HolderBox", cam->transform());
  holder->transform()->SetLocalPosition({0.f, -0.35f, 0.85f});
  GameObject* eraser = GameObject::Create("Eraser", cam->transform());
  eraser->transform()->SetLocalPosition({0.28f, -0.3f, 0.6f});
  engine::Scene& s = *engine::Scene::Current();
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
  player->doorObject = shop.entranceDoor;
  player->computerObject = shop.InteractComputer;
  return player;
}

void AddTouchControls(const HudLayout& hud) {
  if (hud.joystickArea && !hud.joystickArea->GetComponent<engine::Joystick>()) {
    if (!hud.joystickArea->GetComponent<engine::Image>()) {
      auto* catcher = hud.joystickArea->AddComponent<engine::Image>();
      catcher->color = vec4(1, 1, 1, 0);
    }
    auto* stick = hud.joystickArea->AddComponent<engine::Joystick>();
    if (Transform* knob = hud.joystickArea->transform()->Find("Knob"))
      stick->handle = knob->gameObject()->GetComponent<engine::RectTransform>();
  }
  if (hud.touchPadArea && !hud.touchPadArea->GetComponent<engine::TouchPad>())
    hud.touchPadArea->AddComponent<engine::TouchPad>();
}

engine::AudioSource* Sound(Transform* parent, const std::string& name, const std::string& clip) {
  GameObject* g = GameObject::Create(name, parent);
  auto* a = g->AddComponent<engine::AudioSource>();
  a->clip = clip;
  return a;
}

template <class F>
void OnClick(engine::Button* b, F f) {
  if (b) b->onClick.AddListener(std::move(f));
}

void BuildPlay(engine::Scene& scene) {
  std::string error;
  if ((!Catalogue::instance() || !ShopPlan::instance()) && !LoadShopContent(g_launch.contentDir, &error)) {
    engine::Log::Error("Content: " + error);
    g_contentError = error;
    BuildContentError(error);
    return;
  }
  EnsureServices();  // a run that skipped the intro has not met them yet
  const Catalogue& catalogue = *Catalogue::instance();
  PrefabSet prefabs = BuildPrefabs(scene, catalogue);
  DressTemplates(prefabs);
  ShopLayout shop = BuildShop(scene, *ShopPlan::instance(), &prefabs);
  HudLayout hud = BuildHud(scene);
  AddTouchControls(hud);

  // The hub and its siblings.
  GameObject* hub = GameObject::Create("GameController");
  auto* controller = hub->AddComponent<ToviController>();
  auto* ui = hub->AddComponent<ToviUI>();
  hub->AddComponent<Tovidata>();
  auto* linker = hub->AddComponent<ToviLinker>();
  auto* spots = hub->AddComponent<ToviTransform>();
  auto* mods = hub->AddComponent<ToviMods>();

  ui->PanelComputer = hud.PanelComputer;
  ui->PanelSettings = hud.PanelSettings;
  ui->PanelLoginName = hud.PanelLoginName;
  ui->PanelColorize = hud.PanelColorize;
  ui->PanelPrices = hud.PanelPrices;
  ui->PanelController = hud.hudRoot;
  ui->CashText = hud.CashText;
  ui->Energy = hud.Energy;
  ui->dayEnd = hud.dayEnd;

  const std::array<engine::Button*, 20> buttons = hud.LinkerButtons();
  engine::Ref<engine::Button>* slots[20] = {
      &linker->BtnInteract, &linker->TurnOff,      &linker->Shop,        &linker->Customization,
      &linker->LeaveCash,   &linker->SettingBtn,   &linker->TutorialBtn, &linker->ActiveEraser,
      &linker->EmptyHand,   &linker->SoundBtn,     &linker->PickUp,      &linker->DataPrompt,
      &linker->DropBtn,     &linker->UnpackItem,   &linker->RotateLeft,  &linker->RotateRight,
      &linker->PlaceBtn,    &linker->MoveBtn,      &linker->FillShelfBtn, &linker->ChangePriceBtn};
  for (std::size_t i = 0; i < buttons.size(); ++i) *slots[i] = buttons[i];

  spots->ListSmallBox.assign(shop.ListSmallBox.begin(), shop.ListSmallBox.end());
  spots->ListBigBox.assign(shop.ListBigBox.begin(), shop.ListBigBox.end());
  spots->ListInsideRoom.assign(shop.ListInsideRoom.begin(), shop.ListInsideRoom.end());
  mods->BoxSmall = prefabs.BoxSmall.root;
  mods->BoxLarg = prefabs.BoxLarg.root;

  controller->NameStore = hud.NameStore;
  controller->CashValue = hud.CashValue;
  controller->StoreLevel = hud.StoreLevel;
  controller->LevelValueFill = hud.LevelValueFill;
  controller->dayShop = hud.dayShop;
  controller->timeShop = hud.timeShop;
  controller->completedCheckouttext = hud.completedCheckouttext;
  controller->objectiveCheckouts4Text = hud.objectiveCheckouts4Text;
  controller->objectiveCheckouts8Text = hud.objectiveCheckouts8Text;
  controller->objectiveCheckouts12Text = hud.objectiveCheckouts12Text;
  controller->objectiveCheckouts15Text = hud.objectiveCheckouts15Text;
  controller->objectiveCheckoutsGenericText = hud.objectiveCheckoutsGenericText;
  controller->objectiveCheckoutsGenericTotalText = hud.objectiveCheckoutsGenericTotalText;
  engine::Ref<GameObject>* blockers[8] = {&controller->BoxOne,  &controller->BoxTwo,   &controller->BoxThree,
                                          &controller->BoxFour, &controller->BoxFive,  &controller->BoxSix,
                                          &controller->BoxSeven, &controller->BoxEight};
  for (int i = 0; i < 8; ++i) *blockers[i] = shop.blockers[static_cast<std::size_t>(i)];
  controller->welcomeScreen = hud.welcomeScreen;
  controller->ObjectiveScreen = hud.ObjectiveScreen;
  controller->notificationCanvas = hud.notificationCanvas;
  if (hud.plusBtnCash) controller->plusBtnCash = hud.plusBtnCash->gameObject();
  if (hud.plusBtnEnergy) controller->plusBtnEnergy = hud.plusBtnEnergy->gameObject();
  controller->computerBg = hud.computerBg;
  controller->bankPage = hud.bankPage;
  controller->customizationPage = hud.customizationPage;
  controller->shopPage = hud.shopPage;
  controller->directionForEmptyShop = shop.directionForEmptyShop;
  controller->shopSignGameObject = shop.shopSign;
  controller->waypointIndicatorPrefab = prefabs.waypointIndicator;
  controller->flyingCardPos = shop.flyingCardPos;
  controller->userCashPos = shop.userCashPos;
  controller->userCoinsRandomPositions.assign(shop.userCoinsRandomPositions.begin(),
                                              shop.userCoinsRandomPositions.end());
  controller->NotificationPref = hud.NotificationPref;
  controller->toastPrefab = hud.toastPrefab;
  controller->toastParent = hud.toastParent;
  controller->computerObjectParent = shop.computerRoot;

  // The shop's recolourable surfaces.
  if (shop.root) shop.root->AddComponent<ToviCustomColor>()->SetRenders(shop.recolourable);

  // The computer, with the catalogue tabs bound to this scene's templates.
  if (hud.PanelComputer) {
    auto* computer = hud.PanelComputer->AddComponent<ComputerController>();
    computer->crossBtn = hud.computerCrossBtn;
    if (hud.computerBgRef) computer->bgRef = hud.computerBgRef->GetComponent<engine::RectTransform>();
    GameObject* tabs = GameObject::Create("CatalogueTabs", hud.PanelComputer->transform());
    for (std::size_t i = 0; i < prefabs.tabs.size(); ++i) {
      const std::string name = i < prefabs.tabNames.size() ? prefabs.tabNames[i] : "Tab" + std::to_string(i);
      auto* tab = GameObject::Create(name, tabs->transform())->AddComponent<ComputerButtons>();
      tab->ControllerCOMP = computer;
      tab->Items = prefabs.tabs[i];
      computer->COMP.emplace_back(tab);
    }
  }
  if (hud.computerBg) hud.computerBg->AddComponent<SelectedShopTabCatagory>();

  // The register the camera flies to.
  if (shop.cashCounter) shop.cashCounter->AddComponent<CashRegister>()->CameraReference = shop.CameraReference;

  // Managers of the scene.
  GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
  GameObject* audio = GameObject::Create("ToviAudioManager");
  auto* sounds = audio->AddComponent<ToviAudioManager>();
  sounds->clickSoundNew = Sound(audio->transform(), "clickSoundNew", "click");
  sounds->dayCompleteAudioSource = Sound(audio->transform(), "dayCompleteAudioSource", "chime_up");
  sounds->objectiverOpenSoundAudioSource = Sound(audio->transform(), "objectiverOpenSoundAudioSource", "chime");

  // The settings the controller seeds on the very first start.
  if (hud.PanelSettings) {
    const std::pair<const char*, SliderMods::Mode> settings[] = {
        {"ResolutionSetting", SliderMods::Mode::Resolution},
        {"CashierLookSetting", SliderMods::Mode::CashierLook},
        {"LookXSetting", SliderMods::Mode::LookSensX},
        {"LookYSetting", SliderMods::Mode::LookSensY}};
    for (const auto& [name, mode] : settings)
      GameObject::Create(name, hud.PanelSettings->transform())->AddComponent<SliderMods>()->Manager = mode;
  }

  ToviCharacter* player = BuildPlayer(shop, controller);

  // Scene wiring of the buttons whose operations have no caller in code.
  const engine::Ref<ToviController> c(controller);
  const engine::Ref<ToviCharacter> p(player);
  OnClick(hud.welcomeCloseButton, [c] {
    if (c) c->CloseWelcomeScreen();
  });
  OnClick(hud.objectiveCloseButton, [c] {
    if (c) c->CloseObjectiveScreen();
  });
  const engine::Ref<GameObject> computerPanel(hud.PanelComputer);
  OnClick(hud.plusBtnCash, [c, computerPanel] {
    if (computerPanel) computerPanel->SetActive(true);
    if (c) {
      c->PlusBtnCashDirectPressed();
      c->PlusBtnCashPressed();
    }
  });
  OnClick(hud.plusBtnEnergy, [c, computerPanel] {
    if (computerPanel) computerPanel->SetActive(true);
    if (c) c->PlusBtnEnergyPressed();
  });
  OnClick(hud.SoundBtn, [c] {
    if (c) c->enableDisableSound();
  });
  OnClick(hud.SettingBtn, [p] {
    if (p) p->SettingBtnPressed();
  });
  const engine::Ref<GameObject> settings(hud.PanelSettings), colorize(hud.PanelColorize), prices(hud.PanelPrices),
      login(hud.PanelLoginName);
  OnClick(hud.settingsCloseButton, [settings, p] {
    if (settings) settings->SetActive(false);
    if (p) p->SettingCrossPressed();
  });
  OnClick(hud.colorizeCloseButton, [colorize] {
    if (colorize) colorize->SetActive(false);
  });
  OnClick(hud.pricesCloseButton, [prices] {
    if (prices) prices->SetActive(false);
  });
  OnClick(hud.loginConfirm, [login] {
    if (login) login->SetActive(false);
  });
  // Tapping the shop's name opens the name entry.
  if (hud.NameStore) {
    hud.NameStore->raycastTarget = true;
    OnClick(hud.NameStore->gameObject()->AddComponent<engine::Button>(), [c] {
      if (c) c->SetNameChange();
    });
  }
}

}  // namespace

void RegisterScenes(engine::Scene& scene, const LaunchOptions& options) {
  g_launch = options;
  scene.RegisterScene(Tovimont::scenes::kSplash, "Splash", BuildSplash);
  scene.RegisterScene(Tovimont::scenes::kHomeLoading, "HomeLoading", BuildHomeLoading);
  scene.RegisterScene(Tovimont::scenes::kMainMenu, "MainMenu", BuildMainMenu);
  scene.RegisterScene(Tovimont::scenes::kPlay, "Play", BuildPlay);
}

const std::string& ContentError() { return g_contentError; }

int FirstScene(const LaunchOptions& options) {
  return options.skipIntro ? Tovimont::scenes::kPlay : Tovimont::scenes::kSplash;
}

engine::DataValue AutomationState() {
  using engine::DataValue;
  auto& store = engine::PreferenceStore::Instance();
  DataValue game = DataValue::MakeObject();
  game.Set("money", store.GetFloat(ToviRef::CashValue, 0.f));
  game.Set("energy", store.GetInt(ToviRef::EnergyValue, 0));
  game.Set("day", store.GetInt("DaysCounter", 1));
  game.Set("storeLevel", store.GetFloat(ToviRef::StoreLevel, 0.f));
  game.Set("storePoints", store.GetFloat(ToviRef::LevelPickedValue, 0.f));
  static constexpr const char* kStates[] = {"GamePause", "GameRun", "GameShop"};
  const int state = static_cast<int>(ToviController::currentGameState);
  game.Set("gameState", state >= 0 && state < 3 ? kStates[state] : "unknown");

  ToviController* controller = ToviController::instance.get();
  game.Set("clock", controller && controller->timeShop ? DataValue(controller->timeShop->text) : DataValue());

  DataValue flags = DataValue::MakeObject();
  if (auto* b = GameObject::FindObjectOfType<BooleanManager>(true)) {
    struct FlagReader final : engine::FieldVisitor {
      DataValue* out;
      void Visit(std::string_view name, const engine::FieldPtr& f) override {
        if (auto* p = std::get_if<bool*>(&f)) out->Set(name, **p);
      }
    } reader;
    reader.out = &flags;
    b->Fields(reader);
  }
  game.Set("flags", std::move(flags));

  DataValue buttons = DataValue::MakeArray();
  // The registry sits beside the controller (the controller's own reference is set at its start).
  if (ToviLinker* linker = controller ? controller->gameObject()->GetComponent<ToviLinker>() : nullptr) {
    linker->ForEachButton([&](std::string_view name, engine::Button* b) {
      DataValue e = DataValue::MakeObject();
      e.Set("name", name);
      const bool shown = b && b->gameObject()->activeInHierarchy();
      e.Set("shown", shown);
      e.Set("pressable", shown && b->IsInteractable());
      buttons.Push(std::move(e));
    });
  }
  game.Set("buttons", std::move(buttons));

  DataValue panels = DataValue::MakeArray();
  if (controller) {
    std::vector<GameObject*> candidates = {controller->welcomeScreen.get(), controller->ObjectiveScreen.get()};
    if (ToviUI* ui = controller->gameObject()->GetComponent<ToviUI>())
      for (GameObject* g : {ui->PanelComputer.get(), ui->PanelSettings.get(), ui->PanelLoginName.get(),
                            ui->PanelColorize.get(), ui->PanelPrices.get()})
        candidates.push_back(g);
    for (GameObject* g : candidates)
      if (g && g->activeInHierarchy()) panels.Push(g->name);
  }
  if (auto* menu = GameObject::FindObjectOfType<MainMenuManager>())
    if (menu->ExitPanel && menu->ExitPanel->activeInHierarchy()) panels.Push(menu->ExitPanel->name);
  game.Set("panels", std::move(panels));

  DataValue notes = DataValue::MakeArray();
  if (controller)
    for (const std::string& n : controller->NotificationsOnScreen()) notes.Push(n);
  game.Set("notifications", std::move(notes));
  DataValue toasts = DataValue::MakeArray();
  if (engine::Scene::Current())
    for (const std::string& t : engine::Toast::Visible()) toasts.Push(t);
  game.Set("toasts", std::move(toasts));
  return game;
}

}  // namespace game
