// The palette in use and the UI half of the scene kit (screen and world canvases, panels,
// labels, buttons). Kept apart from the model half so the service dialogues need only the UI.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/SceneKit.h"

namespace game {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::Scene;
using engine::Text;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace {
// The palette is made on the first call, so code that runs before main can already ask for it.
// Colours() hands out a reference to it, which stays good when SetColours writes a new palette
// over the old one; objects already built keep the colours copied into them.
Palette& CurrentPalette() {
  static Palette p;
  return p;
}
}  // namespace

const Palette& Colours() { return CurrentPalette(); }
void SetColours(const Palette& palette) { CurrentPalette() = palette; }

namespace {
// Copied into a canvas when ScreenCanvas makes it, so a later SetMinTextPixels leaves existing
// canvases as they were.
float g_minTextPixels = kMinTextPixels;
}  // namespace
float MinTextPixels() { return g_minTextPixels; }
void SetMinTextPixels(float pixels) { g_minTextPixels = pixels; }

namespace uikit {

// The UI objects made here start from this one. The RectTransform is added at once because Rect()
// looks it up and its callers use the result without a null check.
GameObject* Node(Scene& s, std::string name, Transform* parent) {
  GameObject* g = s.CreateGameObject(std::move(name), parent);
  g->AddComponent<engine::RectTransform>();
  return g;
}

engine::RectTransform* Rect(GameObject* g) { return g->GetComponent<engine::RectTransform>(); }

Image* Fill(GameObject* g, vec4 colour, float rounding, bool catches) {
  Image* im = g->AddComponent<Image>();
  im->color = colour;
  im->rounding = rounding;
  im->raycastTarget = catches;
  return im;
}

void Paint(GameObject* g, vec4 colour, float rounding) { Fill(g, colour, rounding); }

// The text minimum is taken at this moment, so SetMinTextPixels has to run before the canvas is
// made.
GameObject* ScreenCanvas(Scene& s, std::string name, int sortOrder) {
  GameObject* g = Node(s, std::move(name), nullptr);
  auto* c = g->AddComponent<engine::Canvas>();
  c->referenceResolution = {1920, 1080};
  c->matchWidthOrHeight = 1.f;  // landscape phones differ in width; keep the height
  c->minFontPixels = game::MinTextPixels();
  c->sortOrder = sortOrder;
  c->safeArea = true;  // clear of the banner advertisement
  return g;
}

GameObject* Panel(Scene& s, std::string name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, vec4 colour,
                  float rounding, bool catches) {
  GameObject* g = Node(s, std::move(name), parent);
  Rect(g)->Place(anchor, pos, size);
  Fill(g, colour, rounding, catches);
  return g;
}

// With catches set, the image takes the taps over the whole parent and keeps them from what lies
// behind; ModalScreen and FramePanel build their backgrounds this way.
GameObject* Cover(Scene& s, std::string name, Transform* parent, vec4 colour, bool catches) {
  GameObject* g = Node(s, std::move(name), parent);
  Rect(g)->Stretch();
  Fill(g, colour, 0, catches);
  return g;
}

// Fills its parent and does not wrap, so a long text needs a wide enough parent or a smaller size.
// Mind the argument order: align comes before bold here, but after it in PlacedLabel.
Text* Label(Scene& s, std::string name, Transform* parent, std::string text, float size, vec4 colour, UiTextAlign align,
            bool bold) {
  GameObject* g = Node(s, std::move(name), parent);
  Rect(g)->Stretch();
  Text* t = g->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = colour;
  t->alignment = align;
  t->bold = bold;
  t->wrap = false;
  return t;
}

Text* PlacedLabel(Scene& s, std::string name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, std::string text,
                  float fontSize, vec4 colour, bool bold, UiTextAlign align) {
  Text* t = Label(s, std::move(name), parent, std::move(text), fontSize, colour, align, bold);
  // Label has stretched the node over its parent; placing it afterwards replaces that with a fixed
  // spot and size.
  Rect(t->gameObject())->Place(anchor, pos, size);
  return t;
}

// The image is made before the button, which needs it as its target graphic. The label is a child
// that covers the button, in the white of the palette at build time; labelOut may be null when the
// caller won't change the text.
Button* MakeButton(Scene& s, std::string name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, vec4 colour,
                   float rounding, std::string label, float fontSize, Text** labelOut) {
  GameObject* g = Node(s, std::move(name), parent);
  Rect(g)->Place(anchor, pos, size);
  Image* im = Fill(g, colour, rounding, true);
  Button* b = g->AddComponent<Button>();
  b->targetGraphic = im;
  Text* t =
      Label(s, "Label", g->transform(), std::move(label), fontSize, Colours().white, UiTextAlign::MiddleCenter, true);
  if (labelOut) *labelOut = t;
  return b;
}

// A square whose corners are rounded by half its side becomes a circle: a diameter of 92 gives a
// rounding of 46.
Button* RoundButton(Scene& s, std::string name, Transform* parent, vec2 anchor, vec2 pos, float diameter, vec4 colour,
                    std::string label, float fontSize, Text** labelOut) {
  return MakeButton(s, std::move(name), parent, anchor, pos, {diameter, diameter}, colour, diameter / 2,
                    std::move(label), fontSize, labelOut);
}

// Rounding and text size both follow the height: a button 100 high gets ends rounded by 50 and
// text of size 42.
Button* PillButton(Scene& s, std::string name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, vec4 colour,
                   std::string label, Text** labelOut) {
  return MakeButton(s, std::move(name), parent, anchor, pos, size, colour, size.y / 2, std::move(label), size.y * 0.42f,
                    labelOut);
}

// Returns the card, to which the caller adds its content, and gives the covering screen through
// screenOut, which must not be null. The screen is the card's parent, so hiding it hides the whole
// dialogue; it is left active here.
GameObject* ModalScreen(Scene& s, const std::string& name, Transform* parent, vec2 cardSize, vec4 headColour,
                        const std::string& title, GameObject** screenOut) {
  const Palette& c = Colours();
  GameObject* screen = Cover(s, name, parent, c.shade, true);
  GameObject* card = Panel(s, "Card", screen->transform(), kCenter, {0, 0}, cardSize, c.panelSolid, 36);
  GameObject* head = Panel(s, "Header", card->transform(), kTop, {0, 0}, {cardSize.x, 120}, headColour, 36);
  Label(s, "Title", head->transform(), title, 54, c.white, UiTextAlign::MiddleCenter, true);
  *screenOut = screen;
  return card;
}

// Unlike ModalScreen, this returns the outer panel and starts it hidden, so the caller shows it
// with SetActive. Content goes into the frame, given through frameOut. Both out pointers may be
// null; with a null close, no close button is made.
GameObject* FramePanel(Scene& s, const std::string& name, Transform* parent, const std::string& title, vec4 accent,
                       Button** close, GameObject** frameOut) {
  const Palette& c = Colours();
  GameObject* panel = Cover(s, name, parent, vec4(vec3(c.shade), 0.5f), true);
  GameObject* frame = Node(s, "Frame", panel->transform());
  Rect(frame)->Stretch({120, 70}, {120, 70});
  Fill(frame, c.panelSolid, 40);
  GameObject* bar = Panel(s, "TitleBar", frame->transform(), kTop, {0, 0}, {0, 120}, accent, 40);
  // Place takes a single anchor, so the two top corners are set after it. The bar then follows the
  // frame's width, and its own width of 0 adds nothing to that.
  Rect(bar)->anchorMin = {0, 1};
  Rect(bar)->anchorMax = {1, 1};
  Label(s, "Title", bar->transform(), title, 56, c.white, UiTextAlign::MiddleCenter, true);
  if (close) *close = RoundButton(s, "Close", bar->transform(), kRight, {-20, 0}, 92, c.red, "X", 48);
  if (frameOut) *frameOut = frame;
  panel->SetActive(false);
  return panel;
}

Text* CardLine(Scene& s, Transform* parent, const std::string& name, const std::string& text, float y, float size,
               vec4 colour, bool bold) {
  Text* t = Label(s, name, parent, text, size, colour, UiTextAlign::MiddleCenter, bold);
  Rect(t->gameObject())->Place(kTop, {0, y}, {0, size * 1.6f});
  Rect(t->gameObject())->anchorMin = {0, 1};
  Rect(t->gameObject())->anchorMax = {1, 1};
  // Between anchors at both top corners the width is an amount added to the parent's, so -80 on a
  // card 800 wide leaves a line of 720.
  Rect(t->gameObject())->sizeDelta.x = -80;
  return t;
}

// The height is counted from 84 above the top anchor, so a pos of {0, 0} lands there. Starts
// hidden.
GameObject* HintMarker(Scene& s, Transform* parent, vec2 pos) {
  GameObject* h = Node(s, "Hint", parent);
  Rect(h)->Place(kTop, {pos.x, 84 + pos.y}, {72, 92});
  Fill(h, Colours().yellow)->sprite = "marker";
  h->SetActive(false);
  return h;
}

// Back and fill are two siblings of the same place and size; the fill is made second so that it
// draws over the back. The caller moves the bar through fillAmount of the returned image, which
// starts empty.
Image* ProgressBar(Scene& s, Transform* parent, vec2 pos, vec2 size, vec4 colour) {
  Panel(s, "BarBack", parent, kBottom, pos, size, vec4(1, 1, 1, 0.25f), size.y / 2, true);
  Image* fill = Panel(s, "BarFill", parent, kBottom, pos, size, colour, size.y / 2, true)->GetComponent<Image>();
  fill->fillMethod = engine::UiFillMethod::Horizontal;
  fill->fillAmount = 0.f;
  return fill;
}

// canvasSize is the layout space the children are measured in, worldSize the extent in the scene.
// A canvas of 400 by 200 shown 2 by 1 has 200 layout units to one world unit.
GameObject* WorldCanvas(Scene& s, std::string name, Transform* parent, glm::vec3 pos, glm::vec3 euler, vec2 canvasSize,
                        vec2 worldSize) {
  GameObject* g = Node(s, std::move(name), parent);
  g->transform()->SetLocalPosition(pos);
  g->transform()->SetLocalEulerAngles(euler);
  auto* c = g->AddComponent<engine::Canvas>();
  c->renderMode = engine::CanvasRenderMode::WorldSpace;
  c->worldCanvasSize = canvasSize;
  c->worldSize = worldSize;
  Rect(g)->sizeDelta = canvasSize;
  return g;
}

// A child of the button, so it moves and hides with it. Starts hidden until the caller has a state
// to show.
GameObject* StateBadge(Scene& s, Button* button, const std::string& text, vec4 colour) {
  GameObject* badge = Panel(s, "State", button->gameObject()->transform(), kBottom, {0, -14}, {96, 42}, colour, 21);
  Rect(Label(s, "Text", badge->transform(), text, 26, Colours().white, UiTextAlign::MiddleCenter, true)->gameObject())
      ->Stretch();
  badge->SetActive(false);
  return badge;
}

}  // namespace uikit
}  // namespace game
