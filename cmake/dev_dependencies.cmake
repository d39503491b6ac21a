# rotavist_dev_dependencies(<out> <target>...): the Debian packages a project building against
# the installed targets needs, found by asking dpkg which packages own the files the targets'
# imported link dependencies consist of (libraries, include folders, the package's CMake
# configuration). A library that a pkg-config file lists (xlsxwriter's -lz) is among them, so
# nothing the linker will look for is left out. Empty where dpkg is absent.

# The files of one imported target that a consumer's build reads.
function(_rotavist_imported_files target out)
    set(files)
    foreach(property IN ITEMS INTERFACE_LINK_LIBRARIES INTERFACE_INCLUDE_DIRECTORIES
                              IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE
                              IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION_NOCONFIG)
        get_target_property(values ${target} ${property})
        foreach(value IN LISTS values)
            if(IS_ABSOLUTE "${value}" AND EXISTS "${value}")
                list(APPEND files ${value})
            endif()
        endforeach()
    endforeach()
    # Config-file packages (Qt6::Widgets, nlohmann_json::...) also bring the file find_dependency
    # reads, which a folder shared with other packages (/usr/include) cannot name.
    string(REGEX REPLACE "::.*" "" package ${target})
    if(DEFINED ${package}_CONFIG)
        list(APPEND files ${${package}_CONFIG})
    endif()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/project_targets.cmake)

function(rotavist_dev_dependencies out)
    find_program(DPKG_QUERY dpkg-query)
    if(NOT DPKG_QUERY)
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    rotavist_passed_on_links(linked ${ARGN})
    set(imported)
    foreach(target IN LISTS linked)
        get_target_property(is_imported ${target} IMPORTED)
        if(is_imported)
            list(APPEND imported ${target})
        endif()
    endforeach()
    set(files ${PKG_CONFIG_EXECUTABLE}) # the package's configuration runs pkg_check_modules
    foreach(target IN LISTS imported)
        _rotavist_imported_files(${target} target_files)
        list(APPEND files ${target_files})
    endforeach()
    list(REMOVE_DUPLICATES files)
    set(packages)
    foreach(file IN LISTS files)
        # Links are owned by their own path (libz.so by zlib1g-dev, not by zlib1g).
        execute_process(COMMAND ${DPKG_QUERY} -S ${file} RESULT_VARIABLE status
                        OUTPUT_VARIABLE owners ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT status EQUAL 0)
            continue()
        endif()
        # "pkg1, pkg2: /path" for a folder several packages share: no single package to name.
        string(REGEX REPLACE ":[^:]*$" "" owners "${owners}")
        if(owners MATCHES "[, \n]")
            continue()
        endif()
        string(REGEX REPLACE ":.*" "" owners "${owners}") # the architecture qualifier
        list(APPEND packages ${owners})
    endforeach()
    list(REMOVE_DUPLICATES packages)
    list(SORT packages)
    set(${out} ${packages} PARENT_SCOPE)
endfunction()
