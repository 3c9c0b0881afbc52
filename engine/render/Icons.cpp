/*
 * Turns a shape, a colour and up to a few initials into a square RGBA bitmap, and converts that
 * description to and from a text name of the form icon:shape:rrggbb:initials. AutoIconName derives
 * a description from a label's hash and words, and ParseIconName validates a name back into a
 * spec. MakeIcon is the cached route: it hashes the name, size, font file and program key, looks
 * in AssetCache, and on a miss calls DrawIcon and stores the pixels. DrawIcon fills the shape
 * twice for a rim, then centres the initials with stb_truetype.
 */
#include "engine/render/Icons.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/AssetCache.h"
#include "engine/core/Log.h"
#include "engine/render/FontFiles.h"
#include "engine/render/Raster.h"

namespace engine {
namespace {

// Indexed by the numeric value of IconShape and cast back from an index when parsing, so the order
// must match the enum. The strings also appear in icon names and cache keys, so renaming one makes
// names written with it unparseable.
constexpr const char* kShapeNames[] = {"circle", "square", "rounded", "diamond", "hexagon", "triangle", "star"};
constexpr int kShapeCount = int(std::size(kShapeNames));

// Distinct, saturated colours that read well under white initials.
constexpr glm::u8vec3 kPalette[] = {{229, 57, 53},  {216, 27, 96},  {142, 36, 170}, {94, 53, 177},
                                    {57, 73, 171},  {30, 136, 229}, {0, 137, 123},  {67, 160, 71},
                                    {124, 179, 66}, {251, 140, 0},  {244, 81, 30},  {109, 76, 65}};

// UTF-8 code point starts, at most `limit` of them.
std::string FirstChars(std::string_view s, std::size_t limit) {
  std::string out;
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Bytes of the form 10xxxxxx continue a character and are copied without counting. Stopping at
    // the next start byte, not right after the last counted one, keeps the final character's
    // trailing bytes.
    if ((c & 0xC0) != 0x80) {
      if (n == limit) break;
      ++n;
    }
    out += char(c);
  }
  return out;
}

// Colons are dropped because they separate the fields of an icon name. Trimming comes before the
// cut to three code points, so outer spaces don't use up the limit: " a:bcd " becomes "abc". Blank
// input gives an empty string.
std::string CleanInitials(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ':') out += c;
  const auto b = out.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = out.find_last_not_of(" \t\r\n");
  return FirstChars(std::string_view(out).substr(b, e - b + 1), 3);
}

// FNV-1a gives the same value for a label on each run, which keeps automatic icons stable. The
// cast to unsigned char stops bytes above 0x7F from being sign-extended, and the multiplication
// relies on unsigned wraparound.
uint32_t Fnv1a(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

std::vector<uint32_t> CodePoints(std::string_view s) {
  std::vector<uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; a stray continuation or invalid lead
    // byte is taken as a single code point. For example, C3 A9 has length 2 and decodes to (3 <<
    // 6) | 0x29 = 0xE9.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // The bounds check lets a sequence cut off by the end of the string yield a partial code point
    // without reading past it.
    for (int k = 1; k < len && i + std::size_t(k) < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += std::size_t(len);
  }
  return out;
}

// Returns an inside test centred on the origin. Dividing the point by scale shrinks the shape when
// scale is below 1: at 0.88 the square's half-width of 0.86 becomes about 0.757. The lambdas
// capture by value because they outlive this function's locals.
raster::Shape ShapeTest(IconShape shape, float scale) {
  auto s = [scale](glm::vec2 p) { return p / scale; };
  switch (shape) {
    case IconShape::Square: return [=](glm::vec2 p) { p = s(p); return std::max(std::abs(p.x), std::abs(p.y)) <= 0.86f; };
    case IconShape::Rounded: return [=](glm::vec2 p) { return raster::RoundBoxDistance(s(p), 0.9f, 0.3f) <= 0.f; };
    case IconShape::Diamond: return [=](glm::vec2 p) { p = s(p); return std::abs(p.x) + std::abs(p.y) <= 0.98f; };
    case IconShape::Hexagon:
      return [=](glm::vec2 p) {
        // Folding into one quadrant by symmetry leaves two edges to test: the flat one at y = r *
        // sqrt(3)/2 and the slanted one that meets the x axis at r.
        p = glm::abs(s(p));
        const float r = 0.97f;
        return p.y <= r * 0.8660254f && p.x + p.y * 0.5773503f <= r;
      };
    case IconShape::Triangle: {
      const std::vector<glm::vec2> tri{{0.f, -0.92f}, {0.98f, 0.78f}, {-0.98f, 0.78f}};
      return [=](glm::vec2 p) { return raster::InPolygon(tri, s(p)); };
    }
    case IconShape::Star: {
      std::vector<glm::vec2> star;
      // Ten vertices 36 degrees apart alternate between outer radius 0.99 and inner radius 0.45,
      // starting with a point at negative y.
      for (int i = 0; i < 10; ++i) {
        const float a = -1.5707963f + float(i) * 0.6283185f;
        const float r = i % 2 ? 0.45f : 0.99f;
        star.emplace_back(std::cos(a) * r, std::sin(a) * r + 0.06f);
      }
      return [=](glm::vec2 p) { return raster::InPolygon(star, s(p)); };
    }
    case IconShape::Circle:
    default: return [=](glm::vec2 p) { return glm::length(s(p)) <= 0.97f; };
  }
}

// info points into the buffer owned by data, so the two must stay together. Moving the struct
// keeps that buffer, but a copy's info would still refer to the source's bytes.
struct IconFont {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
};
// Loaded once on first use and kept for the life of the program, so a failed load is logged once
// and not retried.
const IconFont& BoldFont() {
  static IconFont f = [] {
    IconFont font;
    font.data = ReadFontFile("DejaVuSans-Bold.ttf");
    font.ok = !font.data.empty() && stbtt_InitFont(&font.info, font.data.data(), 0);
    if (!font.ok) Log::Error("icons: DejaVuSans-Bold.ttf not found; icons are drawn without initials");
    return font;
  }();
  return f;
}

// heightFraction and yOffset are fractions of the image height, and a positive yOffset moves the
// text down. Measuring goes first because centring needs the extent of the whole text before any
// glyph is blended.
void DrawInitials(Bitmap& img, const std::string& text, glm::u8vec4 color, float heightFraction, float yOffset) {
  const IconFont& font = BoldFont();
  if (!font.ok || text.empty()) return;
  const std::vector<uint32_t> cps = CodePoints(text);
  const float scale = stbtt_ScaleForPixelHeight(&font.info, float(img.height) * heightFraction);
  // Lay the glyphs out on a baseline at 0, then centre their ink box in the image.
  struct Placed {
    uint32_t cp;
    float x;
    int x0, y0, x1, y1;
  };
  std::vector<Placed> placed;
  float pen = 0.f;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font.info, int(cps[i]), &adv, &lsb);
    Placed p{cps[i], pen, 0, 0, 0, 0};
    // The box is measured with the same fractional pen position that the glyph is later rasterised
    // with; otherwise the mask size could disagree with the rendered glyph.
    stbtt_GetCodepointBitmapBoxSubpixel(&font.info, int(cps[i]), scale, scale, pen - std::floor(pen), 0.f, &p.x0, &p.y0,
                                        &p.x1, &p.y1);
    const float fx = std::floor(pen);
    minX = std::min(minX, fx + float(p.x0));
    maxX = std::max(maxX, fx + float(p.x1));
    minY = std::min(minY, float(p.y0));
    maxY = std::max(maxY, float(p.y1));
    placed.push_back(p);
    pen += float(adv) * scale;
    if (i + 1 < cps.size()) pen += float(stbtt_GetCodepointKernAdvance(&font.info, int(cps[i]), int(cps[i + 1]))) * scale;
  }
  if (minX > maxX) return;
  // Subtracting minX cancels the first glyph's side bearing. With width 64 and ink from 2 to 30,
  // ox is (64 - 28) / 2 - 2 = 16, so the ink covers 18 to 46 with equal margins.
  const float ox = std::round((float(img.width) - (maxX - minX)) * 0.5f - minX);
  const float oy = std::round((float(img.height) - (maxY - minY)) * 0.5f - minY + yOffset * float(img.height));
  for (const Placed& p : placed) {
    const int w = p.x1 - p.x0, h = p.y1 - p.y0;
    // Glyphs without ink, such as a space, have an empty box and need no mask; their advance is
    // already in the pen positions.
    if (w <= 0 || h <= 0) continue;
    std::vector<unsigned char> mask(std::size_t(w) * std::size_t(h));
    const float fx = std::floor(p.x);
    stbtt_MakeCodepointBitmapSubpixel(&font.info, mask.data(), w, h, w, scale, scale, p.x - fx, 0.f, int(p.cp));
    raster::BlendMask(img, mask.data(), w, h, w, int(ox + fx) + p.x0, int(oy) + p.y0, color);
  }
}

}  // namespace

const char* IconShapeName(IconShape shape) {
  const int i = int(shape);
  return i >= 0 && i < kShapeCount ? kShapeNames[i] : "circle";
}

std::string IconName(const IconSpec& icon) {
  // Six hex digits and the terminating null need seven bytes.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02x%02x%02x", icon.rgb.r, icon.rgb.g, icon.rgb.b);
  return std::string("icon:") + IconShapeName(icon.shape) + ":" + hex + ":" + CleanInitials(icon.initials);
}

std::string IconName(IconShape shape, const glm::vec4& color, std::string_view initials) {
  // Clamping first keeps out-of-range channels from wrapping in the cast to uint8_t. 0.5 gives
  // 127.5, which rounds to 128, or "80". Alpha is ignored.
  auto channel = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  IconSpec icon{shape, {channel(color.r), channel(color.g), channel(color.b)}, std::string(initials)};
  return IconName(icon);
}

std::string AutoIconName(std::string_view label) {
  const uint32_t h = Fnv1a(label);
  IconSpec icon;
  icon.rgb = kPalette[h % std::size(kPalette)];
  // Dividing by the palette size first uses the part of the hash that the colour did not, so shape
  // and colour vary separately. With h = 100, colour index is 100 % 12 = 4 and shape index is 8 %
  // 7 = 1, a square.
  icon.shape = IconShape((h / std::size(kPalette)) % kShapeCount);
  // First letters of the first two words; a single word gives its first two letters.
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < label.size()) {
    while (i < label.size() && (label[i] == ' ' || label[i] == '-' || label[i] == '_')) ++i;
    std::size_t j = i;
    while (j < label.size() && label[j] != ' ' && label[j] != '-' && label[j] != '_') ++j;
    if (j > i) words.push_back(label.substr(i, j - i));
    i = j;
  }
  std::string initials;
  if (words.size() >= 2)
    initials = FirstChars(words[0], 1) + FirstChars(words[1], 1);
  else if (words.size() == 1)
    initials = FirstChars(words[0], 2);
  // Only ASCII letters are raised; bytes of multi-byte characters pass through unchanged.
  // "grid-node" ends up as "GN" and "relay" as "RE".
  for (char& c : initials)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  icon.initials = initials;
  return IconName(icon);
}

// Strict by design of its checks: an unknown shape, a missing separator or a bad colour gives
// nullopt. Upper-case hex digits are accepted, and the initials may be empty.
std::optional<IconSpec> ParseIconName(std::string_view name) {
  constexpr std::string_view kPrefix = "icon:";
  if (name.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  const auto c1 = name.find(':');
  if (c1 == std::string_view::npos) return std::nullopt;
  const auto c2 = name.find(':', c1 + 1);
  if (c2 == std::string_view::npos) return std::nullopt;
  const std::string_view shape = name.substr(0, c1), hex = name.substr(c1 + 1, c2 - c1 - 1);
  const std::string_view initials = name.substr(c2 + 1);
  IconSpec icon;
  int found = -1;
  for (int i = 0; i < kShapeCount; ++i)
    if (shape == kShapeNames[i]) found = i;
  if (found < 0 || hex.size() != 6) return std::nullopt;
  icon.shape = IconShape(found);
  unsigned v[3];
  for (int k = 0; k < 3; ++k) {
    v[k] = 0;
    for (int d = 0; d < 2; ++d) {
      const char ch = hex[std::size_t(k * 2 + d)];
      const int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      // Two digits build one channel: "1e" gives 1 * 16 + 14 = 30.
      v[k] = v[k] * 16 + unsigned(digit);
    }
  }
  icon.rgb = {uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])};
  // Initials must already be in the form CleanInitials produces, so outer whitespace or a fourth
  // code point rejects the name instead of being silently repaired.
  if (initials.find(':') != std::string_view::npos || CleanInitials(initials) != initials) return std::nullopt;
  icon.initials = std::string(initials);
  return icon;
}

namespace {

// What an icon is made from: its name, its size, the font of its initials and this build.
uint64_t IconKey(const IconSpec& icon, int size) {
  // Computed once per process, so a font file replaced while the program runs does not change the
  // keys until restart. The error_code overloads keep file system failures from throwing.
  static const uint64_t base = [] {
    std::string font = FindFontFile("DejaVuSans-Bold.ttf");
    std::error_code ec;
    if (!font.empty())
      font += ":" + std::to_string(std::filesystem::file_size(font, ec)) + ":" +
              std::to_string(static_cast<long long>(std::filesystem::last_write_time(font, ec).time_since_epoch().count()));
    return AssetCache::HashText(font, AssetCache::ProgramKey());
  }();
  return AssetCache::HashText(IconName(icon) + "@" + std::to_string(size), base);
}

}  // namespace

Bitmap MakeIcon(const IconSpec& icon, int size) {
  // Clamped before the key and byte count are computed, so both describe the bitmap that DrawIcon
  // will produce.
  size = std::clamp(size, 8, 1024);
  const uint64_t key = IconKey(icon, size);
  const std::size_t bytes = std::size_t(size) * std::size_t(size) * 4;
  // An entry whose length is not size * size * 4 counts as a miss and is redrawn, since its pixels
  // could not fill the bitmap.
  if (auto cached = AssetCache::Get("icons", key); cached && cached->size() == bytes) {
    Bitmap img;
    img.width = img.height = size;
    img.rgba = std::move(*cached);
    return img;
  }
  Bitmap img = DrawIcon(icon, size);
  AssetCache::Put("icons", key, img.rgba);
  return img;
}

Bitmap DrawIcon(const IconSpec& icon, int size) {
  size = std::clamp(size, 8, 1024);
  Bitmap img(size, size);
  const glm::u8vec4 fill(icon.rgb, 255);
  const glm::u8vec4 rim(uint8_t(icon.rgb.r * 0.72f), uint8_t(icon.rgb.g * 0.72f), uint8_t(icon.rgb.b * 0.72f), 255);
  // The full-size shape is painted in the darker colour first, then the 0.88 copy covers its
  // middle, leaving the rim. Swapping the two fills would hide the inner one.
  raster::Fill(img, ShapeTest(icon.shape, 1.f), rim);
  raster::Fill(img, ShapeTest(icon.shape, 0.88f), fill);
  const float luma = 0.299f * icon.rgb.r + 0.587f * icon.rgb.g + 0.114f * icon.rgb.b;
  // Bright fills get dark ink. The brightest palette entry, 251, 140, 0, has a luma of about 157,
  // so automatic icons get white initials.
  const glm::u8vec4 ink = luma > 165.f ? glm::u8vec4(33, 33, 33, 255) : glm::u8vec4(255, 255, 255, 255);
  const std::size_t n = CodePoints(icon.initials).size();
  float height = n <= 1 ? 0.5f : n == 2 ? 0.4f : 0.3f;
  float yOffset = 0.f;
  // These shapes have less room for text, so it shrinks, and for the triangle and star it also
  // moves down towards the wider part. Two initials on a 64-pixel triangle get 0.4 * 0.7 * 64,
  // about 18 pixels, shifted by about 9.
  switch (icon.shape) {
    case IconShape::Triangle: height *= 0.7f; yOffset = 0.14f; break;
    case IconShape::Star: height *= 0.6f; yOffset = 0.04f; break;
    case IconShape::Diamond: height *= 0.8f; break;
    default: break;
  }
  DrawInitials(img, icon.initials, ink, height, yOffset);
  return img;
}

}  // namespace engine
