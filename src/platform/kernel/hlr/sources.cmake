list(APPEND KERNEL_SOURCES
  hlr/ihl_segment.cpp
  hlr/hidden_line.cpp
)
