list(APPEND KERNEL_SOURCES
  modeling/modeling_options.cpp
  modeling/body_rebuild.cpp
  modeling/topology_walk.cpp
  modeling/wire_import.cpp
  modeling/imprint_curves.cpp
  modeling/booleans.cpp
  modeling/mass_props.cpp
  modeling/sweeping.cpp
  modeling/thicken.cpp
  modeling/slicing.cpp
  modeling/split_face.cpp
  modeling/body_repair.cpp
  modeling/skinning.cpp
  modeling/bending.cpp
  modeling/springs.cpp
  modeling/rails.cpp
)
