/*
 * Loads the fonts at several pixel sizes, then breaks text into lines and measures it from their
 * glyph advances. The constructor adds the fonts to the atlas and has BuildFontMetrics fill in the
 * advances; Bake rasterises later, on demand or ahead of time on the thread that BakeAhead starts.
 * Since a bake rewrites the fonts in place, the methods that read them first call Settle, which
 * joins that thread. Measure picks a font, lays the text out into a shared scratch list and takes
 * the widest line, so two threads must not measure at once.
 */
#include "engine/render/FontLibrary.h"

#include <imgui_internal.h>
#include <stb_truetype.h>

#include <cfloat>
#include <map>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/FontFiles.h"

namespace engine {
namespace {
// Latin with its supplements, general punctuation, currency signs, arrows, a few shapes, stars
// and check marks.
const ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2010, 0x205E, 0x20A0, 0x20BF, 0x2190, 0x2199,
                                0x25A0, 0x25CF, 0x2605, 0x2606, 0x2713, 0x2718, 0};
constexpr float kRegularSizes[] = {14, 20, 28, 40, 56, 80};
constexpr float kBoldSizes[] = {20, 28, 40, 56, 80};
constexpr float kInspectorSize = 15;

// Bytes in the character that starts with c: 0xE2 >> 4 is 14, so 3. A stray continuation byte
// counts as 1, which keeps Layout moving through malformed text.
int Utf8Length(unsigned char c) {
  return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
}
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

// The same arithmetic as the stock stb_truetype builder, which replaces these glyphs in place when
// the atlas is baked.
bool BuildFontMetrics(ImFontAtlas& atlas) {
  for (ImFontConfig& cfg : atlas.ConfigData) {
    const auto* data = static_cast<const unsigned char*>(cfg.FontData);
    if (cfg.MergeMode || !cfg.DstFont || !data) return false;
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(data, cfg.FontNo);
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) return false;
    const float scale = cfg.SizePixels > 0 ? stbtt_ScaleForPixelHeight(&info, cfg.SizePixels)
                                           : stbtt_ScaleForMappingEmToPixels(&info, -cfg.SizePixels);
    const float fontScale = stbtt_ScaleForPixelHeight(&info, cfg.SizePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ImFont* font = cfg.DstFont;
    ImFontAtlasBuildSetupFont(&atlas, font, &cfg, ImFloor(ascent * fontScale + (ascent > 0 ? +1 : -1)),
                              ImFloor(descent * fontScale + (descent > 0 ? +1 : -1)));
    const ImWchar* ranges = cfg.GlyphRanges ? cfg.GlyphRanges : atlas.GetGlyphRangesDefault();
    // Where ranges overlap, a character is added once.
    std::vector<bool> seen(IM_UNICODE_CODEPOINT_MAX + 1);
    for (const ImWchar* r = ranges; r[0] && r[1]; r += 2)
      for (unsigned int cp = r[0]; cp <= r[1] && cp <= IM_UNICODE_CODEPOINT_MAX; ++cp) {
        if (seen[cp]) continue;
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (!glyph) continue;
        seen[cp] = true;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        // The zero box and texture coordinates leave nothing to draw; the advance alone is what
        // measuring needs.
        font->AddGlyph(&cfg, static_cast<ImWchar>(cp), 0, 0, 0, 0, 0, 0, 0, 0, scale * advance);
      }
  }
  for (ImFont* font : atlas.Fonts)
    if (font->DirtyLookupTables) font->BuildLookupTable();
  return true;
}

FontLibrary& FontLibrary::Instance() {
  static FontLibrary lib;
  return lib;
}

FontLibrary::FontLibrary() : atlas_(std::make_unique<ImFontAtlas>()) {
  atlas_->TexDesiredWidth = 2048;           // the smallest maximum texture size OpenGL ES 3.0 promises
  std::map<std::string, std::size_t> read;  // file -> its bytes in fontData_, read once
  auto add = [&](const char* file, const float* sizes, std::size_t n, std::vector<ImFont*>& out) {
    auto [it, fresh] = read.try_emplace(file, fontData_.size());
    if (fresh) fontData_.push_back(ReadFontFile(file));
    // The atlas keeps pointers to these bytes without owning them. Growing fontData_ moves the
    // inner vectors but not their heap buffers, so the pointers stay good.
    std::vector<unsigned char>* data = &fontData_[it->second];
    if (data->empty()) return false;
    for (std::size_t i = 0; i < n; ++i) {
      ImFontConfig cfg;
      cfg.FontDataOwnedByAtlas = false;
      cfg.OversampleH = sizes[i] <= 28 ? 2 : 1;
      cfg.OversampleV = 1;
      cfg.PixelSnapH = false;
      std::snprintf(cfg.Name, sizeof cfg.Name, "%s %.0fpx", file, sizes[i]);
      out.push_back(atlas_->AddFontFromMemoryTTF(data->data(), int(data->size()), sizes[i], &cfg, kGlyphRanges));
    }
    return true;
  };
  // The inspector's small font goes first: ImGui takes the first font as its default.
  bool ok = add("DejaVuSans.ttf", &kInspectorSize, 1, regular_);
  if (ok) {
    inspector_ = regular_.front();
    regular_.clear();
    ok = add("DejaVuSans.ttf", kRegularSizes, std::size(kRegularSizes), regular_);
  }
  if (ok && !add("DejaVuSans-Bold.ttf", kBoldSizes, std::size(kBoldSizes), bold_)) {
    Log::Warning("DejaVuSans-Bold.ttf not found: bold texts use the regular font");
    // Sharing the regular list keeps bold_ non-empty, which Pick relies on for its list.back().
    bold_ = regular_;
  }
  if (!ok) {
    Log::Error("DejaVuSans.ttf not found (fonts-dejavu-core; or set TOVI_FONT_DIR): texts use a fallback font");
    atlas_->Clear();
    regular_.clear();
    bold_.clear();
    inspector_ = atlas_->AddFontDefault();
    regular_.push_back(inspector_);
    bold_.push_back(inspector_);
    fallback_ = true;
  }
  // The fallback font, or a font whose metrics cannot be read, is baked at once, because its
  // advances then come from Build().
  if (fallback_ || !BuildFontMetrics(*atlas_)) Bake();
}

void FontLibrary::Bake() {
  baked_ = true;
  if (!atlas_->Build()) Log::Error("the font atlas could not be built");
  atlas_->SetTexID(reinterpret_cast<ImTextureID>(intptr_t(1)));  // replaced by the GL renderer's texture

  shared_ = std::make_unique<ImDrawListSharedData>();
  shared_->Font = regular_.front();
  shared_->FontSize = regular_.front()->FontSize;
  shared_->TexUvWhitePixel = atlas_->TexUvWhitePixel;
  shared_->TexUvLines = atlas_->TexUvLines;
  shared_->CurveTessellationTol = 1.25f;
  shared_->SetCircleTessellationMaxError(0.30f);
  shared_->ClipRectFullscreen = ImVec4(-1e6f, -1e6f, 1e6f, 1e6f);
  shared_->InitialFlags =
      ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
  if (!(atlas_->Flags & ImFontAtlasFlags_NoBakedLines)) shared_->InitialFlags |= ImDrawListFlags_AntiAliasedLinesUseTex;
}

void FontLibrary::BakeAhead() {
  FontLibrary& lib = Instance();
  // joinable() is tested first: while the baker runs, baked_ is written by that thread and must
  // not be read here.
  if (lib.baker_.joinable() || lib.baked_) return;
  // Without a second core (or without threads at all, as in the browser) the first use bakes.
  if (std::thread::hardware_concurrency() < 2) return;
  try {
    lib.baker_ = std::thread([&lib] { lib.Bake(); });
  } catch (const std::system_error&) {
  }
}

FontLibrary::~FontLibrary() { Settle(); }

ImFont* FontLibrary::Pick(float size, bool bold) const {
  Settle();
  const std::vector<ImFont*>& list = bold ? bold_ : regular_;
  // The first size at most about 5% too small wins: 21 takes the 20 px font (21 * 0.95 = 19.95),
  // 22 takes the 28 px one. Past the largest size, the last font is scaled up.
  for (ImFont* f : list)
    if (f->FontSize >= size * 0.95f) return f;
  return list.back();
}

// Splits at '\n' first, then wraps each paragraph if a width is given. The lines point into the
// caller's text, which must outlive them. Empty text gives one empty line, and a trailing '\n'
// adds another.
void FontLibrary::Layout(const ImFont* font, float size, const char* b, const char* e, float wrapWidth,
                         std::vector<TextLine>& out) const {
  Settle();
  out.clear();
  const float scale = size / font->FontSize;
  auto width = [&](const char* lb, const char* le) {
    return lb == le ? 0.f : font->CalcTextSizeA(size, FLT_MAX, 0.f, lb, le).x;
  };
  const char* s = b;
  while (true) {
    const char* he = s;
    while (he < e && *he != '\n') ++he;
    if (wrapWidth <= 0.f || s == he) {
      const char* le = he;
      while (le > s && IsBlank(le[-1])) --le;
      out.push_back({s, le, width(s, le)});
    } else {
      const char* p = s;
      while (p < he) {
        const char* eol = font->CalcWordWrapPositionA(scale, p, he, wrapWidth + kWrapTolerance);
        if (eol <= p) eol = std::min(he, p + Utf8Length(static_cast<unsigned char>(*p)));  // one glyph at least
        const char* le = eol;
        while (le > p && IsBlank(le[-1])) --le;
        out.push_back({p, le, width(p, le)});
        // Blanks at a wrap are dropped, so the next line starts on a word; those at the start of a
        // paragraph stay.
        p = eol;
        while (p < he && IsBlank(*p)) ++p;
      }
    }
    if (he >= e) break;
    s = he + 1;  // past the '\n'
  }
}

// The height is size pixels per line, so three lines at 20 px are 60 high whatever the glyphs
// reach. Empty text still takes one line.
glm::vec2 FontLibrary::Measure(const std::string& utf8, float size, float wrapWidth, bool bold) const {
  Settle();
  if (size <= 0.f) return {0.f, 0.f};
  const ImFont* font = Pick(size, bold);
  Layout(font, size, utf8.data(), utf8.data() + utf8.size(), wrapWidth, scratch_);
  float w = 0.f;
  for (const TextLine& l : scratch_) w = std::max(w, l.width);
  return {w, float(scratch_.size()) * size};
}

}  // namespace engine
