# Runs a fuzz target for a bounded time on a scratch copy of its seed corpus,
# so that the inputs it finds never land in the committed corpus.
# Expects FUZZER, SEEDS, WORK, SECONDS and optionally DICT, MAX_LEN and
# OPTIONS (more libFuzzer options, separated by commas).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(COPY "${SEEDS}/" DESTINATION "${WORK}/corpus")

set(options -max_total_time=${SECONDS} -timeout=10 -print_final_stats=1 "-artifact_prefix=${WORK}/")
if(DICT)
  list(APPEND options "-dict=${DICT}")
endif()
if(MAX_LEN)
  list(APPEND options "-max_len=${MAX_LEN}")
endif()
if(OPTIONS)
  string(REPLACE "," ";" more "${OPTIONS}")
  list(APPEND options ${more})
endif()

execute_process(COMMAND "${FUZZER}" "${WORK}/corpus" ${options}
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} stopped with ${result}; the input that broke it is in ${WORK}")
endif()
