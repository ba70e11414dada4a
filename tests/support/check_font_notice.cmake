# The licence of the fonts a plug-in carries goes with every installed copy of it: beside
# "<PLUGIN>.so" and, with -DVST3=ON, inside "<PLUGIN>.vst3". Run with -DBUILD_DIR, -DWORK_DIR,
# -DNOTICE and -DPLUGIN.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/home")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "HOME=${WORK_DIR}/home"
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --component plugins
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing the plug-ins failed (result ${result})")
endif()
get_filename_component(name "${NOTICE}" NAME)
file(READ "${NOTICE}" expected)
set(places "${WORK_DIR}/home/.vst/${PLUGIN} - ${name}")
if(VST3)
  list(APPEND places "${WORK_DIR}/home/.vst3/${PLUGIN}.vst3/Contents/Resources/${name}")
endif()
foreach(installed IN LISTS places)
  if(NOT EXISTS "${installed}")
    message(FATAL_ERROR "the font licence is missing: ${installed}")
  endif()
  file(READ "${installed}" text)
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR "the installed font licence differs from ${NOTICE}: ${installed}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
