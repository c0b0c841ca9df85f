list(APPEND KERNEL_SOURCES
  bb/kernel_errors.cpp
  bb/outcome.cpp
  bb/bulletin_board.cpp
  bb/api_block.cpp
)
