# Runs one fuzz target for a bounded time on a scratch copy of its corpus, so
# that the inputs it finds do not change the repository's corpus.
#   cmake -DFUZZER=<exe> -DCORPUS=<dir> -DSCRATCH=<dir> -DSECONDS=<n> -DMAX_LEN=<n> -P run_fuzzer.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/corpus")
file(GLOB seeds "${CORPUS}/*")
file(COPY ${seeds} DESTINATION "${SCRATCH}/corpus")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${SCRATCH}/ "${SCRATCH}/corpus"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a fault (status ${status}); the input is in ${SCRATCH}")
endif()
