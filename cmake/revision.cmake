# cmake -DSOURCE_DIR=... -DVERSION=... -DOUT=... -P revision.cmake
# Writes OUT, a header with the project's version and the git revision of the checkout at
# SOURCE_DIR (empty when it is no checkout). OUT changes only when they do, so nothing else
# is rebuilt.
set(revision "")
if(EXISTS ${SOURCE_DIR}/.git)
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --always --dirty
                                --abbrev=12
                        OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE failed ERROR_QUIET)
        if(failed)
            set(revision "")
        endif()
    endif()
endif()
string(CONCAT text "// Made by cmake/revision.cmake.\n#pragma once\n"
       "#define ROTAVIST_VERSION \"${VERSION}\"\n#define ROTAVIST_REVISION \"${revision}\"\n")
set(old "")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUT} "${text}")
endif()
