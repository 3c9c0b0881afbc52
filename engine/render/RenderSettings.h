#pragma once
// Scene-wide drawing settings the game writes.
#include <glm/glm.hpp>

namespace engine {

struct RenderSettings {
  // Light that reaches every surface regardless of the directional light.
  static inline glm::vec4 ambientLight{0.42f, 0.42f, 0.46f, 1.f};
  // The 3D view is drawn into a target of renderScale x the window size and scaled to the
  // window (screen canvases are always drawn at full resolution). Clamped to [0.25, 2].
  static inline float renderScale = 1.f;
  // Multisample count of the 3D view; 0 or 1 turns it off.
  static inline int antiAliasing = 4;
  // The multisample count's ceiling on a software rasteriser, which shades every sample on the
  // CPU: there multisampling costs half the frame, where a phone's GPU resolves it almost free.
  static inline int softwareAntiAliasing = 0;
  // Objects wholly behind one face of a big opaque box (a wall) are not drawn. Off: in the shop it
  // saved no measurable time (the depth test already rejects those pixels cheaply), and one view of
  // the shop still differed in a band of pixels from the picture drawn without it.
  static inline bool occlusionCulling = false;
  // A change to the screen canvases draws again only the tiles of the layer it touches; off to
  // compare.
  static inline bool partialUiRedraw = true;
  // Opaque objects of the same mesh and texture are drawn together, one instanced draw each; off
  // draws them one by one, to compare.
  static inline bool instancing = true;
  // Waits for the GPU after every pass to time it (RenderStats::passMs); for profiling only.
  static inline bool passTimings = false;
};

}  // namespace engine
