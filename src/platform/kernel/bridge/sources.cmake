list(APPEND KERNEL_SOURCES
  bridge/occ_shape.cpp
  bridge/occ_convert.cpp
  bridge/occ_export.cpp
  bridge/occ_import.cpp
  bridge/occ_pcurves.cpp
  bridge/occ_section_pcurves.cpp
)
