# cmake -DFUZZER=<target> -DSEED_CORPUS=<dir> -DDICTIONARY=<file> -DWORK_DIR=<dir> -DSECONDS=<n>
#       -P run_fuzzer.cmake
# Runs the fuzzer for a fixed time on a fresh copy of the seed corpus inside WORK_DIR.

foreach(var FUZZER SEED_CORPUS DICTIONARY WORK_DIR SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzzer.cmake needs -D${var}=...")
  endif()
endforeach()

set(corpus ${WORK_DIR}/corpus)
set(artifacts ${WORK_DIR}/artifacts)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus} ${artifacts})
file(GLOB seeds ${SEED_CORPUS}/*)
file(COPY ${seeds} DESTINATION ${corpus})

execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -print_final_stats=1
          -dict=${DICTIONARY} -artifact_prefix=${artifacts}/ ${corpus}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a problem (exit ${result}); see ${artifacts}")
endif()
