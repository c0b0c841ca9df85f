list(APPEND MODEL_SOURCES vector/vector_geometry.cpp vector/polygon_tests.cpp)
