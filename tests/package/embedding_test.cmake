# cmake -DREADME=... -DSCRATCH=... -DSAMPLE=... -DHELPER=... -DPREFIXES=a;b [-DSANITIZE=ON]
#       -P embedding_test.cmake
# Builds the README's embedding example exactly as printed, through find_package(Rotavist) once
# for each of PREFIXES (an install prefix, a build tree), and runs it offscreen on a line folder
# made here, until its first frame is painted; built against an install prefix, it runs as
# installed.
include(${CMAKE_CURRENT_LIST_DIR}/checks.cmake)

file(READ ${README} readme)
string(FIND "${readme}" "## Embedding" section)
string(SUBSTRING "${readme}" ${section} -1 readme)
string(FIND "${readme}" "```cpp\n" start)
string(FIND "${readme}" "\n```\n" end)
if(section EQUAL -1 OR start EQUAL -1 OR end LESS start)
    message(FATAL_ERROR "the README has no C++ block under its Embedding section")
endif()
math(EXPR start "${start} + 7")
math(EXPR length "${end} - ${start} + 1")
string(SUBSTRING "${readme}" ${start} ${length} snippet)

file(REMOVE_RECURSE ${SCRATCH})
set(source ${SCRATCH}/source)
file(WRITE ${source}/main.cpp "${snippet}")
file(COPY ${HELPER} DESTINATION ${source})
file(WRITE ${source}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.25)
project(embedding_example LANGUAGES CXX)
find_package(Rotavist CONFIG REQUIRED COMPONENTS qt)
add_executable(embedding_example main.cpp first_frame.cpp)
target_link_libraries(embedding_example PRIVATE Rotavist::qt)
install(TARGETS embedding_example)
]=])

# The line folder of an HMI that brings its own variables and data: no variables.json, no sheets.
set(line ${SCRATCH}/line)
foreach(folder IN ITEMS components drives languages)
    file(COPY ${SAMPLE}/${folder} DESTINATION ${line})
endforeach()

set(flags)
if(SANITIZE)
    set(flags -DCMAKE_CXX_FLAGS=-fsanitize=address,undefined
              -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined)
endif()
set(number 0)
foreach(prefix IN LISTS PREFIXES)
    math(EXPR number "${number} + 1")
    set(build ${SCRATCH}/build-${number})
    set(installed FALSE)
    if(EXISTS ${prefix}/RotavistConfig.cmake)
        set(where -DRotavist_DIR=${prefix}) # a build tree
    else()
        set(where -DCMAKE_PREFIX_PATH=${prefix})
        set(installed TRUE)
    endif()
    run_checked(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} ${where}
                        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF ${flags})
    run_checked(COMMAND ${CMAKE_COMMAND} --build ${build} -j2)
    set(program ${build}/embedding_example)
    # Built against an installed prefix, the program is installed too: it finds Rotavist.so in
    # the prefix's private folder by itself, with no LD_LIBRARY_PATH.
    if(installed)
        run_checked(COMMAND ${CMAKE_COMMAND} --install ${build} --prefix ${SCRATCH}/installed-${number})
        set(program ${SCRATCH}/installed-${number}/bin/embedding_example)
    endif()
    set(frame ${SCRATCH}/frame-${number}.png)
    run_checked(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen
                        ROTAVIST_FIRST_FRAME=${frame} ${program} ${line})
    file(SIZE ${frame} size)
    if(size LESS 10000)
        message(FATAL_ERROR "the example built against ${prefix} painted no frame")
    endif()
    # It supplies every process variable the control reads.
    if(EXISTS ${line}/errors.log)
        file(READ ${line}/errors.log reports)
        expect_no_match("${reports}" "is unknown" "the example's error log")
        file(REMOVE ${line}/errors.log)
    endif()
endforeach()
