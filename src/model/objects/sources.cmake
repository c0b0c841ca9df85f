list(APPEND MODEL_SOURCES
  objects/flat_object.cpp
  objects/bend_object.cpp
  objects/part_regeneration.cpp
)
