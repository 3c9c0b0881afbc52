// The OpenGL backend: OpenGL 3.3 core or OpenGL ES 3.0 through one code path; every shader is
// written once and compiled with the version line of the context.
#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlApi.h"
#include "engine/render/Inspector.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occlusion.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UiPainter.h"
#include "engine/render/WaypointArrow.h"

namespace engine {
namespace {
using namespace engine::gl;

// ---- shaders ----

// INSTANCED: the per-object values come with each instance instead of as uniforms, so that many
// objects of one mesh are one draw (the same arithmetic either way, so the same pixels).
const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
#ifdef INSTANCED
layout(location = 4) in mat4 a_model;
layout(location = 8) in mat3 a_normalMatrix;
layout(location = 11) in vec4 a_color;
layout(location = 12) in vec3 a_emission;
layout(location = 13) in vec4 a_uvTransform;
flat out vec4 v_color;
flat out vec3 v_emission;
#define MODEL a_model
#define NORMAL_MATRIX a_normalMatrix
#define UV_TRANSFORM a_uvTransform
#else
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvTransform;
#define MODEL u_model
#define NORMAL_MATRIX u_normalMatrix
#define UV_TRANSFORM u_uvTransform
#endif
uniform mat4 u_viewProj;
out vec3 v_normal;
out vec2 v_uv;
void main() {
#ifdef INSTANCED
  v_color = a_color;
  v_emission = a_emission;
#endif
  v_normal = NORMAL_MATRIX * a_normal;
  v_uv = a_uv * UV_TRANSFORM.xy + UV_TRANSFORM.zw;
  gl_Position = u_viewProj * (MODEL * vec4(a_position, 1.0));
}
)";

// u_lightDir is the way the light travels, hence the minus: a normal facing the light gives
// diffuse 1, one facing away is held at 0. Emission is added after lighting, so it shows in the
// dark, and alpha is not affected by light.
const char* kLitFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
#ifdef INSTANCED
flat in vec4 v_color;
flat in vec3 v_emission;
#define COLOR v_color
#define EMISSION v_emission
#else
uniform vec4 u_color;
uniform vec3 u_emission;
#define COLOR u_color
#define EMISSION u_emission
#endif
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform sampler2D u_mainTex;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
#ifdef UNTEXTURED
  vec4 albedo = COLOR;
#else
  vec4 albedo = COLOR * texture(u_mainTex, v_uv);
#endif
  float diffuse = max(dot(n, -u_lightDir), 0.0);
  o_color = vec4(albedo.rgb * (u_ambient + u_lightColor * diffuse) + EMISSION, albedo.a);
}
)";

// The outline shell: the mesh pushed out along its smooth normals by a fixed number of pixels,
// and pulled a little towards the eye so that the floor an object stands on does not hide it.
const char* kOutlineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec3 a_smoothNormal;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;
uniform vec2 u_viewport;
uniform float u_width;
uniform float u_depthBias;
void main() {
  vec4 viewPos = u_view * (u_model * vec4(a_position, 1.0));
  float dist = length(viewPos.xyz);
  if (dist > 1e-4) viewPos.xyz *= max(dist - u_depthBias, 1e-3) / dist;
  vec4 clip = u_proj * viewPos;
  vec4 clipN = u_proj * (u_view * vec4(mat3(u_model) * a_smoothNormal, 0.0));
  float len = length(clipN.xy);
  if (u_width > 0.0 && len > 1e-6) clip.xy += clipN.xy / len * u_width * 2.0 / u_viewport * clip.w;
  gl_Position = clip;
}
)";

// A single colour for the outline shell. The same program also marks the stencil, where colour
// writes are off and u_color does not matter.
const char* kFlatFragment = R"(
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = u_color; }
)";

// UI geometry in canvas pixels; u_clip is the clip rectangle in the same pixels.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_pos;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_pos = a_pos;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_mvp * vec4(a_pos, 0.0, 1.0);
}
)";

// Clips in canvas pixels by discarding, not with the scissor: a world canvas can be turned and
// foreshortened on screen, where its clip rectangle is no longer a screen rectangle. It also
// leaves the scissor free for DrawScreenCanvases to limit a redraw to changed tiles.
const char* kUiFragment = R"(
in vec2 v_pos;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform vec4 u_clip;
out vec4 o_color;
void main() {
  if (v_pos.x < u_clip.x || v_pos.y < u_clip.y || v_pos.x > u_clip.z || v_pos.y > u_clip.w) discard;
  o_color = v_color * texture(u_tex, v_uv);
}
)";

// The frame onto the window with the screen-canvas layer (premultiplied) over it, in one pass.
const char* kPresentVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// l.rgb already carries its alpha, so it is added as it is: a half-opaque red texel (0.5, 0, 0,
// 0.5) over blue (0, 0, 1) gives (0.5, 0, 0.5). A transparent texel leaves the frame's colour
// unchanged.
const char* kPresentFragment = R"(
in vec2 v_uv;
uniform sampler2D u_frame;
uniform sampler2D u_layer;
out vec4 o_color;
void main() {
  vec4 f = texture(u_frame, v_uv);
  vec4 l = texture(u_layer, v_uv);
  o_color = vec4(l.rgb + f.rgb * (1.0 - l.a), 1.0);
}
)";

// Returns a shader the caller must delete, or 0 after putting the driver's log into *error (if
// given) and deleting the failed shader itself.
GLuint Compile(GLenum type, const std::string& src, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A linked program with its uniform locations looked up once by name. A name the program lacks is
// cached as -1, which glUniform calls ignore; DrawScene counts on that when it sets u_mainTex on
// the untextured variants too.
struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> uniforms;
  GLint U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
  }
};

// The header must come first, since GLSL wants #version ahead of other code; the defines that
// select a variant are appended to it. Both shaders can be deleted once attached, as GL frees them
// with the program. After a failed link prog.id stays set, and the renderer's destructor deletes
// it.
bool Link(Program& prog, const std::string& header, const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, header + vs, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  prog.id = glCreateProgram();
  glAttachShader(prog.id, v);
  glAttachShader(prog.id, f);
  glLinkProgram(prog.id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(prog.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(prog.id, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    return false;
  }
  return true;
}

// The handle carries the GL texture name itself, not an address, and FromTexId takes it back out
// for glBindTexture.
ImTextureID ToTexId(GLuint t) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t)); }
GLuint FromTexId(ImTextureID t) { return static_cast<GLuint>(reinterpret_cast<intptr_t>(t)); }

// Adapts SDL's lookup to the loader's callback, whose user pointer is not needed.
void* SdlGetProc(const char* name, void*) { return SDL_GL_GetProcAddress(name); }

// A mesh's buffers on the GPU. Holding the source weakly lets Render notice that the Mesh is gone
// and delete them, where a strong reference would keep the Mesh alive.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLuint instancedVao = 0;  // the same buffers with the per-instance values of the instance buffer
  GLsizei count = 0;
  std::weak_ptr<const Mesh> source;
};

// What the instanced lit shader takes per object (locations 4 to 13).
struct Instance {
  glm::mat4 model;
  glm::mat3 normalMatrix;
  glm::vec4 color;
  glm::vec3 emission;
  glm::vec4 uvTransform;
};
// 16 + 9 + 4 + 3 + 4 = 36 floats, so 144 bytes an object. A new field has to be added here, in
// kLitVertex and in BindInstances together.
static_assert(sizeof(Instance) == 36 * sizeof(float), "the instance attributes are tightly packed");

// A mesh's own attributes (0-3) in the bound vertex buffer, for the bound vertex array. The
// instanced draws share them and read theirs from 4 on.
void SetMeshVertexLayout() {
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  // Read by the outline shader; the lit shaders leave location 3 unused.
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, smoothNormal)));
}

// The instanced vertex array exists only if BindInstances has been called for the mesh. It shares
// the two buffers, so those are deleted once.
void DeleteGpuMesh(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  if (m.instancedVao) glDeleteVertexArrays(1, &m.instancedVao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}

// A sprite on the GPU and the version of the image it was uploaded from; TextureFor uploads again
// when the sprite's version differs.
struct GpuTexture {
  GLuint tex = 0;
  uint64_t version = 0;
};

// A colour target with depth and stencil, optionally multisampled, plus a plain colour target it
// resolves into.
struct ViewTarget {
  // samples is 0 for a single-sampled target, and the resolve pair exists only above 1. A name of
  // 0 means not created, which DestroyViewTarget goes by.
  glm::ivec2 size{0};
  int samples = 0;
  GLuint fbo = 0, color = 0, depth = 0;
  GLuint colorTex = 0;  // instead of `color` when single-sampled, so the frame can be sampled
  GLuint resolveFbo = 0, resolveColor = 0;
};

// Draws a scene and its UI into the window. Render runs one frame: DrawScene culls and draws the
// 3D view and chooses or fills the frame target, DrawScreenCanvases updates the cached canvas
// layer, and Present or a blit puts the result into the window. CaptureFrame reads that same frame
// back. Meshes and sprites are uploaded on first use and cached. Init must succeed before anything
// is drawn, and the GL context must be current for drawing, capturing and destruction.
class GlRenderer final : public Renderer {
 public:
  GlRenderer(Window& window, const GlRendererOptions& options) : window_(window), options_(options) {}
  ~GlRenderer() override;
  bool Init(std::string* error);

  void Render(Scene& scene, const std::vector<UiDrawList>& ui) override;
  bool CaptureFrame(Bitmap& out) override;
  UiTextMetrics& textMetrics() override { return fonts_.metrics(); }
  bool isNull() const override { return false; }
  const RenderStats& stats() const override { return stats_; }
  // Null unless the inspector was asked for in the options, as its ImGui context is made in Init.
  Inspector* inspector() override { return imgui_ ? &inspector_ : nullptr; }

 private:
  // One mesh to draw this frame. The mesh pointer leads into meshes_, whose elements stay put when
  // the map grows; Render erases unused ones after the frame is drawn. The distance runs from the
  // eye to the centre of the bounds.
  struct DrawItem {
    MeshRenderer* renderer;
    GpuMesh* mesh;
    glm::mat4 model;
    GLuint texture;
    float distance;
  };
  // A painted world canvas or world text. The list belongs to pool_ and is handed out again in the
  // next frame.
  struct CanvasItem {
    ImDrawList* list;
    glm::mat4 canvasToWorld;
    float distance;
    int sortOrder;
  };

  GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
  GLuint TextureFor(const std::string& sprite, bool warn);
  SpriteTexture ResolveSprite(const std::string& name);
  void EnsureViewTarget(glm::ivec2 size, int samples);
  void DestroyViewTarget();
  void EnsureFrameTarget(glm::ivec2 size);
  GLuint ColorTexture(glm::ivec2 size);
  void CompositeUi(const glm::mat4& ortho);
  // The frame (scaled to the window when it is smaller) with the canvas layer over it.
  void Present(GLuint target);
  void EnsureUiLayer(glm::ivec2 size);
  void DrawScreenCanvases(const std::vector<ImDrawList*>& lists, glm::vec2 screen, const glm::mat4& ortho);
  ImDrawList* PooledList();

  void DrawScene(Scene& scene, const std::vector<UiDrawList>& ui, Camera* cam, glm::ivec2 windowSize);
  void DrawMesh(const DrawItem& item);
  // The opaque meshes, as few instanced draws as their meshes and textures allow.
  void DrawOpaque();
  void BindInstances(GpuMesh& mesh, std::size_t first);
  void DrawOutlines(RenderWorld& world, const glm::mat4& view, const glm::mat4& proj, glm::vec3 eye);
  void DrawImList(const ImDrawList& list, const glm::mat4& mvp);
  void DrawImGuiData(ImDrawData* data);
  void SetUiVertexLayout(std::size_t vtxOffset);
  bool HandleRawEvent(const SDL_Event& e);
  void ReleaseFreeMemory();
  // Ends a timed pass (RenderSettings::passTimings).
  void EndPass(RenderStats::Pass pass);

  Window& window_;
  GlRendererOptions options_;
  FontLibrary& fonts_ = FontLibrary::Instance();
  UiPainter painter_{fonts_, [this](const std::string& n) { return ResolveSprite(n); }};
  // Meshes without a texture skip the texture read, a good part of a software rasteriser's fragment.
  Program lit_, litPlain_, litInstanced_, litPlainInstanced_, outline_, ui_, present_;
  GLuint instanceVbo_ = 0;
  std::vector<Instance> instances_;
  // What has to be the same for objects to share one instanced draw: buffers, bound texture and
  // front-face winding.
  struct BatchKey {
    GpuMesh* mesh;
    GLuint texture;
    bool mirrored;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
      return std::hash<const void*>()(k.mesh) ^ (std::size_t(k.texture) << 1) ^ std::size_t(k.mirrored);
    }
  };
  std::unordered_map<BatchKey, int, BatchKeyHash> batchOf_;
  struct Batch {
    BatchKey key;
    int first = 0, count = 0;
  };
  std::vector<Batch> batches_;
  // Batch index of each entry of opaque_, in the same order.
  std::vector<int> itemBatch_;
  // The program DrawMesh and DrawOpaque take to be in use; they skip glUseProgram when it matches.
  // Code in the 3D passes that binds another one must record it here or store 0, or the next mesh
  // is drawn with the wrong shader.
  GLuint boundProgram_ = 0;
  // A core profile needs a vertex array bound for a draw even when, as in Present, the shader
  // reads no attributes.
  GLuint emptyVao_ = 0;
  GLuint whiteTex_ = 0, fontTex_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes_;  // by Mesh::id()
  std::unordered_map<std::string, GpuTexture> textures_;
  // Names already warned about, so a missing sprite is logged once and not again in each frame.
  std::set<std::string> warnedSprites_;
  ViewTarget view_;
  // The finished frame: overlays are drawn into it, screenshots read it, one blit shows it. It is
  // the 3D target itself when that is single-sampled at window size, else a target of its own.
  GLuint frameFbo_ = 0, frameTex_ = 0;
  // The layer is laid over the frame only on its way to the window (and in screenshots).
  bool layerOnTop_ = false;
  bool frameScaled_ = false;  // the frame is the 3D view itself, smaller than the window
  GLuint clearTex_ = 0;       // 1x1 transparent: the layer when there is none
  // The separate window-sized target: used when the 3D target cannot serve as the frame, and by
  // CaptureFrame to repeat a scaled Present.
  GLuint copyFbo_ = 0, copyColor_ = 0;
  glm::ivec2 copySize_{0}, frameSize_{0};
  bool haveFrame_ = false;
  bool software_ = false;  // a rasteriser on the CPU (Mesa llvmpipe and the like)
  // Screen canvases drawn into a layer of their own (premultiplied alpha) and composited each
  // frame; drawn again only when what they paint changes, which between two frames is rare.
  GLuint uiFbo_ = 0, uiTex_ = 0;
  glm::ivec2 uiSize_{0};
  uint64_t uiHash_ = 0;
  bool uiValid_ = false;
  // Counts sprite uploads. A sprite reloaded under the same GL name leaves the draw lists
  // identical, so this number goes into the layer's hash to force a redraw.
  uint64_t textureUploads_ = 0;
  std::vector<uint8_t> uiTiles_;  // tiles something is drawn on
  std::vector<uint64_t> uiTileHash_, uiTileHashPrev_;
  std::vector<glm::ivec4> dirtyRects_;  // in tiles: x0, y0, x1, y1 (exclusive)
  // textureUploads_ at the last redraw of the layer.
  uint64_t uiUploads_ = 0;
  // Quads over the tiles that have something on them, for CompositeUi. They are rebuilt with the
  // layer and kept while it stays the same.
  std::vector<ImDrawVert> compVtx_;
  std::vector<ImDrawIdx> compIdx_;
  int maxSamples_ = 0;
  std::vector<std::unique_ptr<ImDrawList>> pool_;
  std::size_t poolUsed_ = 0;
  std::vector<DrawItem> opaque_, transparent_;
  // A mesh that passed the view test, held until the walls are known and occlusion can be tested.
  struct Candidate {
    MeshRenderer* renderer;
    glm::mat4 model;
    std::shared_ptr<const Mesh> mesh;
    glm::vec3 center;
    float radius;
  };
  std::vector<Candidate> candidates_;
  Occluders occluders_;
  std::vector<CanvasItem> canvases_;
  std::vector<const UiDrawList*> screenLists_;
  // The inspector is drawn while stats_ is still being counted, so it shows the finished numbers
  // of the frame before.
  RenderStats stats_, lastStats_;
  long long frames_ = 0;
  int sceneLoads_ = -1;  // RenderWorld::loads at the last frame
  bool reportedGlError_ = false;
  // Set when the inspector turned text input on, so that it turns off only what it started itself.
  bool startedTextInput_ = false;

  ImGuiContext* imgui_ = nullptr;
  Inspector inspector_;
  std::chrono::steady_clock::time_point lastFrame_{}, passStart_{};
};

void GlRenderer::ReleaseFreeMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

void GlRenderer::EndPass(RenderStats::Pass pass) {
  if (!RenderSettings::passTimings) return;
  // GL queues work; without waiting here the cost of a pass would show up in a later one. The wait
  // itself slows the frame, so it is done only with timings on.
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  stats_.passMs[pass] += std::chrono::duration<double, std::milli>(now - passStart_).count();
  passStart_ = now;
}

// Order matters: the GL functions first, then the programs, then the font atlas texture, and ImGui
// after it, as its context shares that atlas. When a program fails to build, the later objects
// stay at 0, which the destructor's delete calls ignore.
bool GlRenderer::Init(std::string* error) {
  const char* missing = nullptr;
  if (!gl::Load(SdlGetProc, nullptr, &missing)) {
    if (error) *error = std::string("OpenGL function missing: ") + (missing ? missing : "?");
    return false;
  }
  // ES gives fragment shaders no default float precision, so its header sets one. Both headers end
  // with a newline, so that an appended define starts on a line of its own.
  const std::string header =
      window_.gles() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  // The lit shader is built four times, with and without INSTANCED and UNTEXTURED. The chain stops
  // at the first failure, so error holds the message of that program.
  if (!Link(lit_, header, kLitVertex, kLitFragment, error) ||
      !Link(litPlain_, header + "#define UNTEXTURED 1\n", kLitVertex, kLitFragment, error) ||
      !Link(litInstanced_, header + "#define INSTANCED 1\n", kLitVertex, kLitFragment, error) ||
      !Link(litPlainInstanced_, header + "#define INSTANCED 1\n#define UNTEXTURED 1\n", kLitVertex, kLitFragment,
            error) ||
      !Link(outline_, header, kOutlineVertex, kFlatFragment, error) ||
      !Link(ui_, header, kUiVertex, kUiFragment, error) ||
      !Link(present_, header, kPresentVertex, kPresentFragment, error))
    return false;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);

  // One texel, no mipmaps. The filters have to be set: GL's default minification wants mipmaps,
  // and a texture lacking them is incomplete and does not sample its texel. Both colours passed
  // below are the same in either byte order.
  const auto onePixel = [](GLuint* tex, uint32_t rgba) {
    glGenTextures(1, tex);
    glBindTexture(GL_TEXTURE_2D, *tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  };
  // Its name also serves as a marker: DrawMesh and DrawOpaque take the program without texture
  // reads when an item's texture is whiteTex_.
  onePixel(&whiteTex_, 0xFFFFFFFFu);  // untextured meshes
  onePixel(&clearTex_, 0u);

  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  glGenTextures(1, &fontTex_);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
#ifdef __EMSCRIPTEN__
  // WebGL has no texture swizzle: the atlas is uploaded as (1, 1, 1, coverage) itself.
  fonts_.atlas().GetTexDataAsRGBA32(&pixels, &w, &h);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
#else
  // Font atlas as one channel, read back as (1, 1, 1, coverage).
  fonts_.atlas().GetTexDataAsAlpha8(&pixels, &w, &h);
  // Rows are one byte a pixel and need not be a multiple of 4 long, which GL assumes by default.
  // The default is put back afterwards for the other uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
#endif
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#ifndef __EMSCRIPTEN__
  // With colour fixed at 1, the product with the vertex colour in the shader keeps the text's
  // colour and scales its alpha by the coverage.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
  // Draw lists record the texture id while they are painted, so the atlas must carry the GL name
  // before the first list is.
  fonts_.atlas().SetTexID(ToTexId(fontTex_));

  glGenVertexArrays(1, &uiVao_);
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  glGenBuffers(1, &instanceVbo_);

  if (options_.inspector) {
    imgui_ = ImGui::CreateContext(&fonts_.atlas());
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    // No settings file is read or written.
    io.IniFilename = nullptr;
    io.BackendRendererName = "tovi_gl";
    // DrawImList honours VtxOffset, which lets one list hold more vertices than 16-bit indices can
    // reach.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.FontDefault = fonts_.inspectorFont();
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_.sdlWindow(), window_.glContext());
    // The hook captures this, so the destructor takes it off before anything else goes.
    window_.rawEventHook = [this](const SDL_Event& e) { return HandleRawEvent(e); };
  }
  const std::string device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // A CPU rasteriser is recognised by its device name; DrawScene then caps the multisampling at
  // softwareAntiAliasing.
  for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
    if (device.find(cpu) != std::string::npos) software_ = true;
  Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " + device);
  return true;
}

// ImGui is shut down first, while the window, the context and the atlas texture it was set up with
// are still there. The GL objects follow.
GlRenderer::~GlRenderer() {
  if (imgui_) {
    window_.rawEventHook = nullptr;
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui_);
  }
  if (!glDeleteTextures) return;  // never initialised
  for (auto& [id, m] : meshes_) DeleteGpuMesh(m);
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.tex);
  DestroyViewTarget();
  if (copyFbo_) glDeleteFramebuffers(1, &copyFbo_);
  if (copyColor_) glDeleteTextures(1, &copyColor_);
  if (uiFbo_) glDeleteFramebuffers(1, &uiFbo_);
  if (uiTex_) glDeleteTextures(1, &uiTex_);
  glDeleteTextures(1, &whiteTex_);
  glDeleteTextures(1, &clearTex_);
  glDeleteTextures(1, &fontTex_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  if (present_.id) glDeleteProgram(present_.id);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteBuffers(1, &uiIbo_);
  glDeleteBuffers(1, &instanceVbo_);
  for (Program* p : {&lit_, &litPlain_, &litInstanced_, &litPlainInstanced_})
    if (p->id) glDeleteProgram(p->id);
  if (outline_.id) glDeleteProgram(outline_.id);
  if (ui_.id) glDeleteProgram(ui_.id);
  // The atlas belongs to the FontLibrary singleton and outlives this renderer, so the deleted
  // texture's name is replaced by the placeholder that Bake sets.
  fonts_.atlas().SetTexID(reinterpret_cast<ImTextureID>(intptr_t(1)));
}

// Returns true when the inspector claims the event. F1 toggles it whether open or closed, and key
// repeats do not, so holding the key does not make it flicker. While it is closed, ImGui is passed
// no events.
bool GlRenderer::HandleRawEvent(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
    inspector_.open = !inspector_.open;
    return true;
  }
  if (!inspector_.open) return false;
  ImGui::SetCurrentContext(imgui_);
  ImGui_ImplSDL2_ProcessEvent(&e);
  // ImGui has been given the event either way. It is claimed only where ImGui wants that kind of
  // input, so a click beside the inspector's windows is not; kinds that fall to the default case
  // are left unclaimed.
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard || io.WantTextInput;
    default:
      return false;
  }
}

// Uploads a non-null mesh on first use and finds it by id afterwards. Changes made later to the
// data under the same id do not reach the GPU. The pointer stays good while the map grows, until
// Render drops the entry.
GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes_.find(mesh->id());
  if (it != meshes_.end()) return &it->second;
  GpuMesh g;
  g.source = mesh;
  g.count = GLsizei(mesh->indices.size());
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(MeshVertex)), mesh->vertices.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, so this must happen while g.vao
  // is bound. Unbinding the vertex array at the end keeps later index buffers out of it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
               GL_STATIC_DRAW);
  SetMeshVertexLayout();
  glBindVertexArray(0);
  return &meshes_.emplace(mesh->id(), g).first->second;
}

// Gives the texture of a sprite, uploading it the first time and again when the sprite's version
// has changed; the GL name stays the same. An unknown or empty sprite gives 0.
GLuint GlRenderer::TextureFor(const std::string& name, bool warn) {
  auto sprite = Sprites::Find(name);
  if (!sprite || sprite->image.empty()) {
    if (warn && warnedSprites_.insert(name).second) Log::Warning("unknown sprite '" + name + "'");
    return 0;
  }
  GpuTexture& t = textures_[name];
  if (t.tex && t.version == sprite->version) return t.tex;
  if (!t.tex) glGenTextures(1, &t.tex);
  t.version = sprite->version;
  ++textureUploads_;
  glBindTexture(GL_TEXTURE_2D, t.tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->image.width, sprite->image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               sprite->image.rgba.data());
  // Must follow each upload: the smaller levels would otherwise be missing, or still show the
  // previous image on distant meshes.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A material's scale and offset can take texture coordinates past 0..1; a scale of 4 repeats the
  // picture four times.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t.tex;
}

// The painter's lookup by name. For a missing sprite the result keeps its default texture.
SpriteTexture GlRenderer::ResolveSprite(const std::string& name) {
  SpriteTexture st;
  if (GLuint t = TextureFor(name, true)) st.texture = ToTexId(t);
  return st;
}

// Resetting the struct matters as much as deleting: EnsureViewTarget takes a non-zero fbo for a
// live target.
void GlRenderer::DestroyViewTarget() {
  if (view_.fbo) glDeleteFramebuffers(1, &view_.fbo);
  if (view_.color) glDeleteRenderbuffers(1, &view_.color);
  if (view_.colorTex) glDeleteTextures(1, &view_.colorTex);
  if (view_.depth) glDeleteRenderbuffers(1, &view_.depth);
  if (view_.resolveFbo) glDeleteFramebuffers(1, &view_.resolveFbo);
  if (view_.resolveColor) glDeleteRenderbuffers(1, &view_.resolveColor);
  view_ = ViewTarget{};
}

void GlRenderer::EnsureViewTarget(glm::ivec2 size, int samples) {
  // Settled before the comparison below: a request for 8 on a device that allows 4 becomes 4 and
  // matches the existing target, where comparing the raw 8 would rebuild it each frame. 0 and 1
  // both become 0.
  samples = samples > 1 ? std::min(samples, maxSamples_) : 0;
  if (view_.fbo && view_.size == size && view_.samples == samples) return;
  DestroyViewTarget();
  view_.size = size;
  view_.samples = samples;
  // Colour and depth go through the same helper because they must have the same number of samples,
  // or the framebuffer is incomplete.
  auto storage = [&](GLenum format) {
    if (samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  };
  glGenFramebuffers(1, &view_.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, view_.fbo);
  if (samples > 1) {
    glGenRenderbuffers(1, &view_.color);
    glBindRenderbuffer(GL_RENDERBUFFER, view_.color);
    storage(GL_RGBA8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, view_.color);
  } else {
    view_.colorTex = ColorTexture(size);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, view_.colorTex, 0);
  }
  glGenRenderbuffers(1, &view_.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, view_.depth);
  // The stencil half is for DrawOutlines.
  storage(GL_DEPTH24_STENCIL8);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, view_.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("the 3D view target is incomplete");
  // Used by DrawScene when a multisampled view also has to be scaled.
  if (samples > 1) {
    glGenFramebuffers(1, &view_.resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, view_.resolveFbo);
    glGenRenderbuffers(1, &view_.resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, view_.resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, view_.resolveColor);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::EnsureUiLayer(glm::ivec2 size) {
  if (uiFbo_ && uiSize_ == size) return;
  if (!uiFbo_) {
    glGenFramebuffers(1, &uiFbo_);
    glGenTextures(1, &uiTex_);
  }
  uiSize_ = size;
  // The new storage has undefined contents, so the cached layer no longer counts. This function
  // also leaves uiFbo_ bound; because of this flag DrawScreenCanvases then redraws the layer and
  // binds the frame again.
  uiValid_ = false;
  glBindTexture(GL_TEXTURE_2D, uiTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Read texel for pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, uiFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uiTex_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("the UI layer is incomplete");
}

// Colour only: what is drawn into it, the UI and the inspector, uses no depth. The framebuffer
// object is kept and just gets a new texture.
void GlRenderer::EnsureFrameTarget(glm::ivec2 size) {
  if (copyFbo_ && copySize_ == size) return;
  if (!copyFbo_) glGenFramebuffers(1, &copyFbo_);
  if (copyColor_) glDeleteTextures(1, &copyColor_);
  copySize_ = size;
  copyColor_ = ColorTexture(size);
  glBindFramebuffer(GL_FRAMEBUFFER, copyFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copyColor_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The caller owns the texture, whose contents start undefined. Nearest filtering needs no mipmaps;
// Present sets the filter anew on the frame it shows.
GLuint GlRenderer::ColorTexture(glm::ivec2 size) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// The list stays the pool's and is good until poolUsed_ goes back to 0 and its turn comes again.
// The pool grows to what the busiest frame needs and is reused from then on.
ImDrawList* GlRenderer::PooledList() {
  if (poolUsed_ == pool_.size()) pool_.push_back(std::make_unique<ImDrawList>(fonts_.drawListData()));
  return pool_[poolUsed_++].get();
}

// Points the UI attributes at vertex vtxOffset of the bound buffer, which does the work of a base
// vertex that ES 3.0 lacks. With 20-byte vertices an offset of 1000 starts at byte 20000. Colour
// bytes are normalised, so 255 reads as 1.0.
void GlRenderer::SetUiVertexLayout(std::size_t vtxOffset) {
  const GLsizei stride = sizeof(ImDrawVert);
  const std::size_t base = vtxOffset * sizeof(ImDrawVert);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
}

// Draws a list with the UI program already in use and blending set up.
void GlRenderer::DrawImList(const ImDrawList& list, const glm::mat4& mvp) {
  if (list.VtxBuffer.Size == 0 || list.IdxBuffer.Size == 0) return;
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.VtxBuffer.Size * sizeof(ImDrawVert)), list.VtxBuffer.Data,
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.IdxBuffer.Size * sizeof(ImDrawIdx)), list.IdxBuffer.Data,
               GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  // A value no real command carries, so the first command drawn sets the attribute pointers.
  std::size_t layoutOffset = ~std::size_t(0);
  glUniformMatrix4fv(ui_.U("u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
  const GLenum idxType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    if (cmd.UserCallback || cmd.ElemCount == 0) continue;
    // An empty clip rectangle lets nothing through, so the draw call is saved.
    if (cmd.ClipRect.z <= cmd.ClipRect.x || cmd.ClipRect.w <= cmd.ClipRect.y) continue;
    if (cmd.VtxOffset != layoutOffset) {
      SetUiVertexLayout(cmd.VtxOffset);
      layoutOffset = cmd.VtxOffset;
    }
    glUniform4f(ui_.U("u_clip"), cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w);
    glBindTexture(GL_TEXTURE_2D, FromTexId(cmd.TextureId));
    // IdxOffset counts indices, while GL wants a byte offset into the bound index buffer.
    glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), idxType,
                   reinterpret_cast<void*>(std::size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
    ++stats_.drawCalls;
  }
}

void GlRenderer::DrawImGuiData(ImDrawData* data) {
  if (!data || data->CmdListsCount == 0) return;
  const glm::vec2 p(data->DisplayPos.x, data->DisplayPos.y), s(data->DisplaySize.x, data->DisplaySize.y);
  // Bottom and top are swapped so that y grows downwards, as in ImGui's coordinates.
  const glm::mat4 ortho = glm::ortho(p.x, p.x + s.x, p.y + s.y, p.y, -1.f, 1.f);
  for (int i = 0; i < data->CmdListsCount; ++i) DrawImList(*data->CmdLists[i], ortho);
}

namespace {

// A quick 64-bit hash of what a list would draw.
struct ListHash {
  // Depends on order: the same triangles painted in another order give another value, as they
  // should, since later ones cover earlier ones.
  uint64_t h = 0x9E3779B97F4A7C15ull;
  // Takes eight bytes at a time, through memcpy because the data may be unaligned. The rest is
  // padded with zeros and mixed with its length in the top byte, so that a short tail differs from
  // a longer one ending in zeros. A 20-byte vertex is two words and a tail of 4.
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; n -= 8, p += 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Mix(w);
    }
    uint64_t w = 0;
    if (n) std::memcpy(&w, p, n);
    Mix(w ^ (uint64_t(n) << 56));
  }
  void Mix(uint64_t w) {
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
  }
};

// Side of a layer tile in pixels. A 1920x1080 layer has 60 x 34 = 2040 tiles, the last row
// reaching past the edge.
constexpr int kUiTile = 32;

}  // namespace

// Brings the canvas layer up to date and sets layerOnTop_; laying it over the frame is left to
// Present or CompositeUi. A hash over what the lists would draw decides whether the layer is
// touched at all. If it differs, a hash per tile finds the parts that changed, and when they are
// few just those are cleared and redrawn. The caller must have ui_ in use, blending on and the
// viewport at window size.
void GlRenderer::DrawScreenCanvases(const std::vector<ImDrawList*>& lists, glm::vec2 screen, const glm::mat4& ortho) {
  const glm::ivec2 size(screen);
  ListHash hash;
  hash.Mix(uint64_t(size.x) << 32 | uint32_t(size.y));
  hash.Mix(textureUploads_);
  layerOnTop_ = false;
  bool any = false;
  for (const ImDrawList* l : lists) {
    hash.Bytes(l->VtxBuffer.Data, std::size_t(l->VtxBuffer.Size) * sizeof(ImDrawVert));
    hash.Bytes(l->IdxBuffer.Data, std::size_t(l->IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& c : l->CmdBuffer) {
      hash.Bytes(&c.ClipRect, sizeof c.ClipRect);
      hash.Mix(uint64_t(reinterpret_cast<uintptr_t>(c.TextureId)));
      hash.Mix(uint64_t(c.VtxOffset) << 32 | c.IdxOffset);
      hash.Mix(c.ElemCount);
    }
    any = any || l->IdxBuffer.Size > 0;
  }
  // Nothing to show: the layer stays off, yet its contents and hash are kept, so the same canvases
  // coming back need no redraw.
  if (!any) return;
  EnsureUiLayer(size);
  if (!uiValid_ || hash.h != uiHash_) {
    // What each tile is painted with: the triangles that reach it, in order. Only tiles whose
    // paint changed are cleared and drawn again (a clock's label is a few tiles of the layer).
    const glm::ivec2 tiles = (size + kUiTile - 1) / kUiTile;
    const std::size_t tileCount = std::size_t(tiles.x) * std::size_t(tiles.y);
    // Tile hashes can be compared only with those of a layer of the same tile count and with the
    // same sprites. After a sprite upload they say nothing about the pixels, because they hold
    // texture names, so the whole layer is drawn.
    const bool whole = !uiValid_ || uiTileHash_.size() != tileCount || textureUploads_ != uiUploads_ ||
                       !RenderSettings::partialUiRedraw;
    // The last hashes become the previous ones, and the older buffer is refilled in their place,
    // which saves an allocation.
    uiTileHashPrev_.swap(uiTileHash_);
    uiTileHash_.assign(tileCount, 0);
    uiTiles_.assign(tileCount, 0);
    for (const ImDrawList* l : lists)
      for (const ImDrawCmd& c : l->CmdBuffer) {
        if (c.UserCallback || c.ElemCount == 0) continue;
        for (unsigned i = 0; i + 2 < c.ElemCount; i += 3) {
          glm::vec2 lo(1e9f), hi(-1e9f);
          ListHash tri;
          tri.Bytes(&c.ClipRect, sizeof c.ClipRect);
          tri.Mix(uint64_t(reinterpret_cast<uintptr_t>(c.TextureId)));
          for (unsigned k = 0; k < 3; ++k) {
            // Indices count from the command's VtxOffset, which DrawImList handles by moving the
            // attribute pointers.
            const ImDrawVert& v = l->VtxBuffer[int(c.VtxOffset + l->IdxBuffer[int(c.IdxOffset + i + k)])];
            lo = glm::min(lo, glm::vec2(v.pos.x, v.pos.y));
            hi = glm::max(hi, glm::vec2(v.pos.x, v.pos.y));
            tri.Bytes(&v, sizeof v);
          }
          // What the clip rectangle cuts away paints nothing, so it marks no tile; a triangle
          // wholly outside is skipped.
          lo = glm::max(lo, glm::vec2(c.ClipRect.x, c.ClipRect.y));
          hi = glm::min(hi, glm::vec2(c.ClipRect.z, c.ClipRect.w));
          if (hi.x <= lo.x || hi.y <= lo.y) continue;
          // Tiles touched by the bounding box. From x = 30.5 to 64.2 that is 30 / 32 = 0 to 65 /
          // 32 = 2. The box may take in a tile the triangle itself misses, which costs a little
          // redrawing but leaves no old pixels behind.
          const glm::ivec2 ta = glm::clamp(glm::ivec2(glm::floor(lo)) / kUiTile, glm::ivec2(0), tiles - 1);
          const glm::ivec2 tb = glm::clamp(glm::ivec2(glm::ceil(hi)) / kUiTile, glm::ivec2(0), tiles - 1);
          for (int y = ta.y; y <= tb.y; ++y)
            for (int x = ta.x; x <= tb.x; ++x) {
              const std::size_t t = std::size_t(y) * std::size_t(tiles.x) + std::size_t(x);
              uiTiles_[t] = 1;
              // Continues the tile's hash with this triangle, so it covers what lies on the tile
              // and in which order. A tile with nothing on it stays 0, so one that loses its last
              // triangle counts as changed and is cleared.
              ListHash th{uiTileHash_[t]};
              th.Mix(tri.h);
              uiTileHash_[t] = th.h;
            }
        }
      }
    // The changed tiles as rectangles: runs along a row, merged with the same run in the row above.
    dirtyRects_.clear();
    std::size_t dirtyTiles = 0;
    // Past 32 rectangles the whole layer is drawn instead, since each rectangle draws the lists
    // once more.
    bool tooMany = false;
    for (int y = 0; y < tiles.y && !whole && !tooMany; ++y)
      for (int x = 0; x < tiles.x && !tooMany;) {
        auto changed = [&](int tx) {
          const std::size_t t = std::size_t(y) * std::size_t(tiles.x) + std::size_t(tx);
          return uiTileHash_[t] != uiTileHashPrev_[t];
        };
        if (!changed(x)) {
          ++x;
          continue;
        }
        const int x0 = x;
        while (x < tiles.x && changed(x)) ++x;
        dirtyTiles += std::size_t(x - x0);
        // Looks for a rectangle with the same columns that ends right above this row. A run from
        // column 3 up to 5 (exclusive) in rows 2 and 3 starts as {3, 2, 5, 3} and grows to {3, 2,
        // 5, 4}.
        auto above = std::find_if(dirtyRects_.begin(), dirtyRects_.end(),
                                  [&](const glm::ivec4& d) { return d.x == x0 && d.z == x && d.w == y; });
        if (above != dirtyRects_.end())
          above->w = y + 1;
        else if (dirtyRects_.size() < 32)
          dirtyRects_.push_back({x0, y, x, y + 1});
        else
          tooMany = true;
      }
    // Below half the tiles: of 2040, up to 1019. If no tile changed at all, nothing is drawn and
    // just the new hash is remembered.
    const bool partial = !whole && !tooMany && dirtyTiles * 2 < tileCount;
    glBindFramebuffer(GL_FRAMEBUFFER, uiFbo_);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    // Straight-alpha sources over a clear layer leave premultiplied colour.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (partial) {
      // The scissor holds both the clear and the lists to one rectangle, so the tiles around it
      // keep their pixels.
      glEnable(GL_SCISSOR_TEST);
      for (const glm::ivec4& d : dirtyRects_) {
        const int x0 = d.x * kUiTile, x1 = std::min(d.z * kUiTile, size.x);
        const int y0 = d.y * kUiTile, y1 = std::min(d.w * kUiTile, size.y);
        // In a layer 1080 high, the top row of tiles (0 to 32) starts at y = 1048 here.
        glScissor(x0, size.y - y1, x1 - x0, y1 - y0);  // GL rows run bottom to top
        glClear(GL_COLOR_BUFFER_BIT);
        for (const ImDrawList* l : lists) DrawImList(*l, ortho);
      }
      glDisable(GL_SCISSOR_TEST);
    } else {
      glClear(GL_COLOR_BUFFER_BIT);
      for (const ImDrawList* l : lists) DrawImList(*l, ortho);
    }
    // Render goes on to draw into the frame after this, so it has to be bound again.
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    uiHash_ = hash.h;
    uiUploads_ = textureUploads_;
    uiValid_ = true;
    ++stats_.uiLayerRedraws;
    if (partial)
      stats_.uiTilesRedrawn = int(dirtyTiles);
    else
      stats_.uiTilesRedrawn = int(tileCount);

    // One quad per run of marked tiles in a row.
    compVtx_.clear();
    compIdx_.clear();
    auto vertex = [&](float x, float y) {
      ImDrawVert v;
      v.pos = ImVec2(x, y);
      // v is flipped because the layer texture's first row is the bottom one: y = 0 at the top of
      // the screen reads v = 1.
      v.uv = ImVec2(x / screen.x, 1.f - y / screen.y);
      v.col = 0xFFFFFFFFu;
      compVtx_.push_back(v);
    };
    for (int y = 0; y < tiles.y; ++y)
      for (int x = 0; x < tiles.x;) {
        if (!uiTiles_[std::size_t(y) * std::size_t(tiles.x) + std::size_t(x)]) {
          ++x;
          continue;
        }
        const int x0 = x;
        while (x < tiles.x && uiTiles_[std::size_t(y) * std::size_t(tiles.x) + std::size_t(x)]) ++x;
        // The last tiles may reach past the screen; cutting them there keeps the texture
        // coordinates within 0..1.
        const float l = float(x0 * kUiTile), r = std::min(float(x * kUiTile), screen.x);
        const float t = float(y * kUiTile), b = std::min(float((y + 1) * kUiTile), screen.y);
        const auto base = ImDrawIdx(compVtx_.size());
        vertex(l, t);
        vertex(r, t);
        vertex(r, b);
        vertex(l, b);
        for (int k : {0, 1, 2, 0, 2, 3}) compIdx_.push_back(ImDrawIdx(base + k));
        if (compVtx_.size() > 60000) break;  // 16-bit indices; a full screen needs far fewer
      }
  }
  // The quads of an unchanged layer are still there from the frame that drew it, so this holds on
  // a cached frame as well.
  layerOnTop_ = !compIdx_.empty();
}

// Target 0 is the window; CaptureFrame passes copyFbo_. The shader blends the layer itself, so
// GL's blending is off. Texture unit 0 is active again when the frame is bound, as other draws
// bind their textures without choosing a unit.
void GlRenderer::Present(GLuint target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, frameSize_.x, frameSize_.y);
  glDisable(GL_BLEND);
  glUseProgram(present_.id);
  glUniform1i(present_.U("u_frame"), 0);
  glUniform1i(present_.U("u_layer"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, layerOnTop_ ? uiTex_ : clearTex_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frameTex_);
  // A smaller 3D view is scaled up here, as a linear blit would.
  const GLint filter = frameScaled_ ? GL_LINEAR : GL_NEAREST;
  // Filters belong to the texture, and the frame may be another texture or another scale than last
  // time, so both are set at each call.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glBindVertexArray(emptyVao_);
  // One triangle larger than the window: vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1,
  // 3), and what sticks out is clipped.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

// Lays the layer into the frame itself, which is needed when the inspector is to lie over it.
// layerOnTop_ goes off so that Present and CaptureFrame do not add the layer a second time.
void GlRenderer::CompositeUi(const glm::mat4& ortho) {
  layerOnTop_ = false;
  if (compIdx_.empty()) return;
  // The layer's colour is already multiplied by its alpha, so the source factor is 1.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(compVtx_.size() * sizeof(ImDrawVert)), compVtx_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(compIdx_.size() * sizeof(ImDrawIdx)), compIdx_.data(),
               GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  SetUiVertexLayout(0);
  glUniformMatrix4fv(ui_.U("u_mvp"), 1, GL_FALSE, glm::value_ptr(ortho));
  // Wide enough to let the whole layer through, as the lists were clipped when they were drawn
  // into it.
  glUniform4f(ui_.U("u_clip"), -1e9f, -1e9f, 1e9f, 1e9f);
  glBindTexture(GL_TEXTURE_2D, uiTex_);
  glDrawElements(GL_TRIANGLES, GLsizei(compIdx_.size()), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                 nullptr);
  ++stats_.drawCalls;
  // Back to straight alpha for the inspector, which is drawn next.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws one mesh with uniforms: the transparent ones, and the opaque ones too when instancing is
// off. It may leave the front face turned for a mirrored mesh, so callers set it back.
void GlRenderer::DrawMesh(const DrawItem& it) {
  const Material& m = it.renderer->material;
  Program& lit = it.texture == whiteTex_ ? litPlain_ : lit_;
  if (boundProgram_ != lit.id) {
    glUseProgram(lit.id);
    boundProgram_ = lit.id;
  }
  // The inverse transpose keeps normals at right angles to a surface scaled unevenly: scaling x by
  // 2 halves the normal's x. The fragment shader brings the length back to 1.
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(it.model)));
  glUniformMatrix4fv(lit.U("u_model"), 1, GL_FALSE, glm::value_ptr(it.model));
  glUniformMatrix3fv(lit.U("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
  // An opaque material writes alpha 1 whatever its colour says; DrawOpaque does the same, so both
  // ways give the same result.
  glUniform4f(lit.U("u_color"), m.color.r, m.color.g, m.color.b, m.transparent() ? m.color.a : 1.f);
  const glm::vec3 e = m.effectiveEmission();
  glUniform3f(lit.U("u_emission"), e.r, e.g, e.b);
  if (&lit == &lit_) {
    glUniform4f(lit.U("u_uvTransform"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    glBindTexture(GL_TEXTURE_2D, it.texture);
  }
  // A mirrored transform turns the winding around.
  glFrontFace(glm::determinant(glm::mat3(it.model)) < 0 ? GL_CW : GL_CCW);
  glBindVertexArray(it.mesh->vao);
  glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  ++stats_.meshesDrawn;
  stats_.triangles += it.mesh->count / 3;
}

// Binds the mesh with its instance attributes starting at the object numbered first in the
// uploaded instances. The vertex array is made on first use; the pointers are set at each call,
// because first differs from batch to batch.
void GlRenderer::BindInstances(GpuMesh& mesh, std::size_t first) {
  if (!mesh.instancedVao) {
    glGenVertexArrays(1, &mesh.instancedVao);
    glBindVertexArray(mesh.instancedVao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    SetMeshVertexLayout();
    // Locations 4 to 13: four columns of the model matrix, three of the normal matrix, then
    // colour, emission and UV transform. Divisor 1 steps them once per object, not per vertex.
    for (GLuint a = 4; a <= 13; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  } else {
    glBindVertexArray(mesh.instancedVao);
  }
  // No base instance in GL 3.3 / ES 3.0: the per-instance attributes point at the batch's first.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(Instance);
  // At 144 bytes an instance, first = 10 starts at byte 1440.
  const std::size_t base = first * sizeof(Instance);
  auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normalMatrix) + c * sizeof(glm::vec3)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(12, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
  glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, uvTransform)));
}

// A counting sort: the first loop numbers the batches and counts their objects, the second gives
// each batch its range, and the third writes the instances into those ranges. opaque_ must already
// be sorted near to far, as the order of the batches and of the objects inside them comes from it.
void GlRenderer::DrawOpaque() {
  // One batch per mesh, texture and winding. Batches go in the order of their nearest object and
  // each draws its objects near to far, so the depth test still rejects most hidden pixels early.
  batchOf_.clear();
  batches_.clear();
  itemBatch_.clear();
  for (const DrawItem& it : opaque_) {
    const BatchKey key{it.mesh, it.texture, glm::determinant(glm::mat3(it.model)) < 0};
    auto [slot, added] = batchOf_.try_emplace(key, int(batches_.size()));
    if (added) batches_.push_back({key, 0, 0});
    ++batches_[std::size_t(slot->second)].count;
    itemBatch_.push_back(slot->second);
  }
  // Counts of 3, 1 and 2 give first = 0, 3 and 4. count goes back to 0 to serve as the write
  // position in the next loop, which brings it back to its old value.
  int next = 0;
  for (Batch& b : batches_) {
    b.first = next;
    next += b.count;
    b.count = 0;
  }
  instances_.resize(opaque_.size());
  for (std::size_t i = 0; i < opaque_.size(); ++i) {
    const DrawItem& it = opaque_[i];
    Batch& b = batches_[std::size_t(itemBatch_[i])];
    const Material& m = it.renderer->material;
    Instance& inst = instances_[std::size_t(b.first + b.count++)];
    inst.model = it.model;
    inst.normalMatrix = glm::transpose(glm::inverse(glm::mat3(it.model)));
    inst.color = glm::vec4(glm::vec3(m.color), 1.f);
    inst.emission = m.effectiveEmission();
    inst.uvTransform = glm::vec4(m.mainTextureScale, m.mainTextureOffset);
  }
  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // One upload for all batches; BindInstances then points into it.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
  for (const Batch& b : batches_) {
    const bool plain = b.key.texture == whiteTex_;
    Program& lit = plain ? litPlainInstanced_ : litInstanced_;
    if (boundProgram_ != lit.id) {
      glUseProgram(lit.id);
      boundProgram_ = lit.id;
    }
    if (!plain) glBindTexture(GL_TEXTURE_2D, b.key.texture);
    glFrontFace(b.key.mirrored ? GL_CW : GL_CCW);
    GpuMesh* mesh = b.key.mesh;
    BindInstances(*mesh, std::size_t(b.first));
    glDrawElementsInstanced(GL_TRIANGLES, mesh->count, GL_UNSIGNED_INT, nullptr, b.count);
    ++stats_.drawCalls;
    stats_.meshesDrawn += b.count;
    stats_.triangles += mesh->count / 3 * b.count;
  }
  glBindVertexArray(0);
}

// For each outlined object, marks its pixels in the stencil, then draws its parts pushed outwards
// where that mark is missing, which leaves a rim. Depth is tested but not written. It expects the
// view target bound with a cleared stencil, and at the end turns the stencil test off and depth
// writes and culling back on.
void GlRenderer::DrawOutlines(RenderWorld& world, const glm::mat4& view, const glm::mat4& proj, glm::vec3 eye) {
  if (world.outlines.items().empty()) return;
  glUseProgram(outline_.id);
  boundProgram_ = outline_.id;
  glUniformMatrix4fv(outline_.U("u_view"), 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(outline_.U("u_proj"), 1, GL_FALSE, glm::value_ptr(proj));
  glUniform2f(outline_.U("u_viewport"), float(view_.size.x), float(view_.size.y));
  glEnable(GL_STENCIL_TEST);
  // With both faces drawn, the winding of mirrored parts does not matter and glFrontFace need not
  // be set.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glStencilMask(0xFF);
  // Nearer outlined objects last, so that their outline lies over farther ones.
  std::vector<std::pair<float, Outline*>> order;
  for (Outline* o : world.outlines.items()) order.emplace_back(glm::length(o->transform()->position() - eye), o);
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  // Widths are given for a view 1080 pixels high: a width of 3 is drawn as 6 at 2160.
  const float pixels = float(view_.size.y) / 1080.f;
  int ref = 0;
  std::vector<MeshRenderer*> parts;
  for (auto& [dist, o] : order) {
    if (o->width <= 0.f || o->color.a <= 0.f) continue;
    parts = o->gameObject()->GetComponentsInChildren<MeshRenderer>(false);
    parts.erase(std::remove_if(parts.begin(), parts.end(), [](MeshRenderer* r) { return !r->isActiveAndEnabled(); }),
                parts.end());
    if (parts.empty()) continue;
    // Each object gets its own mark, so its shell is held back by its own silhouette and can still
    // cover other objects. Eight stencil bits allow 1 to 255, with 0 as the cleared value; after
    // 255 the stencil is cleared and numbering starts over.
    if (++ref > 255) {
      glClear(GL_STENCIL_BUFFER_BIT);
      ref = 1;
    }
    // Half the diagonal of the largest part, from which the pull towards the eye is taken below.
    float radius = 0.f;
    for (MeshRenderer* r : parts) {
      glm::vec3 mn, mx;
      r->GetWorldBounds(mn, mx);
      radius = std::max(radius, glm::length(mx - mn) * 0.5f);
    }
    auto drawParts = [&](float width, float bias) {
      glUniform1f(outline_.U("u_width"), width);
      glUniform1f(outline_.U("u_depthBias"), bias);
      for (MeshRenderer* r : parts) {
        auto mesh = r->sharedMesh();
        if (!mesh) continue;
        const GpuMesh* g = MeshFor(mesh);
        glUniformMatrix4fv(outline_.U("u_model"), 1, GL_FALSE, glm::value_ptr(r->transform()->localToWorldMatrix()));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
      }
    };
    // Mark the whole silhouette, then draw the pushed-out shell around it.
    glDisable(GL_DEPTH_TEST);
    // Without a depth test the mark covers hidden parts as well. The shell, being pulled towards
    // the eye, then cannot show inside the object's own silhouette where something in front hides
    // it.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    drawParts(0.f, 0.f);
    // The shell itself is tested against depth, so walls well in front hide the outline.
    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUniform4f(outline_.U("u_color"), o->color.r, o->color.g, o->color.b, o->color.a);
    const bool blend = o->color.a < 1.f;
    if (blend) glEnable(GL_BLEND);
    // The pull is half the radius, kept within 0.05 to 0.3 world units: a radius of 0.2 gives 0.1,
    // a radius of 2 gives 0.3.
    drawParts(o->width * pixels, std::clamp(radius * 0.5f, 0.05f, 0.3f));
    if (blend) glDisable(GL_BLEND);
    ++stats_.outlines;
  }
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Draws the 3D view in order: clear, opaque meshes, outlines, then what is blended. It ends with
// frameFbo_ bound for the overlays and frameTex_ ready for Present. Without a camera the view is
// just cleared to black, and the frame target is still set up. The RenderWorld may be null; the
// world canvases passed in ui are drawn even then.
void GlRenderer::DrawScene(Scene& scene, const std::vector<UiDrawList>& ui, Camera* cam, glm::ivec2 windowSize) {
  const float scale = std::clamp(RenderSettings::renderScale, 0.25f, 2.f);
  // 1920x1080 at a scale of 0.5 gives a 960x540 view. It keeps at least one pixel each way, as a
  // target cannot be empty.
  const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::vec2(windowSize) * scale)), glm::ivec2(1));
  int samples = RenderSettings::antiAliasing;
  if (software_) samples = std::min(samples, RenderSettings::softwareAntiAliasing);
  EnsureViewTarget(size, samples);
  stats_.viewSize = size;
  glBindFramebuffer(GL_FRAMEBUFFER, view_.fbo);
  glViewport(0, 0, size.x, size.y);
  const glm::vec4 bg = cam ? cam->backgroundColor : glm::vec4(0.f, 0.f, 0.f, 1.f);
  glClearColor(bg.r, bg.g, bg.b, 1.f);
  // glClear obeys the write masks, so depth and stencil writes are opened first.
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  EndPass(RenderStats::kClear);
  RenderWorld* world = scene.FindSystem<RenderWorld>();

  if (cam) {
    const glm::vec2 screen(windowSize);
    const glm::mat4 view = cam->worldToCameraMatrix();
    // The aspect comes from the window, not from the rounded view size, since a scaled view is
    // stretched back to the window.
    const glm::mat4 proj = cam->projectionMatrix(Camera::ScreenAspect(screen));
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 eye = cam->transform()->position();
    // Frustum planes (Gribb-Hartmann), pointing inwards.
    glm::vec4 planes[6];
    // glm stores columns; transposing makes t[i] row i of viewProj. A point is in view where -w <=
    // x <= w, which gives row 3 plus and minus row 0, and likewise for y and z.
    const glm::mat4 t = glm::transpose(viewProj);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    // Makes the plane equation a distance in world units, which can be compared with a radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    // False only when the sphere lies wholly behind one plane. Near the frustum's edges it may let
    // something invisible through, which costs time but drops nothing that can be seen.
    auto inView = [&](glm::vec3 center, float radius) {
      for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
      return true;
    };

    opaque_.clear();
    transparent_.clear();
    // What is in the view, and the walls among it that may hide the rest.
    candidates_.clear();
    // Walls are collected in the same loop as the candidates, and Finish closes the set. Hidden is
    // therefore asked in a second loop, when the walls that come later in the list are known too.
    occluders_.Begin(eye, cam->transform()->forward(), cam->nearClipPlane);
    const std::shared_ptr<const Mesh> box = Mesh::Get("box"), cube = Mesh::Get("cube");
    if (world)
      for (MeshRenderer* r : world->renderers.items()) {
        auto mesh = r->sharedMesh();
        if (!mesh || mesh->indices.empty()) continue;
        const glm::mat4& model = r->transform()->localToWorldMatrix();
        const glm::vec3 center = glm::vec3(model * glm::vec4(mesh->boundsCenter(), 1.f));
        // The longest axis bounds the scaled sphere: a radius of 0.5 scaled by (1, 3, 2) becomes
        // 1.5.
        const float maxScale = std::max(
            {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        const float radius = mesh->boundsRadius() * maxScale;
        if (!inView(center, radius)) {
          ++stats_.meshesCulled;
          continue;
        }
        // A transparent box is not taken as a wall, as it would hide what shows through it. The
        // comparison has to come before mesh is moved into the candidate.
        if (RenderSettings::occlusionCulling && !r->material.transparent() && (mesh == box || mesh == cube))
          occluders_.AddBox(model);
        candidates_.push_back({r, model, std::move(mesh), center, radius});
      }
    occluders_.Finish();
    for (Candidate& c : candidates_) {
      if (!occluders_.empty() && c.radius > 0.f) {
        glm::vec3 corners[8];
        // The bits of i choose min or max for x, y and z: i = 5 is max x, min y, max z.
        for (int i = 0; i < 8; ++i) {
          const glm::vec3 local((i & 1) ? c.mesh->boundsMax.x : c.mesh->boundsMin.x,
                                (i & 2) ? c.mesh->boundsMax.y : c.mesh->boundsMin.y,
                                (i & 4) ? c.mesh->boundsMax.z : c.mesh->boundsMin.z);
          corners[i] = glm::vec3(c.model * glm::vec4(local, 1.f));
        }
        if (occluders_.Hidden(corners, 8, c.center, c.radius)) {
          ++stats_.meshesCulled;
          // Occluded meshes are in both counts, so meshesCulled is the total.
          ++stats_.meshesOccluded;
          continue;
        }
      }
      MeshRenderer* r = c.renderer;
      // A sprite that cannot be found leaves the mesh untextured, in its plain material colour.
      GLuint tex = whiteTex_;
      if (!r->material.mainTexture.empty())
        if (GLuint t = TextureFor(r->material.mainTexture, true)) tex = t;
      DrawItem item{r, MeshFor(c.mesh), c.model, tex, glm::length(c.center - eye)};
      (r->material.transparent() ? transparent_ : opaque_).push_back(item);
    }
    // Near to far: a software rasteriser (and any GPU) skips shading what the depth test rejects,
    // which is worth far more than the state changes that sorting by mesh would save.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });

    // Light
    glm::vec3 lightDir(0.f, -1.f, 0.f), lightColor(0.f);
    if (world)
      for (Light* l : world->lights.items()) {
        // The first light in the list is the one used. With none, the light's colour stays black
        // and just ambient light and emission are left.
        lightDir = glm::normalize(l->transform()->forward());
        lightColor = glm::vec3(l->color) * l->intensity;
        break;
      }
    const glm::vec3 ambient(RenderSettings::ambientLight);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    // All four get the frame's values, since transparent meshes are drawn with the pair without
    // instancing even when opaque ones are instanced.
    for (Program* lit : {&litPlain_, &lit_, &litPlainInstanced_, &litInstanced_}) {
      glUseProgram(lit->id);
      glUniform1i(lit->U("u_mainTex"), 0);
      glUniformMatrix4fv(lit->U("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform3f(lit->U("u_lightDir"), lightDir.x, lightDir.y, lightDir.z);
      glUniform3f(lit->U("u_lightColor"), lightColor.x, lightColor.y, lightColor.z);
      glUniform3f(lit->U("u_ambient"), ambient.x, ambient.y, ambient.z);
    }
    // litInstanced_ comes last in the loop above, so it is the program in use; changing that order
    // means changing this line.
    boundProgram_ = litInstanced_.id;
    if (RenderSettings::instancing) {
      DrawOpaque();
    } else {
      boundProgram_ = 0;
      for (const DrawItem& it : opaque_) DrawMesh(it);
    }
    // The last batch or mesh may have been a mirrored one.
    glFrontFace(GL_CCW);
    EndPass(RenderStats::kOpaque);

    if (world) DrawOutlines(*world, view, proj, eye);
    boundProgram_ = 0;
    EndPass(RenderStats::kOutlines);

    // Transparent meshes, world canvases and world texts, far to near.
    poolUsed_ = 0;
    canvases_.clear();
    for (const UiDrawList& l : ui) {
      if (!l.worldSpace) continue;
      const glm::vec3 c = glm::vec3(l.canvasToWorld * glm::vec4(l.size * 0.5f, 0.f, 1.f));
      const glm::vec3 corner = glm::vec3(l.canvasToWorld * glm::vec4(0.f, 0.f, 0.f, 1.f));
      const float reach = glm::length(corner - c) * 1.5f;  // a little slack for overflowing text
      if (!inView(c, reach) || occluders_.Hidden(nullptr, 0, c, reach)) continue;
      ImDrawList* dl = PooledList();
      // A canvas in the world has no screen edge to be clipped to, so the clip rectangle is opened
      // very wide.
      painter_.Paint(l, *dl, UiPainter::Options{glm::vec2(-1e6f), glm::vec2(1e6f), false});
      stats_.uiCommands += painter_.commandsPainted();
      canvases_.push_back({dl, l.canvasToWorld, glm::length(c - eye), l.sortOrder});
    }
    if (world)
      for (TextMesh* t : world->texts.items()) {
        if (t->text.empty()) continue;
        const float px = std::max(t->fontSize, 1.f);
        // Turns the wrap width from world units into font pixels: maxWidth 2, characterSize 0.5
        // and 40 px give 160. 0 means no wrapping.
        const float wrap = t->maxWidth > 0.f ? t->maxWidth / std::max(t->characterSize, 1e-6f) * px : 0.f;
        const glm::vec2 block = fonts_.Measure(t->text, px, wrap, t->bold);
        UiDrawList l = t->BuildDrawList(block);
        const glm::vec3 c = glm::vec3(l.canvasToWorld * glm::vec4(block * 0.5f, 0.f, 1.f));
        const float reach = glm::length(glm::vec3(l.canvasToWorld * glm::vec4(0.f, 0.f, 0.f, 1.f)) - c);
        if (!inView(c, reach) || occluders_.Hidden(nullptr, 0, c, reach)) continue;
        ImDrawList* dl = PooledList();
        painter_.Paint(l, *dl, UiPainter::Options{glm::vec2(-1e6f), glm::vec2(1e6f), false});
        canvases_.push_back({dl, l.canvasToWorld, glm::length(t->transform()->position() - eye), 0});
      }
    stats_.worldCanvases = int(canvases_.size());
    // Puts meshes and canvases into one list so that they sort against each other. One of the two
    // pointers is set; they lead into transparent_ and canvases_, which must not grow while items
    // is in use.
    struct Item {
      float distance;
      int sortOrder;
      const DrawItem* mesh;
      const CanvasItem* canvas;
    };
    std::vector<Item> items;
    for (const DrawItem& d : transparent_) items.push_back({d.distance, 0, &d, nullptr});
    for (const CanvasItem& c : canvases_) items.push_back({c.distance, c.sortOrder, nullptr, &c});
    // Farther first, as blending needs what lies behind to be drawn already. At equal distance the
    // lower sortOrder goes first and ends up beneath.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      return a.distance != b.distance ? a.distance > b.distance : a.sortOrder < b.sortOrder;
    });
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still hidden by opaque ones but do not hide each other through the depth
    // buffer.
    glDepthMask(GL_FALSE);
    // Tells which of the two sets of GL state is active, mesh or canvas. lit_.id stands for meshes
    // in general: DrawMesh may bind litPlain_ instead and keeps track of that in boundProgram_.
    GLuint current = 0;
    for (const Item& it : items) {
      if (it.mesh) {
        if (current != lit_.id) {
          glEnable(GL_CULL_FACE);
          glDisable(GL_POLYGON_OFFSET_FILL);
          current = lit_.id;
        }
        DrawMesh(*it.mesh);
        glFrontFace(GL_CCW);
      } else {
        if (current != ui_.id) {
          glUseProgram(ui_.id);
          boundProgram_ = ui_.id;
          glUniform1i(ui_.U("u_tex"), 0);
          glDisable(GL_CULL_FACE);
          // Canvases often lie on a surface (a price tag on a shelf edge).
          glEnable(GL_POLYGON_OFFSET_FILL);
          // Negative values pull the canvas towards the viewer in the depth test, so it does not
          // flicker against the surface it lies on.
          glPolygonOffset(-1.f, -4.f);
          current = ui_.id;
        }
        DrawImList(*it.canvas->list, viewProj * it.canvas->canvasToWorld);
      }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    EndPass(RenderStats::kBlended);
  }

  // Into the frame target, unless the 3D target can be it: single-sampled, and at window size or
  // with nothing to draw over it but the canvas layer (then the pass that shows it scales it).
  frameSize_ = windowSize;
  // The inspector is drawn into the frame at window size, so the frame cannot then be a view of
  // another size.
  const bool overlays = imgui_ && inspector_.open;
  frameScaled_ = false;
  if (view_.samples <= 1 && (size == windowSize || !overlays)) {
    frameFbo_ = view_.fbo;
    frameTex_ = view_.colorTex;
    frameScaled_ = size != windowSize;
  } else {
    EnsureFrameTarget(windowSize);
    frameFbo_ = copyFbo_;
    frameTex_ = copyColor_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, view_.fbo);
    if (view_.samples > 1 && size != windowSize) {
      // A multisampled target resolves only at its own size.
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, view_.resolveFbo);
      glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, view_.resolveFbo);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbo_);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                      size == windowSize ? GL_NEAREST : GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  EndPass(RenderStats::kResolve);
}

// One frame, from timing to buffer swap. The order follows what lies over what: 3D view, waypoint
// arrows, screen canvases, inspector. After the swap comes upkeep: the occasional error check,
// handing memory back and deleting unused mesh buffers.
void GlRenderer::Render(Scene& scene, const std::vector<UiDrawList>& ui) {
  const auto t0 = std::chrono::steady_clock::now();
  // The first frame has no earlier one to measure from.
  if (lastFrame_.time_since_epoch().count() != 0)
    inspector_.AddFrameTime(float(std::chrono::duration<double, std::milli>(t0 - lastFrame_).count()));
  lastFrame_ = t0;
  stats_ = RenderStats{};
  if (RenderSettings::passTimings) {
    glFinish();
    passStart_ = std::chrono::steady_clock::now();
  }
  // Keeps the targets from getting a zero size should the window have none.
  const glm::ivec2 windowSize = glm::max(window_.drawableSize(), glm::ivec2(1));
  // Set before the scene is drawn, since the Camera calls without a size go by these.
  Screen::width = windowSize.x;
  Screen::height = windowSize.y;

  Camera* cam = Camera::main();
  // A camera of another scene does not show this one; the view is then just cleared.
  if (cam && cam->gameObject()->scene() != &scene) cam = nullptr;
  poolUsed_ = 0;
  DrawScene(scene, ui, cam, windowSize);

  // Screen overlay: waypoint arrows, then screen canvases, all in the canvas layer.
  glViewport(0, 0, windowSize.x, windowSize.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // DrawImList relies on this program and on the blend state set above, both for the layer and for
  // the inspector.
  glUseProgram(ui_.id);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(ui_.U("u_tex"), 0);
  const glm::vec2 screen(windowSize);
  const glm::mat4 ortho = glm::ortho(0.f, screen.x, screen.y, 0.f, -1.f, 1.f);

  RenderWorld* world = scene.FindSystem<RenderWorld>();
  std::vector<ImDrawList*> painted;
  if (cam && world && !world->waypoints.items().empty()) {
    ImDrawList* dl = PooledList();
    painter_.BeginList(*dl, glm::vec2(0.f), screen);
    const float px = screen.y / 1080.f;
    for (WaypointArrow* w : world->waypoints.items()) {
      GameObject* target = w->target.get();
      // An arrow whose target is gone or switched off is left out.
      if (!target || !target->activeInHierarchy()) continue;
      const WaypointPlacement place = PlaceWaypoint(*cam, *w, screen);
      const glm::vec2 size(w->size * px);
      if (place.onScreen) {
        if (!w->showOnScreen) continue;
        // The pin's tip on the point.
        painter_.PaintRotated(w->markerSprite, place.position - glm::vec2(0.f, size.y * 0.5f), size, 0.f, w->color,
                              *dl);
      } else {
        painter_.PaintRotated(w->arrowSprite, place.position, size, place.angle, w->color, *dl);
      }
    }
    painted.push_back(dl);  // under the canvases, in their layer: the frame needs no copy for it
  }

  screenLists_.clear();
  for (const UiDrawList& l : ui)
    if (!l.worldSpace) screenLists_.push_back(&l);
  // Lower sortOrder is painted first and ends up beneath; equal ones keep the order they were
  // given in.
  std::stable_sort(screenLists_.begin(), screenLists_.end(),
                   [](const UiDrawList* a, const UiDrawList* b) { return a->sortOrder < b->sortOrder; });
  for (const UiDrawList* l : screenLists_) {
    ImDrawList* dl = PooledList();
    painter_.Paint(*l, *dl, UiPainter::Options{glm::vec2(0.f), screen, true});
    stats_.uiCommands += painter_.commandsPainted();
    stats_.uiCommandsCulled += painter_.commandsCulled();
    painted.push_back(dl);
  }
  DrawScreenCanvases(painted, screen, ortho);
  stats_.screenCanvases = int(screenLists_.size());

  if (imgui_ && inspector_.open) {
    // The inspector goes over the game's canvases.
    if (layerOnTop_) {
      glUseProgram(ui_.id);
      CompositeUi(ortho);
    }
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inspector_.Draw(scene, lastStats_);
    ImGui::Render();
    // Text fields of the inspector need typed text even while the game has text input off.
    const bool wantText = ImGui::GetIO().WantTextInput;
    // If text input is already on, it is left alone and not marked as the inspector's, so it is
    // not turned off later either.
    if (wantText && !SDL_IsTextInputActive()) {
      SDL_StartTextInput();
      startedTextInput_ = true;
    } else if (!wantText && startedTextInput_) {
      SDL_StopTextInput();
      startedTextInput_ = false;
    }
    glUseProgram(ui_.id);
    DrawImGuiData(ImGui::GetDrawData());
  }
  // The inspector may be closed with F1 while one of its text fields is active; the block above is
  // then skipped and cannot stop the input.
  if (startedTextInput_ && !inspector_.open) {
    SDL_StopTextInput();
    startedTextInput_ = false;
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  EndPass(RenderStats::kOverlay);

  haveFrame_ = true;
  // The shader pass is needed to lay the layer on or to scale the view; otherwise the frame is
  // already complete and a plain copy does.
  if (layerOnTop_ || frameScaled_) {
    Present(0);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, windowSize.x, windowSize.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  window_.SwapBuffers();
  EndPass(RenderStats::kPresent);

  // glGetError can make the driver wait, so it is asked on the first frame and then once in 300.
  // After one report no more are logged.
  if (frames_ % 300 == 0)
    if (const GLenum err = glGetError(); err != GL_NO_ERROR && !reportedGlError_) {
      reportedGlError_ = true;
      char buf[64];
      std::snprintf(buf, sizeof buf, "OpenGL error 0x%04x during a frame", unsigned(err));
      Log::Error(buf);
    }
  // The driver (a software rasteriser above all) allocates and frees tens of megabytes a frame,
  // which leaves free pages scattered through the heap that the allocator keeps: a window's memory
  // would grow day after day. Each day ends with a scene load; after one, hand them back.
  if (world && world->loads != sceneLoads_) {
    // sceneLoads_ is -1 before the first frame, so the load that came before it hands nothing
    // back.
    if (sceneLoads_ >= 0) ReleaseFreeMemory();
    sceneLoads_ = world->loads;
  }
  // Buffers of meshes nobody holds any more.
  if (++frames_ % 600 == 0)
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      // Done after drawing, when this frame's DrawItems, which point into meshes_, are no longer
      // read.
      if (it->second.source.expired()) {
        DeleteGpuMesh(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  stats_.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  lastStats_ = stats_;
}

// Gives the last frame as the window got it, with rows top to bottom. It reads the renderer's own
// targets, not the window's buffer, whose contents are undefined after a swap. On false, out is
// left empty.
bool GlRenderer::CaptureFrame(Bitmap& out) {
  out = Bitmap();
  if (!options_.keepLastFrame) {
    Log::Error("screenshots need GlRendererOptions::keepLastFrame");
    return false;
  }
  if (!haveFrame_) return false;
  Bitmap img(frameSize_.x, frameSize_.y);
  if (frameScaled_) {
    // As the window got it: shown again into a target of the window's size.
    EnsureFrameTarget(frameSize_);
    Present(copyFbo_);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameScaled_ ? copyFbo_ : frameFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  if (layerOnTop_ && !frameScaled_ && uiSize_ == frameSize_) {
    // As the window got it: the layer over the frame.
    std::vector<uint8_t> layer(img.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, uiFbo_);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, layer.data());
    for (std::size_t i = 0; i < layer.size(); i += 4) {
      // Premultiplied over, as in kPresentFragment, with 127 added to round: a layer value of 128
      // at alpha 128 over a frame value of 100 keeps 127, so 128 + (12700 + 127) / 255 = 178.
      const int keep = 255 - layer[i + 3];
      for (std::size_t k = 0; k < 3; ++k)
        img.rgba[i + k] = uint8_t(std::min(255, layer[i + k] + (img.rgba[i + k] * keep + 127) / 255));
    }
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom to top.
  const std::size_t row = std::size_t(img.width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inwards; with an odd height the middle one stays where it is.
  for (int y = 0; y < img.height / 2; ++y) {
    uint8_t* a = &img.rgba[std::size_t(y) * row];
    uint8_t* b = &img.rgba[std::size_t(img.height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window is opaque
  out = std::move(img);
  return true;
}

}  // namespace

// Null if Init fails, with the reason in *error when given; what was created by then is deleted
// along with r. The window must outlive the renderer, which keeps a reference to it.
std::unique_ptr<Renderer> CreateGlRenderer(Window& window, std::string* error, const GlRendererOptions& options) {
  auto r = std::make_unique<GlRenderer>(window, options);
  if (!r->Init(error)) return nullptr;
  return r;
}

}  // namespace engine
