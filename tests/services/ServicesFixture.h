#pragma once
// A fresh scene, clock, preference store and service state folder for every test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/Screen.h"
#include "engine/services/Application.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/ServiceSettings.h"

namespace svctest {

namespace fs = std::filesystem;

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Random::InitState(7);
    engine::Application::ResetForTests();
    engine::ServiceConfig::Reset();
    std::random_device rd;
    dir = fs::temp_directory_path() / ("tovi-svc-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    engine::ServiceConfig::SetStateDir(dir.string());
    OpenPrefs();
    engine::Screen::width = 1920;
    engine::Screen::height = 1080;
    engine::Screen::dpi = 160.f;
    logStart = engine::Log::lastSeq();
    scene = std::make_unique<engine::Scene>();
    engine::InstallServices(*scene);
  }
  void TearDown() override {
    scene.reset();
    engine::PreferenceStore::CloseInstance();
    engine::ServiceConfig::Reset();
    engine::Application::ResetForTests();
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The store lives in the test folder, so a "later run" can reopen it.
  void OpenPrefs() { engine::PreferenceStore::OpenInstance(dir / "data"); }

  // Ends this run's scene and starts the next one with the same saved state.
  void NextRun() {
    scene.reset();
    engine::PreferenceStore::CloseInstance();
    engine::Time::Reset();
    OpenPrefs();
    logStart = engine::Log::lastSeq();
    scene = std::make_unique<engine::Scene>();
    engine::InstallServices(*scene);
  }

  void Step(double seconds, double dt = 1.0 / 60) {
    const long long frames = static_cast<long long>(seconds / dt + 0.5);
    for (long long i = 0; i < frames; ++i) scene->Frame(dt);
  }
  // Steps frames until `done` holds, sleeping a little between them so worker threads can
  // answer; fails the test after `realSeconds` of wall-clock time.
  bool StepUntil(const std::function<bool()>& done, double realSeconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      scene->Frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  bool Logged(const std::string& text) const { return engine::Log::Contains(text, logStart); }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& l : engine::Log::Since(logStart))
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  int CountLogged(const std::string& text) const {
    int n = 0;
    for (auto& l : engine::Log::Since(logStart))
      if (l.text == text) ++n;
    return n;
  }

  void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
  }

  fs::path dir;
  uint64_t logStart = 0;
  std::unique_ptr<engine::Scene> scene;
};

}  // namespace svctest
