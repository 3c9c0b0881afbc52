// Remote-configuration payloads: any bytes give a flat set of values or an error, and every
// value reads as a boolean, a whole number and a number without trouble.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/RemoteConfigClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto values = engine::ParseRemotePayload(text, &error);
  if (!values) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const auto& [key, value] : *values) {
    if (key.empty()) std::abort();
    const engine::ConfigValue v(value, engine::ValueSource::RemoteValue);
    (void)v.BooleanValue();
    (void)v.LongValue();
    (void)v.DoubleValue();
  }
  if (!engine::ChangedKeys(*values, *values).empty()) std::abort();
  return 0;
}
