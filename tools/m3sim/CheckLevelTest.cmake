# Runs "m3sim --check-level LEVEL --tuning TUNING" and checks its exit status and output.
#   -DM3SIM=... -DLEVEL=... -DTUNING=... -DEXPECT=0: one JSON object with the board size on stdout
#   -DEXPECT=2: "error: LEVEL: reason" on stderr and nothing on stdout
execute_process(
  COMMAND "${M3SIM}" --check-level "${LEVEL}" --tuning "${TUNING}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL EXPECT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT}\nstdout: ${out}\nstderr: ${err}")
endif()
if(EXPECT EQUAL 0)
  string(JSON columns ERROR_VARIABLE json_error GET "${out}" board columns)
  if(json_error OR NOT columns GREATER 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "not a level report: ${json_error}\nstdout: ${out}\nstderr: ${err}")
  endif()
else()
  string(FIND "${err}" "error: ${LEVEL}: " at)
  if(NOT at EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "no error line for ${LEVEL}\nstdout: ${out}\nstderr: ${err}")
  endif()
endif()
