list(APPEND MODEL_SOURCES
  history/event_qvl.cpp
  history/history_manager.cpp
  history/history_step.cpp
  history/change_value_events.cpp
  history/lifecycle_events.cpp
  history/topology_events.cpp
  history/event_recorders.cpp
  history/body_list_events.cpp
  history/placement_events.cpp
)
