# Libraries of the suite and their include roots.
#
# Every include is written from the repository root ("common/text/Sjis.h",
# "estimate/document/KojiEstim.h"). A library does not export the whole
# repository, though: it exports only its own folder, through a folder of the
# build tree that holds a link named like that folder. A target then sees
# exactly the folders of the libraries it links, so an include that crosses
# the layer graph fails to compile as well as failing the repository test.

# sorvi_expose_folder(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...): makes
# "<folder>/..." includable for the target (and, when PUBLIC or INTERFACE, for
# whoever links it).
function(sorvi_expose_folder target scope)
    set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
    foreach(folder IN LISTS ARGN)
        set(link ${root}/${folder})
        get_filename_component(parent ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        if(NOT IS_SYMLINK ${link})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# sorvi_add_library(<target> ALIAS <Sorvi::Name> FOLDER <folder> [RECURSE] [QT]
#                   [PUBLIC <libs>...] [PRIVATE <libs>...]): a static library
# of the sources of one folder, exporting that folder. QT runs moc over it.
# A folder that has no sources yet gives an interface library, so that the
# targets that link it configure before its first source arrives.
function(sorvi_add_library target)
    cmake_parse_arguments(ARG "RECURSE;QT" "ALIAS;FOLDER" "PUBLIC;PRIVATE" ${ARGN})
    set(dir ${PROJECT_SOURCE_DIR}/${ARG_FOLDER})
    if(ARG_RECURSE)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    endif()
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
        add_library(${target} INTERFACE)
        add_library(${ARG_ALIAS} ALIAS ${target})
        sorvi_expose_folder(${target} INTERFACE ${ARG_FOLDER})
        target_link_libraries(${target} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
        return()
    endif()
    if(ARG_RECURSE)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    endif()
    add_library(${target} STATIC ${sources})
    target_compile_features(${target} PUBLIC cxx_std_20)
    add_library(${ARG_ALIAS} ALIAS ${target})
    sorvi_expose_folder(${target} PUBLIC ${ARG_FOLDER})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} sorvi_warnings)
    if(ARG_QT)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
    # Nothing of a library is exported from the program it is linked into:
    # the dynamic symbol table holds only what the shared libraries need.
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    # The sources compile eight to a translation unit, as the test files do:
    # most of a file's compile time goes to the standard and Qt headers it
    # includes, so batching takes a large part off a whole build (CI builds
    # everything three times). Helpers in a file's anonymous namespace
    # therefore need names of their own within the library (the compiler
    # reports a clash as a redefinition). SORVI_UNITY_LIBRARIES=OFF
    # compiles them one by one.
    if(SORVI_UNITY_LIBRARIES)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
endfunction()
