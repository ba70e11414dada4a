# Libraries from Debian's packages.
include_guard(GLOBAL)

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(X11 REQUIRED)
find_package(AGG REQUIRED)
find_package(VST3SDK REQUIRED)

if(PLUGINS_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(PLUGINS_BENCHMARKS AND NOT PLUGINS_SANITIZE)
  find_package(benchmark REQUIRED)
endif()
