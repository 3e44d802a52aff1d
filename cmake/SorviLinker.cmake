# Links with lld when the compiler can use it: the test programs are large
# (more so under the sanitizers), and lld links them in about half the time
# of the GNU linker. SORVI_USE_LLD=OFF keeps the compiler's default linker.
option(SORVI_USE_LLD "Link with lld when it is installed" ON)
if(SORVI_USE_LLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=lld" SORVI_LLD_WORKS)
    if(SORVI_LLD_WORKS)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# The programs start faster with fewer libraries to map and fewer symbols to
# look up: a library is recorded as needed only when something is taken from
# it, and the symbol table is built for quick lookups.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,--as-needed" SORVI_LINKER_AS_NEEDED)
if(SORVI_LINKER_AS_NEEDED)
    add_link_options(-Wl,--as-needed)
endif()
check_linker_flag(CXX "-Wl,-O1" SORVI_LINKER_O1)
if(SORVI_LINKER_O1)
    add_link_options(-Wl,-O1)
endif()
