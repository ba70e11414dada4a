# The VST 3 SDK as Debian's juce-modules-source-data installs it: the interface headers
# (pluginterfaces/) and, beside them, the SDK's helper sources (base/, public.sdk/).
# They are used where they are installed; nothing is copied into the tree.
#
# Defines:
#   VST3SDK_ROOT_DIR  the folder holding pluginterfaces/, base/ and public.sdk/
#   VST3SDK::Headers  interface target: that folder as a system include directory, plus the
#                     build mode the SDK's headers insist on
#   VST3SDK::SDK      static library of the helper sources that build on Linux (FObject and
#                     strings, parameters, buses, component and edit-controller bases, the
#                     plug-in view base, the interface ids), compiled with the project's options
include(FindPackageHandleStandardArgs)

find_path(VST3SDK_ROOT_DIR pluginterfaces/vst/ivstaudioprocessor.h
  PATHS /usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK
  DOC "VST 3 SDK folder with pluginterfaces/, base/ and public.sdk/")

set(_vst3sdk_sources
  pluginterfaces/base/coreiids.cpp
  pluginterfaces/base/funknown.cpp
  pluginterfaces/base/ustring.cpp
  base/source/baseiids.cpp
  base/source/fdebug.cpp
  base/source/fobject.cpp
  base/source/fstring.cpp
  base/source/updatehandler.cpp
  base/thread/source/flock.cpp
  public.sdk/source/common/pluginview.cpp
  public.sdk/source/vst/vstbus.cpp
  public.sdk/source/vst/vstcomponentbase.cpp
  public.sdk/source/vst/vsteditcontroller.cpp
  public.sdk/source/vst/vstinitiids.cpp
  public.sdk/source/vst/vstparameters.cpp)

set(VST3SDK_SOURCES_FOUND FALSE)
if(VST3SDK_ROOT_DIR)
  set(VST3SDK_SOURCES_FOUND TRUE)
  foreach(_source IN LISTS _vst3sdk_sources)
    if(NOT EXISTS "${VST3SDK_ROOT_DIR}/${_source}")
      set(VST3SDK_SOURCES_FOUND FALSE)
    endif()
  endforeach()
endif()
find_package_handle_standard_args(VST3SDK REQUIRED_VARS VST3SDK_ROOT_DIR VST3SDK_SOURCES_FOUND)

if(VST3SDK_FOUND AND NOT TARGET VST3SDK::Headers)
  add_library(VST3SDK::Headers INTERFACE IMPORTED)
  set_target_properties(VST3SDK::Headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${VST3SDK_ROOT_DIR}")
  # The SDK's debug header demands a build mode; DEVELOPMENT=0 picks its release behaviour without
  # defining a RELEASE macro, and SMTG_RENAME_ASSERT keeps ASSERT/WARNING/VERIFY out of our names.
  target_compile_definitions(VST3SDK::Headers INTERFACE DEVELOPMENT=0 SMTG_RENAME_ASSERT=1)

  list(TRANSFORM _vst3sdk_sources PREPEND "${VST3SDK_ROOT_DIR}/")
  add_library(vst3sdk STATIC ${_vst3sdk_sources})
  if(TARGET project_options)
    target_link_libraries(vst3sdk PRIVATE project_options)
  endif()
  # Third-party code: its warnings are not ours to keep clean.
  target_compile_options(vst3sdk PRIVATE -w)
  if(NOT TARGET Threads::Threads)
    find_package(Threads REQUIRED)
  endif()
  target_link_libraries(vst3sdk PUBLIC VST3SDK::Headers Threads::Threads)
  add_library(VST3SDK::SDK ALIAS vst3sdk)
endif()
mark_as_advanced(VST3SDK_ROOT_DIR)
