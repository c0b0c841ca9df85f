list(APPEND MODEL_SOURCES
  part/smpart.cpp
  part/smpart_commands.cpp
  part/smpart_bodies.cpp
  part/smpart_display_materials.cpp
  part/smpart_transforms.cpp
  part/part_properties_edit.cpp
  part/k_factor_source.cpp
  part/flats_by_plane.cpp
)
