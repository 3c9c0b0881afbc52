/*
 * Keeps an enabled light listed in its RenderWorld; slot_ carries the registration from enable to
 * disable.
 */
#include "engine/render/Light.h"

namespace engine {

void Light::OnEnable() {
  if (RenderWorld* w = RenderWorld::Of(this, true)) w->lights.Add(this, slot_);
}
void Light::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(this, false)) w->lights.Remove(slot_);
}

}  // namespace engine
