// The game in a browser page. The browser owns the loop: each animation frame runs one game frame.
// Saves live on the page's IndexedDB storage, mounted at /saves and read back before the game
// starts; page.js writes it back after every frame that changed a file there. The automation
// protocol is reachable from the page through tovi_web_request.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/GameSession.h"
#include "app/InProcessLink.h"
#include "app/Options.h"

namespace {

std::vector<std::string> g_args;
std::unique_ptr<app::GameSession> g_session;
std::string g_reply;

void Fail(const std::string& why) {
  std::fprintf(stderr, "tovimart: %s\n", why.c_str());
  EM_ASM({ Module.showProblem(UTF8ToString($0)); }, why.c_str());
}

void Tick() {
  if (!g_session || g_session->Ended()) {
    emscripten_cancel_main_loop();
    g_session.reset();  // closes the store; page.js writes the last changes back
    EM_ASM({ Module.ended(); });
    return;
  }
  g_session->Frame();
}

}  // namespace

extern "C" {

void tovi_web_link_sdl_helpers();  // library.js

// Called by page.js once the saves are read back from the browser's storage.
EMSCRIPTEN_KEEPALIVE void tovi_web_start() {
  std::vector<char*> argv;
  for (std::string& a : g_args) argv.push_back(a.data());
  std::string error;
  auto parsed = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), &error);
  if (!parsed) return Fail(error);
  int status = 0;
  g_session = app::GameSession::Open(*parsed, /*inProcessAutomation=*/true, &error, &status);
  if (!g_session) return Fail(error);
  EM_ASM({ Module.started(); });
  // 0 frames a second: the browser's animation frames (the display's rate, paused in a hidden tab).
  emscripten_set_main_loop(Tick, 0, 0);
}

// One automation request line in, its reply line out. A request that spans frames runs them here,
// before returning, as the executable runs them for a request from its standard input.
EMSCRIPTEN_KEEPALIVE const char* tovi_web_request(const char* line) {
  app::Json id;
  try {
    const app::Json request = app::Json::parse(line);
    if (request.is_object() && request.contains("id")) id = request["id"];
  } catch (const std::exception&) {
    // The server answers a line it cannot read with its own error.
  }
  if (!g_session)
    g_reply = app::Json{{"id", id}, {"error", "the game has not started"}}.dump();
  else
    g_reply = app::InProcessLink::Answer(*g_session, line, id).dump();
  return g_reply.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  // The page's own arguments (from its address), then WebGL 2 (OpenGL ES 3.0) and where saves live.
  for (int i = 0; i < argc; ++i) g_args.emplace_back(argv[i]);
  g_args.emplace_back("--gles");
  g_args.emplace_back("--data-dir");
  g_args.emplace_back("/saves/tovimart");
  tovi_web_link_sdl_helpers();
  EM_ASM({ Module.mountSaves(); });
  return 0;
}
