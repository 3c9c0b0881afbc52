#pragma once
// The UI of a scene: lays out every canvas, builds the draw lists the painter paints, and routes
// pointers. A press goes to the topmost raycast-target graphic under it (canvases by sort order,
// within a canvas the element drawn last), within its masks; when no UI element is there, to the
// nearest world-canvas element or world object the camera ray hits. The receiver of each event is
// found by walking up from the hit object (see PointerEvents.h). A non-interactable control still
// catches the press (nothing behind it gets it); it only does not react.
//
// Coordinates: window pixels, (0,0) top-left, y down.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class RectTransform;
class UiPointerRegion;

// Edges of the window held by something drawn over the game (a banner advertisement), in window
// pixels.
struct UiInsets {
  float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
  bool operator==(const UiInsets&) const = default;
};

// A world object hit by the pointer ray.
struct WorldPick {
  GameObject* object = nullptr;
  float distance = 0.f;
  glm::vec3 point{0.f};
};

// What a press at a point reaches.
struct UiHit {
  GameObject* object = nullptr;  // hit graphic or world object; null: nothing
  bool ui = false;               // a UI element (screen or world canvas)
  float distance = 0.f;          // world hits
  glm::vec3 worldPoint{0.f};
};

// Seams to the camera and the physics world, set by the application: the ray through a screen
// point, the nearest object a ray hits, and (for world canvases' screen positions) the reverse.
struct WorldPicking {
  std::function<bool(glm::vec2 screen, glm::vec3& origin, glm::vec3& dir)> screenRay;
  std::function<bool(const glm::vec3& origin, const glm::vec3& dir, WorldPick& hit)> raycast;
  std::function<bool(const glm::vec3& world, glm::vec2& screen)> worldToScreen;
};

// Creates an object with a RectTransform under `parent` (in the current scene).
GameObject* CreateUiObject(std::string name, Transform* parent = nullptr);

class UiSystem final : public SceneSystem {
 public:
  static constexpr int64_t kSyntheticPointer = -100;  // the pointer id Press() uses by default

  explicit UiSystem(Scene& scene);
  ~UiSystem() override;
  int Order() const override { return 1000; }  // lay out after every other system moved things
  const char* ProfileName() const override { return "ui"; }
  void Update(float dt) override;
  void LateUpdate(float dt) override;
  void OnSceneUnloaded() override;

  // Layout and painting. LateUpdate calls Rebuild; the painter reads drawLists() afterwards:
  // one list per root canvas in sort order, the toast overlay last.
  void Rebuild();
  void Layout();  // positions only, no draw lists (before routing pointers)
  const std::vector<UiDrawList>& drawLists() const { return drawLists_; }
  // Off when nothing paints (no window): LateUpdate then lays out only, as Layout does, and the
  // draw lists stay as the last Rebuild left them.
  void SetPainted(bool painted) { painted_ = painted; }
  uint64_t layoutSerial() const { return serial_; }

  // Text measuring, installed by the painter; without one an estimate is used.
  static void SetTextMetrics(UiTextMetrics* metrics);
  static glm::vec2 MeasureText(const std::string& utf8, float fontSize, float wrapWidth);

  // Pointers. Each id is one finger (or the mouse); several may be down at once.
  UiHit PointerDown(int64_t id, glm::vec2 screen);
  void PointerMove(int64_t id, glm::vec2 screen);
  void PointerUp(int64_t id, glm::vec2 screen);
  void PointerCancel(int64_t id);  // up without a click
  // A press and release at one point, through the same routing as a finger.
  UiHit Press(glm::vec2 screen, int64_t id = kSyntheticPointer);
  void Scroll(glm::vec2 screen, glm::vec2 delta);
  // What a press at this point would reach (lays out first).
  UiHit Raycast(glm::vec2 screen);
  // The object a press on `hit` acts on: the first one from it upwards with a live pointer
  // handler (down, click or drag), or null when none has one.
  static GameObject* PressReceiver(GameObject* hit);
  int pointersDown() const { return static_cast<int>(pointers_.size()); }
  bool IsPointerOverUi(int64_t id) const;
  float dragThreshold() const;  // pixels

  // Where a UI element is on screen: the centre of its visible part (nullopt when it is
  // inactive, clipped away, off screen, or on a world canvas without worldToScreen).
  std::optional<glm::vec2> ScreenPointOf(GameObject* uiObject);
  // The visible part of an element of a screen canvas, in window pixels (nullopt as above, and
  // for world canvases).
  std::optional<UiRect> ScreenRectOf(GameObject* uiObject);
  // Window point to pixel position on a canvas (world canvases through the camera ray).
  bool ScreenToCanvasPixels(const Canvas* canvas, glm::vec2 screen, glm::vec2& px) const;

  // Text entry: the focused field receives typed text and editing keys.
  InputField* focusedField() const { return focus_.get(); }
  bool wantsTextInput() const { return focus_.get() != nullptr; }
  void Focus(InputField* field);
  void ClearFocus();
  void TypeText(std::string_view utf8);
  void EditKey(UiEditKey key);

  void SetWorldPicking(WorldPicking picking) { picking_ = std::move(picking); }
  const WorldPicking& worldPicking() const { return picking_; }

  // The safe area: the window less these edges. Canvases with `safeArea` lay out inside it, and
  // the toasts stay above it. Set every frame by whoever holds the edges (the service overlay).
  void SetSafeAreaInsets(const UiInsets& insets) {
    insets_ = insets;
    Screen::safeLeft = insets.left;
    Screen::safeTop = insets.top;
    Screen::safeRight = insets.right;
    Screen::safeBottom = insets.bottom;
  }
  const UiInsets& safeAreaInsets() const { return insets_; }
  UiRect SafeAreaRect() const;  // window pixels, y down

  // Short messages drawn on top of everything, bottom centre, each for its time (real seconds).
  void ShowToast(std::string text, float seconds = 1.5f);
  std::vector<std::string> visibleToasts() const;

  // Canvases register themselves while enabled.
  void RegisterCanvas(Canvas* c);
  void UnregisterCanvas(Canvas* c);

 private:
  friend class UiLayoutPass;
  struct HitEntry {
    GameObject* object;
    UiRect rect;  // canvas pixels, already clipped
  };
  struct RegionEntry {
    UiPointerRegion* region;
    UiRect rect;
  };
  struct CanvasFrame {
    Canvas* canvas;
    bool world;
    float scale;                 // pixels per canvas unit
    glm::vec2 size;              // canvas units
    float minFont;               // smallest font size in canvas units (the canvas's minFontPixels)
    glm::mat4 toWorld;           // world canvases: canvas pixel -> world
    std::vector<HitEntry> hits;  // draw order
    std::vector<RegionEntry> regions;
  };
  struct PointerState {
    int64_t id;
    glm::vec2 position, pressPosition;
    Ref<GameObject> press, drag;
    Ref<UiPointerRegion> region;
    bool ui = false, dragging = false, eligibleForClick = true, dragUsesThreshold = true;
  };
  struct ToastItem {
    std::string text;
    float remaining, total;
  };

  void RunPass(bool emit);
  void BuildToastList();
  UiHit HitTest(glm::vec2 screen) const;
  bool HitCanvas(const CanvasFrame& f, glm::vec2 px, GameObject*& out) const;
  PointerState* FindPointer(int64_t id);
  PointerEventData MakeEvent(const PointerState& p, glm::vec2 screen) const;
  void EndPointer(int64_t id, glm::vec2 screen, bool allowClick);

  Scene& scene_;
  std::vector<Ref<Canvas>> canvases_;  // enabled canvases in enable order
  std::vector<CanvasFrame> frames_;    // root canvases of the latest layout, in sort order
  std::vector<UiDrawList> drawLists_;
  std::vector<PointerState> pointers_;
  std::vector<ToastItem> toasts_;
  Ref<InputField> focus_;
  WorldPicking picking_;
  UiInsets insets_;
  uint64_t serial_ = 0;
  bool painted_ = true;
};

}  // namespace engine
