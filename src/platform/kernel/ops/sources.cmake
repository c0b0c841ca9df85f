list(APPEND KERNEL_SOURCES
  ops/listing.cpp
  ops/make_edges.cpp
  ops/face_copy.cpp
  ops/make_bodies.cpp
  ops/cylinder_band.cpp
  ops/topology_check.cpp
  ops/body_ops.cpp
)
