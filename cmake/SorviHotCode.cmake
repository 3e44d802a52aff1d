# The program's functions that run at its start and while it opens an
# estimate are linked first and side by side (apps/sorvimax/hot-code.order,
# written by scripts/hot-code-order.sh): the system maps a program's pages
# in runs around each page touched, so functions spread over the whole code
# made nearly all of it resident. Each function is compiled into a section
# of its own so that the linker can place it; only lld takes the list, and
# the sanitizer builds, whose code is laid out anew, go without it.
option(SORVI_HOT_CODE_ORDER "Link the program's start-up functions first (with lld)" ON)
set(SORVI_HOT_CODE_ORDER_ACTIVE OFF)
if(SORVI_HOT_CODE_ORDER AND SORVI_LLD_WORKS AND NOT SORVI_SANITIZE)
    set(SORVI_HOT_CODE_ORDER_ACTIVE ON)
    add_compile_options(-ffunction-sections)
endif()

# sorvi_order_hot_code(<target> <order file>): links the functions the file
# names first, in its order. Names the build does not have (another
# optimisation level makes other copies of some functions) are passed over.
function(sorvi_order_hot_code target order_file)
    if(SORVI_HOT_CODE_ORDER_ACTIVE)
        target_link_options(${target} PRIVATE "LINKER:--symbol-ordering-file=${order_file}"
            "LINKER:--no-warn-symbol-ordering")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order_file})
    endif()
endfunction()
