/*
 * Declares a walk over one UiSystem's root canvases. UiSystem builds a new instance for each
 * Layout or Rebuild and calls Run once, so the members serve as working state for that single
 * walk. Visit receives the parent's frame, rectangle and State, which is how position, clipping,
 * alpha and input flags can pass from parent to child.
 */
#pragma once
// One layout pass over the root canvases (internal to the UI module).
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup;
class GridLayoutGroup;

class UiLayoutPass {
 public:
  // Keeps a reference to the system, which must outlive the pass. Rebuild passes emit as true,
  // Layout as false.
  UiLayoutPass(UiSystem& ui, bool emit) : ui_(ui), emit_(emit) {}
  void Run();

  // The UI components of an object, sorted by role; cached on its RectTransform.
  static const UiParts& PartsOf(GameObject* g, RectTransform* rt, UiParts& scratch);

 private:
  // Maps local points to canvas units by scale, then offset: with s = (2, 2) and t = (10, 5), the
  // point (3, 4) becomes (16, 13).
  struct Frame {
    glm::vec2 s{1.f}, t{0.f};  // canvas = s * p + t
    glm::vec2 Apply(glm::vec2 p) const { return s * p + t; }
  };
  struct State {
    UiRect clip;
    float alpha = 1.f;
    bool interactable = true;
    bool blocks = true;
  };
  struct Child {
    GameObject* g;
    RectTransform* rt;
    glm::vec2 size;
    glm::vec2 flexible;
  };

  void VisitCanvas(Canvas* canvas);
  // State is taken by value, so what one object changes in its copy cannot leak to its siblings.
  void Visit(GameObject* g, const Frame& parentFrame, const UiRect& parentRect, State st, bool root);
  void ApplyScroll(RectTransform* rt, ScrollRect* sr, const Frame& parentFrame, const UiRect& parentRect, UiRect& rect);
  UiRect ToPixels(const UiRect& canvasUnits) const;
  UiCommand& Next();
  void EmitGraphic(Graphic* g, const UiRect& px, const State& st, glm::vec2 pixelsPerUnit);
  void EmitCaret(InputField* f);

  // Layout groups.
  glm::vec2 Preferred(GameObject* g, float availableWidth);
  glm::vec2 NativeSize(const RectTransform* rt) const;
  glm::vec2 ChildSize(GameObject* g, RectTransform* rt, bool controlW, bool controlH);
  void Children(GameObject* g, bool controlW, bool controlH, std::vector<Child>& out, bool sizes = true);
  glm::vec2 GroupPreferred(LayoutGroup* group, GameObject* g, float availableWidth);
  void Arrange(LayoutGroup* group, GameObject* g, const UiRect& rect);
  void ArrangeLinear(HorizontalOrVerticalLayoutGroup* group, bool vertical, GameObject* g, const UiRect& rect);
  void ArrangeGrid(GridLayoutGroup* group, GameObject* g, const UiRect& rect);
  static void PlaceChild(RectTransform* child, const UiRect& parentRect, glm::vec2 topLeft, glm::vec2 size);

  UiSystem& ui_;
  bool emit_;
  uint64_t serial_ = 0;
  UiSystem::CanvasFrame* frame_ = nullptr;
  UiRect whole_;  // the canvas being laid out, in canvas units
  UiDrawList* list_ = nullptr;
  std::size_t used_ = 0;
  std::vector<std::vector<Child>> childScratch_;
  int depth_ = 0;
};

}  // namespace engine
