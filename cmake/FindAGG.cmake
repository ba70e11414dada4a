# Anti-Grain Geometry from Debian's libagg-dev: headers in include/agg2, static libagg.
# Defines the imported target AGG::AGG.
include(FindPackageHandleStandardArgs)
find_path(AGG_INCLUDE_DIR agg_basics.h PATH_SUFFIXES agg2)
# The position-independent build, since it ends up inside shared plug-ins.
find_library(AGG_LIBRARY NAMES agg_pic agg)
find_package_handle_standard_args(AGG REQUIRED_VARS AGG_INCLUDE_DIR AGG_LIBRARY)
if(AGG_FOUND AND NOT TARGET AGG::AGG)
  add_library(AGG::AGG UNKNOWN IMPORTED)
  set_target_properties(AGG::AGG PROPERTIES
    IMPORTED_LOCATION "${AGG_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${AGG_INCLUDE_DIR}")
endif()
mark_as_advanced(AGG_INCLUDE_DIR AGG_LIBRARY)
