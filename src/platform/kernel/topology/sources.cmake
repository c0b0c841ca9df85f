list(APPEND KERNEL_SOURCES
  topology/sat_fields.cpp
  topology/sat_subtypes.cpp
  topology/point_transform.cpp
  topology/curve_entity.cpp
  topology/surface_entity.cpp
  topology/pcurve.cpp
  topology/body.cpp
  topology/face.cpp
  topology/coedge.cpp
  topology/edge.cpp
)
