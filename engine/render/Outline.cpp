/*
 * Keeps an enabled outline listed in its scene's RenderWorld; disabling only looks a world up.
 */
#include "engine/render/Outline.h"

namespace engine {

void Outline::OnEnable() {
  if (RenderWorld* w = RenderWorld::Of(this, true)) w->outlines.Add(this, slot_);
}
void Outline::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(this, false)) w->outlines.Remove(slot_);
}

}  // namespace engine
