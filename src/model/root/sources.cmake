list(APPEND MODEL_SOURCES
  root/active_smpart_manager.cpp
  root/smpart_manager.cpp
  root/view_config.cpp
  root/export_dxf_settings.cpp
  root/attrib_export_dxf.cpp
  root/attrib_export_views.cpp
  root/model_check.cpp
  root/model_file.cpp
  root/model_file_comment.cpp
  root/model_file_conversions.cpp
  root/model_prescan.cpp
  root/model_root_version.cpp
  root/register_model_classes.cpp
)
