/*
 * Eases emission colours toward a glow and back. SetHigh registers an object on its first call,
 * and Update then pulls each registered object toward black every frame, so a glow lasts only
 * while SetHigh keeps being called with Up set.
 */
#include "game/core/ToviMods.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

void ToviMods::SetHigh(engine::GameObject* Model, bool Up) {
  if (!Model) return;
  if (std::none_of(modsHighDone.begin(), modsHighDone.end(), [&](const auto& r) { return r.get() == Model; }))
    modsHighDone.emplace_back(Model);
  glm::vec4 target(0.f, 0.f, 0.f, 1.f);
  if (Up) {
    engine::Transform* t = Model->transform();
    const bool closeStatus = t->childCount() > 0 && t->GetChild(0)->gameObject()->name == "CloseStatus";
    target = closeStatus ? glm::vec4(1.f, 0.f, 0.f, 1.f) : glm::vec4(1.f / 3.f);
  }
  for (engine::MeshRenderer* r : Model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    engine::Material& m = r->material;
    const glm::vec4 c = m.GetColor("_EmissionColor");
    m.EnableKeyword("_EMISSION");
    // From black, one step toward 1/3 gives 0.1, and the next fade step leaves 0.07.
    m.SetColor("_EmissionColor", c + (target - c) * 0.3f);
  }
}

void ToviMods::Update() {
  // Objects destroyed since keep their (empty) slot; the list only grows.
  for (std::size_t i = 0; i < modsHighDone.size(); ++i)
    if (engine::GameObject* g = modsHighDone[i].get()) SetHigh(g, false);
}
