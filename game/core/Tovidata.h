#pragma once
// Sits beside the controller; nothing reads it.
#include "engine/core/Component.h"

class Tovidata : public engine::Component {
  TOVI_COMPONENT(Tovidata)
};
