/*
 * Lays out the object tree of each root canvas and, when emitting, records its draw commands. Run
 * picks the roots, VisitCanvas sets up scale, clip and root rectangle, and Visit recurses parent
 * first, because layout groups and scroll views write anchor fields that their children's
 * ComputeRect then reads. Measuring (Preferred, ChildSize, GroupPreferred) looks further down the
 * tree before those objects are placed. Per-object marks carry the pass serial, so marks left by
 * an earlier pass stop counting without being cleared.
 */
#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayoutPass.h"
#include "engine/ui/UiPointerRegion.h"

namespace engine {
namespace {

// Limits the nesting of Visit and Preferred through the shared depth_. Past it, Visit drops the
// subtree and Preferred does not look into the layout group, which bounds the recursion.
constexpr int kMaxDepth = 200;

// Cached parts may be disabled or absent, so each use goes through this filter; null passes
// through as null.
template <class T>
T* Live(T* c) {
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

// Horizontal fraction (0 left .. 1 right) and downward fraction (0 top .. 1 bottom) of an anchor.
float AlignX(TextAnchor a) { return 0.5f * static_cast<float>(static_cast<int>(a) % 3); }
// Both helpers rely on TextAnchor being declared as three rows of three: LowerCenter is 7, so 7 %
// 3 gives 0.5 across and 7 / 3 gives 1 down.
float AlignDown(TextAnchor a) { return 0.5f * static_cast<float>(static_cast<int>(a) / 3); }

// A negative scale swaps the corners; reordering them keeps min below max for the clipping and
// size arithmetic.
UiRect Normalized(glm::vec2 a, glm::vec2 b) { return {glm::min(a, b), glm::max(a, b)}; }

// RectTransform is final, so an exact type test finds it; cheaper than a cast per component. The
// program is linked from static libraries, so a type has one type_info: comparing addresses spares
// comparing the names of every other component's type.
RectTransform* RectOf(GameObject* g) {
  for (const auto& c : g->components()) {
    Component& comp = *c;
    if (&typeid(comp) == &typeid(RectTransform) && !comp.IsDestroyPending()) return static_cast<RectTransform*>(&comp);
  }
  return nullptr;
}

}  // namespace

// Sorts an object's components by role, the first of each role winning. The result is cached on
// the RectTransform, keyed by component count and the last component's id. Without a RectTransform
// it goes into scratch, so the returned reference is then valid only as long as scratch is.
const UiParts& UiLayoutPass::PartsOf(GameObject* g, RectTransform* rt, UiParts& scratch) {
  const auto& comps = g->components();
  const uint64_t lastId = comps.empty() ? 0 : comps.back()->GetInstanceID();
  if (rt && rt->partsCount_ == comps.size() && rt->partsLastId_ == lastId) return rt->parts_;
  UiParts p;
  for (const auto& c : comps) {
    auto* u = dynamic_cast<UiComponent*>(c.get());
    if (!u) continue;
    switch (u->uiRole()) {
      case UiRole::Rect:
        break;
      case UiRole::Canvas:
        if (!p.canvas) p.canvas = static_cast<Canvas*>(u);
        break;
      case UiRole::CanvasGroup:
        if (!p.group) p.group = static_cast<CanvasGroup*>(u);
        break;
      case UiRole::Graphic:
        if (!p.graphic) p.graphic = static_cast<Graphic*>(u);
        break;
      case UiRole::Selectable:
        if (!p.selectable) p.selectable = static_cast<Selectable*>(u);
        break;
      case UiRole::ScrollRect:
        if (!p.scroll) p.scroll = static_cast<ScrollRect*>(u);
        break;
      case UiRole::Mask:
        if (!p.mask) p.mask = static_cast<RectMask2D*>(u);
        break;
      case UiRole::LayoutGroup:
        if (!p.layout) p.layout = static_cast<LayoutGroup*>(u);
        break;
      case UiRole::LayoutElement:
        if (!p.element) p.element = static_cast<LayoutElement*>(u);
        break;
      case UiRole::Fitter:
        if (!p.fitter) p.fitter = static_cast<ContentSizeFitter*>(u);
        break;
      case UiRole::Region:
        if (!p.region) p.region = static_cast<UiPointerRegion*>(u);
        break;
    }
  }
  if (!rt) {
    scratch = p;
    return scratch;
  }
  rt->parts_ = p;
  rt->partsCount_ = comps.size();
  rt->partsLastId_ = lastId;
  return rt->parts_;
}

void UiLayoutPass::Run() {
  // A new serial makes the tint, clip, scroll and layout marks of earlier passes stale at once.
  serial_ = ++ui_.serial_;
  auto& regs = ui_.canvases_;
  // Dead references must go first, since the loop below dereferences each entry unchecked.
  regs.erase(std::remove_if(regs.begin(), regs.end(), [](const Ref<Canvas>& r) { return !r; }), regs.end());
  // A canvas under another live one is laid out as part of it. Every live canvas is registered,
  // so the objects holding one are known without looking at every ancestor's components.
  std::vector<Canvas*> live;
  std::vector<const GameObject*> holders;
  for (auto& r : regs) {
    Canvas* c = r.get();
    if (!c->isActiveAndEnabled() || c->IsDestroyPending()) continue;
    live.push_back(c);
    holders.push_back(c->gameObject());
  }
  // Sorted for the binary search below, which starts at each canvas's parent so that a canvas does
  // not find itself.
  std::sort(holders.begin(), holders.end());
  std::vector<Canvas*> roots;
  for (Canvas* c : live) {
    bool nested = false;
    for (Transform* t = c->transform()->parent(); t && !nested; t = t->parent())
      nested = std::binary_search(holders.begin(), holders.end(), t->gameObject());
    if (!nested) roots.push_back(c);
  }
  // Stable, so canvases with equal sortOrder keep their registration order.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  // Sized before the loop, because frame_ and list_ point into these vectors. The draw lists get
  // one more entry than there are roots, for the toasts.
  ui_.frames_.resize(roots.size());
  if (emit_) ui_.drawLists_.resize(roots.size() + 1);
  for (std::size_t i = 0; i < roots.size(); ++i) {
    frame_ = &ui_.frames_[i];
    list_ = emit_ ? &ui_.drawLists_[i] : nullptr;
    VisitCanvas(roots[i]);
  }
  if (emit_) ui_.BuildToastList();
}

void UiLayoutPass::VisitCanvas(Canvas* c) {
  UiSystem::CanvasFrame& f = *frame_;
  f.canvas = c;
  f.world = c->renderMode == CanvasRenderMode::WorldSpace;
  f.scale = c->scaleFactor();
  // The lower bound keeps the divisions by f.size in the world matrix below away from zero.
  f.size = glm::max(c->size(), glm::vec2(1e-3f));
  const bool safeArea = c->safeArea && !f.world;
  const UiRect safe = ui_.SafeAreaRect();
  if (safeArea) {
    // The reference resolution is fitted to the safe area, as if the screen ended there: every
    // screen designed for it fits in the same arrangement, a little smaller while a banner shows.
    f.scale = Canvas::ScaleFor(safe.size(), c->referenceResolution, c->matchWidthOrHeight);
    // The size still covers the whole window, not just the safe area, so that ignoreSafeArea
    // elements can reach its edges. A 1080 by 1920 window at scale 1.5 is 720 by 1280 units.
    f.size = glm::max(glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / f.scale,
                      glm::vec2(1e-3f));
  }
  f.hits.clear();
  f.regions.clear();
  f.toWorld = glm::mat4(1.f);
  if (f.world) {
    const glm::vec2 ws = c->worldSize;
    // Read from right to left: scale to world size while flipping y, move the origin to the
    // top-left corner of a plane centred on the object, then apply the object's transform. (0,0)
    // lands at (-ws.x/2, ws.y/2) and f.size at (ws.x/2, -ws.y/2) in local space.
    f.toWorld = c->transform()->localToWorldMatrix() *
                glm::translate(glm::mat4(1.f), {-0.5f * ws.x, 0.5f * ws.y, 0.f}) *
                glm::scale(glm::mat4(1.f), {ws.x / f.size.x, -ws.y / f.size.y, 1.f});
  }
  // Commands are overwritten in place rather than cleared, which lets their strings and run
  // vectors keep their memory; used_ counts those written in this pass.
  used_ = 0;
  if (list_) {
    list_->worldSpace = f.world;
    list_->canvasToWorld = f.toWorld;
    list_->size = f.size * f.scale;
    list_->sortOrder = c->sortOrder;
  }
  // Held in canvas units so that measuring and drawing share it: 18 pixels at scale 1.5 is 12
  // units. 0 means no minimum.
  f.minFont = f.world || c->minFontPixels <= 0.f ? 0.f : c->minFontPixels / f.scale;
  State st;
  st.clip = {glm::vec2(0.f), f.size * f.scale};
  whole_ = UiRect{glm::vec2(0.f), f.size};
  // The safe area is in y-down pixels, so its max.y gives the root's bottom. In a 1280-pixel
  // window at scale 1, a safe area from y 100 to 1200 becomes 80 to 1180.
  UiRect root = whole_;
  if (safeArea)  // the safe area in canvas units, y up
    root = {{safe.min.x / f.scale, f.size.y - safe.max.y / f.scale},
            {safe.max.x / f.scale, f.size.y - safe.min.y / f.scale}};
  // As the root, the canvas object takes this rectangle as it is; its own anchors, position and
  // scale are not applied.
  Visit(c->gameObject(), Frame{}, root, st, true);
  // Cuts off commands left from a longer earlier list.
  if (list_) list_->commands.resize(used_);
}

// Flipping y swaps the edges: at scale 2 and canvas height 100, units 10 to 30 become pixels 140
// to 180.
UiRect UiLayoutPass::ToPixels(const UiRect& u) const {
  const float k = frame_->scale, h = frame_->size.y;
  return {{u.min.x * k, (h - u.max.y) * k}, {u.max.x * k, (h - u.min.y) * k}};
}

// Hands out the next command, which may still hold values of an earlier pass. The optional fields
// are reset here; the caller must set the type and whatever else that type uses. A later call may
// grow the vector, so the reference must not be kept across calls.
UiCommand& UiLayoutPass::Next() {
  auto& cmds = list_->commands;
  if (used_ == cmds.size()) cmds.emplace_back();
  UiCommand& c = cmds[used_++];
  c.rounding = 0.f;
  c.outlineWidth = 0.f;
  c.fill = UiFillMethod::None;
  c.fillAmount = 1.f;
  c.fillOrigin = 0;
  c.bold = false;
  c.wrap = true;
  return c;
}

// Places one object, records its results, hits and commands, then visits its children. The state
// is passed by value, so alpha, interactability and clip changes reach the subtree but not the
// siblings. Objects without a RectTransform pass their parent's rectangle and frame on unchanged.
void UiLayoutPass::Visit(GameObject* g, const Frame& pf, const UiRect& parentRect, State st, bool root) {
  if (++depth_ > kMaxDepth) {
    --depth_;
    return;
  }
  RectTransform* rt = RectOf(g);
  UiParts scratch;
  const UiParts& P = PartsOf(g, rt, scratch);

  UiRect rect = parentRect;
  Frame f = pf;
  if (!root && rt) {
    // A frame maps own units to canvas units as s * p + t. For ignoreSafeArea the canvas rectangle
    // is mapped back through the inverse, which needs a non-zero scale.
    UiRect parent = parentRect;
    // The whole canvas in the parent's units.
    if (rt->ignoreSafeArea && pf.s.x != 0 && pf.s.y != 0)
      parent = Normalized((whole_.min - pf.t) / pf.s, (whole_.max - pf.t) / pf.s);
    rect = rt->ComputeRect(parent);
    if (ContentSizeFitter* fit = Live(P.fitter)) {
      // Where the anchors coincide, sizeDelta is the size itself; on a stretched axis writing the
      // preferred size there would add it to the anchor span.
      const bool fx = fit->horizontalFit != FitMode::Unconstrained && rt->anchorMin.x == rt->anchorMax.x;
      const bool fy = fit->verticalFit != FitMode::Unconstrained && rt->anchorMin.y == rt->anchorMax.y;
      if (fx || fy) {
        // When only the height is fitted, the current width is passed on so that wrapped text
        // reports its wrapped height.
        const glm::vec2 pref = Preferred(g, fx ? 0.f : rect.width());  // fitting the width: unwrapped
        if (fx) rt->sizeDelta.x = pref.x;
        if (fy) rt->sizeDelta.y = pref.y;
        rect = rt->ComputeRect(parent);
      }
    }
    // The driver is a raw pointer, so it is followed only if a scroll view visited earlier in this
    // pass set it.
    if (rt->scrollDriverSerial_ == serial_ && rt->scrollDriver_) ApplyScroll(rt, rt->scrollDriver_, pf, parent, rect);
    const Transform* tr = g->transform();
    const glm::vec2 ls(tr->localScale());
    const glm::vec2 lp(tr->localPosition());
    const glm::vec2 pivotPoint = rect.min + rt->pivot * rect.size();
    // p_parent = ls * (p - pivot) + pivot + lp
    f.s = pf.s * ls;
    // Scaling leaves the pivot where it is: with pivot point 50, scale 2 and no offset, the local
    // part is 50 - 100 = -50, so point 60 maps to 70 and 50 stays at 50.
    f.t = pf.s * (pivotPoint - ls * pivotPoint + lp) + pf.t;
  }
  const UiRect canvasRect = Normalized(f.Apply(rect.min), f.Apply(rect.max));
  const UiRect px = ToPixels(canvasRect);
  const UiRect visible = px.Intersect(st.clip);
  const glm::vec2 ppu = glm::abs(f.s) * frame_->scale;
  if (rt) {
    rt->rect_ = rect;
    rt->canvasRect_ = canvasRect;
    rt->pixelRect_ = px;
    rt->visibleRect_ = visible;
    rt->pixelsPerUnit_ = ppu;
    if (rt->canvas_.get() != frame_->canvas) rt->canvas_ = frame_->canvas;
    rt->layoutSerial_ = serial_;
  }

  if (CanvasGroup* group = Live(P.group)) {
    // Alpha multiplies and the switches combine with AND, so an inner group cannot bring back what
    // an outer one took away: 0.5 inside 0.5 gives 0.25.
    st.alpha *= group->alpha;
    st.interactable &= group->interactable;
    st.blocks &= group->blocksRaycasts;
  }
  Selectable* sel = Live(P.selectable);
  if (sel) {
    if (Graphic* tg = sel->targetGraphic ? sel->targetGraphic.get() : P.graphic) {
      // The target may be a descendant that is visited later; the serial tells EmitGraphic that
      // the tint belongs to this pass.
      tg->tint_ = sel->CurrentTint(st.interactable);
      tg->tintSerial_ = serial_;
    }
    sel->PrepareLayout();
  }
  // A separate viewport clips because its scroll view marked it below, in an earlier Visit of the
  // same pass.
  bool clips = Live(P.mask) != nullptr || (rt && rt->clipSerial_ == serial_);
  if (ScrollRect* sr = Live(P.scroll)) {
    if (RectTransform* content = sr->content.get()) {
      // Content and viewport are marked before the children are visited, so that their own Visit
      // finds the marks.
      content->scrollDriver_ = sr;
      content->scrollDriverSerial_ = serial_;
    }
    RectTransform* vp = sr->viewport.get();
    if (!vp || vp == rt)
      clips = true;
    else
      vp->clipSerial_ = serial_;
  }
  if (UiPointerRegion* region = Live(P.region); region && !frame_->world && !visible.empty())
    frame_->regions.push_back({region, visible});
  // Hits are gathered in drawing order, later ones in front, with the clipped rectangle, so
  // masked-off parts catch nothing. They don't depend on a command being written: a transparent
  // graphic still takes pointers.
  if (Graphic* gr = Live(P.graphic); gr && !visible.empty()) {
    if (list_) EmitGraphic(gr, px, st, ppu);
    if (gr->raycastTarget && st.blocks) frame_->hits.push_back({g, visible});
  }
  // Pushed after the object's own graphic, so the new clip applies to the descendants. The visible
  // rectangle is already cut by the outer clip, so nested clips can only shrink.
  if (clips) {
    st.clip = visible;
    if (list_) {
      UiCommand& c = Next();
      c.type = UiCommandType::PushClip;
      c.min = visible.min;
      c.max = visible.max;
    }
  }
  // Must come before the loop, as it writes the anchors and sizes the children are about to be
  // placed by.
  if (LayoutGroup* group = Live(P.layout)) Arrange(group, g, rect);
  const auto& kids = g->transform()->children();
  for (std::size_t i = 0; i < kids.size(); ++i) {
    GameObject* child = kids[i]->gameObject();
    if (child->activeSelf() && !child->IsDestroyPending()) Visit(child, f, rect, st, false);
  }
  // Written after the children so that the caret lies over the field's text, and before PopClip so
  // that it is still clipped.
  if (sel && list_)
    if (auto* field = dynamic_cast<InputField*>(sel)) EmitCaret(field);
  // The same condition guarded PushClip, which keeps the two paired.
  if (clips && list_) Next().type = UiCommandType::PopClip;
  --depth_;
}

void UiLayoutPass::ApplyScroll(RectTransform* rt, ScrollRect* sr, const Frame& pf, const UiRect& parentRect,
                               UiRect& rect) {
  // The driven axes are zeroed for a moment to find where the content would lie unscrolled.
  const glm::vec2 given = rt->anchoredPosition;
  if (sr->horizontal) rt->anchoredPosition.x = 0.f;
  if (sr->vertical) rt->anchoredPosition.y = 0.f;
  const UiRect base = rt->ComputeRect(parentRect);
  rt->anchoredPosition = given;
  // The viewport, in the units of the content's parent.
  UiRect view = parentRect;
  // Without a viewport the scroll view's own rectangle is used. One not yet laid out in this pass
  // has no current rectangle, so the parent's rectangle stands in.
  RectTransform* vp = sr->viewport.get();
  if (!vp) vp = sr->GetComponent<RectTransform>();
  if (vp && vp->layoutSerial_ == serial_ && pf.s.x != 0 && pf.s.y != 0)
    view = Normalized((vp->canvasRect_.min - pf.t) / pf.s, (vp->canvasRect_.max - pf.t) / pf.s);
  // Content 300 high in a view of 100 can scroll by 200; content smaller than the view cannot
  // scroll.
  glm::vec2 range = glm::max(base.size() - view.size(), glm::vec2(0.f));
  if (!sr->horizontal) range.x = 0;
  if (!sr->vertical) range.y = 0;
  sr->range_ = range;
  // A requested normalized position waits until here because it needs the range. y counts from the
  // bottom, so with a range of 200, y 0.25 becomes offset 150.
  if (sr->hasPendingNormalized_) {
    sr->offset_ = {sr->pendingNormalized_.x * range.x, (1.f - sr->pendingNormalized_.y) * range.y};
    sr->hasPendingNormalized_ = false;
  }
  // Clamped on each pass, so content that has shrunk is pulled back into range.
  sr->offset_ = glm::clamp(sr->offset_, glm::vec2(0.f), range);
  // Offset 0 lines up the left and top edges; a larger one moves the content left and up. With the
  // view's top at 100, the unscrolled top at 80 and offset 30, y becomes 50 and the content's top
  // 130.
  if (sr->horizontal) rt->anchoredPosition.x = (view.min.x - base.min.x) - sr->offset_.x;
  if (sr->vertical) rt->anchoredPosition.y = (view.max.y - base.max.y) + sr->offset_.y;
  rect = rt->ComputeRect(parentRect);
  sr->pixelsPerUnit_ = glm::abs(pf.s) * frame_->scale;
}

void UiLayoutPass::EmitGraphic(Graphic* g, const UiRect& px, const State& st, glm::vec2 ppu) {
  // A tint from an earlier pass is ignored, for instance once its control has been disabled.
  const glm::vec4 tint = g->tintSerial_ == serial_ ? g->tint_ : glm::vec4(1.f);
  if (g->graphicKind() == GraphicKind::Image) {
    auto* img = static_cast<Image*>(g);
    glm::vec4 color = img->color * tint;
    color.a *= st.alpha;
    if (color.a <= 0.f) return;
    UiCommand& c = Next();
    c.type = UiCommandType::Image;
    c.min = px.min;
    c.max = px.max;
    c.color = color;
    c.sprite = img->sprite;
    c.fill = img->fillMethod;
    // NaN would pass through std::clamp unchanged, since its comparisons are false, so it is
    // tested first.
    c.fillAmount = std::isnan(img->fillAmount) ? 0.f : std::clamp(img->fillAmount, 0.f, 1.f);
    c.fillOrigin = img->fillOrigin;
    c.rounding = img->rounding * ppu.y;
    c.runs.clear();
    return;
  }
  auto* text = static_cast<Text*>(g);
  const auto& runs = text->runs();
  if (runs.empty()) return;
  // The text colour's own alpha is left out of this test, because a colour tag can make a run
  // visible even when the base colour is transparent.
  const float alpha = st.alpha * tint.a;
  if (alpha <= 0.f) return;
  UiCommand& c = Next();
  c.type = UiCommandType::Text;
  c.min = px.min;
  c.max = px.max;
  c.color = text->color * tint;
  c.color.a *= st.alpha;
  c.sprite.clear();
  c.runs.resize(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    c.runs[i].text = runs[i].text;
    c.runs[i].color = runs[i].color * tint;
    c.runs[i].color.a *= st.alpha;
  }
  // Both sides are in pixels. With a minimum of 18 pixels, an 8-unit font at 1.5 pixels per unit
  // would be 12 and is raised to 18.
  c.fontSize = std::max(text->fontSize * ppu.y, frame_->minFont * frame_->scale);
  c.align = text->alignment;
  c.wrap = text->wrap;
  c.bold = text->bold;
}

void UiLayoutPass::EmitCaret(InputField* field) {
  if (!field->isFocused() || !field->caretVisible()) return;
  Text* t = field->textComponent.get();
  RectTransform* trt = t ? t->GetComponent<RectTransform>() : nullptr;
  // The text's rectangle must come from this pass, which holds if it was visited among the field's
  // children.
  if (!trt || trt->layoutSerial_ != serial_ || trt->visibleRect_.empty()) return;
  const UiRect r = trt->pixelRect_;
  const glm::vec2 ppu = trt->pixelsPerUnit_;
  const std::string& s = field->text();
  // Finds the byte where the caret's character starts by counting UTF-8 lead bytes; continuation
  // bytes match 10xxxxxx. With a two-byte character first and the caret at 1, the loop stops at
  // byte 2. A caret at the end runs through the whole string.
  std::size_t prefixBytes = 0;
  for (int n = 0; prefixBytes < s.size(); ++prefixBytes)
    if ((static_cast<unsigned char>(s[prefixBytes]) & 0xC0) != 0x80 && n++ == field->caretPosition()) break;
  const float size = std::max(t->fontSize, frame_->minFont);
  const float before = UiSystem::MeasureText(s.substr(0, prefixBytes), size, 0).x * ppu.x;
  const float full = UiSystem::MeasureText(s, size, 0).x * ppu.x;
  const float h = size * ppu.y * 1.1f;
  // The line is aligned as a whole, then the caret moves on by the width before it: 100 pixels of
  // text centred in 200 start at 50, so 30 pixels of prefix put the caret at 80.
  const float x = r.min.x + (r.width() - full) * AlignX(t->alignment) + before;
  const float y = r.min.y + (r.height() - h) * AlignDown(t->alignment);
  UiCommand& c = Next();
  c.type = UiCommandType::Rect;
  c.min = {x, y};
  c.max = {x + std::max(1.f, field->caretWidth * ppu.x), y + h};
  c.color = field->caretColor;
  c.sprite.clear();
  c.runs.clear();
}

// ---- layout groups ----

glm::vec2 UiLayoutPass::NativeSize(const RectTransform* rt) const {
  if (!rt) return glm::vec2(0.f);
  // A stretched axis depends on the parent, so its size is taken from the latest layout, which may
  // be the previous pass. Elsewhere sizeDelta is the size.
  glm::vec2 s = rt->rect_.size();
  for (int a = 0; a < 2; ++a)
    if (rt->anchorMin[a] == rt->anchorMax[a]) s[a] = rt->sizeDelta[a];
  return s;
}

// Size the object would like: a layout group's needs come before a Text's, and its native size is
// the fallback. LayoutElement values are applied last and override each axis on its own.
glm::vec2 UiLayoutPass::Preferred(GameObject* g, float availableWidth) {
  RectTransform* rt = RectOf(g);
  UiParts scratch;
  const UiParts& P = PartsOf(g, rt, scratch);
  glm::vec2 pref = NativeSize(rt);
  if (LayoutGroup* group = Live(P.layout)) {
    if (++depth_ <= kMaxDepth) pref = GroupPreferred(group, g, availableWidth);
    // Outside the if, because the increment happens even when the limit is reached.
    --depth_;
  } else if (Graphic* gr = Live(P.graphic); gr && gr->graphicKind() == GraphicKind::Text) {
    auto* text = static_cast<Text*>(gr);
    pref = text->PreferredSize(availableWidth, std::max(text->fontSize, frame_->minFont));
  }
  if (LayoutElement* e = Live(P.element)) {
    if (e->preferredWidth >= 0) pref.x = e->preferredWidth;
    if (e->preferredHeight >= 0) pref.y = e->preferredHeight;
  }
  return pref;
}

// The native size is kept on axes that neither the group controls nor a fitter fits, which also
// avoids measuring the subtree. A LayoutElement's preferred size wins even without control.
glm::vec2 UiLayoutPass::ChildSize(GameObject* g, RectTransform* rt, bool controlW, bool controlH) {
  UiParts scratch;
  const UiParts& P = PartsOf(g, rt, scratch);
  ContentSizeFitter* fit = Live(P.fitter);
  const bool fitW = fit && fit->horizontalFit != FitMode::Unconstrained;
  const bool fitH = fit && fit->verticalFit != FitMode::Unconstrained;
  const glm::vec2 native = NativeSize(rt);
  glm::vec2 size = native;
  if (controlW || controlH || fitW || fitH) {
    const glm::vec2 pref = Preferred(g, native.x);
    if (controlW || fitW) size.x = pref.x;
    if (controlH || fitH) size.y = pref.y;
  }
  if (LayoutElement* e = Live(P.element)) {
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
  }
  return size;
}

// Collects the children a group places, in sibling order. Grids pass sizes = false, since their
// cells have a fixed size and measuring would be wasted. Unset (negative) flexible values become
// 0.
void UiLayoutPass::Children(GameObject* g, bool controlW, bool controlH, std::vector<Child>& out, bool sizes) {
  out.clear();
  for (Transform* t : g->transform()->children()) {
    GameObject* c = t->gameObject();
    if (!c->activeSelf() || c->IsDestroyPending()) continue;
    RectTransform* rt = RectOf(c);
    if (!rt) continue;
    UiParts scratch;
    const UiParts& P = PartsOf(c, rt, scratch);
    LayoutElement* e = Live(P.element);
    if (e && e->ignoreLayout) continue;
    glm::vec2 flex(0.f);
    if (e) flex = {std::max(0.f, e->flexibleWidth), std::max(0.f, e->flexibleHeight)};
    out.push_back({c, rt, sizes ? ChildSize(c, rt, controlW, controlH) : glm::vec2(0.f), flex});
  }
}

namespace {
// n cells need n * cell + (n - 1) * spacing, hence the spacing added to the length: 320 with cells
// of 100 and spacing 10 gives 330 / 110 = 3. The small term absorbs rounding just under a whole
// number, and at least one cell is returned.
int FitCount(float length, float cell, float spacing) {
  if (cell + spacing <= 0) return 1;
  return std::max(1, static_cast<int>(std::floor((length + spacing + 1e-3f) / (cell + spacing))));
}
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

// cols and rows say where filling wraps; the used counts say how many are occupied.
struct GridShape {
  int cols, rows, usedCols, usedRows;
};
GridShape ShapeOf(const GridLayoutGroup& g, int n, glm::vec2 inner) {
  GridShape s{1, 1, 0, 0};
  if (n <= 0) return s;
  const int count = std::max(1, g.constraintCount);
  if (g.constraint == GridConstraint::FixedColumnCount) {
    s.cols = count;
    s.rows = CeilDiv(n, s.cols);
  } else if (g.constraint == GridConstraint::FixedRowCount) {
    s.rows = count;
    s.cols = CeilDiv(n, s.rows);
  } else if (g.startAxis == GridAxis::Horizontal) {
    s.cols = FitCount(inner.x, g.cellSize.x, g.spacing.x);
    s.rows = CeilDiv(n, s.cols);
  } else {
    s.rows = FitCount(inner.y, g.cellSize.y, g.spacing.y);
    s.cols = CeilDiv(n, s.rows);
  }
  // The fill direction can leave part of a fixed count empty: five children with four fixed
  // columns, filled by column, take 2 rows and only 3 columns.
  if (g.startAxis == GridAxis::Horizontal) {
    s.usedCols = std::min(s.cols, n);
    s.usedRows = CeilDiv(n, s.cols);
  } else {
    s.usedRows = std::min(s.rows, n);
    s.usedCols = CeilDiv(n, s.rows);
  }
  return s;
}
}  // namespace

// Uses the same ShapeOf and Children as the arranging code, so a group measured at a given width
// asks for the space its children will take there.
glm::vec2 UiLayoutPass::GroupPreferred(LayoutGroup* group, GameObject* g, float availableWidth) {
  const glm::vec4 pad = group->padding;
  const glm::vec2 padSum(pad.x + pad.y, pad.z + pad.w);
  std::vector<Child> kids;
  if (group->kind() == LayoutGroup::Kind::Grid) {
    auto* grid = static_cast<GridLayoutGroup*>(group);
    Children(g, false, false, kids, false);
    const glm::vec2 own = NativeSize(RectOf(g));
    const GridShape s = ShapeOf(*grid, static_cast<int>(kids.size()), glm::vec2(availableWidth, own.y) - padSum);
    const glm::vec2 used(static_cast<float>(s.usedCols), static_cast<float>(s.usedRows));
    // There is one gap fewer than cells: three columns of 100 with spacing 10 need 320. The max
    // keeps an empty grid from subtracting a gap.
    return padSum + used * grid->cellSize + glm::max(used - 1.f, glm::vec2(0.f)) * grid->spacing;
  }
  auto* hv = static_cast<HorizontalOrVerticalLayoutGroup*>(group);
  Children(g, hv->childControlWidth, hv->childControlHeight, kids);
  const int axis = group->kind() == LayoutGroup::Kind::Vertical ? 1 : 0;
  glm::vec2 total(0.f);
  for (auto& k : kids) {
    total[axis] += k.size[axis];
    total[1 - axis] = std::max(total[1 - axis], k.size[1 - axis]);
  }
  // On an empty list the unsigned size() - 1 would wrap to a huge count.
  if (!kids.empty()) total[axis] += hv->spacing * static_cast<float>(kids.size() - 1);
  return total + padSum;
}

void UiLayoutPass::Arrange(LayoutGroup* group, GameObject* g, const UiRect& rect) {
  if (group->kind() == LayoutGroup::Kind::Grid)
    ArrangeGrid(static_cast<GridLayoutGroup*>(group), g, rect);
  else
    ArrangeLinear(static_cast<HorizontalOrVerticalLayoutGroup*>(group), group->kind() == LayoutGroup::Kind::Vertical, g,
                  rect);
}

// Expresses a top-left corner and size through the child's anchor fields, replacing what they
// held. For a 40 by 20 child with pivot 0.5 at the parent's corner (0,100), the pivot is at
// (20,90) and anchoredPosition (20,-10).
void UiLayoutPass::PlaceChild(RectTransform* child, const UiRect& parentRect, glm::vec2 topLeft, glm::vec2 size) {
  child->anchorMin = child->anchorMax = glm::vec2(0.f, 1.f);
  child->sizeDelta = size;
  const glm::vec2 pivotPoint(topLeft.x + child->pivot.x * size.x, topLeft.y - (1.f - child->pivot.y) * size.y);
  child->anchoredPosition = pivotPoint - glm::vec2(parentRect.min.x, parentRect.max.y);
}

// Gives each child a slot along the axis and places it inside that slot. The slot and the child's
// size differ when spare length is shared out without control over the sizes.
void UiLayoutPass::ArrangeLinear(HorizontalOrVerticalLayoutGroup* group, bool vertical, GameObject* g,
                                 const UiRect& rect) {
  const glm::vec4 pad = group->padding;
  const UiRect in{{rect.min.x + pad.x, rect.min.y + pad.w}, {rect.max.x - pad.y, rect.max.y - pad.z}};
  const glm::vec2 inner = glm::max(in.size(), glm::vec2(0.f));
  std::vector<Child> kids;
  Children(g, group->childControlWidth, group->childControlHeight, kids);
  if (kids.empty()) return;
  const int a = vertical ? 1 : 0, c = 1 - a;
  const bool controlAlong = vertical ? group->childControlHeight : group->childControlWidth;
  const bool controlCross = vertical ? group->childControlWidth : group->childControlHeight;
  const bool expandAlong = vertical ? group->childForceExpandHeight : group->childForceExpandWidth;
  const bool expandCross = vertical ? group->childForceExpandWidth : group->childForceExpandHeight;
  const float ax = AlignX(group->childAlignment), ad = AlignDown(group->childAlignment);
  float total = group->spacing * static_cast<float>(kids.size() - 1);
  std::vector<float> slots(kids.size());
  for (std::size_t i = 0; i < kids.size(); ++i) {
    if (controlCross && expandCross) kids[i].size[c] = inner[c];
    slots[i] = kids[i].size[a];
    total += slots[i];
  }
  float spare = inner[a] - total;
  if (spare > 0) {
    float weights = 0;
    // A positive flexible value replaces the default share of 1 that expanding gives. With spare
    // 90 and weights 2 and 1, the slots grow by 60 and 30.
    for (auto& k : kids) weights += k.flexible[a] > 0 ? k.flexible[a] : (expandAlong ? 1.f : 0.f);
    if (weights > 0) {
      for (std::size_t i = 0; i < kids.size(); ++i) {
        const float w = kids[i].flexible[a] > 0 ? kids[i].flexible[a] : (expandAlong ? 1.f : 0.f);
        const float extra = spare * w / weights;
        slots[i] += extra;
        // Without control the child keeps its size, and the larger slot becomes room to align it
        // in.
        if (controlAlong) kids[i].size[a] += extra;
      }
      spare = 0;
    }
  }
  // Spare can be negative: at -40 with middle alignment the row starts 20 before the inner edge
  // and overflows both ends equally.
  float cursor = spare * (vertical ? ad : ax);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const glm::vec2 size = kids[i].size;
    glm::vec2 topLeft;
    if (vertical) {
      // y points up, so moving down the column subtracts the cursor.
      topLeft.y = in.max.y - cursor - (slots[i] - size.y) * ad;
      topLeft.x = in.min.x + (inner.x - size.x) * ax;
    } else {
      topLeft.x = in.min.x + cursor + (slots[i] - size.x) * ax;
      topLeft.y = in.max.y - (inner.y - size.y) * ad;
    }
    PlaceChild(kids[i].rt, rect, topLeft, size);
    cursor += slots[i] + group->spacing;
  }
}

void UiLayoutPass::ArrangeGrid(GridLayoutGroup* group, GameObject* g, const UiRect& rect) {
  const glm::vec4 pad = group->padding;
  const UiRect in{{rect.min.x + pad.x, rect.min.y + pad.w}, {rect.max.x - pad.y, rect.max.y - pad.z}};
  const glm::vec2 inner = glm::max(in.size(), glm::vec2(0.f));
  std::vector<Child> kids;
  Children(g, false, false, kids, false);
  const int n = static_cast<int>(kids.size());
  if (n == 0) return;
  const GridShape s = ShapeOf(*group, n, inner);
  const glm::vec2 cell = group->cellSize, sp = group->spacing;
  const glm::vec2 used(static_cast<float>(s.usedCols), static_cast<float>(s.usedRows));
  // The occupied cells are aligned as one block; a partly filled last row is not aligned
  // separately.
  const glm::vec2 block = used * cell + glm::max(used - 1.f, glm::vec2(0.f)) * sp;
  const float x0 = in.min.x + (inner.x - block.x) * AlignX(group->childAlignment);
  const float yTop = in.max.y - (inner.y - block.y) * AlignDown(group->childAlignment);
  const bool right = group->startCorner == GridCorner::UpperRight || group->startCorner == GridCorner::LowerRight;
  const bool lower = group->startCorner == GridCorner::LowerLeft || group->startCorner == GridCorner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int col, row;
    if (group->startAxis == GridAxis::Horizontal) {
      // With three columns, child 5 goes to column 2, row 1.
      col = i % s.cols;
      row = i / s.cols;
    } else {
      row = i % s.rows;
      col = i / s.rows;
    }
    // Mirrored within the used counts rather than the wrap counts, so the cells stay inside the
    // aligned block: with 3 used columns, column 0 becomes 2.
    if (right) col = s.usedCols - 1 - col;
    if (lower) row = s.usedRows - 1 - row;
    const glm::vec2 topLeft(x0 + static_cast<float>(col) * (cell.x + sp.x),
                            yTop - static_cast<float>(row) * (cell.y + sp.y));
    PlaceChild(kids[static_cast<std::size_t>(i)].rt, rect, topLeft, cell);
  }
}

}  // namespace engine
