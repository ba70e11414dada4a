# The licence of the fonts the effect carries goes with every installed copy of it: beside
# "KRX brusko.so" and inside "KRX brusko.vst3". Run with -DBUILD_DIR, -DWORK_DIR and -DNOTICE.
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
foreach(installed "${WORK_DIR}/home/.vst/KRX brusko - ${name}"
                  "${WORK_DIR}/home/.vst3/KRX brusko.vst3/Contents/Resources/${name}")
  if(NOT EXISTS "${installed}")
    message(FATAL_ERROR "the font licence is missing: ${installed}")
  endif()
  file(READ "${installed}" text)
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR "the installed font licence differs from ${NOTICE}: ${installed}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
