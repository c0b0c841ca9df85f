list(APPEND KERNEL_SOURCES
  entity/entity.cpp
  entity/entity_lost_observers.cpp
  entity/attrib.cpp
  entity/entity_list.cpp
  entity/restore_def.cpp
  entity/pointer_fix.cpp
  entity/debug.cpp
  entity/part.cpp
)
