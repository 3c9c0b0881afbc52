#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace app {
namespace {

bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
  const char* end = s + std::strlen(s);
  auto [p, ec] = std::from_chars(s, end, out);
  return ec == std::errc() && p == end && out >= lo && out <= hi;
}

std::string XdgDir(const char* var, const char* fallback) {
  if (const char* v = std::getenv(var); v && *v) return std::string(v) + "/" + kDataFolder;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/" + fallback + "/" + kDataFolder;
}

}  // namespace

std::string DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
std::string DefaultStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

std::string UsageText() {
  return "Usage: tovimart [options]\n"
         "  --headless              no window, GPU or sound; fixed 1/60 s frame step\n"
         "  --skip-intro            start in the play scene\n"
         "  --seed N                seed of the random source (headless runs repeat exactly)\n"
         "  --data-dir DIR          where saves live (default $XDG_DATA_HOME/tovimart)\n"
         "  --frames N              run N frames, then exit\n"
         "  --screenshot FILE       write a PNG of the last frame (with --frames; default 3 frames)\n"
         "  --size WxH              window size (default 1280x720)\n"
         "  --gles                  use OpenGL ES 3.0 instead of OpenGL 3.3 core\n"
         "  --automation stdio|tcp:PORT   JSON-lines automation protocol (TCP on 127.0.0.1 only)\n"
         "  --remote-config URL|FILE      where remote switches are fetched from\n"
         "  --content-dir DIR       content files to play with (default: the built-in content)\n"
         "  --ads-latency S, --ads-fail-rate X, --consent-required 0|1, --consent-error STEP\n"
         "                          ad and consent substitute settings (see docs/services.md)\n"
         "  --demo                  the engine demo room\n"
         "  --help                  this text\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
  Options o;
  auto need = [&](int& i, const char* flag) -> const char* {
    if (i + 1 >= argc) {
      *error = std::string(flag) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--skip-intro") {
      o.skipIntro = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seed") {
      const char* v = need(i, "--seed");
      long long n;
      if (!v) return std::nullopt;
      if (!ParseInt(v, 0, (1LL << 62), n)) {
        *error = "--seed needs a whole number, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.seed = static_cast<uint64_t>(n);
      o.seedGiven = true;
    } else if (a == "--frames") {
      const char* v = need(i, "--frames");
      if (!v) return std::nullopt;
      if (!ParseInt(v, 0, (1LL << 40), o.frames)) {
        *error = "--frames needs a whole number, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      const char* v = need(i, "--data-dir");
      if (!v) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--screenshot") {
      const char* v = need(i, "--screenshot");
      if (!v) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--content-dir") {
      const char* v = need(i, "--content-dir");
      if (!v) return std::nullopt;
      o.contentDir = v;
    } else if (a == "--remote-config") {
      const char* v = need(i, "--remote-config");
      if (!v) return std::nullopt;
      o.remoteConfig = v;
    } else if (a == "--size") {
      const char* v = need(i, "--size");
      if (!v) return std::nullopt;
      const std::string s = v;
      const auto x = s.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), 160, 8192, w) ||
          !ParseInt(s.substr(x + 1).c_str(), 120, 8192, h)) {
        *error = "--size needs WIDTHxHEIGHT, e.g. 1280x720";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--automation") {
      const char* v = need(i, "--automation");
      if (!v) return std::nullopt;
      o.automation = v;
      long long port;
      if (o.automation != "stdio" &&
          !(o.automation.rfind("tcp:", 0) == 0 && ParseInt(o.automation.c_str() + 4, 1, 65535, port))) {
        *error = "--automation takes stdio or tcp:PORT";
        return std::nullopt;
      }
    } else if (a.rfind("--ads-", 0) == 0 || a.rfind("--consent-", 0) == 0) {
      const char* v = need(i, a.c_str());
      if (!v) return std::nullopt;
      o.serviceFlags.push_back(a);
      o.serviceFlags.push_back(v);
    } else {
      *error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (o.stateDir.empty()) o.stateDir = o.dataDir == DefaultDataDir() ? DefaultStateDir() : o.dataDir;
  if (!o.screenshot.empty() && o.frames < 0) o.frames = 3;
  return o;
}

}  // namespace app
