# Warnings apply to our own targets only, through this interface library.
add_library(quelmar_warnings INTERFACE)
target_compile_options(quelmar_warnings INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                       -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(QUELMAR_WERROR)
  target_compile_options(quelmar_warnings INTERFACE -Werror)
endif()
# GCC 12 reports impossible overlaps in std::string's operator+ (its bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(quelmar_warnings INTERFACE -Wno-restrict)
endif()
