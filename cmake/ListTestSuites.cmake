# Run as a script after a test program is built:
#     cmake -D TEST_PROGRAM=<program> -D SUITES_FILE=<file>
#           -D PROPERTIES_FILE=<file> -D WORKING_DIR=<dir> -P ListTestSuites.cmake
# Asks the GoogleTest program for its tests and writes SUITES_FILE, which CTest
# includes: one test per test suite, running the program with a filter on
# that suite, with the properties PROPERTIES_FILE sets in SUITE_PROPERTIES.
# Starting a test program costs more than most tests take (relocating a large
# program, and under AddressSanitizer its shadow memory and the leak check at
# exit), so one process a suite instead of one a test takes minutes off a run
# on two cores; a failed suite's output names the failed tests.
execute_process(
    COMMAND "${TEST_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIR}"
    TIMEOUT 60
    RESULT_VARIABLE result
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()
# A suite's line starts in the first column and its name ends with a dot;
# the tests under it are indented. Parameterised suites carry a prefix and a
# slash, typed ones a slash and an index.
string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_/]*\\." suite_lines "${listing}")
set(content "include([==[${PROPERTIES_FILE}]==])\n")
foreach(line IN LISTS suite_lines)
    string(STRIP "${line}" suite)
    string(REGEX REPLACE "\\.$" "" suite "${suite}")
    string(APPEND content
        "add_test([==[${suite}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==] \${SUITE_PROPERTIES})\n")
endforeach()
if(NOT suite_lines)
    message(FATAL_ERROR "${TEST_PROGRAM} lists no test suites:\n${listing}")
endif()
file(WRITE "${SUITES_FILE}.tmp" "${content}")
file(RENAME "${SUITES_FILE}.tmp" "${SUITES_FILE}")
