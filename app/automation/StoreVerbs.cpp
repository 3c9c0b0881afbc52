// The verbs of the preference store the game saves to.
#include "app/Automation.h"

namespace app {

AutomationServer::Reply AutomationServer::PrefGet(const Request& r) {
  auto key = r.Str("key");
  if (!key) return r.Fail("pref_get needs \"key\"");
  // The hook is optional, so it is tested before the call and its absence becomes an ordinary
  // error reply.
  if (!hooks_.prefGet) return r.Fail("no save store");
  auto [kind, value] = hooks_.prefGet(*key);
  return r.Ok({{"kind", kind}, {"value", value}});
}

AutomationServer::Reply AutomationServer::PrefSet(const Request& r) {
  auto key = r.Str("key");
  auto kind = r.Str("kind");
  if (!key || !kind || !r.body.contains("value")) return r.Fail("pref_set needs \"key\", \"kind\" and \"value\"");
  if (!hooks_.prefSet) return r.Fail("no save store");
  // The value is passed on as raw JSON, with neither it nor the kind checked here. The hook
  // returns an empty string for success, and any other text becomes the error reply.
  const std::string err = hooks_.prefSet(*key, *kind, r.body["value"]);
  return err.empty() ? r.Ok() : r.Fail(err);
}

}  // namespace app
