list(APPEND KERNEL_SOURCES
  queries/measure.cpp
  queries/containment.cpp
)
