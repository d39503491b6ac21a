# Our warnings, and the sanitizer and fuzzing flags the options ask for, on our own targets only:
# kept on an interface target and copied, privately, onto every target this project defines, so a
# project that embeds us (add_subdirectory) neither inherits them nor exports them to its
# consumers. Copied rather than linked: a static library's private link would name the flags
# target in the exported targets.
add_library(rotavist_build_flags INTERFACE)
target_compile_options(rotavist_build_flags INTERFACE -Wall -Wextra -Wpedantic -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false overlaps in std::string's inlined copies at -O2/-O3.
    target_compile_options(rotavist_build_flags INTERFACE -Wno-restrict)
endif()
if(ROTAVIST_SANITIZE)
    target_compile_options(rotavist_build_flags INTERFACE -fsanitize=address,undefined
                           -fno-omit-frame-pointer -fno-sanitize-recover=all)
    # The standard library's own bounds checks, as hardened distribution builds enable them.
    target_compile_definitions(rotavist_build_flags INTERFACE _GLIBCXX_ASSERTIONS)
    target_link_options(rotavist_build_flags INTERFACE -fsanitize=address,undefined)
endif()
if(ROTAVIST_FUZZ)
    target_compile_options(rotavist_build_flags INTERFACE
                           -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer
                           -fno-sanitize-recover=all)
    target_compile_definitions(rotavist_build_flags INTERFACE _GLIBCXX_ASSERTIONS)
    target_link_options(rotavist_build_flags INTERFACE -fsanitize=address,undefined)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/project_targets.cmake)
rotavist_project_targets(rotavist_targets)
foreach(target IN LISTS rotavist_targets)
    foreach(kind IN ITEMS COMPILE_OPTIONS COMPILE_DEFINITIONS LINK_OPTIONS)
        set_property(TARGET ${target} APPEND PROPERTY ${kind}
                     $<TARGET_PROPERTY:rotavist_build_flags,INTERFACE_${kind}>)
    endforeach()
endforeach()
