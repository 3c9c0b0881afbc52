#pragma once
// Surface of a MeshRenderer: colour, emission, main texture, opaque or transparent.
//
// A Material is a value: every MeshRenderer owns its own, copied with the component (so
// Instantiate gives each copy its own), and changing one object's colour or glow never changes
// another's. Code that wants a shared look keeps a Material and assigns it to each renderer.
//
// Property names follow the usual shader names: "_Color" (base colour, alpha used in transparent
// mode), "_EmissionColor" (added light, shown while the "_EMISSION" keyword is on), "_MainTex"
// (a sprite or icon name; see Sprites.h). Other colour and float names are kept and can be read
// back, but the built-in shader does not use them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class RenderMode : int { Opaque = 0, Transparent = 1 };

class Material {
 public:
  Material() = default;
  explicit Material(const glm::vec4& c) : color(c) {}

  glm::vec4 color{1.f};
  glm::vec4 emissionColor{0.f, 0.f, 0.f, 1.f};
  bool emission = false;            // the "_EMISSION" keyword
  std::string mainTexture;          // sprite name; empty = none
  glm::vec2 mainTextureScale{1.f};  // tiling
  glm::vec2 mainTextureOffset{0.f};
  RenderMode renderMode = RenderMode::Opaque;

  void SetColor(std::string_view name, const glm::vec4& c);
  // An unknown name reads as opaque black.
  glm::vec4 GetColor(std::string_view name) const;
  bool HasProperty(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  void SetTexture(std::string_view name, std::string sprite);
  std::string GetTexture(std::string_view name) const;

  bool transparent() const { return renderMode == RenderMode::Transparent; }
  void SetTransparent(bool on) { renderMode = on ? RenderMode::Transparent : RenderMode::Opaque; }
  // The colour that reaches the screen as emission (black while the keyword is off).
  glm::vec3 effectiveEmission() const { return emission ? glm::vec3(emissionColor) : glm::vec3(0.f); }

 private:
  std::vector<std::pair<std::string, glm::vec4>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::string> keywords_;  // other than _EMISSION
};

}  // namespace engine
