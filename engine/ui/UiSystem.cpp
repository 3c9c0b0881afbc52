/*
 * Runs the in-game UI at run time: it keeps the registered canvases, toasts, active pointers and
 * the focused text field, and starts layout passes. Pointer input runs through Layout, then
 * HitTest on the resulting frames, then a search up the parents for a component that handles the
 * event. PointerDown stores the chosen receivers in a PointerState, which later moves and the
 * release use instead of searching again. HitTest reads frames_ as they stand, so its callers here
 * run Layout first. Handlers can call back into this class, so pointer state is updated or copied
 * before they run.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutPass.h"
#include "engine/ui/UiPointerRegion.h"

namespace engine {
namespace {

// Shared by every UiSystem and not owned, so it must stay alive while set. While it is null,
// MeasureText falls back to EstimateText.
UiTextMetrics* g_metrics = nullptr;

// Headless stand-in for the painter's font: a fixed advance per character, one font size per
// line, greedy word wrap.
glm::vec2 EstimateText(const std::string& s, float fontSize, float wrapWidth) {
  // With fontSize 10 a character is 5.5 wide. "ab cd" wrapped at 20 reaches 16.5 after the space;
  // "cd" would make it 27.5, so it moves to a second line and the result is {16.5, 20}.
  const float advance = 0.55f * fontSize;
  float widest = 0.f, line = 0.f;
  int lines = s.empty() ? 0 : 1;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '\n') {
      widest = std::max(widest, line);
      line = 0.f;
      ++lines;
      ++i;
      continue;
    }
    // One word (or one run of spaces), counted in characters.
    const bool space = s[i] == ' ';
    float w = 0.f;
    while (i < s.size() && s[i] != '\n' && (s[i] == ' ') == space) {
      // UTF-8 continuation bytes (10xxxxxx) add no width, so a character of several bytes counts
      // once.
      if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) w += advance;
      ++i;
    }
    // The line > 0 test keeps a word wider than the limit on its current empty line; without it,
    // such a word would first leave a blank line behind.
    if (!space && wrapWidth > 0 && line > 0 && line + w > wrapWidth) {
      widest = std::max(widest, line);
      line = 0.f;
      ++lines;
    }
    // With wrapping on, spaces that open a line after a line break take no width; on the first
    // line they still count.
    if (!(space && line == 0 && lines > 1 && wrapWidth > 0)) line += w;
  }
  widest = std::max(widest, line);
  return {widest, static_cast<float>(lines) * fontSize};
}

template <class I>
bool Has(GameObject* g) {
  for (const auto& c : g->components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<I*>(c.get())) {
        // A drag handler that does not want the drag now counts as absent, so FindReceiver goes on
        // to the parents and an outer handler can take it.
        if constexpr (std::is_same_v<I, IDragHandler>) {
          if (!h->WantsDrag()) continue;
        }
        return true;
      }
  return false;
}

// The first object from `g` upwards with a live component implementing I.
template <class I>
GameObject* FindReceiver(GameObject* g) {
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
    if (Has<I>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Calls f on every live component of g implementing I (components added meanwhile wait).
template <class I, class F>
void Execute(GameObject* g, F&& f) {
  if (!g || !g->activeInHierarchy()) return;
  // A handler may add or remove components, which would upset a loop over the live list, so the
  // calls run from this snapshot of references.
  std::vector<Ref<Component>> list;
  list.reserve(g->components().size());
  for (const auto& c : g->components()) list.emplace_back(c.get());
  for (auto& r : list) {
    Component* c = r.get();
    // Checked just before each call, because an earlier handler in the same round may have
    // destroyed or disabled this component.
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<I*>(c)) f(h);
  }
}

bool IsSelfOrAncestor(const GameObject* ancestor, GameObject* g) {
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

// Ray parameter where a ray meets a world canvas, and the canvas pixel there.
bool RayToCanvas(const glm::mat4& toWorld, const glm::vec3& o, const glm::vec3& d, glm::vec2& px, float& t) {
  // In canvas space the canvas is the plane z = 0, so the crossing needs only the z parts. With an
  // identity matrix, origin (100, 50, -200) and direction (0, 0, 2) give t = 100 and px = (100,
  // 50).
  const glm::mat4 inv = glm::inverse(toWorld);
  const glm::vec3 lo = glm::vec3(inv * glm::vec4(o, 1.f));
  const glm::vec3 ld = glm::vec3(inv * glm::vec4(d, 0.f));
  if (std::fabs(ld.z) < 1e-9f) return false;
  // t counts lengths of d, not world units; HitTest multiplies it by the length of d to get a
  // distance.
  t = -lo.z / ld.z;
  // Written as a negated test so that NaN is refused too, along with planes behind or at the
  // origin.
  if (!(t > 0.f)) return false;
  px = glm::vec2(lo + t * ld);
  return true;
}

}  // namespace

GameObject* CreateUiObject(std::string name, Transform* parent) {
  GameObject* g = GameObject::Create(std::move(name), parent);
  g->AddComponent<RectTransform>();
  return g;
}

UiSystem::UiSystem(Scene& scene) : scene_(scene) {}
UiSystem::~UiSystem() = default;

void UiSystem::SetTextMetrics(UiTextMetrics* metrics) { g_metrics = metrics; }

glm::vec2 UiSystem::MeasureText(const std::string& utf8, float fontSize, float wrapWidth) {
  if (g_metrics) return g_metrics->Measure(utf8, fontSize, wrapWidth);
  return EstimateText(utf8, fontSize, wrapWidth);
}

void UiSystem::RegisterCanvas(Canvas* c) {
  // Registering a canvas twice keeps one entry, so it is not listed for layout twice.
  for (auto& r : canvases_)
    if (r.get() == c) return;
  canvases_.emplace_back(c);
}

void UiSystem::UnregisterCanvas(Canvas* c) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [c](const Ref<Canvas>& r) { return r.get() == c; }),
                  canvases_.end());
}

void UiSystem::Update(float) {
  // Toast time comes from Time::unscaledDeltaTime; the argument is ignored.
  const float dt = Time::unscaledDeltaTime;
  for (auto& t : toasts_) t.remaining -= dt;
  toasts_.erase(std::remove_if(toasts_.begin(), toasts_.end(), [](const ToastItem& t) { return t.remaining <= 0; }),
                toasts_.end());
}

void UiSystem::LateUpdate(float) {
  if (painted_)
    Rebuild();
  else
    Layout();
}

void UiSystem::OnSceneUnloaded() {
  // Pointers and focus are dropped silently: no up, end-drag or blur call is made here.
  pointers_.clear();
  focus_ = nullptr;
}

void UiSystem::Rebuild() { UiLayoutPass(*this, true).Run(); }
void UiSystem::Layout() { UiLayoutPass(*this, false).Run(); }

UiRect UiSystem::SafeAreaRect() const {
  const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  UiRect r{{insets_.left, insets_.top}, {screen.x - insets_.right, screen.y - insets_.bottom}};
  // Edges that leave nothing between them keep at least a sliver, never a turned-over rectangle.
  r.min = glm::clamp(r.min, glm::vec2(0.f), screen);
  // On a screen 100 wide with left and right insets of 60, min is 60 and max would be 40; it
  // becomes 61, leaving one pixel. The upper limit grows with min, so the sliver survives even
  // when min sits on the screen's far edge.
  r.max = glm::clamp(glm::max(r.max, r.min + 1.f), glm::vec2(0.f), glm::max(screen, r.min + 1.f));
  return r;
}

// ---- toasts ----

void UiSystem::ShowToast(std::string text, float seconds) {
  // The negated comparison also turns away a NaN duration, which would never count down to zero.
  if (text.empty() || !(seconds > 0)) return;
  toasts_.push_back({std::move(text), seconds, seconds});
}

std::vector<std::string> UiSystem::visibleToasts() const {
  std::vector<std::string> out;
  for (auto& t : toasts_) out.push_back(t.text);
  return out;
}

void UiSystem::BuildToastList() {
  // Fills the last draw list in place, so the caller must have added one for the toasts
  // beforehand.
  UiDrawList& list = drawLists_.back();
  list.worldSpace = false;
  list.canvasToWorld = glm::mat4(1.f);
  list.size = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  list.sortOrder = 1 << 30;
  list.commands.clear();
  const float k = Canvas::ScaleFor(list.size, {1920.f, 1080.f}, 0.5f);
  const float fontSize = 36.f * k, pad = 20.f * k, gap = 12.f * k;
  const UiRect safe = SafeAreaRect();
  float bottom = safe.min.y + safe.height() * 0.86f;
  // Newest at the bottom, older ones stacked above.
  for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
    // Full strength until the last quarter second, then a linear fade: 0.1 s left gives 0.4.
    const float alpha = std::min(1.f, it->remaining / 0.25f);
    const glm::vec2 text = MeasureText(it->text, fontSize, list.size.x * 0.6f);
    const glm::vec2 box = text + 2.f * pad;
    // y grows downwards, so bottom is the larger value and the box extends up from it. Centring
    // uses the whole screen width, not the safe area.
    const glm::vec2 min(0.5f * (list.size.x - box.x), bottom - box.y);
    UiCommand bg;
    bg.type = UiCommandType::Rect;
    bg.min = min;
    bg.max = min + box;
    bg.color = {0.08f, 0.08f, 0.1f, 0.85f * alpha};
    bg.rounding = 12.f * k;
    list.commands.push_back(bg);
    UiCommand label;
    label.type = UiCommandType::Text;
    label.min = min + pad;
    label.max = min + box - pad;
    label.color = {1.f, 1.f, 1.f, alpha};
    label.runs.push_back({it->text, label.color});
    label.fontSize = fontSize;
    label.align = UiTextAlign::MiddleCenter;
    list.commands.push_back(std::move(label));
    // The next older toast ends one gap above this box. With k = 1, a box 76 high ending at 928.8
    // starts at 852.8, and the next one ends at 840.8.
    bottom = min.y - gap;
  }
}

// ---- hit testing ----

bool UiSystem::HitCanvas(const CanvasFrame& f, glm::vec2 px, GameObject*& out) const {
  // Searched from the back, so of two overlapping entries the one recorded later wins. The
  // activity check covers objects switched off since the frame was built.
  for (auto it = f.hits.rbegin(); it != f.hits.rend(); ++it)
    if (it->rect.Contains(px) && it->object->activeInHierarchy()) {
      out = it->object;
      return true;
    }
  return false;
}

UiHit UiSystem::HitTest(glm::vec2 screen) const {
  UiHit hit;
  // Screen-space canvases come first, last frame to first, and a hit there ends the search, so
  // world canvases and colliders cannot compete with it.
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    if (!it->world && HitCanvas(*it, screen, hit.object)) {
      hit.ui = true;
      return hit;
    }
  glm::vec3 o, d;
  if (!picking_.screenRay || !picking_.screenRay(screen, o, d)) return hit;
  const float dirLen = glm::length(d);
  if (!(dirLen > 0)) return hit;
  float best = INFINITY;
  for (const auto& f : frames_) {
    if (!f.world) continue;
    glm::vec2 px;
    float t;
    GameObject* g = nullptr;
    // Nearest world canvas wins by true distance: t = 3 along a direction of length 2 counts as 6.
    // A canvas whose plane is crossed but which has no hit entry there leaves best alone, so it
    // does not block what lies behind.
    if (RayToCanvas(f.toWorld, o, d, px, t) && t * dirLen < best && HitCanvas(f, px, g)) {
      best = t * dirLen;
      hit = {g, true, best, o + d * t};
    }
  }
  // The ray is normalised so that pick.distance compares with best. A collider must be more than
  // about 0.0001 nearer to win: at 5.0 against a canvas at 5.0 it loses, at 4.9 it wins. With no
  // canvas hit best is infinite, so any finite pick wins.
  WorldPick pick;
  // A world canvas on the face of a collider wins ties: it is drawn on that face.
  if (picking_.raycast && picking_.raycast(o, glm::normalize(d), pick) && pick.object && pick.distance + 1e-4f < best)
    hit = {pick.object, false, pick.distance, pick.point};
  return hit;
}

GameObject* UiSystem::PressReceiver(GameObject* hit) {
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (Has<IPointerDownHandler>(g) || Has<IPointerClickHandler>(g) || Has<IDragHandler>(g)) return g;
  }
  return nullptr;
}

UiHit UiSystem::Raycast(glm::vec2 screen) {
  Layout();
  return HitTest(screen);
}

bool UiSystem::ScreenToCanvasPixels(const Canvas* canvas, glm::vec2 screen, glm::vec2& px) const {
  if (!canvas) return false;
  if (canvas->renderMode == CanvasRenderMode::ScreenSpace) {
    px = screen;
    return true;
  }
  // World canvases use the matrix of the last layout, since no pass is run here; a canvas without
  // a frame gives false.
  for (const auto& f : frames_)
    if (f.canvas == canvas) {
      glm::vec3 o, d;
      float t;
      return picking_.screenRay && picking_.screenRay(screen, o, d) && RayToCanvas(f.toWorld, o, d, px, t);
    }
  return false;
}

std::optional<glm::vec2> UiSystem::ScreenPointOf(GameObject* g) {
  if (!g || !g->activeInHierarchy()) return std::nullopt;
  Layout();
  RectTransform* rt = g->GetComponent<RectTransform>();
  // A serial other than the current one means the latest pass did not lay this object out, so its
  // stored rectangle may be stale.
  if (!rt || rt->layoutSerial() != serial_ || rt->visibleRect().empty() || !rt->canvas()) return std::nullopt;
  // The centre of the visible part, so a half-clipped item yields a point inside the half that
  // shows.
  const glm::vec2 c = rt->visibleRect().center();
  if (rt->canvas()->renderMode == CanvasRenderMode::ScreenSpace) return c;
  for (const auto& f : frames_)
    if (f.canvas == rt->canvas()) {
      glm::vec2 screen;
      if (picking_.worldToScreen && picking_.worldToScreen(glm::vec3(f.toWorld * glm::vec4(c, 0.f, 1.f)), screen))
        return screen;
    }
  return std::nullopt;
}

std::optional<UiRect> UiSystem::ScreenRectOf(GameObject* g) {
  if (!g || !g->activeInHierarchy()) return std::nullopt;
  Layout();
  RectTransform* rt = g->GetComponent<RectTransform>();
  // World canvases give no rectangle here, whereas ScreenPointOf can still project their centre to
  // the screen.
  if (!rt || rt->layoutSerial() != serial_ || rt->visibleRect().empty() || !rt->canvas() ||
      rt->canvas()->renderMode != CanvasRenderMode::ScreenSpace)
    return std::nullopt;
  return rt->visibleRect();
}

// ---- pointers ----

float UiSystem::dragThreshold() const { return 10.f * std::max(1.f, Screen::dpi / 160.f); }

// The result points into pointers_, so it must not be used after a handler call or any change to
// that table.
UiSystem::PointerState* UiSystem::FindPointer(int64_t id) {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

// Answers from the hit at press time: sliding on or off the UI later does not change it, and an
// unknown id gives false.
bool UiSystem::IsPointerOverUi(int64_t id) const {
  for (auto& p : pointers_)
    if (p.id == id) return p.ui;
  return false;
}

PointerEventData UiSystem::MakeEvent(const PointerState& p, glm::vec2 screen) const {
  PointerEventData e;
  e.pointerId = p.id;
  e.position = screen;
  e.pressPosition = p.pressPosition;
  // Measured from the stored position, so PointerMove must build the event before it overwrites
  // that position.
  e.delta = screen - p.position;
  e.pointerPress = p.press.get();
  e.pointerDrag = p.drag.get();
  e.dragging = p.dragging;
  e.eligibleForClick = p.eligibleForClick;
  e.hitIsUi = p.ui;
  return e;
}

UiHit UiSystem::PointerDown(int64_t id, glm::vec2 screen) {
  if (FindPointer(id)) PointerCancel(id);  // a lost release
  Layout();
  const UiHit hit = HitTest(screen);
  PointerState ps;
  ps.id = id;
  ps.position = ps.pressPosition = screen;
  ps.ui = hit.ui;
  // Leaving a focused field ends its edit before anything else reacts to the press.
  if (InputField* f = focus_.get(); f && !IsSelfOrAncestor(f->gameObject(), hit.object)) ClearFocus();

  GameObject* press = nullptr;
  GameObject* drag = nullptr;
  if (hit.object) {
    press = FindReceiver<IPointerDownHandler>(hit.object);
    // The click handler is a fallback: a press handler anywhere up the chain is taken before a
    // nearer click handler.
    if (!press) press = FindReceiver<IPointerClickHandler>(hit.object);
    drag = FindReceiver<IDragHandler>(hit.object);
    // The first live component that wants the drag decides for the whole object whether the
    // threshold applies.
    if (drag)
      for (const auto& c : drag->components())
        if (auto* h = dynamic_cast<IDragHandler*>(c.get()); h && c->isActiveAndEnabled() && h->WantsDrag()) {
          ps.dragUsesThreshold = h->UseDragThreshold();
          break;
        }
  }
  ps.press = press;
  ps.drag = drag;
  // A hit on a world object still allows a region; only a UI hit rules it out. A region that
  // refuses this pointer is passed over and the search goes on to those below it.
  if (!hit.ui)
    for (auto f = frames_.rbegin(); f != frames_.rend() && !ps.region; ++f)
      for (auto r = f->regions.rbegin(); r != f->regions.rend(); ++r)
        if (r->rect.Contains(screen) && r->region->isActiveAndEnabled() && r->region->AcceptsPointer(id)) {
          ps.region = r->region;
          break;
        }
  // Stored before any handler runs, so a handler that asks about or cancels this pointer finds it.
  pointers_.push_back(ps);

  PointerEventData e = MakeEvent(ps, screen);
  e.hitObject = hit.object;
  e.worldPosition = hit.worldPoint;
  e.hitDistance = hit.distance;
  if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
  if (UiPointerRegion* r = ps.region.get()) r->OnRegionPointerDown(e);
  return hit;
}

void UiSystem::PointerMove(int64_t id, glm::vec2 screen) {
  PointerState* ps = FindPointer(id);
  if (!ps || ps->position == screen) return;
  PointerEventData e = MakeEvent(*ps, screen);
  ps->position = screen;
  GameObject* drag = ps->drag.get();
  if (drag && drag->activeInHierarchy()) {
    // The threshold is 10 pixels up to 160 dpi and grows from there, to 20 at 320 dpi. At 160 dpi,
    // a press at (100, 100) moved to (106, 108) has gone exactly 10 and starts the drag.
    if (!ps->dragging && (!ps->dragUsesThreshold || glm::length(screen - ps->pressPosition) >= dragThreshold())) {
      ps->dragging = true;
      e.dragging = true;
      // Another object taking the drag takes the press with it: no click will follow.
      GameObject* press = ps->press.get();
      // If one object holds both press and drag, it keeps the press, and its release may still
      // count as a click. Otherwise press is cleared before OnPointerUp goes out, so EndPointer
      // cannot send a second one.
      if (press != drag) {
        ps->press = nullptr;
        ps->eligibleForClick = false;
        e.pointerPress = nullptr;
        e.eligibleForClick = false;
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
      }
      Execute<IDragHandler>(drag, [&](IDragHandler* h) {
        if (h->WantsDrag()) h->OnBeginDrag(e);
      });
    }
    // The move that starts a drag also delivers its first OnDrag, right after OnBeginDrag.
    if (e.dragging)
      Execute<IDragHandler>(drag, [&](IDragHandler* h) {
        if (h->WantsDrag()) h->OnDrag(e);
      });
  }
  ps = FindPointer(id);  // handlers may have moved the table
  // No rectangle test here: a region keeps receiving its pointer after it slides outside.
  if (ps)
    if (UiPointerRegion* r = ps->region.get(); r && r->isActiveAndEnabled()) r->OnRegionPointerMove(e);
}

void UiSystem::PointerUp(int64_t id, glm::vec2 screen) {
  if (!FindPointer(id)) return;
  // Delivers the last stretch of movement first, so a drag sees its final position, or even
  // begins, before it ends. A handler may end the pointer during this, in which case EndPointer
  // finds nothing and returns.
  PointerMove(id, screen);
  EndPointer(id, screen, true);
}

// Ends at the last known position without a click; up, end-drag and region calls are still sent.
void UiSystem::PointerCancel(int64_t id) {
  if (PointerState* ps = FindPointer(id)) EndPointer(id, ps->position, false);
}

void UiSystem::EndPointer(int64_t id, glm::vec2 screen, bool allowClick) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const PointerState& p) { return p.id == id; });
  if (it == pointers_.end()) return;
  // Copied and erased before any handler runs, so a nested cancel or release of the same id does
  // nothing and the ending is not delivered twice.
  const PointerState ps = *it;
  pointers_.erase(it);
  UiHit hit;
  if (allowClick) {
    Layout();
    hit = HitTest(screen);
  }
  PointerEventData e = MakeEvent(ps, screen);
  // The movement was already reported by PointerMove, so the ending must not add it again.
  e.delta = glm::vec2(0.f);
  e.hitObject = hit.object;
  e.worldPosition = hit.worldPoint;
  e.hitDistance = hit.distance;
  GameObject* press = ps.press.get();
  if (press) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    // A click needs the release to lead to the same object as the press. Releasing on a button's
    // label works when the search up from the label reaches that button.
    if (allowClick && ps.eligibleForClick && hit.object && FindReceiver<IPointerClickHandler>(hit.object) == press)
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
  }
  if (ps.dragging)
    Execute<IDragHandler>(ps.drag.get(), [&](IDragHandler* h) {
      if (h->WantsDrag()) h->OnEndDrag(e);
    });
  if (UiPointerRegion* r = ps.region.get(); r && r->isActiveAndEnabled()) r->OnRegionPointerUp(e);
}

UiHit UiSystem::Press(glm::vec2 screen, int64_t id) {
  const UiHit hit = PointerDown(id, screen);
  PointerUp(id, screen);
  return hit;
}

void UiSystem::Scroll(glm::vec2 screen, glm::vec2 delta) {
  Layout();
  const UiHit hit = HitTest(screen);
  // The nearest scroll handler up the chain gets the event, so a wheel turn over an item in a
  // scrolling list can reach the list.
  GameObject* target = hit.object ? FindReceiver<IScrollHandler>(hit.object) : nullptr;
  if (!target) return;
  PointerEventData e;
  e.position = e.pressPosition = screen;
  e.scrollDelta = delta;
  e.hitObject = hit.object;
  e.hitIsUi = hit.ui;
  Execute<IScrollHandler>(target, [&](IScrollHandler* h) { h->OnScroll(e); });
}

// ---- text entry ----

void UiSystem::Focus(InputField* field) {
  if (focus_.get() == field) return;
  // The old field is blurred before the new one is judged, so passing null or a disabled field
  // simply removes the focus.
  ClearFocus();
  if (!field || !field->isActiveAndEnabled()) return;
  focus_ = field;
  field->OnFocus();
}

void UiSystem::ClearFocus() {
  InputField* f = focus_.get();
  // Cleared before OnBlur, so a nested ClearFocus finds no field and cannot blur it twice.
  focus_ = nullptr;
  if (f) f->OnBlur(false);
}

void UiSystem::TypeText(std::string_view utf8) {
  if (InputField* f = focus_.get()) f->Insert(utf8);
}

void UiSystem::EditKey(UiEditKey key) {
  if (InputField* f = focus_.get()) f->Key(key);
}

}  // namespace engine
