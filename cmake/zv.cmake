# While several people work in one tree, a source named in a CMakeLists.txt may not exist yet.
# Outside CI that target is skipped with a warning so everyone else can still configure;
# CI (ZV_STRICT_SOURCES=ON) treats it as the error it is.
option(ZV_STRICT_SOURCES "A missing source file is a configure error" OFF)

# Sets <out> TRUE when every source exists (relative to the current source dir).
function(zv_sources_present out)
  set(${out} TRUE PARENT_SCOPE)
  foreach(src IN LISTS ARGN)
    if(IS_ABSOLUTE "${src}")
      set(path "${src}")
    else()
      set(path "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    endif()
    if(NOT EXISTS "${path}")
      if(ZV_STRICT_SOURCES)
        message(FATAL_ERROR "missing source ${path}")
      endif()
      message(WARNING "missing source ${path}: target skipped")
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# zv_library(NAME SOURCES a.cpp ... DEPS target ...)
# A static library rooted at the source tree, so includes read "platform/engine/node.h".
function(zv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  zv_sources_present(ok ${ARG_SOURCES})
  if(NOT ok)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# The part every test and benchmark program shares; sets zv_made in the caller when the
# program was made (its sources exist).
macro(zv_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  zv_sources_present(zv_made ${ARG_SOURCES})
  if(zv_made)
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_compile_definitions(${name} PRIVATE
        ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  endif()
endmacro()

# zv_test(NAME SOURCES a_test.cpp ... DEPS target ...)
# One gtest executable; its cases are listed at test time so building stays fast.
function(zv_test name)
  zv_program(${name} ${ARGN})
  if(zv_made)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software")
  endif()
endfunction()

# zv_bench(NAME SOURCES a_bench.cpp ... DEPS target ...)
function(zv_bench name)
  zv_program(${name} ${ARGN})
  if(zv_made)
    target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
  endif()
endfunction()
