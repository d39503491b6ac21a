# What the build knows of its targets: every target of ours, and what a target passes on.

# rotavist_project_targets(out): every target of this project that compiles, in every folder.
function(rotavist_project_targets out)
    set(found)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$|^EXECUTABLE$")
                list(APPEND found ${target})
            endif()
        endforeach()
        get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${below})
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# rotavist_passed_on_links(out target...): the given targets and every target they pass on to
# what links them (INTERFACE_LINK_LIBRARIES, a static archive's own links among them), ours and
# imported ones alike.
function(rotavist_passed_on_links out)
    set(seen)
    set(pending ${ARGN})
    while(NOT "${pending}" STREQUAL "")
        list(POP_FRONT pending target)
        # A static library's private links show as $<LINK_ONLY:target>.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" target "${target}")
        if(NOT TARGET ${target} OR target IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${target})
        get_property(links TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES)
        list(APPEND pending ${links})
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()
