# The report units: systemd-analyze verifies an instance of each for a line whose path needs
# escaping (SKIPPED where systemd-analyze is absent), and the service's command, run as the unit
# would run it, writes yesterday's report of the line into the reports folder.
#
# -DUNITS=packaging dir -DSAMPLE=sample line -DCOMMAND_DIR=folder of the rotavist command
# -DSCRATCH=scratch dir -DMODE=verify|run
include(${CMAKE_CURRENT_LIST_DIR}/checks.cmake)

file(REMOVE_RECURSE ${SCRATCH})
set(line "${SCRATCH}/line 2")
file(MAKE_DIRECTORY ${SCRATCH})
file(COPY ${SAMPLE}/ DESTINATION ${line})

if(MODE STREQUAL "verify")
    find_program(analyze systemd-analyze)
    find_program(escape systemd-escape)
    if(NOT analyze OR NOT escape)
        message("SKIPPED: systemd-analyze or systemd-escape is absent")
        return()
    endif()
    run_checked(OUTPUT instance COMMAND ${escape} --path ${line})
    string(STRIP "${instance}" instance)
    run_checked(OUTPUT back COMMAND ${escape} --unescape --path ${instance})
    string(STRIP "${back}" back)
    expect_match("${back}" "^${line}$" "the instance names the line")
    set(units)
    foreach(kind IN ITEMS service timer)
        set(unit "${SCRATCH}/rotavist-report@${instance}.${kind}")
        file(COPY_FILE "${UNITS}/rotavist-report@.${kind}" "${unit}")
        list(APPEND units "${unit}")
    endforeach()
    run_checked(OUTPUT said COMMAND ${analyze} verify ${units})
    return()
endif()

# The service's command with the unit's specifiers as systemd fills them in.
file(READ "${UNITS}/rotavist-report@.service" service)
if(NOT service MATCHES "\nExecStart=/bin/sh -c '([^']*)' rotavist-report %f\n")
    message(FATAL_ERROR "the service runs no 'sh -c' command with the line as its argument")
endif()
string(REPLACE "%%" "%" script "${CMAKE_MATCH_1}")

# A shift of yesterday in the archive, by its file name.
run_checked(OUTPUT yesterday COMMAND date -d yesterday +%y%m%d)
run_checked(OUTPUT day COMMAND date -d yesterday +%F)
string(STRIP "${yesterday}" yesterday)
string(STRIP "${day}" day)
file(COPY_FILE "${line}/drives/d/Archiv/VRX/dM1_261221_02.csv"
     "${line}/drives/d/Archiv/VRX/dM1_${yesterday}_02.csv")
set(reports "${SCRATCH}/reports")
file(MAKE_DIRECTORY ${reports})
run_checked(COMMAND ${CMAKE_COMMAND} -E env "PATH=${COMMAND_DIR}:$ENV{PATH}"
            "ROTAVIST_REPORTS=${reports}" QT_QPA_PLATFORM=offscreen
            /bin/sh -c "${script}" rotavist-report "${line}")
if(NOT EXISTS "${reports}/${day}.pdf")
    message(FATAL_ERROR "no report '${reports}/${day}.pdf'")
endif()
find_program(pdfinfo pdfinfo)
if(pdfinfo)
    run_checked(OUTPUT info COMMAND ${pdfinfo} "${reports}/${day}.pdf")
    expect_match("${info}" "Pages: +1\n" "one shift, one page")
endif()
