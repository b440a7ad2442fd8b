# Runs the batch of LEVEL on one thread and on eight, as a summary and with --json, and checks that
# the thread count changes nothing but the runs-per-second figure.
#   -DM3SIM=... -DLEVEL=... -DTUNING=...
function(play threads json out_var)
  execute_process(
    COMMAND "${M3SIM}" --level "${LEVEL}" --tuning "${TUNING}" --runs 4 --seed 7 --threads ${threads} ${json}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "exit status ${status}\nstdout: ${out}\nstderr: ${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

play(1 "" one)
play(8 "" eight)
string(REGEX REPLACE "\n *runs/second[^\n]*" "" one "${one}")
string(REGEX REPLACE "\n *runs/second[^\n]*" "" eight "${eight}")
if(NOT one STREQUAL eight OR NOT one MATCHES "runs +4\n")
  message(FATAL_ERROR "the summaries differ:\n${one}\n--- eight threads:\n${eight}")
endif()

play(1 --json one)
play(8 --json eight)
foreach(name one eight)
  string(REGEX MATCH "\n([^\n]*)\n$" last "${${name}}")
  string(JSON summary REMOVE "${CMAKE_MATCH_1}" runsPerSecond)
  string(JSON summary REMOVE "${summary}" threads)
  string(REGEX REPLACE "\n[^\n]*\n$" "\n${summary}\n" ${name} "${${name}}")
endforeach()
string(REGEX MATCHALL "\"seed\":[0-9]+" seeds "${one}")
if(NOT one STREQUAL eight OR NOT seeds STREQUAL "\"seed\":7;\"seed\":8;\"seed\":9;\"seed\":10")
  message(FATAL_ERROR "the runs differ or are out of seed order:\n${one}\n--- eight threads:\n${eight}")
endif()
