/*
 * Splits tagged text into runs of one colour. ParseRichText scans for brackets and offers each
 * candidate to Parser::Tag; an accepted tag changes the parser's state and disappears, a refused
 * one is added to `pending` as ordinary characters. Flush must run before `current` changes, since
 * pending text takes the colour in force at that moment. StripRichText uses the same parser, so
 * both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool IStartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && IEquals(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Needs at least one digit and allows signs and points in any place; the value is only checked,
// not converted.
bool IsNumber(std::string_view v) {
  if (v.empty()) return false;
  bool digit = false;
  for (char c : v) {
    if (std::isdigit(static_cast<unsigned char>(c)))
      digit = true;
    else if (c != '.' && c != '-' && c != '+')
      return false;
  }
  return digit;
}

struct Parser {
  glm::vec4 base;
  std::vector<UiTextRun> runs;
  std::vector<glm::vec4> colorStack;
  glm::vec4 current;
  std::string pending;
  int bold = 0, italic = 0, size = 0;

  // Turns the pending text into a run, or joins it to the previous run when the colour is equal,
  // so a repeated colour does not start a new one.
  void Flush() {
    if (pending.empty()) return;
    if (!runs.empty() && runs.back().color == current)
      runs.back().text += pending;
    else
      runs.push_back({std::move(pending), current});
    pending.clear();
  }

  // Tracks depth only to tell whether a closing tag has an opener; without one it returns false
  // and the tag stays as text.
  bool Counter(int& depth, bool closing) {
    if (!closing) {
      ++depth;
      return true;
    }
    if (depth == 0) return false;
    --depth;
    return true;
  }

  // Applies one tag (without its brackets); false leaves it as text.
  bool Tag(std::string_view tag) {
    const bool closing = !tag.empty() && tag.front() == '/';
    std::string_view name = closing ? tag.substr(1) : tag;
    if (!closing && IStartsWith(name, "color=")) {
      glm::vec4 c;
      if (!ParseUiColor(Unquote(name.substr(6)), c)) return false;
      Flush();
      // The enclosing colour is saved, so closing tags lead back through nested colours one by
      // one.
      colorStack.push_back(current);
      current = c;
      return true;
    }
    if (closing && IEquals(name, "color")) {
      if (colorStack.empty()) return false;
      Flush();
      current = colorStack.back();
      colorStack.pop_back();
      return true;
    }
    if (IEquals(name, "b")) return Counter(bold, closing);
    if (IEquals(name, "i")) return Counter(italic, closing);
    if (closing && IEquals(name, "size")) return Counter(size, true);
    if (!closing && IStartsWith(name, "size=")) return IsNumber(Unquote(name.substr(5))) && Counter(size, false);
    return false;
  }
};

}  // namespace

bool ParseUiColor(std::string_view s, glm::vec4& out) {
  if (!s.empty() && s.front() == '#') {
    const std::string_view hex = s.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and is replaced only by an eight-digit value. "#ff8000" gives 255, 128 and
    // 0 over 255, so about 1, 0.5, 0 and alpha 1.
    std::array<float, 4> ch{0, 0, 0, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  static const std::pair<const char*, const char*> kNamed[] = {
      {"aqua", "#00ffff"},    {"black", "#000000"},     {"blue", "#0000ff"},    {"brown", "#a52a2a"},
      {"cyan", "#00ffff"},    {"darkblue", "#0000a0"},  {"fuchsia", "#ff00ff"}, {"green", "#008000"},
      {"grey", "#808080"},    {"gray", "#808080"},      {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
      {"magenta", "#ff00ff"}, {"maroon", "#800000"},    {"navy", "#000080"},    {"olive", "#808000"},
      {"orange", "#ffa500"},  {"purple", "#800080"},    {"red", "#ff0000"},     {"silver", "#c0c0c0"},
      {"teal", "#008080"},    {"white", "#ffffff"},     {"yellow", "#ffff00"}};
  // The table's values all start with #, so the inner call takes the hex branch and goes no
  // deeper.
  for (auto& [name, hex] : kNamed)
    if (IEquals(s, name)) return ParseUiColor(hex, out);
  return false;
}

std::vector<UiTextRun> ParseRichText(std::string_view text, const glm::vec4& baseColor) {
  Parser p;
  p.base = p.current = baseColor;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      // A bracket can be a tag only if it closes before another one opens. In "a < b <i>c" the
      // first < meets a second before any >, so it stays as text and the result is "a < b c".
      const std::size_t nextOpen = text.find('<', i + 1);
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close) &&
          p.Tag(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    p.pending += text[i++];
  }
  p.Flush();
  return std::move(p.runs);
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (auto& r : ParseRichText(text, glm::vec4(1.f))) out += r.text;
  return out;
}

}  // namespace engine
