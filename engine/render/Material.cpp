/*
 * Stores a material's surface settings behind string names. Names the renderer draws with go
 * straight to public fields, so writing the field and calling the setter are equivalent; other
 * colours, floats and keywords go to small lists searched linearly. Setters overwrite an existing
 * entry, so each list holds a name once.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {
namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kEmissionColor = "_EmissionColor";
constexpr std::string_view kEmission = "_EMISSION";
constexpr std::string_view kMainTex = "_MainTex";

// Returns a pointer into the list, or null when absent. Use it at once: a later emplace_back may
// reallocate the list and leave it dangling.
template <class V>
V* FindValue(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
  for (auto& [k, v] : list)
    if (k == name) return &v;
  return nullptr;
}
template <class V>
const V* FindValue(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
  for (auto& [k, v] : list)
    if (k == name) return &v;
  return nullptr;
}
}  // namespace

void Material::SetColor(std::string_view name, const glm::vec4& c) {
  if (name == kColor) {
    color = c;
  } else if (name == kEmissionColor) {
    emissionColor = c;
  } else if (glm::vec4* v = FindValue(colors_, name)) {
    *v = c;
  } else {
    colors_.emplace_back(std::string(name), c);
  }
}

glm::vec4 Material::GetColor(std::string_view name) const {
  if (name == kColor) return color;
  if (name == kEmissionColor) return emissionColor;
  if (const glm::vec4* v = FindValue(colors_, name)) return *v;
  return {0.f, 0.f, 0.f, 1.f};
}

// The three fixed names count as present even when never set, so "_MainTex" is true with an empty
// texture. Keywords are not looked up here.
bool Material::HasProperty(std::string_view name) const {
  return name == kColor || name == kEmissionColor || name == kMainTex || FindValue(colors_, name) ||
         FindValue(floats_, name);
}

void Material::SetFloat(std::string_view name, float v) {
  if (float* f = FindValue(floats_, name))
    *f = v;
  else
    floats_.emplace_back(std::string(name), v);
}

// A float that was never set reads as 0, so only HasProperty tells it from a stored 0.
float Material::GetFloat(std::string_view name) const {
  const float* f = FindValue(floats_, name);
  return f ? *f : 0.f;
}

void Material::EnableKeyword(std::string_view keyword) {
  if (keyword == kEmission) {
    emission = true;
  } else if (std::find(keywords_.begin(), keywords_.end(), keyword) == keywords_.end()) {
    keywords_.emplace_back(keyword);
  }
}

// Turning off a keyword that is not on changes nothing.
void Material::DisableKeyword(std::string_view keyword) {
  if (keyword == kEmission)
    emission = false;
  else
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  if (keyword == kEmission) return emission;
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::SetTexture(std::string_view name, std::string sprite) {
  // Only the main texture is drawn; other slots are not kept.
  if (name == kMainTex) mainTexture = std::move(sprite);
}

// A name other than "_MainTex" reads as an empty string, matching SetTexture, which drops it.
std::string Material::GetTexture(std::string_view name) const { return name == kMainTex ? mainTexture : std::string(); }

}  // namespace engine
