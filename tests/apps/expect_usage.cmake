# Runs PROGRAM with FLAG and fails unless it exits 0 and prints "usage: NAME".
execute_process(COMMAND ${PROGRAM} ${FLAG} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME} ${FLAG} exited with ${status}: ${errors}")
endif()
if(NOT output MATCHES "usage: ${NAME}")
  message(FATAL_ERROR "${NAME} ${FLAG} printed no usage on standard output: ${output}")
endif()
