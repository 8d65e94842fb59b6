# quelmar_library(<folder> [SOURCES <file>...] [DEPENDS <folder>...] [LIBRARIES <target>...])
#
# One static library per folder of src/, named quelmar_<folder>. Each folder is seen through an
# include root of its own that holds only that folder, and a library sees the roots of the folders
# it depends on and no others. So "#include "view/StatusView.h"" compiles in session/ but not in
# decode/: the build itself keeps the dependencies pointing one way. A folder of headers only
# becomes an interface library.
function(quelmar_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LIBRARIES" ${ARGN})
  set(target quelmar_${folder})
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  if(ARG_SOURCES)
    set(scope PUBLIC)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE quelmar_warnings quelmar_optimize)
  else()
    set(scope INTERFACE)
    add_library(${target} INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${root})
  foreach(dependency IN LISTS ARG_DEPENDS)
    target_link_libraries(${target} ${scope} quelmar_${dependency})
  endforeach()
  target_link_libraries(${target} ${scope} ${ARG_LIBRARIES})
endfunction()
