/*
 * Keeps the process-wide settings of the service substitutes: where their files go, whether runs
 * must repeat, and which values the command line forces. ApplyFlags turns text pairs into optional
 * overrides, and the Apply overloads copy the ones that are set onto a settings struct. A caller
 * must therefore fill in its own values first and call Apply last, or it would overwrite the
 * forced ones.
 */
#include "engine/services/ServiceSettings.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

std::mutex g_mutex;
// Empty means that no folder was set, so StateDir falls back to the environment.
std::string g_stateDir;
std::string g_appFolder = "engine";
std::atomic<bool> g_repeatable{false};
ServiceOverrides g_overrides;

std::optional<double> ParseNumber(const std::string& text, double lo, double hi) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // The whole text must be a number: "0.5s" stops before the end and is refused, as is empty text.
  // from_chars also accepts "nan", which would slip through both range comparisons, hence the
  // isfinite test. The bounds themselves are allowed.
  if (ec != std::errc() || p != end || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

// Only builds the path and creates no folder. A folder from SetStateDir is returned as it is,
// without the app folder appended.
std::string ServiceConfig::StateDir() {
  std::string folder;
  {
    std::lock_guard lock(g_mutex);
    if (!g_stateDir.empty()) return g_stateDir;
    folder = g_appFolder;
  }
  // A variable that is set but empty counts as unset.
  if (const char* v = std::getenv("XDG_STATE_HOME"); v && *v) return std::string(v) + "/" + folder;
  const char* home = std::getenv("HOME");
  // With HOME=/home/player and the default app folder this gives /home/player/.local/state/engine;
  // without HOME the path starts at the working directory.
  return std::string(home && *home ? home : ".") + "/.local/state/" + folder;
}

void ServiceConfig::SetAppFolder(std::string folder) {
  std::lock_guard lock(g_mutex);
  g_appFolder = std::move(folder);
}

void ServiceConfig::SetStateDir(std::string dir) {
  std::lock_guard lock(g_mutex);
  g_stateDir = std::move(dir);
}

// Hands out the live object, so a change made through it counts from the next Apply.
ServiceOverrides& ServiceConfig::Overrides() { return g_overrides; }

void ServiceConfig::SetRepeatable(bool on) { g_repeatable = on; }
bool ServiceConfig::repeatable() { return g_repeatable; }

std::string ServiceConfig::FlagsHelp() {
  return "  --ads-latency S          seconds until an ad load answers\n"
         "  --ads-fail-rate X        share of ad loads that fail, 0..1\n"
         "  --ads-show-fail-rate X   share of ad shows that fail to open, 0..1\n"
         "  --ads-seconds S          countdown of every full-screen ad\n"
         "  --ads-auto-close S       a full-screen ad closes itself S seconds after its countdown\n"
         "  --consent-required 0|1   whether the player's region needs the consent form\n"
         "  --consent-dialog 0|1     whether the game asks its age and consent question first\n"
         "  --consent-error STEP     make the consent step 'update' or 'form' fail ('none': neither)\n";
}

bool ServiceConfig::ApplyFlags(const std::vector<std::string>& pairs, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // An odd count means at least one element, so back() is valid here.
  if (pairs.size() % 2 != 0) return fail("service flag '" + pairs.back() + "' needs a value");
  // Works on a copy that replaces the overrides only after every pair has passed. Starting from
  // the current values lets several calls add up, and a repeated flag takes its last value.
  ServiceOverrides o = g_overrides;
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    const std::string& flag = pairs[i];
    const std::string& value = pairs[i + 1];
    // Leaves the override untouched when the value is refused.
    auto number = [&](double lo, double hi, std::optional<double>& into) {
      auto v = ParseNumber(value, lo, hi);
      if (!v) return false;
      into = v;
      return true;
    };
    bool ok = true;
    if (flag == "--ads-latency") {
      ok = number(0, 600, o.adLatency);
    } else if (flag == "--ads-fail-rate") {
      ok = number(0, 1, o.adFailRate);
    } else if (flag == "--ads-show-fail-rate") {
      ok = number(0, 1, o.adShowFailRate);
    } else if (flag == "--ads-seconds") {
      ok = number(0, 600, o.adSeconds);
    } else if (flag == "--ads-auto-close") {
      ok = number(0, 600, o.adAutoClose);
    } else if (flag == "--consent-required") {
      ok = value == "0" || value == "1";
      if (ok) o.consentRequired = value == "1";
    } else if (flag == "--consent-dialog") {
      ok = value == "0" || value == "1";
      if (ok) o.consentDialog = value == "1";
    } else if (flag == "--consent-error") {
      ok = value == "update" || value == "form" || value == "none";
      if (ok) o.consentErrorStep = value;
    } else if (flag == "--remote-config") {
      ok = !value.empty();
      if (ok) o.remoteConfigSource = value;
    } else {
      return fail("unknown service flag '" + flag + "'");
    }
    if (!ok) return fail("bad value '" + value + "' for " + flag);
  }
  g_overrides = o;
  return true;
}

void ServiceConfig::Apply(AdNetworkSettings& s) {
  const auto& o = g_overrides;
  if (o.adLatency) s.loadLatency = *o.adLatency;
  if (o.adFailRate) s.failRate = *o.adFailRate;
  if (o.adShowFailRate) s.showFailRate = *o.adShowFailRate;
  // One flag sets both countdowns: "--ads-seconds 2" replaces the defaults of 5 and 10 alike.
  if (o.adSeconds) s.fullScreenSeconds = s.rewardedSeconds = *o.adSeconds;
  // 0 is a real value here, closing the ad right as the countdown ends, while the default of -1
  // means no auto-close.
  if (o.adAutoClose) s.autoCloseSeconds = *o.adAutoClose;
}

void ServiceConfig::Apply(ConsentSettings& s) {
  const auto& o = g_overrides;
  if (o.consentRequired) s.regionRequiresForm = *o.consentRequired;
  // Naming a step rewrites both messages, so "update" also clears a form error from the content
  // settings, and "none" clears both.
  if (o.consentErrorStep) {
    s.updateError = *o.consentErrorStep == "update" ? "Consent information could not be updated (forced)." : "";
    s.formError = *o.consentErrorStep == "form" ? "Consent form could not be loaded (forced)." : "";
  }
}

void ServiceConfig::Apply(RemoteConfigSettings& s) {
  if (g_overrides.remoteConfigSource) s.source = *g_overrides.remoteConfigSource;
}

// The app folder and the repeatable switch keep their values.
void ServiceConfig::Reset() {
  std::lock_guard lock(g_mutex);
  g_stateDir.clear();
  g_overrides = {};
}

}  // namespace engine
