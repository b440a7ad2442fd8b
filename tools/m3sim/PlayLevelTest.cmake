# Runs "m3sim --level LEVEL --tuning TUNING ARGS... --json" and checks that every run reached game
# over without a stall (the last line is the batch summary).   -DM3SIM=... -DLEVEL=... -DTUNING=... -DARGS="--seed;3;--skill;1"
execute_process(
  COMMAND "${M3SIM}" --level "${LEVEL}" --tuning "${TUNING}" ${ARGS} --json
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR out STREQUAL "")
  message(FATAL_ERROR "exit status ${status}\nstdout: ${out}\nstderr: ${err}")
endif()
string(REGEX MATCHALL "[^\n]+" runs "${out}")
list(POP_BACK runs)
foreach(run IN LISTS runs)
  string(JSON stall GET "${run}" stall)
  string(JSON moves GET "${run}" moves)
  if(stall OR moves EQUAL 0)
    message(FATAL_ERROR "the run stalled: ${run}")
  endif()
endforeach()
