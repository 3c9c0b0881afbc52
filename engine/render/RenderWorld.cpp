/*
 * Reaches a component's RenderWorld through its object and scene; without either the result is
 * null.
 */
#include "engine/render/RenderWorld.h"

namespace engine {

RenderWorld* RenderWorld::Of(const Component* c, bool create) {
  GameObject* g = c->gameObject();
  Scene* s = g ? g->scene() : nullptr;
  if (!s) return nullptr;
  return create ? s->GetSystem<RenderWorld>() : s->FindSystem<RenderWorld>();
}

}  // namespace engine
