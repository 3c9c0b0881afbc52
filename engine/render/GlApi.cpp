/*
 * Defines one function pointer for each name in the header's list, null at first, and fills them
 * in list order through the caller's lookup function. Load stops at the first name without an
 * address, leaving later pointers as they were.
 */
#include "engine/render/GlApi.h"

namespace engine::gl {

#define TOVI_GL_DEFINE(type, name) type name = nullptr;
TOVI_GL_FUNCTIONS(TOVI_GL_DEFINE)
#undef TOVI_GL_DEFINE

bool Load(void* (*getProc)(const char*, void*), void* user, const char** missing) {
#define TOVI_GL_LOAD(type, name)                                  \
  name = reinterpret_cast<type>(getProc(#name, user));            \
  if (!name) {                                                    \
    if (missing) *missing = #name;                                \
    return false;                                                 \
  }
  TOVI_GL_FUNCTIONS(TOVI_GL_LOAD)
#undef TOVI_GL_LOAD
  return true;
}

}  // namespace engine::gl
