# Each library of src/rotavist/ may include only its own headers and those of the libraries it
# links: the folders are one include root, so the compiler would find any of them. The allowed
# folders are read off the link graph here and checked on every build by
# check_library_includes.cmake. A library names its folder with
# rotavist_library_headers().

# The folders of the libraries `target` links, itself included, into `out`.
function(rotavist_linked_header_folders target out)
    set(pending ${target})
    set(seen)
    set(folders)
    while(NOT "${pending}" STREQUAL "")
        list(POP_FRONT pending current)
        if(NOT TARGET ${current} OR current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(folder ${current} ROTAVIST_HEADERS)
        if(folder)
            list(APPEND folders ${folder})
        endif()
        get_target_property(type ${current} TYPE)
        set(links)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_property(links TARGET ${current} PROPERTY LINK_LIBRARIES)
        endif()
        get_property(interface_links TARGET ${current} PROPERTY INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links interface_links)
            # A static library's private links show as $<LINK_ONLY:target>.
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            list(APPEND pending ${link})
        endforeach()
    endwhile()
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

set(rotavist_allowed_includes "")
set(rotavist_library_folders core platform)
if(ROTAVIST_BUILD_QT)
    list(APPEND rotavist_library_folders qt)
endif()
foreach(folder IN LISTS rotavist_library_folders)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/src/rotavist/${folder}
                 PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(own ${target} ROTAVIST_HEADERS)
        if(own)
            rotavist_linked_header_folders(${target} allowed)
            list(JOIN allowed "," allowed)
            string(APPEND rotavist_allowed_includes "${own}=${allowed}\n")
        endif()
    endforeach()
endforeach()
set(rotavist_allowed_file ${PROJECT_BINARY_DIR}/library_includes.txt)
file(WRITE ${rotavist_allowed_file} "${rotavist_allowed_includes}")

file(GLOB_RECURSE rotavist_library_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/rotavist/*.h
     ${PROJECT_SOURCE_DIR}/src/rotavist/*.cpp)
set(rotavist_include_check ${PROJECT_SOURCE_DIR}/cmake/check_library_includes.cmake)
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/library_includes.stamp
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}/src/rotavist -DALLOWED=${rotavist_allowed_file}
            -P ${rotavist_include_check}
    COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/library_includes.stamp
    DEPENDS ${rotavist_library_files} ${rotavist_include_check} ${rotavist_allowed_file}
    COMMENT "Checking that each library includes only the libraries it links")
add_custom_target(rotavist_library_includes ALL DEPENDS ${PROJECT_BINARY_DIR}/library_includes.stamp)
