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
