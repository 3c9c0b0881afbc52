// Automation request lines: any bytes must give a reply or nothing, never a crash.
#include <cstdint>
#include <string>

#include "app/Automation.h"
#include "engine/core/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Scene* scene = [] {
    auto* s = new engine::Scene();
    s->RegisterScene(0, "only", [](engine::Scene& sc) { sc.CreateGameObject("Thing"); });
    s->LoadSceneNow(0);
    return s;
  }();
  static app::AutomationServer server(*scene, {});
  std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find("quit") != std::string::npos) return 0;
  (void)server.HandleLine(line);
  return 0;
}
