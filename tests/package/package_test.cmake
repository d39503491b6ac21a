# cmake -DBUILD_DIR=... -DSCRATCH=... -DVERSION=... -P package_test.cmake
# Builds the Debian packages from the built tree, unpacks them into SCRATCH/root (as dpkg -x
# does, no installing) and runs the unpacked command on its bundled sample line.
include(${CMAKE_CURRENT_LIST_DIR}/checks.cmake)

find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
    message("SKIPPED: dpkg-deb is absent, so no Debian package can be built or unpacked")
    return()
endif()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
run_checked(OUTPUT packaging WORKING_DIRECTORY ${BUILD_DIR}
            COMMAND ${cmake_bin}/cpack -G DEB -B ${SCRATCH}/packages)
file(GLOB runtime_deb ${SCRATCH}/packages/rotavist_*.deb)
file(GLOB development_deb ${SCRATCH}/packages/rotavist-dev_*.deb)
file(GLOB sample_deb ${SCRATCH}/packages/rotavist-sample_*_all.deb)
if(NOT runtime_deb OR NOT development_deb OR NOT sample_deb)
    message(FATAL_ERROR "cpack made no rotavist, rotavist-dev and rotavist-sample packages:\n"
                        "${packaging}")
endif()

# The runtime package depends on Debian's Qt 6 and a font, never on a -dev package.
run_checked(OUTPUT depends COMMAND ${DPKG_DEB} -f ${runtime_deb} Depends)
foreach(package IN ITEMS libqt6widgets6 libqt6gui6 qt6-qpa-plugins fonts-dejavu-core
                     fonts-dejavu-extra)
    expect_match("${depends}" "(^|, )${package}( |,|$)" "Depends of the runtime package")
endforeach()
expect_no_match("${depends}" "-dev" "Depends of the runtime package")
run_checked(OUTPUT recommends COMMAND ${DPKG_DEB} -f ${runtime_deb} Recommends)
expect_match("${recommends}" "^rotavist-sample\n$" "Recommends of the runtime package")
# What a program built against rotavist-dev links, down to the libraries pkg-config names.
run_checked(OUTPUT depends COMMAND ${DPKG_DEB} -f ${development_deb} Depends)
string(STRIP "${depends}" depends)
foreach(package IN ITEMS qt6-base-dev nlohmann-json3-dev libsimdjson-dev libxlsxwriter-dev
                     zlib1g-dev libmosquitto-dev)
    expect_match("${depends}" "(^|, )${package}( |,|$)" "Depends of the development package")
endforeach()

set(root ${SCRATCH}/root)
run_checked(COMMAND ${DPKG_DEB} -x ${runtime_deb} ${root})
run_checked(COMMAND ${DPKG_DEB} -x ${development_deb} ${root})
run_checked(COMMAND ${DPKG_DEB} -x ${sample_deb} ${root})
set(rotavist ${root}/usr/bin/rotavist)
set(sample ${root}/usr/share/rotavist/sample)
foreach(file IN ITEMS ${sample}/variables.json ${sample}/languages/en.json
                      ${root}/usr/share/man/man1/rotavist.1.gz
                      ${root}/usr/lib/systemd/user/rotavist.service
                      ${root}/usr/lib/systemd/system/rotavist-kiosk.service
                      ${root}/usr/share/doc/rotavist/copyright
                      ${root}/usr/include/rotavist/qt/rotavist_widget.h
                      ${root}/usr/lib/cmake/Rotavist/RotavistConfig.cmake
                      ${root}/usr/lib/rotavist/rotavist-window.so)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "the packages lack ${file}")
    endif()
endforeach()
# The debug builds' escape handling is ours: a consumer's build never gets it.
file(GLOB targets_files ${root}/usr/lib/cmake/Rotavist/RotavistTargets*.cmake)
foreach(file IN LISTS targets_files)
    file(READ ${file} exported)
    expect_no_match("${exported}" "ROTAVIST_ABORT_ON_ESCAPE" "the exported targets")
endforeach()
file(READ_ELF ${rotavist} RUNPATH runpath)
expect_match("${runpath}" "^\\$ORIGIN/" "run path of the installed command")
# The window commands' plugin, opened by the command when one of them runs, finds Rotavist.so
# beside it; `run` below goes through it.
file(READ_ELF ${root}/usr/lib/rotavist/rotavist-window.so RUNPATH runpath)
expect_match("${runpath}" "^\\$ORIGIN$" "run path of the installed window plugin")

file(GLOB_RECURSE sample_before LIST_DIRECTORIES true RELATIVE ${sample} ${sample}/*)

run_checked(OUTPUT version COMMAND ${rotavist} --version)
string(REPLACE "." "\\." version_pattern ${VERSION})
expect_match("${version}" "^rotavist ${version_pattern}( \\(git [0-9a-f]+(-dirty)?\\))?\n$"
             "rotavist --version")

# Found relative to the installed command: no --line. The resolution that is no number is
# reported, so the error log is written: into the copy.
run_checked(OUTPUT shown COMMAND ${rotavist} show --set "parameter<.aufloesung>=\"wide\"")
expect_match("${shown}" "Resolution 1280, shift key 1, machine M1" "rotavist show")
expect_match("${shown}" "Date 22\\.12\\.2026" "rotavist show")
expect_match("${shown}" "1 error report" "rotavist show")

# As a service or root runs it, with no runtime folder: Qt is given one and says nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen ${rotavist} run
                        --line ${sample} --fullscreen --screenshot ${SCRATCH}/screen.png
                RESULT_VARIABLE status ERROR_VARIABLE said)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "rotavist run --screenshot ended with ${status}: ${said}")
endif()
expect_no_match("${said}" "XDG_RUNTIME_DIR" "rotavist run without a runtime folder")
if(NOT EXISTS ${SCRATCH}/screen.png)
    message(FATAL_ERROR "rotavist run --screenshot wrote no frame")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=QT_QPA_PLATFORM ${rotavist} run --line ${sample}
                RESULT_VARIABLE status ERROR_VARIABLE said)
if(status EQUAL 0)
    message(FATAL_ERROR "rotavist run without a display ended with 0")
endif()
expect_match("${said}" "no display can be opened" "rotavist run without a display")

# Every command ran on a copy: the installed sample is as it was unpacked.
file(GLOB_RECURSE sample_after LIST_DIRECTORIES true RELATIVE ${sample} ${sample}/*)
if(NOT sample_before STREQUAL sample_after)
    message(FATAL_ERROR "the installed sample line was written to")
endif()
