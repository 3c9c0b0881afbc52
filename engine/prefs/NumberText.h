#pragma once
// Number <-> text in the C locale, whatever locale the process runs in. Saved numbers and every
// text that is parsed back into a number go through these, so a user's comma-decimal locale can
// never change what is written or how it is read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Shortest text that reads back as exactly the same float ("0.1", "150", "1e-07", "inf", "nan").
std::string FormatFloat(float value);
std::string FormatInt(int32_t value);

// The whole text must be the number; surrounding spaces and one leading '+' are allowed.
// Out-of-range values, a comma decimal separator or trailing characters give nullopt.
std::optional<int32_t> ParseInt(std::string_view text);
// Accepts "inf"/"nan" only when allowNonFinite is set.
std::optional<float> ParseFloat(std::string_view text, bool allowNonFinite = true);

}  // namespace engine
