# cmake --install puts a VST 2.4 plug-in into ~/.vst without a prefix, and into <prefix>/lib/vst
# with --prefix. Run with -DBUILD_DIR, -DWORK_DIR, -DFILE_NAME and -DCOMPONENT.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/home")

execute_process(COMMAND ${CMAKE_COMMAND} -E env "HOME=${WORK_DIR}/home"
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --component "${COMPONENT}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/home/.vst/${FILE_NAME}")
  message(FATAL_ERROR "without a prefix the plug-in must go to ~/.vst (result ${result})")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env "HOME=${WORK_DIR}/home"
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --component "${COMPONENT}"
                        --prefix "${WORK_DIR}/prefix"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/prefix/lib/vst/${FILE_NAME}")
  message(FATAL_ERROR "with --prefix the plug-in must go into <prefix>/lib/vst (result ${result})")
endif()
# A staged install (DESTDIR, as packagers use it) puts the folder under the stage once.
execute_process(COMMAND ${CMAKE_COMMAND} -E env "HOME=${WORK_DIR}/home" "DESTDIR=${WORK_DIR}/stage"
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --component "${COMPONENT}" --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/stage/usr/lib/vst/${FILE_NAME}")
  message(FATAL_ERROR "with DESTDIR the plug-in must go into <DESTDIR><prefix>/lib/vst (result ${result})")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
