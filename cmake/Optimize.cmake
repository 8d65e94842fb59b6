# How the optimised builds are optimised. The receive path is many small functions spread over
# the folders' libraries, so the libraries are built at -O3 and, with GCC, as fat LTO objects:
# the programs and the benchmarks link them with link-time optimisation, which inlines across
# the folders (together about a tenth of the path's time on four systems and on the MTK logs),
# while the tests link the plain code in the same objects and build as fast as before.
# Debug, sanitizer and fuzzing builds keep the flags they ask for.
option(QUELMAR_OPTIMIZE "Build the libraries at -O3 and link the programs with link-time optimisation" ON)

add_library(quelmar_optimize INTERFACE)
set(QUELMAR_WHOLE_PROGRAM OFF)
if(QUELMAR_OPTIMIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT QUELMAR_SANITIZE
   AND NOT QUELMAR_TSAN AND NOT QUELMAR_FUZZ)
  target_compile_options(quelmar_optimize INTERFACE -O3)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    include(CheckIPOSupported)
    check_ipo_supported(RESULT QUELMAR_WHOLE_PROGRAM OUTPUT why LANGUAGES CXX)
    if(QUELMAR_WHOLE_PROGRAM)
      target_compile_options(quelmar_optimize INTERFACE -flto=auto -ffat-lto-objects)
      # Without this the linker would optimise every test across the libraries as well.
      add_link_options($<$<NOT:$<BOOL:$<TARGET_PROPERTY:QUELMAR_WHOLE_PROGRAM>>>:-fno-lto>)
    else()
      message(STATUS "Link-time optimisation is not available: ${why}")
    endif()
  endif()
endif()

# quelmar_whole_program(<target>): a program that ships or is measured, linked with link-time
# optimisation over every library it uses.
function(quelmar_whole_program target)
  target_link_libraries(${target} PRIVATE quelmar_optimize)
  if(QUELMAR_WHOLE_PROGRAM)
    set_target_properties(${target} PROPERTIES QUELMAR_WHOLE_PROGRAM ON)
    target_link_options(${target} PRIVATE -flto=auto -O3)
  endif()
endfunction()
