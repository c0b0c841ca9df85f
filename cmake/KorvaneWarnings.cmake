# Warnings for the project's own code. Third-party headers come in as SYSTEM
# includes, so their warnings stay out of the build log.
add_library(korvane_warnings INTERFACE)
target_compile_options(korvane_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wno-unused-parameter>)
