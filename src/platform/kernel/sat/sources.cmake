list(APPEND KERNEL_SOURCES
  sat/file_info.cpp
  sat/sat_write.cpp
  sat/sat_read.cpp
  sat/sat_save.cpp
  sat/sat_restore.cpp
  sat/sat_chain_check.cpp
)
