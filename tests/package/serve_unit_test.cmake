# The web view's unit: systemd-analyze verifies it, with the built command in the place of the
# installed one, and rates its sandbox at an exposure of 2.0 or lower (SKIPPED where
# systemd-analyze is absent).
#
# -DUNITS=packaging dir -DCOMMAND=the rotavist command -DSCRATCH=scratch dir
include(${CMAKE_CURRENT_LIST_DIR}/checks.cmake)

find_program(analyze systemd-analyze)
if(NOT analyze)
    message("SKIPPED: systemd-analyze is absent")
    return()
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
file(READ "${UNITS}/rotavist-serve.service" unit)
string(REPLACE "ExecStart=/usr/bin/rotavist " "ExecStart=${COMMAND} " built "${unit}")
if(built STREQUAL unit)
    message(FATAL_ERROR "the unit does not run /usr/bin/rotavist")
endif()
file(WRITE "${SCRATCH}/rotavist-serve.service" "${built}")
# The manual is not installed here; the clean-root test checks it.
run_checked(OUTPUT said COMMAND ${analyze} verify --man=no "${SCRATCH}/rotavist-serve.service")
run_checked(OUTPUT rating COMMAND ${analyze} security --offline=yes --no-pager
            "${SCRATCH}/rotavist-serve.service")
if(NOT rating MATCHES "Overall exposure level for rotavist-serve.service: ([0-9]+)\\.([0-9])")
    message(FATAL_ERROR "no exposure level in:\n${rating}")
endif()
if(CMAKE_MATCH_1 GREATER 2 OR (CMAKE_MATCH_1 EQUAL 2 AND CMAKE_MATCH_2 GREATER 0))
    message(FATAL_ERROR "exposure ${CMAKE_MATCH_1}.${CMAKE_MATCH_2} is above 2.0:\n${rating}")
endif()
message("exposure ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
