# Small helpers shared by every folder's CMakeLists.

# tovi_subdirs(): add every direct subfolder that has a CMakeLists.txt, in name order.
function(tovi_subdirs)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tovi_add_test(NAME LABEL <label> SOURCES ... LIBS ... [ENV ...])
# One GoogleTest executable; each gtest case becomes a CTest test with the label.
function(tovi_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE TOVI_CONTENT_DIR="${TOVI_CONTENT_DIR}"
                                             TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${T_ENV}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# tovi_add_bench(NAME SOURCES ... LIBS ...)
function(tovi_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  target_include_directories(${name} PRIVATE ${TOVI_ROOT})  # benchmarks share the tests' helpers
  target_compile_definitions(${name} PRIVATE TOVI_CONTENT_DIR="${TOVI_CONTENT_DIR}"
                                             TOVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_property(GLOBAL APPEND PROPERTY TOVI_BENCHES ${name})
endfunction()

# tovi_sources(VAR): the folder's *.cpp. In the browser build each file under web/ takes the place
# of the folder's file of the same name (or is added when there is none).
function(tovi_sources var)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN)
    file(GLOB web CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
    foreach(f ${web})
      get_filename_component(name ${f} NAME)
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    endforeach()
    list(APPEND sources ${web})
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
