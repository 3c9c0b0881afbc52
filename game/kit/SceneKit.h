#pragma once
// The kit every scene builder shares: layers, the palette, model parts of unit size with their
// volumes, glow, world text and signs, and the UI helpers for screen and world canvases. A
// feature's builder makes its objects with these and nothing of its own, so the shop keeps one
// look and one way of building.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/UiDraw.h"

namespace engine {
class BoxCollider;
class Button;
class Image;
class MeshRenderer;
class RectTransform;
class Text;
class TextMesh;
}  // namespace engine

namespace game {

// Layers the shop's objects are put on.
namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kHeld = 2;  // ghosts and markers: left out of the aiming rays
inline constexpr int kDeliveryBox = 6;
inline constexpr int kFurniture = 11;
inline constexpr int kBigBox = 12;
inline constexpr int kFixture = 15;
}  // namespace layers

// The named colours of the game. Each has its shipped value here, so screens drawn before the
// content is read (splash, menus, service dialogues) look right; content/scene.json may set any
// of them (`palette`), and the play scene is built with the result.
struct Palette {
  // Screens and panels.
  glm::vec4 white{1, 1, 1, 1};
  glm::vec4 panel{1, 1, 1, 0.93f};
  glm::vec4 panelSolid{0.97f, 0.98f, 1, 1};
  glm::vec4 hudPanel{0.09f, 0.12f, 0.2f, 0.74f};  // read-outs over the 3D view
  glm::vec4 ink{0.11f, 0.15f, 0.25f, 1};
  glm::vec4 inkSoft{0.38f, 0.43f, 0.53f, 1};
  glm::vec4 green{0.18f, 0.78f, 0.44f, 1};
  glm::vec4 greenDark{0.1f, 0.55f, 0.3f, 1};
  glm::vec4 blue{0.2f, 0.56f, 0.9f, 1};
  glm::vec4 orange{1.0f, 0.58f, 0.12f, 1};
  glm::vec4 red{0.91f, 0.3f, 0.26f, 1};
  glm::vec4 yellow{1.0f, 0.84f, 0.2f, 1};
  glm::vec4 gold{0.96f, 0.7f, 0.13f, 1};
  glm::vec4 purple{0.55f, 0.38f, 0.93f, 1};
  glm::vec4 pink{0.94f, 0.4f, 0.6f, 1};
  glm::vec4 teal{0.1f, 0.7f, 0.68f, 1};
  glm::vec4 shade{0.05f, 0.07f, 0.12f, 0.55f};  // the dim behind a modal screen
  // Splash, loading and menu screens.
  glm::vec4 menuInk{0.11f, 0.14f, 0.2f, 1};
  glm::vec4 menuGreen{0.2f, 0.72f, 0.36f, 1};
  glm::vec4 menuRed{0.86f, 0.26f, 0.24f, 1};
  glm::vec4 menuGold{0.98f, 0.75f, 0.18f, 1};
  glm::vec4 sky{0.36f, 0.67f, 0.93f, 1};
  // Service dialogues (consent, connectivity).
  glm::vec4 dialogInk{0.12f, 0.12f, 0.15f, 1};
  glm::vec4 dialogPaper{0.98f, 0.97f, 0.94f, 1};
  glm::vec4 dialogGreen{0.18f, 0.58f, 0.32f, 1};
  glm::vec4 dialogGrey{0.55f, 0.57f, 0.62f, 1};
  // The building and its fittings.
  glm::vec4 wallCream{0.96f, 0.93f, 0.86f, 1};
  glm::vec4 wallWhite{0.93f, 0.9f, 0.8f, 1};
  glm::vec4 facade{0.36f, 0.49f, 0.7f, 1};
  glm::vec4 facadeTrim{0.95f, 0.95f, 0.93f, 1};
  glm::vec4 concrete{0.72f, 0.72f, 0.7f, 1};
  glm::vec4 ceiling{0.98f, 0.98f, 0.97f, 1};
  glm::vec4 steel{0.66f, 0.7f, 0.74f, 1};
  glm::vec4 darkSteel{0.25f, 0.28f, 0.32f, 1};
  glm::vec4 glass{0.72f, 0.88f, 0.97f, 0.25f};
  glm::vec4 wood{0.78f, 0.55f, 0.34f, 1};
  glm::vec4 brand{0.16f, 0.7f, 0.42f, 1};
  glm::vec4 cardboard{0.8f, 0.61f, 0.4f, 1};
  glm::vec4 tape{0.92f, 0.83f, 0.62f, 1};
  glm::vec4 grass{0.45f, 0.7f, 0.35f, 1};
  // Furniture and markers.
  glm::vec4 metal{0.80f, 0.83f, 0.86f, 1};
  glm::vec4 shelfBoard{0.93f, 0.94f, 0.95f, 1};
  glm::vec4 caseGlass{0.70f, 0.86f, 0.95f, 0.28f};
  glm::vec4 selection{0.2f, 1.f, 0.45f, 1};
  glm::vec4 arrow{1.f, 0.82f, 0.1f, 1};
};

// The palette in use: the shipped one until content/scene.json has been read.
const Palette& Colours();
// The smallest height in window pixels a text of a screen canvas is drawn at, however small the
// screen: the built-in value until content/scene.json sets its own.
inline constexpr float kMinTextPixels = 12.f;
float MinTextPixels();
void SetMinTextPixels(float pixels);
void SetColours(const Palette& palette);

// Low-poly model building.
namespace modelkit {

using engine::GameObject;
using engine::Scene;
using engine::Transform;

// What the navigation mesh is baked from when the scene has loaded: floors customers walk on and
// the solid things they walk around.
struct NavInputs {
  std::vector<GameObject*> navigationStatic;
  std::vector<GameObject*> walkable;
  void Walkable(GameObject* g);
  void Blocking(GameObject* g);
};

// Meshes and pictures the models use; safe to call more than once.
void RegisterAssets();
// An empty object at a local pose.
GameObject* Group(Scene& s, std::string name, Transform* parent, glm::vec3 pos = glm::vec3(0.f),
                  glm::vec3 euler = glm::vec3(0.f), glm::vec3 scale = glm::vec3(1.f));
// A mesh of unit size (every kit mesh spans -0.5..0.5) scaled to `size`, centred at `pos`.
engine::MeshRenderer* Part(Scene& s, std::string name, Transform* parent, std::string_view mesh, glm::vec3 pos,
                           glm::vec3 size, glm::vec4 colour, glm::vec3 euler = glm::vec3(0.f));
engine::BoxCollider* Volume(GameObject* g, glm::vec3 center, glm::vec3 size, bool trigger = false);
void SetLayer(GameObject* g, int layer);  // the object and everything below it
glm::vec4 Shade(glm::vec4 c, float f);    // darker (f < 1) or lighter (f > 1)
// Lets a part light itself (lamps, screens, markers).
void Glow(engine::MeshRenderer* r, glm::vec3 emission);
// Bold world text at a local pose; it reads from its local -Z side.
engine::TextMesh* WorldText(Scene& s, std::string name, Transform* parent, glm::vec3 pos, std::string text,
                            float characterSize, glm::vec3 euler = glm::vec3(0.f), bool bold = true);
// The same text on both faces of a board: the front at `frontPos` turned `frontYaw` degrees, the
// back mirrored through the board's centre and turned round.
std::array<engine::TextMesh*, 2> TwoSidedText(Scene& s, Transform* board, std::string frontName, std::string backName,
                                              const std::string& text, float characterSize, glm::vec3 frontPos,
                                              float frontYaw);
// A sign: a board of `board` size centred on the sign's origin, its text in front (local -Z, at
// `textDepth` from the centre) and, when `twoSided`, behind it turned round; hung from the
// ceiling on two wires `wireSpacing` apart when `wireLength` is above 0.
struct SignSpec {
  glm::vec3 board{1.f, 0.3f, 0.03f};
  glm::vec4 colour{1.f};
  std::string text;
  float characterSize = 0.2f;
  float textDepth = 0.02f;
  bool twoSided = false;
  float wireSpacing = 0.f, wireLength = 0.f;
};
GameObject* Sign(Scene& s, std::string name, Transform* parent, glm::vec3 pos, float yaw, const SignSpec& style);
// A yellow arrow pointing down, glowing, hidden until a hint shows it.
GameObject* HintArrow(Scene& s, std::string name, Transform* parent, glm::vec3 pos, glm::vec3 stem, glm::vec3 head,
                      float stemY);

}  // namespace modelkit

// Small builders for UI objects: screen canvases, panels, labels and buttons, world canvases.
namespace uikit {

using engine::GameObject;
using engine::Scene;
using engine::Transform;

inline constexpr glm::vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kCenter{0.5f, 0.5f}, kLeft{0, 0.5f}, kRight{1, 0.5f}, kBottom{0.5f, 0};

// An object with a RectTransform (centred, 100 x 100).
GameObject* Node(Scene& s, std::string name, Transform* parent);
engine::RectTransform* Rect(GameObject* g);
// A screen canvas of the phone's landscape reference size (1920 x 1080, height matched), whose
// texts keep at least MinTextPixels() on small screens.
GameObject* ScreenCanvas(Scene& s, std::string name, int sortOrder = 0);
// Adds an Image of one colour; it does not catch pointers unless `catches`.
engine::Image* Fill(GameObject* g, glm::vec4 colour, float rounding = 0, bool catches = false);
// The same without naming the UI image type, for code that also uses the renderer's pictures.
void Paint(GameObject* g, glm::vec4 colour, float rounding = 0);
// A coloured rectangle placed at `anchor` (also its pivot) with offset and size.
GameObject* Panel(Scene& s, std::string name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                  glm::vec4 colour, float rounding = 0, bool catches = false);
// A coloured rectangle over the whole parent.
GameObject* Cover(Scene& s, std::string name, Transform* parent, glm::vec4 colour, bool catches = false);
// A label filling its parent.
engine::Text* Label(Scene& s, std::string name, Transform* parent, std::string text, float size, glm::vec4 colour,
                    engine::UiTextAlign align = engine::UiTextAlign::MiddleCenter, bool bold = false);
// A label placed at `anchor` with offset and size.
engine::Text* PlacedLabel(Scene& s, std::string name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                          glm::vec2 size, std::string text, float fontSize, glm::vec4 colour, bool bold = true,
                          engine::UiTextAlign align = engine::UiTextAlign::MiddleCenter);
// Buttons: an Image with the Button on it, child 0 its white bold label (also in `labelOut`).
engine::Button* MakeButton(Scene& s, std::string name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, glm::vec4 colour, float rounding, std::string label, float fontSize,
                           engine::Text** labelOut = nullptr);
// A small badge under a switch-like button naming its state ("ON", "OFF"); hidden until the
// game shows it.
GameObject* StateBadge(Scene& s, engine::Button* button, const std::string& text, glm::vec4 colour);
engine::Button* RoundButton(Scene& s, std::string name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                            float diameter, glm::vec4 colour, std::string label, float fontSize,
                            engine::Text** labelOut = nullptr);
engine::Button* PillButton(Scene& s, std::string name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, glm::vec4 colour, std::string label, engine::Text** labelOut = nullptr);
// A full-screen dimmed screen with a centred card under a coloured header; returns the card.
GameObject* ModalScreen(Scene& s, const std::string& name, Transform* parent, glm::vec2 cardSize, glm::vec4 headColour,
                        const std::string& title, GameObject** screenOut);
// A titled frame over the whole screen with a close button at the top right (inactive); the
// frame itself, where the panel's contents go, in `frameOut`.
GameObject* FramePanel(Scene& s, const std::string& name, Transform* parent, const std::string& title, glm::vec4 accent,
                       engine::Button** close, GameObject** frameOut = nullptr);
// A line of text across a card, `y` below its top.
engine::Text* CardLine(Scene& s, Transform* parent, const std::string& name, const std::string& text, float y,
                       float size, glm::vec4 colour, bool bold = false);
// A yellow pin over a button, pointing down at it (inactive).
GameObject* HintMarker(Scene& s, Transform* parent, glm::vec2 pos);
// A horizontal bar of `size` at `pos` above the parent's bottom; returns its fill (empty).
engine::Image* ProgressBar(Scene& s, Transform* parent, glm::vec2 pos, glm::vec2 size, glm::vec4 colour);
// A world canvas at a local pose: `canvasSize` canvas units covering `worldSize` (its own units,
// before the object's scale); it faces local -Z. Children are placed in canvas units.
GameObject* WorldCanvas(Scene& s, std::string name, Transform* parent, glm::vec3 pos, glm::vec3 euler,
                        glm::vec2 canvasSize, glm::vec2 worldSize);

}  // namespace uikit
}  // namespace game
