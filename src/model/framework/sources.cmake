list(APPEND MODEL_SOURCES
  framework/model_version.cpp
  framework/model_links.cpp
  framework/model_options.cpp
  framework/active_model_root.cpp
  framework/kvp.cpp
  framework/entity_qvl.cpp
  framework/attrib_qvl.cpp
  framework/register_classes.cpp
)
