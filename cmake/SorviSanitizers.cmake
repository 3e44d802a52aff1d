# SORVI_SANITIZE=address builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer; SORVI_SANITIZE=thread with ThreadSanitizer.
if(SORVI_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(SORVI_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT SORVI_SANITIZE STREQUAL "")
    message(FATAL_ERROR "SORVI_SANITIZE must be empty, 'address' or 'thread', not '${SORVI_SANITIZE}'")
endif()
