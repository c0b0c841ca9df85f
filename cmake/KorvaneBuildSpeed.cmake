# What keeps a build from scratch short enough for a two-core machine.
#
# Unity build: most of the time a source file takes to compile goes into the
# standard library's, Qt's and GoogleTest's headers and the templates they
# instantiate, not into our own code. The sources of each library and program
# are therefore compiled in batches of eight, one file including the others,
# so that work is done once a batch. A file's helpers in an unnamed namespace
# share the batch with other files' helpers: give them names that say what
# they do (a second `expect_point` in the folder will not compile), and take
# shared constants such as pi from their one home. Only as a last resort does a
# file that cannot share its batch set the source property
# SKIP_UNITY_BUILD_INCLUSION.
option(KORVANE_UNITY_BUILD "Compile the sources of each target in batches" ON)
if(KORVANE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# A linker that links our static libraries into the ninety programs in a
# fraction of the time the default one takes.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" KORVANE_HAVE_LLD)
if(KORVANE_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The tests are compiled with line tables only, enough for a failing test's
# backtrace: full debug information made their compiling a quarter slower and
# their linking slower still. The libraries the tests link keep theirs.
set(KORVANE_TEST_COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU,Clang>:-g1>)

include(KorvaneTargets)

# Builds every library and program under dir with the tests' flags.
function(korvane_build_as_tests dir)
  korvane_targets_under("${dir}" targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${target} PRIVATE ${KORVANE_TEST_COMPILE_OPTIONS})
    endif()
  endforeach()
endfunction()
