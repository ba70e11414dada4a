# Resource archives made at build time and compiled into a target as byte arrays. Each array
# is defined as `const uint8_t <name>[]` with `const size_t <name>Size` (the symbol may carry
# namespaces, "Tovrik::kName"); the target's own header declares them.

include_guard(GLOBAL)

# The paths of "<name>=<path>" entries (the name ends at the first '=').
function(_project_entry_paths out)
  set(_paths)
  foreach(_entry IN LISTS ARGN)
    string(FIND "${_entry}" "=" _equals)
    math(EXPR _from "${_equals} + 1")
    string(SUBSTRING "${_entry}" ${_from} -1 _path)
    list(APPEND _paths "${_path}")
  endforeach()
  set(${out} ${_paths} PARENT_SCOPE)
endfunction()

# project_embed_archive(<target> SYMBOL <symbol> ARCHIVE <file> [DEPENDS <what makes it>...])
# Compiles an archive file that another build step makes into <target>.
function(project_embed_archive target)
  cmake_parse_arguments(ARG "" "SYMBOL;ARCHIVE" "DEPENDS" ${ARGN})
  string(REPLACE "::" "_" _stem "${ARG_SYMBOL}")
  set(_source "${CMAKE_CURRENT_BINARY_DIR}/embedded/${_stem}.cpp")
  add_custom_command(OUTPUT "${_source}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/embedded"
    COMMAND pack_archive source "${ARG_ARCHIVE}" "${_source}" "${ARG_SYMBOL}"
    DEPENDS pack_archive "${ARG_ARCHIVE}" ${ARG_DEPENDS}
    COMMENT "Embedding ${ARG_SYMBOL}"
    VERBATIM)
  target_sources(${target} PRIVATE "${_source}")
endfunction()

# project_pack_archive(<target> SYMBOL <symbol> FILES <entry name>=<file>...)
# Packs the files into an archive, each under its entry name, and compiles it into <target>.
function(project_pack_archive target)
  cmake_parse_arguments(ARG "" "SYMBOL" "FILES" ${ARGN})
  string(REPLACE "::" "_" _stem "${ARG_SYMBOL}")
  set(_archive "${CMAKE_CURRENT_BINARY_DIR}/embedded/${_stem}.rsrc")
  _project_entry_paths(_paths ${ARG_FILES})
  add_custom_command(OUTPUT "${_archive}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/embedded"
    COMMAND pack_archive archive "${_archive}" ${ARG_FILES}
    DEPENDS pack_archive ${_paths}
    COMMENT "Packing ${ARG_SYMBOL}"
    VERBATIM)
  project_embed_archive(${target} SYMBOL ${ARG_SYMBOL} ARCHIVE "${_archive}")
endfunction()

# project_embed_resource_table(<target> SYMBOL <symbol> FILES <number>=<file>...)
# Compiles the files into <target> as a table looked up by number: `const uint8_t <symbol>[]`,
# `const uint32_t <symbol>Index[]` (number, offset, size) and `const size_t <symbol>Count`.
function(project_embed_resource_table target)
  cmake_parse_arguments(ARG "" "SYMBOL" "FILES" ${ARGN})
  string(REPLACE "::" "_" _stem "${ARG_SYMBOL}")
  set(_source "${CMAKE_CURRENT_BINARY_DIR}/embedded/${_stem}.cpp")
  _project_entry_paths(_paths ${ARG_FILES})
  add_custom_command(OUTPUT "${_source}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/embedded"
    COMMAND pack_archive table "${_source}" "${ARG_SYMBOL}" ${ARG_FILES}
    DEPENDS pack_archive ${_paths}
    COMMENT "Embedding ${ARG_SYMBOL}"
    VERBATIM)
  target_sources(${target} PRIVATE "${_source}")
endfunction()

# The free fonts the editors' pictures are drawn with (Debian's fonts-dejavu-core for the effect,
# fonts-liberation2 for the synthesizer).
find_file(DEJAVU_SANS_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
find_file(DEJAVU_SANS_BOLD_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
find_file(LIBERATION_SANS_FONT LiberationSans-Regular.ttf PATHS /usr/share/fonts/truetype/liberation2 REQUIRED)
find_file(LIBERATION_SANS_BOLD_FONT LiberationSans-Bold.ttf PATHS /usr/share/fonts/truetype/liberation2 REQUIRED)

# project_draw_pictures(<effect|synth> <entries variable> NAMES <file name>...)
# Draws one editor's pictures with tools/picture_generator into the build tree at build time and
# sets the variable to "<file name>=<path>" for each, the form the packing functions take.
function(project_draw_pictures set entries)
  cmake_parse_arguments(ARG "" "" "NAMES" ${ARGN})
  if(set STREQUAL "effect")
    set(_fonts "${DEJAVU_SANS_FONT}" "${DEJAVU_SANS_BOLD_FONT}")
  else()
    set(_fonts "${LIBERATION_SANS_FONT}" "${LIBERATION_SANS_BOLD_FONT}")
  endif()
  set(_folder "${CMAKE_CURRENT_BINARY_DIR}/pictures")
  set(_files)
  set(_entries)
  foreach(_name IN LISTS ARG_NAMES)
    list(APPEND _files "${_folder}/${_name}")
    list(APPEND _entries "${_name}=${_folder}/${_name}")
  endforeach()
  add_custom_command(OUTPUT ${_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_folder}"
    COMMAND draw_${set}_pictures "${_folder}" ${_fonts}
    DEPENDS draw_${set}_pictures ${_fonts}
    COMMENT "Drawing the ${set} editor's pictures"
    VERBATIM)
  set(${entries} ${_entries} PARENT_SCOPE)
endfunction()

# project_factory_preset_archive(<target> SYMBOL <symbol> SETTINGS <folder>)
# Makes one preset of every *.preset settings file in the folder, packs them and compiles the
# archive into <target>.
function(project_factory_preset_archive target)
  cmake_parse_arguments(ARG "" "SYMBOL;SETTINGS" "" ${ARGN})
  file(GLOB _settings CONFIGURE_DEPENDS "${ARG_SETTINGS}/*.preset")
  list(SORT _settings)
  string(REPLACE "::" "_" _stem "${ARG_SYMBOL}")
  set(_archive "${CMAKE_CURRENT_BINARY_DIR}/embedded/${_stem}.rsrc")
  add_custom_command(OUTPUT "${_archive}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/embedded"
    COMMAND make_factory_presets "${_archive}" ${_settings}
    DEPENDS make_factory_presets ${_settings}
    COMMENT "Making the factory presets of ${ARG_SETTINGS}"
    VERBATIM)
  project_embed_archive(${target} SYMBOL ${ARG_SYMBOL} ARCHIVE "${_archive}")
endfunction()
