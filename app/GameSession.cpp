#include "app/GameSession.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>

#include "app/Automation.h"
#include "app/DemoScene.h"
#include "app/Frontend.h"
#include "engine/core/AssetCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/services/Application.h"
#include "engine/services/ServiceSettings.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/ServicesSetup.h"
#include "game/computer/OrderManager.h"
#include "game/customers/StoreDayEnd.h"
#include "game/hub/ToviController.h"
#include "game/scenes/GameScenes.h"

namespace {
// Text as DataValue::Dump writes it and the parser reads it back: bytes that are not UTF-8 become
// U+FFFD. Plain ASCII, nearly every text of the state, needs no round trip.
std::string AsJsonText(const std::string& s) {
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return s;
  return app::Json::parse(app::Json(s).dump(-1, ' ', false, app::Json::error_handler_t::replace)).get<std::string>();
}

// The same value as parsing DataValue::Dump's text (integers as the parser types them,
// non-finite numbers as null), without writing and reading the text: the bot asks for the
// state every few frames.
app::Json Convert(const engine::DataValue& v) {
  switch (v.type()) {
    case engine::DataValue::Type::Bool:
      return v.AsBool();
    case engine::DataValue::Type::Number: {
      const double d = v.AsNumber();
      if (v.IsIntegral() && std::abs(d) < 9.0e15) {
        const auto i = static_cast<long long>(d);
        if (i >= 0) return static_cast<unsigned long long>(i);
        return i;
      }
      if (!std::isfinite(d)) return nullptr;
      return d;
    }
    case engine::DataValue::Type::String:
      return AsJsonText(v.AsString());
    case engine::DataValue::Type::Array: {
      app::Json a = app::Json::array();
      for (const auto& e : v.AsArray()) a.push_back(Convert(e));
      return a;
    }
    case engine::DataValue::Type::Object: {
      app::Json o = app::Json::object();
      for (const auto& [k, e] : v.AsObject()) o[AsJsonText(k)] = Convert(e);
      return o;
    }
    default:
      return nullptr;
  }
}

app::Json ToJson(const engine::DataValue& v) {
  try {
    return Convert(v);
  } catch (...) {
    return app::Json::object();
  }
}

// ---- what the automation protocol reaches beyond the scene ----

app::Json GameState() { return ToJson(game::AutomationState()); }

std::pair<std::string, app::Json> PrefGet(const std::string& key) {
  auto& st = engine::PreferenceStore::Instance();
  switch (st.Kind(key)) {
    case engine::PrefKind::Text:
      return {"text", st.GetString(key)};
    case engine::PrefKind::Int:
      return {"int", st.GetInt(key)};
    case engine::PrefKind::Float:
      return {"float", st.GetFloat(key)};
    default:
      return {"none", nullptr};
  }
}

std::string PrefSet(const std::string& key, const std::string& kind, const app::Json& v) {
  auto& st = engine::PreferenceStore::Instance();
  bool written = false;
  if (kind == "text") {
    if (!v.is_string()) return "a text value is needed";
    written = st.SetString(key, v.get<std::string>());
  } else if (kind == "int") {
    // An unsigned number past the range of long long would read back wrapped.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT32_MAX)) ||
        v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX)
      return "a 32-bit whole number is needed";
    written = st.SetInt(key, static_cast<int32_t>(v.get<long long>()));
  } else if (kind == "float") {
    // Past the float range the value would be stored as infinity.
    if (!v.is_number() || !std::isfinite(v.get<double>()) ||
        std::fabs(v.get<double>()) > std::numeric_limits<float>::max())
      return "a finite number within the 32-bit float range is needed";
    written = st.SetFloat(key, v.get<float>());
  } else {
    return "kind must be text, int or float";
  }
  if (!written)
    return "the value is kept for this run but was not saved: " +
           (st.writeProblem().empty() ? std::string("the store keeps values in memory only") : st.writeProblem());
  return "";
}

std::string HoldAxis(const std::string& name, float value, int frames) {
  if (!engine::Input::SetAxisOverride(name, value, frames)) return "no axis named '" + name + "'";
  return "";
}

// Far enough for anything in the world; past it the look direction's length overflows a float.
constexpr double kMaxLookDistance = 1e6;

std::string LookAt(engine::Scene& scene, const app::Json& req) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return "no camera";
  glm::vec3 point;
  if (req.contains("point")) {
    const app::Json& p = req["point"];
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
      return "point must be [x, y, z]";
    for (std::size_t i = 0; i < 3; ++i)
      if (!std::isfinite(p[i].get<double>()) || std::fabs(p[i].get<double>()) > kMaxLookDistance)
        return "point must be [x, y, z] within 1000000 m of the world's origin";
    point = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  } else if (req.contains("object") && req["object"].is_string()) {
    engine::GameObject* g = scene.Find(req["object"].get<std::string>(), false);
    if (!g) return "no active object '" + req["object"].get<std::string>() + "'";
    point = g->transform()->position();
  } else {
    return "look_at needs \"object\" or \"point\"";
  }
  if (glm::distance(point, cam->transform()->position()) < 1e-4f) return "the camera stands at that point";
  if (glm::distance(point, cam->transform()->position()) > kMaxLookDistance)
    return "that point is too far from the camera to look at";
  // The player's look works from the camera's own rotation, so turning it is enough.
  const glm::quat before = cam->transform()->rotation();
  cam->transform()->LookAt(point);
  const glm::quat after = cam->transform()->rotation();
  if (!std::isfinite(after.x) || !std::isfinite(after.y) || !std::isfinite(after.z) || !std::isfinite(after.w)) {
    cam->transform()->SetRotation(before);  // a camera once turned to NaN stays lost for the run
    return "cannot look at that point";
  }
  return "";
}

app::AutomationHooks MakeAutomationHooks(engine::Scene& scene, app::Frontend& frontend) {
  app::AutomationHooks hooks;
  app::Frontend* fe = &frontend;
  hooks.gameState = GameState;
  hooks.prefGet = PrefGet;
  hooks.prefSet = PrefSet;
  hooks.press = [fe](const std::string& t) { return fe->PressObject(t, false); };
  hooks.tapWorld = [fe](const std::string& t) { return fe->PressObject(t, true); };
  hooks.screenshot = [fe](const std::string& f) { return fe->Screenshot(f); };
  hooks.axis = HoldAxis;
  hooks.lookAt = [&scene](const app::Json& req) { return LookAt(scene, req); };
  return hooks;
}
}  // namespace

namespace app {

std::unique_ptr<GameSession> GameSession::Open(const Options& opt, bool inProcessAutomation, std::string* error,
                                               int* status) {
  auto fail = [&](std::string why, int code) -> std::unique_ptr<GameSession> {
    *error = std::move(why);
    *status = code;
    return nullptr;
  };
  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  if (ec) return fail("cannot create the data folder " + opt.dataDir + ": " + ec.message(), 1);
  std::filesystem::create_directories(opt.stateDir, ec);
  // Generated sounds and icons are kept here between runs.
  engine::AssetCache::SetFolder(std::filesystem::path(opt.dataDir) / "cache");

  std::unique_ptr<GameSession> s(new GameSession());
  s->options_ = opt;
  engine::PreferenceStore& store = engine::PreferenceStore::OpenInstance(opt.dataDir);
  if (store.recoveredFromCorruption())
    engine::Log::Warning("The save could not be read and was moved aside to " + store.movedAsidePath().string() +
                         "; a fresh game starts.");

  // A session opened again in the same process (the simulator's restarts) starts as a new
  // process would: the clocks from zero, the random source from the seed, the delivery counter
  // from its first value, the game running, no evening.
  engine::Time::Reset();
  ToviController::orderCounter = -2;
  ToviController::currentGameState = GameState::GameRun;
  StoreDayEnd::dayEnd = false;
  engine::Random::InitState(opt.seedGiven ? opt.seed : static_cast<uint64_t>(std::time(nullptr)));
  if (opt.headless) {
    // Deliveries count the time away from the game by the wall clock. A headless run plays faster
    // than real time and must repeat exactly, so within the run the clock follows the game's
    // time from the moment it started (or from --clock-start); time between two runs still counts.
    const int64_t startMs =
        opt.clockStartMs >= 0
            ? opt.clockStartMs
            : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    OrderManager::WallClockMs = [startMs] {
      return startMs + static_cast<int64_t>(std::llround(engine::Time::unscaledTime * 1000.0));
    };
  }
  s->scene_ = std::make_unique<engine::Scene>();
  engine::Scene& scene = *s->scene_;
  std::string why;
  s->frontend_ = Frontend::Create(opt, &why);
  if (!s->frontend_) return fail("cannot open the window: " + why + "\n(use --headless to run without one)", 1);
  s->frontend_->Install(scene);

  engine::ServiceConfig::SetAppFolder(kDataFolder);
  engine::ServiceConfig::SetRepeatable(opt.headless);
  game::LaunchOptions launch;
  launch.headless = opt.headless;
  launch.skipIntro = opt.skipIntro;
  launch.dataDir = opt.dataDir;
  launch.stateDir = opt.stateDir;
  launch.contentDir = opt.contentDir.empty() ? std::string(TOVI_CONTENT_DIR) : opt.contentDir;
  launch.remoteConfig = opt.remoteConfig;
  launch.serviceFlags = opt.serviceFlags;
  if (!game::ConfigureServices(launch, &why)) return fail(why, 2);
  // Links open in the system browser only from a window run.
  engine::Application::SetSystemUrlOpening(!opt.headless);
  game::RegisterScenes(scene, launch);
  RegisterDemoScene(scene);

  if (!opt.automation.empty() || inProcessAutomation) {
    s->automation_ = std::make_unique<AutomationServer>(scene, MakeAutomationHooks(scene, *s->frontend_));
    if (!inProcessAutomation && !s->automation_->Start(opt.automation, &why)) return fail(why, 1);
  }

  scene.LoadSceneNow(opt.demo ? kDemoSceneIndex : game::FirstScene(launch));
  if (store.recoveredFromCorruption())
    scene.GetSystem<engine::UiSystem>()->ShowToast(
        "Your saved game could not be read. It was kept aside and a new game has started.", 8.f);
  s->NoticeSaving();
  return s;
}

GameSession::~GameSession() { Finish(); }

// Whenever saving stops working the player hears why (again every minute), and when it is back.
void GameSession::NoticeSaving() {
  const std::string& why = engine::PreferenceStore::Instance().writeProblem();
  const bool remind = !why.empty() && framesRun_ - savingNoticeFrame_ >= 3600;
  if (why == savingProblemShown_ && !remind) return;
  auto* ui = scene_->GetSystem<engine::UiSystem>();
  if (!ui) return;
  if (!why.empty())
    ui->ShowToast("Progress cannot be saved: " + why + ". The game keeps trying.", 10.f);
  else
    ui->ShowToast("Progress is being saved again.", 4.f);
  savingProblemShown_ = why;
  savingNoticeFrame_ = framesRun_;
}

void GameSession::Frame() {
  scene_->Frame(frontend_->NextFrameDelta());
  // What the start made is written once it is on screen, not before.
  if (++framesRun_ == 1) engine::AssetCache::Flush();
  NoticeSaving();
  if (automation_) automation_->FrameDone();
}

bool GameSession::Ended() const {
  return frontend_->quitRequested() || engine::Application::quitRequested() ||
         (automation_ && automation_->quitRequested());
}

int GameSession::Run(const volatile std::sig_atomic_t* stop) {
  const Options& opt = options_;
  while (!*stop && !Ended()) {
    if (opt.frames >= 0 && framesRun_ >= opt.frames) break;
    int frames = 1;
    if (automation_) {
      frames = automation_->Pump(/*block=*/opt.headless);
      if (automation_->quitRequested()) break;
      if (opt.headless && frames == 0) {
        if (automation_->inputClosed()) break;
        continue;
      }
      frames = std::max(frames, 1);
    }
    for (int i = 0; i < frames && !*stop; ++i) {
      Frame();
      if (opt.frames >= 0 && framesRun_ >= opt.frames) break;
    }
  }
  return Finish();
}

int GameSession::Finish() {
  if (finished_) return 0;
  finished_ = true;
  int status = 0;
  if (!game::ContentError().empty()) {
    std::fprintf(stderr, "tovimart: the game's content could not be loaded:\n%s", game::ContentError().c_str());
    status = 3;
  }
  if (frontend_ && !options_.screenshot.empty()) {
    const std::string err = frontend_->Screenshot(options_.screenshot);
    if (!err.empty()) {
      std::fprintf(stderr, "tovimart: %s\n", err.c_str());
      status = 1;
    }
  }
  if (automation_) automation_->Stop();
  engine::AssetCache::Flush();
  frontend_.reset();
  engine::PreferenceStore::CloseInstance();
  return status;
}

}  // namespace app
