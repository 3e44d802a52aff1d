# Fuzz targets for the readers of outside files.
#
# Each target defines LLVMFuzzerTestOneInput. With clang and
# -DSORVI_FUZZ=ON it is linked with libFuzzer for real fuzzing; in every
# build it is also linked with a replay driver and registered as a test
# that feeds it each file of its corpus folder, so CI replays the corpus
# (under the sanitizers in the sanitizer builds).
option(SORVI_FUZZ "Build libFuzzer binaries (clang only)" OFF)
if(SORVI_FUZZ)
    # libFuzzer is guided by the coverage of the code under test, which
    # lives in our libraries: instrument everything, and build everything
    # with the sanitizers so that the libraries link into the fuzzers.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

function(sorvi_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBRARIES" ${ARGN})
    # The replay driver is the same for every target: it is compiled once.
    if(NOT TARGET sorvi_fuzz_replay_main)
        add_library(sorvi_fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        target_compile_features(sorvi_fuzz_replay_main PRIVATE cxx_std_20)
        target_link_libraries(sorvi_fuzz_replay_main PRIVATE sorvi_warnings)
    endif()
    add_executable(${name}_replay ${ARG_SOURCES})
    target_link_libraries(${name}_replay PRIVATE sorvi_fuzz_replay_main ${ARG_LIBRARIES} sorvi_warnings)
    sorvi_expose_folder(${name}_replay PRIVATE fuzz)
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${ARG_CORPUS})
    set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 300 LABELS fuzz_replay)
    if(SORVI_FUZZ)
        add_executable(${name}_fuzzer ${ARG_SOURCES})
        target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_libraries(${name}_fuzzer PRIVATE ${ARG_LIBRARIES})
        sorvi_expose_folder(${name}_fuzzer PRIVATE fuzz)
    endif()
endfunction()
