list(APPEND MODEL_SOURCES
  design/design_entity.cpp
  design/feature.cpp
  design/feature_commands.cpp
  design/reference_bend_lines.cpp
)
