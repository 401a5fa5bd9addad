# Runs one fuzz target for RUNS inputs of at most MAX_LEN bytes from the
# seeds in SEEDS, writing what it finds to WORK (a fresh corpus folder and
# any crash file). The random seed is fixed, so a run tries the same inputs
# on a busy machine as on a quiet one. Fails when the target crashes, leaks,
# runs over 10 s on one input or breaks one of its checks.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=${MAX_LEN} -timeout=10 -rss_limit_mb=2048
                        -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${SEEDS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input that broke it is in ${WORK}")
endif()
