# Shared build rules: warnings, floating-point discipline, visibility, sanitizers,
# and the three kinds of target every folder makes (library, test, benchmark).

include_guard(GLOBAL)

add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE
  -Wall -Wextra -Wformat=2 -Werror=format-security
  # The DSP and filter code depends on the exact order of floating-point operations.
  -ffp-contract=off -fno-fast-math
  # A host may load both plug-ins: nothing of ours may be seen or merged across libraries
  # (GCC's unique symbols would merge; clang makes none).
  -fvisibility=hidden -fvisibility-inlines-hidden $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
target_include_directories(project_options INTERFACE ${PROJECT_SOURCE_DIR})
if(PLUGINS_WERROR)
  target_compile_options(project_options INTERFACE -Werror)
endif()

if(PLUGINS_SANITIZE STREQUAL "address")
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(PLUGINS_SANITIZE STREQUAL "thread")
  set(_san -fsanitize=thread -fno-omit-frame-pointer)
elseif(PLUGINS_SANITIZE)
  message(FATAL_ERROR "PLUGINS_SANITIZE must be empty, 'address' or 'thread'")
endif()
if(_san)
  target_compile_options(project_options INTERFACE ${_san})
  target_link_options(project_options INTERFACE ${_san})
endif()

# Adds a folder when it has a CMakeLists.txt (folders appear as the project grows).
function(project_add_folder folder)
  if(EXISTS "${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt")
    add_subdirectory("${PROJECT_SOURCE_DIR}/${folder}")
  endif()
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt (tests/ and
# benchmarks/ mirror the source tree; only their leaf folders have one).
function(project_add_subfolders)
  file(GLOB_RECURSE _lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  list(SORT _lists)
  foreach(_list IN LISTS _lists)
    get_filename_component(_dir "${_list}" DIRECTORY)
    add_subdirectory("${_dir}")
  endforeach()
endfunction()

# project_library(<target> [DEPS <targets>...])
# A static library of every .cpp in the current folder.
function(project_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${target} STATIC ${_sources})
  target_link_libraries(${target} PUBLIC project_options ${ARG_DEPS})
endfunction()

# project_test(<target> LABEL <labels>... [DEPS <targets>...] [SOURCES <files>...])
# A GoogleTest executable of every .cpp in the current folder (or SOURCES), registered with CTest.
function(project_test target)
  cmake_parse_arguments(ARG "" "" "LABEL;DEPS;SOURCES;PROPERTIES" ${ARGN})
  if(ARG_SOURCES)
    set(_sources ${ARG_SOURCES})
  else()
    file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_executable(${target} ${_sources})
  target_link_libraries(${target} PRIVATE project_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The labels go on the folder (each test folder is its own directory scope): gtest_discover_tests
  # takes its PROPERTIES as name/value pairs, so a list such as "os;threads" there would lose all
  # but its first label, and the thread-sanitizer run (-L threads) would skip those tests.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_LABEL})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 600 ${ARG_PROPERTIES})
endfunction()

# project_benchmark(<target> [DEPS <targets>...])
# A Google Benchmark executable of every .cpp in the current folder; built, not run by the tests.
function(project_benchmark target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${target} ${_sources})
  target_link_libraries(${target} PRIVATE project_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# project_forbid_links(<target> FORBIDDEN <targets>...)
# Fails the configuration when <target> links any of the forbidden targets, directly or through
# what it links: the audio side of a plug-in stays buildable and testable without its editor.
# Call it once every folder has been added (the tests' folders are).
function(project_forbid_links target)
  cmake_parse_arguments(ARG "" "" "FORBIDDEN" ${ARGN})
  set(_seen)
  set(_queue ${target})
  while(_queue)
    list(POP_FRONT _queue _current)
    if(_current IN_LIST _seen OR NOT TARGET ${_current})
      continue()
    endif()
    list(APPEND _seen ${_current})
    if(_current IN_LIST ARG_FORBIDDEN)
      message(FATAL_ERROR "${target} links ${_current}, which it must not reach")
    endif()
    get_target_property(_links ${_current} INTERFACE_LINK_LIBRARIES)
    get_target_property(_type ${_current} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_own ${_current} LINK_LIBRARIES)
      list(APPEND _links ${_own})
    endif()
    foreach(_link IN LISTS _links)
      # A static library's private links reach its users as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _link "${_link}")
      if(_link AND NOT _link MATCHES "NOTFOUND$")
        list(APPEND _queue ${_link})
      endif()
    endforeach()
  endwhile()
endfunction()
