/*
 * Holds the app's device state in file-scope variables behind static functions. Reachability comes
 * from the override if set, else from a cached probe of the network interfaces. A link must pass a
 * character check and a scheme check before it is recorded, and only then may it go to the
 * desktop. Quit just raises a flag for the frame loop to poll, and a focus change is passed on to
 * listeners.
 */
#include "engine/services/Application.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::optional<NetworkReachability> g_override;
NetworkReachability g_probed = NetworkReachability::NotReachable;
double g_probedAt = -1e9;
std::chrono::steady_clock::time_point g_probedWall;
bool g_hasProbed = false;
std::vector<std::string> g_opened;
bool g_systemOpen = false;
bool g_quit = false;
bool g_focused = true;
Event<bool> g_focusEvent;

// Stops at the first interface that is up, running, not loopback and has an IPv4 or IPv6 address.
// The kind of link is not examined, so mobile data also counts as the local area network; a failed
// lookup counts as not reachable.
NetworkReachability Probe() {
#ifdef __EMSCRIPTEN__
  // The browser knows whether it is online; the page sees no network interfaces.
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                          : NetworkReachability::NotReachable;
#endif
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  NetworkReachability r = NetworkReachability::NotReachable;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    const int family = a->ifa_addr->sa_family;
    if (family == AF_INET || family == AF_INET6) {
      r = NetworkReachability::ReachableViaLocalAreaNetwork;
      break;
    }
  }
  freeifaddrs(list);
  return r;
}

bool AllowedScheme(std::string_view url) {
  for (std::string_view s : {"http://", "https://", "market://"}) {
    if (url.size() > s.size() && url.substr(0, s.size()) == s) return true;
  }
  return false;
}

}  // namespace

NetworkReachability Application::internetReachability() {
  if (g_override) return *g_override;
  // At most once a second, of the game's time and of the wall clock's: a headless run plays
  // hundreds of seconds in one, and asking the system costs about 0.1 ms.
  const auto now = std::chrono::steady_clock::now();
  // A game clock that went back forces a probe: after one at 50 s and a restart from 0, the old
  // answer would otherwise stay for 51 s.
  if (!g_hasProbed || Time::unscaledTime < g_probedAt ||
      (Time::unscaledTime - g_probedAt >= 1.0 && now - g_probedWall >= std::chrono::seconds(1))) {
    g_probed = Probe();
    g_probedAt = Time::unscaledTime;
    g_probedWall = now;
    g_hasProbed = true;
  }
  return g_probed;
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> value) { g_override = value; }

bool Application::OpenURL(std::string_view url) {
  // Control characters would let a link smuggle extra arguments or lines into logs.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      Log::Warning("OpenURL refused: the link holds control characters");
      return false;
    }
  if (!AllowedScheme(url)) {
    Log::Warning("OpenURL refused (only http, https and market links): " + std::string(url));
    return false;
  }
  // The recorded copy is null-terminated, which a string_view need not be; SDL gets that copy.
  g_opened.emplace_back(url);
  Log::Info("OpenURL: " + std::string(url));
  if (g_systemOpen && SDL_OpenURL(g_opened.back().c_str()) != 0)
    Log::Warning(std::string("OpenURL: the desktop could not open the link: ") + SDL_GetError());
  return true;
}

const std::vector<std::string>& Application::openedURLs() { return g_opened; }
void Application::SetSystemUrlOpening(bool on) { g_systemOpen = on; }

void Application::Quit() {
  if (!g_quit) Log::Info("Application quit requested");
  g_quit = true;
}
bool Application::quitRequested() { return g_quit; }

void Application::SetFocus(bool focused) {
  if (focused == g_focused) return;
  // Set before the event, so a listener that asks isFocused() sees the new state.
  g_focused = focused;
  g_focusEvent.Invoke(focused);
}
bool Application::isFocused() { return g_focused; }
Event<bool>& Application::onFocusChanged() { return g_focusEvent; }

void Application::ResetForTests() {
  g_override.reset();
  g_hasProbed = false;
  g_opened.clear();
  g_systemOpen = false;
  g_quit = false;
  g_focused = true;
  g_focusEvent.RemoveAllListeners();
}

}  // namespace engine
