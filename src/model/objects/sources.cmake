list(APPEND MODEL_SOURCES
  objects/flat_object.cpp
  objects/flat_placement.cpp
  objects/flat_alignment.cpp
  objects/regeneration_report.cpp
  objects/flat_outline_editing.cpp
  objects/mapping_attribs.cpp
  objects/punch_attribute.cpp
  objects/bend_info_attribs.cpp
  objects/press_brake_tool_attribs.cpp
  objects/plate_maps.cpp
  objects/topology_references.cpp
  objects/bend_object.cpp
  objects/bend_line.cpp
  objects/bend_tooling.cpp
  objects/part_regeneration.cpp
  objects/plate_cut_batch.cpp
)
