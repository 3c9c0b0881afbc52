#include "engine/ui/UiPointerRegion.h"
