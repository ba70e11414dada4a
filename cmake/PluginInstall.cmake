# Where `cmake --install` puts the plug-ins, one rule for VST 2.4 libraries and VST 3 bundles:
# the user's ~/.<kind> folder (~/.vst, ~/.vst3) when nobody chose a prefix, else
# <prefix>/lib/<kind>, the folders Linux hosts scan. file(INSTALL) puts DESTDIR in front itself.

include_guard(GLOBAL)

# The prefix an install uses when nobody chose one, kept in the cache because CMake tells only on
# the first configure run of a build tree; empty when a prefix was given from the start.
if(NOT DEFINED PLUGINS_DEFAULT_INSTALL_PREFIX)
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
    set(PLUGINS_DEFAULT_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}" CACHE INTERNAL "Install prefix nobody chose")
  else()
    set(PLUGINS_DEFAULT_INSTALL_PREFIX "" CACHE INTERNAL "Install prefix nobody chose")
  endif()
endif()

# plugin_install_folder_code(<out variable> <kind> <folder variable>)
# Sets <out variable> to install-script code that sets <folder variable> to the folder of <kind>
# (vst or vst3) at install time.
function(plugin_install_folder_code out kind folder)
  set(${out} "
    if(\"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"${PLUGINS_DEFAULT_INSTALL_PREFIX}\")
      if(\"\$ENV{HOME}\" STREQUAL \"\")
        message(FATAL_ERROR \"HOME is not set: give the plug-in folder with --prefix\")
      endif()
      set(${folder} \"\$ENV{HOME}/.${kind}\")
    else()
      set(${folder} \"\${CMAKE_INSTALL_PREFIX}/lib/${kind}\")
    endif()
  " PARENT_SCOPE)
endfunction()
