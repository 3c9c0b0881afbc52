#pragma once
// Fixtures of the game's tests: a fresh save store in a temporary folder, silent audio, a fresh
// clock and input, and (for scene tests) the real scenes built from content/.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Application.h"
#include "engine/services/ServiceSettings.h"
#include "game/core/GameState.h"
#include "game/hub/ToviController.h"
#include "game/scenes/GameScenes.h"
#include "tests/common/TempDir.h"

namespace gametest {

namespace fs = std::filesystem;

using tovitest::TempDir;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Random::InitState(1);
    engine::Input::Reset();
    engine::Physics::gravity = {0.f, -9.81f, 0.f};
    recorder = engine::Audio::UseNull();
    engine::AudioListener::volume = 1.f;
    engine::RenderSettings::renderScale = 1.f;
    engine::Application::ResetForTests();
    engine::ServiceConfig::Reset();
    engine::ServiceConfig::SetStateDir((dir.path() / "state").string());
    engine::PreferenceStore::OpenInstance(dir.path());
    ToviController::currentGameState = GameState::GameRun;
    ToviController::orderCounter = -2;
    scene = std::make_unique<engine::Scene>();
    scene->inputHook = [this] { scene->GetSystem<engine::InputSystem>()->BeginFrame(); };
  }
  void TearDown() override {
    scene.reset();
    engine::Input::Reset();
    engine::PreferenceStore::CloseInstance();
  }

  engine::PreferenceStore& Store() { return engine::PreferenceStore::Instance(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  // The game's scenes from content/, as the executable registers them.
  void RegisterGameScenes() {
    game::LaunchOptions options;
    options.headless = true;
    options.contentDir = TOVI_CONTENT_DIR;
    options.dataDir = dir.path().string();
    game::RegisterScenes(*scene, options);
  }
  // Builds the play scene and runs its first frame (every Awake, then every Start).
  ToviController* StartPlayScene() {
    RegisterGameScenes();
    scene->LoadSceneNow(3);
    Frames(1);
    return ToviController::instance.get();
  }
  // Ends this visit of the play scene and starts the next one, as ending a day does.
  ToviController* RestartPlayScene() {
    scene->LoadScene(3);
    Frames(1);  // the reload happens at the end of this frame
    Frames(1);
    return ToviController::instance.get();
  }

  TempDir dir;
  std::unique_ptr<engine::Scene> scene;
  engine::NullAudioBackend* recorder = nullptr;
};

}  // namespace gametest
