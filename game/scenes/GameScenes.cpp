#include "game/scenes/GameScenes.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/SaveCheck.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"

#include "game/ads/ServicesSetup.h"
#include "game/adtriggers/AdTriggersFeature.h"
#include "game/computer/ComputerBuilder.h"
#include "game/computer/ComputerController.h"
#include "game/computer/ComputerFeature.h"
#include "game/computer/OrderingState.h"
#include "game/core/CoreFeature.h"
#include "game/core/HomeLoading.h"
#include "game/core/HudFrameBuilder.h"
#include "game/core/MainMenuManager.h"
#include "game/core/SceneLoadMode.h"
#include "game/core/ToviController.h"
#include "game/core/ToviMain.h"
#include "game/core/ToviRef.h"
#include "game/core/ToviUI.h"
#include "game/core/splashLoading.h"
#include "game/customers/CustomerReport.h"
#include "game/customers/CustomersFeature.h"
#include "game/customers/StoreDayEnd.h"
#include "game/kit/PlayContext.h"
#include "game/kit/SceneKit.h"
#include "game/kit/SceneLook.h"
#include "game/kit/ShopPlan.h"
#include "game/player/BooleanManager.h"
#include "game/player/InteractionWiring.h"
#include "game/player/PlayerFeature.h"
#include "game/player/ToviLinker.h"
#include "game/progress/EndDayScript.h"
#include "game/progress/ProgressBuilder.h"
#include "game/progress/ProgressContent.h"
#include "game/progress/ProgressFeature.h"
#include "game/progress/ProgressState.h"
#include "game/scenes/ShopContent.h"
#include "game/settings/BackKey.h"
#include "game/settings/GameSounds.h"
#include "game/settings/SettingsBuilder.h"
#include "game/settings/SettingsFeature.h"
#include "game/shop/ShopFeature.h"
#include "game/stock/StockBuilder.h"
#include "game/stock/StockFeature.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using glm::vec2;
using glm::vec4;
using namespace uikit;

// A copy of the launch options, since the scene builders run later and take only the scene as
// argument.
LaunchOptions g_launch;
// Filled by EnsureContent when loading fails, and read from outside through ContentError.
std::string g_contentError;

// A screen canvas filled with one colour.
GameObject* Backdrop(engine::Scene& s, const std::string& canvasName, vec4 colour) {
  GameObject* canvas = ScreenCanvas(s, canvasName);
  Rect(Cover(s, "Background", canvas->transform(), colour, true))->ignoreSafeArea = true;
  return canvas;
}

// The analytics, remote-configuration and advertising managers, unless they exist; each keeps
// its object across scene loads. Made outside the splash, the ad manager stays in its scene.
void EnsureServices() { CreateServiceObjects(g_launch.contentDir); }

// The game's own toasts, objects shown for a moment: the HUD's (copies of the controller's
// template under its toast parent), the terminal's wrong amount and the computer's refusals.
std::vector<std::string> GameToastsOnScreen(ToviController* controller) {
  std::vector<GameObject*> shown;
  if (controller) {
    if (Transform* parent = controller->toastParent.get())
      for (int i = 0; i < parent->childCount(); ++i) shown.push_back(parent->GetChild(i)->gameObject());
    shown.push_back(controller->wrongValueEnteredToast.get());
  }
  if (auto* computer = GameObject::FindObjectOfType<ComputerController>(true))
    for (GameObject* g : {computer->notEnoughMoneyToast.get(), computer->levelReachToast.get(),
                          computer->notEnoughMoneyShopToast.get()})
      shown.push_back(g);
  std::vector<std::string> out;
  for (GameObject* g : shown) {
    if (!g || g->IsDestroyPending() || !g->activeInHierarchy()) continue;
    // Its words: the first of its texts that says something.
    std::string words;
    for (const engine::Text* t : g->GetComponentsInChildren<engine::Text>())
      if (!t->text.empty()) {
        words = t->text;
        break;
      }
    out.push_back(words.empty() ? g->name : words);
  }
  return out;
}

// ---- scenes 0 to 2 --------------------------------------------------------------------------

void BuildSplash(engine::Scene& s) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  GameObject* canvas = Backdrop(s, "SplashCanvas", c.sky);
  Transform* t = canvas->transform();
  PlacedLabel(s, "Title", t, kCenter, {0, 80}, {1400, 200}, look.Text("gameTitle"), 150, c.white);
  PlacedLabel(s, "Subtitle", t, kCenter, {0, -60}, {1400, 80}, look.Text("tagline"), 56, c.white, false);
  auto* splash = canvas->AddComponent<splashLoading>();
  // The bar's fill image is handed to the component, which has no other link to it here;
  // HomeLoading below gets its bar in the same way.
  splash->fillImage = ProgressBar(s, t, {0, 160}, {1100, 44}, c.menuGold);
  // The advertising manager leaves the splash after its delay (or when the launch ad closes).
  EnsureServices();
}

void BuildHomeLoading(engine::Scene& s) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  GameObject* canvas = Backdrop(s, "HomeLoadingCanvas", c.menuInk);
  Transform* t = canvas->transform();
  PlacedLabel(s, "Title", t, kCenter, {0, 60}, {1400, 160}, look.Text("gameTitle"), 110, c.menuGold);
  PlacedLabel(s, "Loading", t, kBottom, {0, 240}, {800, 70}, look.Text("loading"), 44, c.white);
  canvas->AddComponent<HomeLoading>()->fillImage = ProgressBar(s, t, {0, 160}, {1100, 44}, c.menuGold);
}

// A pill with a coin holding a sign, and the value it shows.
engine::Text* Purse(engine::Scene& s, Transform* parent, const char* name, vec2 pos, float width, vec4 coin,
                    const char* sign, vec4 signColour, const char* valueName, const char* value, vec4 valueColour) {
  // Corner radii are half the heights (50 of 100 here, 40 of 80 for the coin), which gives round
  // ends and a round coin.
  GameObject* pill = Panel(s, name, parent, kTopLeft, pos, {width, 100}, vec4(0, 0, 0, 0.3f), 50, true);
  GameObject* badge = Panel(s, "Coin", pill->transform(), kLeft, {10, 0}, {80, 80}, coin, 40, true);
  PlacedLabel(s, "Sign", badge->transform(), kCenter, {0, 0}, {80, 80}, sign, 46, signColour);
  // The coin covers 10 to 90 from the left, so the value starts at 110. Subtracting 130 from the
  // width leaves 20 free on the right: a 440 pill has a 310 wide label ending at 420. The label is
  // returned so that the caller can keep it for updates.
  return PlacedLabel(s, valueName, pill->transform(), kLeft, {110, 0}, {width - 130, 100}, value, 48, valueColour);
}

void BuildMainMenu(engine::Scene& s) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  GameObject* canvas = Backdrop(s, "MainMenuCanvas", c.sky);
  Transform* t = canvas->transform();
  // Both components sit on the canvas object: MainMenuManager gets the purse texts and the exit
  // panel, ToviMain starts the game.
  auto* menu = canvas->AddComponent<MainMenuManager>();
  auto* main = canvas->AddComponent<ToviMain>();
  PlacedLabel(s, "Title", t, kTop, {0, -190}, {1400, 180}, look.Text("gameTitle"), 140, c.white);

  // Money and energy pills, each with its coin.
  menu->totalCashText =
      Purse(s, t, "CashPanel", {40, -40}, 440, c.menuGold, "$", c.menuInk, "totalCashText", "0.00", c.menuGold);
  // The cash pill runs from 40 to 480, so starting at 500 leaves a gap of 20. Widening the first
  // pill means moving this one.
  menu->totalEnergyText =
      Purse(s, t, "EnergyPanel", {500, -40}, 300, c.sky, "E", c.white, "totalEnergyText", "0", c.white);

  // The button callbacks capture these Refs by value and test them, so a press after the component
  // is gone does nothing.
  const engine::Ref<ToviMain> mainRef(main);
  const engine::Ref<MainMenuManager> menuRef(menu);
  PillButton(s, "PlayButton", t, kCenter, {0, -40}, {520, 160}, c.menuGreen, look.Text("playButton"))
      ->onClick.AddListener([mainRef] {
        if (mainRef) mainRef->StartGame();
      });
  PillButton(s, "ExitButton", t, kCenter, {0, -240}, {360, 110}, c.menuRed, look.Text("exitButton"))
      ->onClick.AddListener([menuRef] {
        if (menuRef) menuRef->ExitGame();
      });

  // Created after the title, purses and buttons so that, once shown, it covers them.
  GameObject* exitPanel = Cover(s, "ExitPanel", t, vec4(0.05f, 0.07f, 0.12f, 0.6f), true);
  GameObject* card = Panel(s, "Card", exitPanel->transform(), kCenter, {0, 0}, {900, 460}, c.white, 36, true);
  PlacedLabel(s, "Question", card->transform(), kTop, {0, -110}, {860, 100}, look.Text("quitQuestion"), 64, c.menuInk);
  // The two answers are 320 wide and centred at -200 and 200, so they span -360 to -40 and 40 to
  // 360 on the 900 wide card, with 80 between them.
  PillButton(s, "ExitYesBtn", card->transform(), kBottom, {-200, 70}, {320, 120}, c.menuRed, look.Text("quitYes"))
      ->onClick.AddListener([menuRef] {
        if (menuRef) menuRef->ExitYesBtn();
      });
  PillButton(s, "ExitNoBtn", card->transform(), kBottom, {200, 70}, {320, 120}, c.menuGreen, look.Text("quitNo"))
      ->onClick.AddListener([menuRef] {
        if (menuRef) menuRef->ExitNoBtn();
      });
  // The panel is built complete and then hidden, so opening it later only takes activating it.
  exitPanel->SetActive(false);
  menu->ExitPanel = exitPanel;
}

// ---- scene 3: the shop ----------------------------------------------------------------------

void BuildContentError(engine::Scene& s, const std::string& error) {
  const Palette& c = Colours();
  GameObject* canvas = Backdrop(s, "ContentErrorCanvas", c.menuInk);
  engine::Text* t = PlacedLabel(s, "Error", canvas->transform(), kCenter, {0, 0}, {1800, 900},
                                "The game's content could not be loaded:\n" + error, 34, c.white, false);
  // Error text can be long and may hold characters that look like markup, so it is wrapped and
  // shown literally.
  t->wrap = true;
  t->richText = false;
}

// The content the shop is built from, loaded once; false (with the error screen up) when it is broken.
bool EnsureContent(engine::Scene& s) {
  std::string error;
  if (Catalogue::instance() && ShopPlan::instance() && SceneLook::instance() && ProgressContent::instance())
    return true;
  if (LoadShopContent(g_launch.contentDir, &error)) return true;
  engine::Log::Error("Content: " + error);
  g_contentError = error;
  BuildContentError(s, error);
  return false;
}

// The back key's panels, in the order it looks for an open one. The shop-name entry has no way
// out but its own confirmation, so it keeps the key while it shows.
void AddBackKey(PlayContext& ctx) {
  ctx.On(Step::Last, [](PlayContext& c) {
    auto* back = c.scene.CreateGameObject("BackKey")->AddComponent<BackKey>();
    auto add = [&](GameObject* panel, engine::Button* close) {
      if (panel) back->panels.emplace_back(panel, close);
    };
    const FirstStartLayout& first = c.Get<FirstStartLayout>();
    const ColourPanelLayout& colour = c.Get<ColourPanelLayout>();
    const PricePanelLayout& prices = c.Get<PricePanelLayout>();
    const SettingsHudLayout& settings = c.Get<SettingsHudLayout>();
    const ProgressHudLayout& progress = c.Get<ProgressHudLayout>();
    const ComputerPanelLayout& computer = c.Get<ComputerPanelLayout>();
    add(first.PanelLoginName, nullptr);
    add(colour.PanelColorize, colour.colorizeCloseButton);
    add(prices.PanelPrices, prices.pricesCloseButton);
    add(settings.PanelSettings, settings.settingsCloseButton);
    add(progress.PanelTutorial1, progress.tutorialBoardClose);
    add(first.ObjectiveScreen, first.objectiveCloseButton);
    add(first.welcomeScreen, first.welcomeCloseButton);
    add(computer.PanelComputer, computer.TurnOff);
    back->settingsButton = settings.SettingBtn;
  });
}

void BuildPlay(engine::Scene& scene) {
  if (!EnsureContent(scene)) return;
  EnsureServices();                                       // a run that skipped the intro has not met them yet
  savecheck::Check(engine::PreferenceStore::Instance());  // before anything reads the save
  PlayContext ctx(scene, *ShopPlan::instance(), Look());
  AddPlayFeatures(ctx);
  ctx.Run();
}

}  // namespace

void RegisterScenes(engine::Scene& scene, const LaunchOptions& options) {
  // Stored before any builder is registered, since the builders take the content folder from this
  // copy.
  g_launch = options;
  DefineGameSounds();
  // The screens before the play scene show the look's texts; a broken file is reported when the
  // play scene loads all the content.
  SceneLook::Load(options.contentDir, nullptr);
  // Only the function is registered here; the scene's objects are made when the builder is called.
  // The indices come from shared constants, which FirstScene uses too.
  scene.RegisterScene(Tovimont::scenes::kSplash, "Splash", BuildSplash);
  scene.RegisterScene(Tovimont::scenes::kHomeLoading, "HomeLoading", BuildHomeLoading);
  scene.RegisterScene(Tovimont::scenes::kMainMenu, "MainMenu", BuildMainMenu);
  scene.RegisterScene(Tovimont::scenes::kPlay, "Play", BuildPlay);
}

// The play scene's features. Each builds its part from content in the steps it registers; the
// steps run in their own order once all are registered, and the HUD stacks by layer.
void AddPlayFeatures(PlayContext& ctx) {
  AddShop(ctx);        // the building, its decoration and named places
  AddCustomers(ctx);   // the cash counter, the customers and the register
  AddComputer(ctx);    // the desk, the expansions' walls, the computer's panels and screen
  AddStock(ctx);       // the templates, the bin and the price panel
  AddCore(ctx);        // the HUD's canvas, read-outs, messages and first-start screens; the hub
  AddPlayer(ctx);      // the touch controls, the action buttons and the player
  AddSettings(ctx);    // the sounds, the settings buttons and panel
  AddProgress(ctx);    // the day, the objectives and the tutorial
  AddAdTriggers(ctx);  // the idle break, the rewarded offers and the network notice
  AddBackKey(ctx);     // the back key over every closable panel
}

const std::string& ContentError() { return g_contentError; }

// Decides from its argument alone, so it does not depend on RegisterScenes having run.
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
  // The day's and the computer's own buttons, beside the action buttons.
  auto listButton = [&](std::string_view name, engine::Button* b) {
    DataValue e = DataValue::MakeObject();
    e.Set("name", name);
    const bool shown = b && b->gameObject()->activeInHierarchy();
    e.Set("shown", shown);
    e.Set("pressable", shown && b->IsInteractable());
    buttons.Push(std::move(e));
  };
  if (controller) {
    ToviUI* ui = controller->gameObject()->GetComponent<ToviUI>();
    listButton("dayEnd", ui ? ui->dayEnd.get() : nullptr);
    engine::Button* next = nullptr;
    if (EndDayScript* e = EndDayScript::instance.get())
      if (e->endDayPanel)
        if (Transform* t = e->endDayPanel->transform()->Find("Card/NextDay"))
          next = t->gameObject()->GetComponent<engine::Button>();
    listButton("NextDay", next);
    engine::Button* cross = nullptr;
    if (auto* computer = GameObject::FindObjectOfType<ComputerController>(true))
      if (computer->crossBtn) cross = computer->crossBtn->GetComponent<engine::Button>();
    listButton("crossBtn", cross);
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
  for (const std::string& t : GameToastsOnScreen(controller)) toasts.Push(t);
  game.Set("toasts", std::move(toasts));
  AddInteractionState(game);
  AddOrderingState(game);
  game.Set("customers", CustomersReport());
  game.Set("register", RegisterReport());
  AddProgressState(game);
  return game;
}

}  // namespace game
