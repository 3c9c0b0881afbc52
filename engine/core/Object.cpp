/*
 * Gives each object a fresh id and lifeline, and clears the lifeline when the object is destroyed.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<Lifeline>()), id_(g_nextId++) { life_->target = this; }

Object::Object(const Object&) : Object() {}

Object::~Object() { Kill(); }

void Object::Kill() {
  if (life_) life_->target = nullptr;
}

}  // namespace engine
