list(APPEND KERNEL_SOURCES
  queries/measure.cpp
  queries/containment.cpp
  queries/edge_queries.cpp
  queries/edge_parameters.cpp
  queries/edge_reference_points.cpp
  queries/segment_overlap.cpp
  queries/cone_extent.cpp
  queries/part_figures.cpp
  queries/face_param_range.cpp
)
