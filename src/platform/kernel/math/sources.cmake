list(APPEND KERNEL_SOURCES
  math/tolerances.cpp
  math/spa_vector.cpp
  math/stored_unit_vector.cpp
  math/spa_position.cpp
  math/spa_interval.cpp
  math/spa_matrix.cpp
  math/spa_transf.cpp
)
