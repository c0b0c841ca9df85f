list(APPEND KERNEL_SOURCES
  queries/measure.cpp
  queries/containment.cpp
  queries/edge_queries.cpp
)
