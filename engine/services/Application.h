#pragma once
// What the game asks of the device: network reachability, opening a link, quitting, and whether
// the window has the focus. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
 public:
  // The device's network state: an interface other than loopback that is up and has an address
  // (looked up at most once a second), unless an override is set.
  static NetworkReachability internetReachability();
  static void SetReachabilityOverride(std::optional<NetworkReachability> value);

  // Opens an http(s) or market link. Every call is logged and recorded; other schemes are
  // refused. The link goes to the desktop only when system opening is on (the windowed app).
  static bool OpenURL(std::string_view url);
  static const std::vector<std::string>& openedURLs();
  static void SetSystemUrlOpening(bool on);

  // Asks the frame loop to end; the app polls quitRequested().
  static void Quit();
  static bool quitRequested();

  // The app reports window focus changes; listeners get true when the app regains the focus.
  static void SetFocus(bool focused);
  static bool isFocused();
  static Event<bool>& onFocusChanged();

  static void ResetForTests();
};

}  // namespace engine
