# Each library of src/rotavist/ may include only its own headers and those of the libraries it
# links: the folders are one include root, so the compiler would find any of them. The allowed
# folders are read off the link graph here and checked on every build by
# check_library_includes.cmake. A library names its folder with
# rotavist_library_headers().

include(${CMAKE_CURRENT_LIST_DIR}/project_targets.cmake)

# The folders of the libraries `target` links, itself included, into `out`: its own links,
# private ones too, and what they pass on.
function(rotavist_linked_header_folders target out)
    get_target_property(type ${target} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_property(links TARGET ${target} PROPERTY LINK_LIBRARIES)
    endif()
    rotavist_passed_on_links(linked ${target} ${links})
    set(folders)
    foreach(library IN LISTS linked)
        get_target_property(folder ${library} ROTAVIST_HEADERS)
        if(folder)
            list(APPEND folders ${folder})
        endif()
    endforeach()
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

set(rotavist_allowed_includes "")
set(rotavist_library_folders core platform)
list(APPEND rotavist_library_folders web/views web/server)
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
