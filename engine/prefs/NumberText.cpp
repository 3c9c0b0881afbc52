/*
 * Converts numbers to and from text with to_chars and from_chars, so the result does not depend on
 * the locale. Parsing trims the text first and then accepts it only if the whole of it is one
 * number.
 */
#include "engine/prefs/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Trims spaces and one leading '+', which from_chars does not accept itself.
std::string_view Prepare(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // "+5" becomes "5", while "+-5" and a lone "+" keep their sign and so fail to parse.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

std::string FormatFloat(float value) {
  char buf[32];
  // Without a precision this writes the shortest text that reads back as the same float.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string();
}

std::string FormatInt(int32_t value) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string();
}

std::optional<int32_t> ParseInt(std::string_view text) {
  text = Prepare(text);
  if (text.empty()) return std::nullopt;
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  // "12px" stops at the p and is refused, as is 3000000000, which overflows int32_t.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view text, bool allowNonFinite) {
  text = Prepare(text);
  if (text.empty()) return std::nullopt;
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // from_chars itself accepts "inf" and "nan".
  if (!allowNonFinite && !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace engine
