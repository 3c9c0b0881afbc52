#pragma once
// The game's helpers over the preference store.
#include <cstdint>
#include <string>
#include <string_view>

namespace Tovimont {

// The kind a caller names when it hands a value over as text.
enum class DataType : int32_t { stringV = 0, floatV = 1, IntV = 2 };

class ToviBackend {
 public:
  // Stores Information under ID as the kind Mode names. Numbers are read in the C locale (a point
  // decimal separator, as the game formats them). A text that is not a number of that kind, an
  // out-of-range or non-finite number stores nothing and logs an error; an unknown Mode stores
  // nothing.
  static void SaveData(std::string_view ID, std::string_view Information, DataType Mode);
  // The stored value, or "" / 0 / 0 when the key is absent or holds another kind.
  static std::string GetValueFromString(std::string_view ID);
  static int32_t GetValueFromInt(std::string_view ID);
  static float GetValueFromFloat(std::string_view ID);
};

}  // namespace Tovimont
