# cmake --install puts a VST 2.4 plug-in into ~/.vst without a prefix, and into the folder
# given with --prefix otherwise. Run with -DBUILD_DIR, -DWORK_DIR and -DFILE_NAME.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/home")

execute_process(COMMAND ${CMAKE_COMMAND} -E env "HOME=${WORK_DIR}/home"
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --component vst2_test_plugin
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/home/.vst/${FILE_NAME}")
  message(FATAL_ERROR "without a prefix the plug-in must go to ~/.vst (result ${result})")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env "HOME=${WORK_DIR}/home"
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --component vst2_test_plugin
                        --prefix "${WORK_DIR}/prefix"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/prefix/${FILE_NAME}")
  message(FATAL_ERROR "with --prefix the plug-in must go into that folder (result ${result})")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
