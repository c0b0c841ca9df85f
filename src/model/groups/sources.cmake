list(APPEND MODEL_SOURCES
  groups/group.cpp
  groups/group_manager.cpp
  groups/group_commands.cpp
  groups/tree_edits.cpp
)
