# vst3_bundle(<target> NAME <bundle name> SOURCES <files>... [LIBRARIES <targets>...]
#             [NOTICES <files>...] [VERSION <module version>] [INSTALL_COMPONENT <component>]
#             [EXCLUDE_FROM_ALL])
#
# Builds a VST 3 module as a Linux bundle:
#   <build>/vst3/<name>.vst3/Contents/x86_64-linux/<name>.so
#   <build>/vst3/<name>.vst3/Contents/moduleinfo.json            (and the same under Contents/Resources/,
#                                                                where hosts of SDK 3.7.8 and later look)
# The library exports the VST 3 entry points and nothing else, leaves no symbol undefined and is
# linked with sdk_vst3, whose entry points it takes; the sources define Steinberg::CreateModuleFactory.
# moduleinfo.json is written after every link by loading the built module and asking its factory,
# so it always says what the module says. NOTICES (licences of what the library carries) are
# copied into Contents/Resources/ and travel with the bundle.
# `cmake --install` copies the bundle to ~/.vst3/, or to <prefix>/lib/vst3/ when a prefix is given
# (at configure time or with --prefix). EXCLUDE_FROM_ALL leaves it out of a plain `cmake --install`
# (test fixtures); INSTALL_COMPONENT names the install component (default: the target name).
# The target property VST3_BUNDLE_DIR holds the bundle folder.
include_guard(GLOBAL)
include(PluginInstall)

set(VST3_ENTRY_POINTS GetPluginFactory ModuleEntry ModuleExit InitDll ExitDll)

# Export list: the entry points, everything else local.
set(_vst3_version_script "${CMAKE_BINARY_DIR}/vst3_entry_points.map")
list(JOIN VST3_ENTRY_POINTS "; " _vst3_globals)
file(CONFIGURE OUTPUT "${_vst3_version_script}" CONTENT "{\n  global: ${_vst3_globals};\n  local: *;\n};\n")

# The program that writes moduleinfo.json from a built module.
add_executable(vst3_module_info "${CMAKE_CURRENT_LIST_DIR}/vst3_module_info.cpp")
target_link_libraries(vst3_module_info PRIVATE project_options sdk_vst3 ${CMAKE_DL_LIBS})

function(vst3_bundle target)
  cmake_parse_arguments(ARG "EXCLUDE_FROM_ALL" "NAME;VERSION;INSTALL_COMPONENT" "SOURCES;LIBRARIES;NOTICES" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_SOURCES)
    message(FATAL_ERROR "vst3_bundle(${target}): NAME and SOURCES are required")
  endif()
  if(NOT ARG_VERSION)
    set(ARG_VERSION "${PROJECT_VERSION}")
  endif()
  if(NOT ARG_INSTALL_COMPONENT)
    set(ARG_INSTALL_COMPONENT "${target}")
  endif()

  set(bundle "${CMAKE_BINARY_DIR}/vst3/${ARG_NAME}.vst3")
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE project_options sdk_vst3 ${ARG_LIBRARIES})
  set(undefined "")
  foreach(entry IN LISTS VST3_ENTRY_POINTS)
    # Pulls the entry points out of the sdk_vst3 archive, where nothing else refers to them.
    list(APPEND undefined "LINKER:--undefined=${entry}")
  endforeach()
  target_link_options(${target} PRIVATE ${undefined} "LINKER:--version-script=${_vst3_version_script}"
    "LINKER:--no-undefined")
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    OUTPUT_NAME "${ARG_NAME}"
    LIBRARY_OUTPUT_DIRECTORY "${bundle}/Contents/x86_64-linux"
    LINK_DEPENDS "${_vst3_version_script}"
    VST3_BUNDLE_DIR "${bundle}")
  add_dependencies(${target} vst3_module_info)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${bundle}/Contents/Resources"
    COMMAND vst3_module_info "$<TARGET_FILE:${target}>" "${ARG_NAME}" "${ARG_VERSION}"
            "${bundle}/Contents/moduleinfo.json" "${bundle}/Contents/Resources/moduleinfo.json"
    COMMENT "Writing moduleinfo.json of ${ARG_NAME}.vst3"
    VERBATIM)
  foreach(notice IN LISTS ARG_NOTICES)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${notice}" "${bundle}/Contents/Resources/"
      VERBATIM)
  endforeach()

  if(ARG_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  else()
    set(exclude "")
  endif()
  plugin_install_folder_code(_folder_code vst3 _vst3_destination)
  install(CODE "${_folder_code}
    file(INSTALL \"${bundle}\" DESTINATION \"\${_vst3_destination}\" USE_SOURCE_PERMISSIONS)
    " COMPONENT "${ARG_INSTALL_COMPONENT}" ${exclude})
endfunction()
