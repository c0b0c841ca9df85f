list(APPEND MODEL_SOURCES
  operations/feature_names.cpp
  operations/create_operations.cpp
  operations/edge_vertex_changes.cpp
  operations/attribute_removal.cpp
  operations/model_queries.cpp
  operations/feature_attribute_finders.cpp
  operations/body_cleanup.cpp
  operations/erase_entities.cpp
  operations/parameter_names.cpp
  operations/segment_fitting.cpp
  operations/geometry_helpers.cpp
  operations/edge_classification.cpp
  operations/face_splitting.cpp
  operations/entity_lists.cpp
  operations/registry_text.cpp
  operations/entity_sat_save.cpp
)
