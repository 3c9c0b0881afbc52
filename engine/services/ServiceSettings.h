#pragma once
// Settings of the local service substitutes (ad network, consent, analytics, remote
// configuration) and the command-line overrides that tests and QA use to force outcomes.
// The game applies its content settings; overrides given here win over them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AdNetworkSettings {
  double initLatency = 0.5;        // seconds until the SDK reports that it started
  bool initFails = false;          // the start completes without a status
  double loadLatency = 1.0;        // seconds until a load answers
  double failRate = 0.0;           // share of loads that fail with "no fill", 0..1
  double showFailRate = 0.0;       // share of shows that fail to open, 0..1
  double fullScreenSeconds = 5.0;  // countdown of an interstitial or app-open ad
  double rewardedSeconds = 10.0;   // countdown a rewarded ad must run before it pays
  double expirySeconds = 3600.0;   // a loaded full-screen ad can be shown this long
  double autoCloseSeconds = -1.0;  // >= 0: a full-screen ad closes itself this long after its countdown
};

struct ConsentSettings {
  bool regionRequiresForm = false;  // the player's region needs the consent form
  double latency = 0.3;             // seconds until each step answers
  std::string updateError;          // non-empty: the information update fails with this message
  std::string formError;            // non-empty: the form step fails with this message
};

struct AnalyticsSettings {
  double dependencyCheckLatency = 0.2;
  bool dependenciesAvailable = true;
  std::uintmax_t maxLogBytes = 8u << 20;  // the log is rotated to analytics.jsonl.1 beyond this
};

struct RemoteConfigSettings {
  std::string source;          // http://host[:port]/path, or a file
  double timeoutSeconds = 10;  // connect and read timeouts of one HTTP fetch
  double pollSeconds = 30;     // live-update polling while a listener is registered
};

// Values given on the command line; unset ones leave the content settings alone.
struct ServiceOverrides {
  std::optional<double> adLatency;
  std::optional<double> adFailRate;
  std::optional<double> adShowFailRate;
  std::optional<double> adSeconds;
  std::optional<double> adAutoClose;
  std::optional<bool> consentRequired;
  std::optional<bool> consentDialog;            // the game's own age and consent dialog
  std::optional<std::string> consentErrorStep;  // "update", "form" or "none"
  std::optional<std::string> remoteConfigSource;
};

class ServiceConfig {
 public:
  // Folder of the substitutes' files (analytics log, activated remote values, consent state).
  // Default $XDG_STATE_HOME/<app folder>, else ~/.local/state/<app folder>.
  static std::string StateDir();
  static void SetStateDir(std::string dir);
  // The application's folder name in the default state folder ("engine" until the app sets it).
  static void SetAppFolder(std::string folder);

  // Runs that must repeat exactly (headless, fixed frame step): the substitutes answer on the main
  // thread at the next frame instead of whenever a worker thread is done.
  static void SetRepeatable(bool on);
  static bool repeatable();

  static ServiceOverrides& Overrides();
  // Applies flag/value pairs such as {"--ads-latency", "0.5"}; on an unknown flag or a bad value
  // returns false with the reason and changes nothing.
  static bool ApplyFlags(const std::vector<std::string>& flagValuePairs, std::string* error);
  static std::string FlagsHelp();

  static void Apply(AdNetworkSettings& s);
  static void Apply(ConsentSettings& s);
  static void Apply(RemoteConfigSettings& s);

  // Back to no overrides and the default folder (tests).
  static void Reset();
};

}  // namespace engine
