# Configures, builds and runs the outer project (cmake -P script of the test
# repository.OuterProjectBuilds). Fails on the first step that fails.
function(run_step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "failed (${result}): ${command}")
    endif()
endfunction()

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
# No build type: the libraries compile unoptimised, which is quickest and
# enough to show that they build and link as a subproject.
run_step(${CMAKE_COMMAND} -S ${OUTER_SOURCE} -B ${OUTER_BINARY} -G ${OUTER_GENERATOR}
    -DSORVI_ROOT=${SORVI_ROOT})
run_step(${CMAKE_COMMAND} --build ${OUTER_BINARY} --target outer_program -j ${cores})
run_step(${OUTER_BINARY}/outer_program)
