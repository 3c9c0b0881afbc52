#include "game/stock/ToviBox.h"

void ToviBox::IsOnUses(bool mode, engine::Transform*) {
  if (mode) ++pickUpRequests;
}
