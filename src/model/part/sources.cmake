list(APPEND MODEL_SOURCES
  part/smpart.cpp
  part/smpart_commands.cpp
  part/smpart_bodies.cpp
  part/k_factor_source.cpp
)
