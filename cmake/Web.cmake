# The browser build (Emscripten): the libraries come from scripts/web-deps' prefix, the header-only
# ones through its include folder, and the game links into build/web/index.{html,js,wasm,data}.
set(TOVI_WEB_PREFIX ${CMAKE_SOURCE_DIR}/build/web-deps/prefix CACHE PATH "Where scripts/web-deps installed the libraries")
if(NOT EXISTS ${TOVI_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "${TOVI_WEB_PREFIX} has no libraries: run scripts/web-deps first (make web does)")
endif()

set(TOVI_TESTS OFF CACHE BOOL "" FORCE)
set(TOVI_BENCH OFF CACHE BOOL "" FORCE)

list(PREPEND CMAKE_FIND_ROOT_PATH ${TOVI_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${TOVI_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${TOVI_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
include_directories(SYSTEM ${TOVI_WEB_PREFIX}/include)
# Emscripten's C++ library has its coroutines under std::experimental only; cmake/web-include's
# <coroutine> names them in std, which the compiler accepts with a deprecation warning.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# C++ exceptions are caught (bad content, bad payloads); Debian's LLVM has no wasm exceptions, so
# Emscripten's JavaScript-assisted ones are used.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The header-only libraries' own CMake files live under /usr, which this build must not search
# (it would find the desktop's libraries too); these stand in for them.
set(web_cmake ${CMAKE_BINARY_DIR}/web-cmake)
foreach(pkg nlohmann_json CLI11 glm)
  file(WRITE ${web_cmake}/${pkg}/${pkg}Config.cmake
       "if(NOT TARGET ${pkg}::${pkg})\n  add_library(${pkg}::${pkg} INTERFACE IMPORTED GLOBAL)\nendif()\n")
  set(${pkg}_DIR ${web_cmake}/${pkg} CACHE PATH "" FORCE)
endforeach()

set(SDL2_DIR ${TOVI_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "" FORCE)
set(SDL2_mixer_DIR ${TOVI_WEB_PREFIX}/lib/cmake/SDL2_mixer CACHE PATH "" FORCE)

# The page's data file holds the content at this path (and the UI font where the desktop finds it).
set(TOVI_CONTENT_DIR /content)

# Link flags of the game's page (app/web).
set(TOVI_WEB_LINK_OPTIONS
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFETCH=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_tovi_web_request,_tovi_web_start
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0)  # Debian's emscripten would minify with htmlmin, which Debian does not package
