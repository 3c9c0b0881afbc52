/*
 * Hands an image's sprite, fill and rounding settings to a field visitor, base fields first.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("sprite", sprite);
  v("fillMethod", fillMethod);
  v("fillAmount", fillAmount);
  v("fillOrigin", fillOrigin);
  v("rounding", rounding);
}

}  // namespace engine
