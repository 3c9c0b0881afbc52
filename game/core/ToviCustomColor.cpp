#include "game/core/ToviCustomColor.h"

#include "engine/render/MeshRenderer.h"

void ToviCustomColor::SetRenders(const std::vector<engine::MeshRenderer*>& renders) {
  Renders.assign(renders.begin(), renders.end());
}
