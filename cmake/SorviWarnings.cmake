# Warnings every target of ours compiles with.
add_library(sorvi_warnings INTERFACE)
target_compile_options(sorvi_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Wunused -Woverloaded-virtual -Wimplicit-fallthrough
    -Wformat=2)
if(SORVI_WERROR)
    target_compile_options(sorvi_warnings INTERFACE -Werror)
endif()
