/*
 * Translates UI commands into ImGui geometry. Paint resets the target list, walks the commands in
 * order while tracking clip rectangles, drops those outside the current clip and sends the rest to
 * the rectangle, image or text code. Sprites come from the resolver given at construction, and
 * plain colour is drawn through the font atlas's white pixel. The text buffers are members reused
 * from call to call, so one painter handles one command at a time.
 */
#include "engine/render/UiPainter.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

ImU32 ToImColor(const glm::vec4& c) {
  // Clamping first keeps an out-of-range channel from spilling into its neighbours when packed:
  // 1.5 becomes 255.
  auto ch = [](float v) { return ImU32(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

namespace {
ImVec2 V(glm::vec2 v) { return {v.x, v.y}; }
}  // namespace

// Must run before anything is added: the reset empties the clip and texture stacks, and the two
// pushes give later commands a clip and the font atlas to draw with.
void UiPainter::BeginList(ImDrawList& out, glm::vec2 clipMin, glm::vec2 clipMax) {
  out._ResetForNewFrame();
  out.PushClipRect(V(clipMin), V(clipMax), false);
  out.PushTextureID(fonts_.atlas().TexID);
}

void UiPainter::Paint(const UiDrawList& list, ImDrawList& out, const Options& opt) {
  BeginList(out, opt.clipMin, opt.clipMax);
  painted_ = culled_ = 0;
  // Clips pushed by this list and still open; the loop at the end closes whatever the list left
  // unbalanced.
  int pushed = 0;
  for (const UiCommand& cmd : list.commands) {
    if (cmd.type == UiCommandType::PushClip) {
      // `true` intersects with the current clip, so a nested clip can only shrink the visible
      // area.
      out.PushClipRect(V(cmd.min), V(cmd.max), true);
      ++pushed;
      continue;
    }
    if (cmd.type == UiCommandType::PopClip) {
      if (pushed > 0) {  // an unmatched pop never removes the canvas's own clip
        out.PopClipRect();
        --pushed;
      }
      continue;
    }
    const ImVec4& clip = out._ClipRectStack.back();
    // A command that merely touches the clip's edge is still painted; an empty clip skips
    // everything.
    if (cmd.max.x < clip.x || cmd.min.x > clip.z || cmd.max.y < clip.y || cmd.min.y > clip.w ||
        clip.z <= clip.x || clip.w <= clip.y) {
      ++culled_;
      continue;
    }
    PaintCommand(cmd, out, opt.snapText);
    ++painted_;
  }
  while (pushed-- > 0) out.PopClipRect();
}

void UiPainter::PaintCommand(const UiCommand& cmd, ImDrawList& out, bool snapText) {
  switch (cmd.type) {
    case UiCommandType::Rect: {
      if (cmd.color.a <= 0.f || cmd.max.x <= cmd.min.x || cmd.max.y <= cmd.min.y) return;
      const ImU32 col = ToImColor(cmd.color);
      if (cmd.outlineWidth > 0.f) {
        // The stroke stays inside the rectangle.
        const float h = cmd.outlineWidth * 0.5f;
        // ImGui centres a stroke on its path, so the path moves in by half the width: width 4 and
        // rounding 10 give an inset of 2 and rounding 8.
        out.AddRect(ImVec2(cmd.min.x + h, cmd.min.y + h), ImVec2(cmd.max.x - h, cmd.max.y - h), col,
                    std::max(cmd.rounding - h, 0.f), 0, cmd.outlineWidth);
      } else {
        out.AddRectFilled(V(cmd.min), V(cmd.max), col, cmd.rounding);
      }
      break;
    }
    case UiCommandType::Image: PaintImage(cmd, out); break;
    case UiCommandType::Text: PaintText(cmd, out, snapText); break;
    default: break;
  }
}

void UiPainter::PaintImage(const UiCommand& cmd, ImDrawList& out) {
  if (cmd.color.a <= 0.f || cmd.max.x <= cmd.min.x || cmd.max.y <= cmd.min.y) return;
  SpriteTexture st;
  if (!cmd.sprite.empty()) st = sprites_(cmd.sprite);
  const bool textured = st.texture != nullptr;
  // Both UV corners on the atlas's white pixel make the quad show just the vertex colour.
  if (!textured) {
    const ImVec2 w = fonts_.atlas().TexUvWhitePixel;
    st.texture = fonts_.atlas().TexID;
    st.uvMin = st.uvMax = {w.x, w.y};
  }
  const ImU32 col = ToImColor(cmd.color);
  // Without a fill method fillAmount is ignored and the whole image is drawn.
  const float amount = cmd.fill == UiFillMethod::None ? 1.f : std::clamp(cmd.fillAmount, 0.f, 1.f);
  if (amount <= 0.f) return;
  glm::vec2 pmin = cmd.min, pmax = cmd.max, uvMin = st.uvMin, uvMax = st.uvMax;
  const glm::vec2 size = cmd.max - cmd.min, uvSize = st.uvMax - st.uvMin;

  if (cmd.fill == UiFillMethod::Radial360 && amount < 1.f) {
    // A pie from the origin edge (0 top, 1 right, 2 bottom, 3 left), clockwise, out to the rectangle.
    const glm::vec2 c = (cmd.min + cmd.max) * 0.5f, half = size * 0.5f;
    // The point where a ray from the centre at angle t, clockwise from the top, meets the
    // rectangle: the nearer of the side and top/bottom hits. At t = 0 only the vertical distance
    // counts, giving the middle of the top edge.
    auto boundary = [&](float t) {
      const glm::vec2 d(std::sin(t), -std::cos(t));
      const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : FLT_MAX;
      const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : FLT_MAX;
      return c + d * std::min(tx, ty);
    };
    const float pi = 3.14159265f;
    // The double modulo wraps negative origins too: -1 becomes 3, the left edge.
    const float t0 = float(((cmd.fillOrigin % 4) + 4) % 4) * pi * 0.5f, t1 = t0 + amount * 2.f * pi;
    // Angle from straight up to the top right corner, 45 degrees for a square; the other three
    // follow by symmetry.
    const float corner = std::atan2(half.x, half.y);
    std::vector<float> ts{t0};
    // Corners inside the sweep need their own vertices, or the fan would cut them off. The second
    // turn covers sweeps past the top: origin 3 at 0.5 runs from 270 to 450 degrees and takes the
    // corners of a square at 315 and 405.
    for (float k : {corner, pi - corner, pi + corner, 2.f * pi - corner})
      for (float base : {0.f, 2.f * pi})
        if (k + base > t0 && k + base < t1) ts.push_back(k + base);
    // t0 is already the smallest, and t1 is added after sorting as the largest.
    std::sort(ts.begin() + 1, ts.end());
    ts.push_back(t1);
    auto uvAt = [&](glm::vec2 p) { return V(uvMin + (p - cmd.min) / size * uvSize); };
    out.PushTextureID(st.texture);
    const int n = int(ts.size());
    // A fan of n - 1 triangles around the centre; the writes below must match these counts
    // exactly. A quarter of a square from the top has angles 0, 45 and 90: 2 triangles, 4
    // vertices.
    out.PrimReserve((n - 1) * 3, n + 1);
    // Read after PrimReserve, which may restart the index range, and before the first vertex
    // advances it.
    const ImDrawIdx base = ImDrawIdx(out._VtxCurrentIdx);
    out.PrimWriteVtx(V(c), uvAt(c), col);
    for (float t : ts) {
      const glm::vec2 p = boundary(t);
      out.PrimWriteVtx(V(p), uvAt(p), col);
    }
    for (int i = 0; i < n - 1; ++i) {
      out.PrimWriteIdx(base);
      out.PrimWriteIdx(ImDrawIdx(base + 1 + i));
      out.PrimWriteIdx(ImDrawIdx(base + 2 + i));
    }
    out.PopTextureID();
    return;
  }
  if (cmd.fill == UiFillMethod::Horizontal) {
    // Origin 1 keeps the right end, any other value the left. UVs are cropped by the same share,
    // so the picture is uncovered rather than squeezed: 100 wide at 0.3 shows its last 30.
    if (cmd.fillOrigin == 1) {
      pmin.x = cmd.max.x - size.x * amount;
      uvMin.x = st.uvMax.x - uvSize.x * amount;
    } else {
      pmax.x = cmd.min.x + size.x * amount;
      uvMax.x = st.uvMin.x + uvSize.x * amount;
    }
  } else if (cmd.fill == UiFillMethod::Vertical) {
    if (cmd.fillOrigin == 1) {  // from the top
      pmax.y = cmd.min.y + size.y * amount;
      uvMax.y = st.uvMin.y + uvSize.y * amount;
    } else {  // from the bottom
      pmin.y = cmd.max.y - size.y * amount;
      uvMin.y = st.uvMax.y - uvSize.y * amount;
    }
  }
  if (!textured)
    out.AddRectFilled(V(pmin), V(pmax), col, cmd.rounding);
  else if (cmd.rounding > 0.f)
    out.AddImageRounded(st.texture, V(pmin), V(pmax), V(uvMin), V(uvMax), col, cmd.rounding);
  else
    out.AddImage(st.texture, V(pmin), V(pmax), V(uvMin), V(uvMax), col);
}

void UiPainter::PaintText(const UiCommand& cmd, ImDrawList& out, bool snap) {
  if (cmd.runs.empty() || cmd.fontSize <= 0.f) return;
  const float size = cmd.fontSize;
  const ImFont* font = fonts_.Pick(size, cmd.bold);
  text_.clear();
  runEnds_.clear();
  // Runs are joined so that wrapping treats them as one text; runEnds_ keeps the byte offset where
  // each stops, 3 and 5 for "Hel" and "lo".
  for (const UiTextRun& r : cmd.runs) {
    text_ += r.text;
    runEnds_.push_back(text_.size());
  }
  const float w = cmd.max.x - cmd.min.x, h = cmd.max.y - cmd.min.y;
  const float wrap = cmd.wrap && w > 0.f ? w : 0.f;
  const char* base = text_.data();
  fonts_.Layout(font, size, base, base + text_.size(), wrap, lines_);
  const int a = int(cmd.align);
  const float fx = float(a % 3) * 0.5f, fy = float(a / 3) * 0.5f;
  // Centres or bottom-aligns the whole block: two lines of 20 in a height of 100, middle aligned,
  // start 30 down.
  float y = cmd.min.y + (h - float(lines_.size()) * size) * fy;
  for (const TextLine& line : lines_) {
    float x = cmd.min.x + (w - line.width) * fx;
    // Only the line's start is rounded; later runs continue from the exact measured width.
    if (snap) x = std::round(x);
    const float ly = snap ? std::round(y) : y;
    std::size_t runStart = 0;
    for (std::size_t r = 0; r < cmd.runs.size(); ++r) {
      const std::size_t runEnd = runEnds_[r];
      // The part of this run that lies on this line. A run broken over two lines is drawn in two
      // pieces, and one that is elsewhere gives an empty range.
      const char* sb = std::max(line.begin, base + runStart);
      const char* se = std::min(line.end, base + runEnd);
      runStart = runEnd;
      if (sb >= se) continue;
      out.AddText(font, size, ImVec2(x, ly), ToImColor(cmd.runs[r].color), sb, se);
      x += font->CalcTextSizeA(size, FLT_MAX, 0.f, sb, se).x;
    }
    y += size;
  }
}

void UiPainter::PaintRotated(const std::string& sprite, glm::vec2 c, glm::vec2 size, float angle, glm::vec4 color,
                             ImDrawList& out) {
  SpriteTexture st = sprites_(sprite);
  if (!st.texture) {
    const ImVec2 w = fonts_.atlas().TexUvWhitePixel;
    st.texture = fonts_.atlas().TexID;
    st.uvMin = st.uvMax = {w.x, w.y};
  }
  const float cs = std::cos(angle), sn = std::sin(angle);
  // Takes corner signs of -1 or 1, scales them to half the size and rotates. With y down a
  // positive angle turns clockwise: at 90 degrees the right side faces down.
  auto corner = [&](float x, float y) {
    const glm::vec2 v(x * size.x * 0.5f, y * size.y * 0.5f);
    return ImVec2(c.x + v.x * cs - v.y * sn, c.y + v.x * sn + v.y * cs);
  };
  out.AddImageQuad(st.texture, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), V(st.uvMin),
                   ImVec2(st.uvMax.x, st.uvMin.y), V(st.uvMax), ImVec2(st.uvMin.x, st.uvMax.y), ToImColor(color));
}

}  // namespace engine
