# add_vst2_plugin(<target> OUTPUT_NAME <name> SOURCES <files>... [DEPS <targets>...]
#                 [NOTICES <files>...] [INSTALL_DIR <folder>] [COMPONENT <component>]
#                 [EXCLUDE_FROM_ALL_INSTALL])
#
# Builds "<name>.so", a VST 2.4 plug-in library that exports exactly VSTPluginMain and main
# (one of the sources defines them with VST2_PLUGIN_ENTRY). Every symbol is resolved at link
# time, so a missing one fails the build, not the host.
#
# cmake --install puts it where Linux hosts look, ~/.vst/, or into <prefix>/lib/vst/ when a
# prefix is given (at configure time or with --prefix), as the VST 3 bundles go to
# <prefix>/lib/vst3/; INSTALL_DIR fixes the folder at configure time. EXCLUDE_FROM_ALL_INSTALL
# installs it only when its COMPONENT is asked for by name (plug-ins made for the tests). NOTICES
# (licences of what the library carries) are installed beside it as "<name> - <file name>".

include_guard(GLOBAL)
include(PluginInstall)

function(add_vst2_plugin target)
  cmake_parse_arguments(ARG "EXCLUDE_FROM_ALL_INSTALL" "OUTPUT_NAME;INSTALL_DIR;COMPONENT" "SOURCES;DEPS;NOTICES" ${ARGN})
  if(NOT ARG_OUTPUT_NAME OR NOT ARG_SOURCES)
    message(FATAL_ERROR "add_vst2_plugin(${target}): OUTPUT_NAME and SOURCES are required")
  endif()
  if(NOT ARG_COMPONENT)
    set(ARG_COMPONENT plugins)
  endif()

  # Beside this file, whichever folder first included it.
  set(VST2_EXPORTS_MAP "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vst2_exports.map")
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE project_options ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so" OUTPUT_NAME "${ARG_OUTPUT_NAME}")
  target_link_options(${target} PRIVATE
    "LINKER:--no-undefined"
    "LINKER:--version-script=${VST2_EXPORTS_MAP}"
    "LINKER:--require-defined=VSTPluginMain"
    "LINKER:--require-defined=main")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${VST2_EXPORTS_MAP}")

  # The folder is chosen when installing: the prefix nobody chose means the user's ~/.vst.
  set(_notices)
  foreach(_notice IN LISTS ARG_NOTICES)
    get_filename_component(_notice_name "${_notice}" NAME)
    string(APPEND _notices "
    file(INSTALL DESTINATION \"\${_vst2_dir}\" TYPE FILE
         RENAME \"${ARG_OUTPUT_NAME} - ${_notice_name}\" FILES \"${_notice}\")")
  endforeach()
  set(_exclude)
  if(ARG_EXCLUDE_FROM_ALL_INSTALL)
    set(_exclude EXCLUDE_FROM_ALL)
  endif()
  if(ARG_INSTALL_DIR)
    set(_folder_code "set(_vst2_dir \"${ARG_INSTALL_DIR}\")")
  else()
    plugin_install_folder_code(_folder_code vst _vst2_dir)
  endif()
  install(CODE "${_folder_code}
    file(INSTALL DESTINATION \"\${_vst2_dir}\" TYPE MODULE FILES \"$<TARGET_FILE:${target}>\")${_notices}
    " COMPONENT ${ARG_COMPONENT} ${_exclude})
endfunction()
