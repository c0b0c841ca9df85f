list(APPEND KERNEL_SOURCES
  math/tolerances.cpp
)
