# The compile-time CP932 table behind the "..."_sj literals. A small host
# program asks glibc's iconv for the CP932 bytes of every Unicode character
# of the Basic Multilingual Plane and writes them out as a sorted constexpr
# table; nothing is downloaded and nothing is checked in.
add_executable(cp932_table_gen ${PROJECT_SOURCE_DIR}/tools/cp932_table_gen.cpp)
target_link_libraries(cp932_table_gen PRIVATE sorvi_warnings)

set(SORVI_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set(SORVI_CP932_TABLE ${SORVI_GENERATED_DIR}/sorvi/Cp932Table.inc)
add_custom_command(
    OUTPUT ${SORVI_CP932_TABLE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SORVI_GENERATED_DIR}/sorvi
    COMMAND cp932_table_gen ${SORVI_CP932_TABLE}
    DEPENDS cp932_table_gen
    COMMENT "Generating the CP932 table for Shift-JIS literals"
    VERBATIM)
add_custom_target(sorvi_cp932_table DEPENDS ${SORVI_CP932_TABLE})
