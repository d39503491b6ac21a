# What `cmake --install` puts under a prefix, and the Rotavist CMake package that lets another
# project use the libraries as Rotavist::core, Rotavist::platform and Rotavist::qt, from this
# build tree or from the prefix.
#
# Components: "runtime" is what a panel PC runs (the command, Rotavist.so, the window plugin the
# command opens for its Qt commands, the man page, the systemd units); "sample" the sample line;
# "development" adds headers, the static archives and the CMake package.

include(CMakePackageConfigHelpers)

# Rotavist.so is named for the control, not for the linker (-lRotavist would not find it), so it
# lives in a folder of its own, with the archives that go with it.
set(ROTAVIST_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/rotavist)
set(ROTAVIST_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Rotavist)
set(ROTAVIST_INSTALL_SAMPLEDIR ${CMAKE_INSTALL_DATADIR}/rotavist/sample)

# Every library the core, platform and qt folders define, so a new part is installed too.
set(rotavist_libraries)
foreach(folder IN ITEMS core platform qt)
    if(folder STREQUAL "qt" AND NOT ROTAVIST_BUILD_QT)
        continue()
    endif()
    get_property(targets DIRECTORY src/rotavist/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND rotavist_libraries ${targets})
endforeach()
foreach(library IN LISTS rotavist_libraries)
    string(REPLACE "rotavist_" "" name ${library})
    set_target_properties(${library} PROPERTIES EXPORT_NAME ${name})
    add_library(Rotavist::${name} ALIAS ${library})
endforeach()

# The command finds Rotavist.so, its window plugin and the sample line relative to itself,
# wherever the prefix is.
file(RELATIVE_PATH rotavist_lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ROTAVIST_INSTALL_LIBDIR})
set_target_properties(rotavist PROPERTIES INSTALL_RPATH "$ORIGIN/${rotavist_lib_from_bin}")
file(RELATIVE_PATH rotavist_sample_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ROTAVIST_INSTALL_SAMPLEDIR})
target_compile_definitions(rotavist_app_options PRIVATE
                           ROTAVIST_SAMPLE_FROM_COMMAND="${rotavist_sample_from_bin}")
if(TARGET rotavist_window)
    target_compile_definitions(rotavist PRIVATE
                               ROTAVIST_LIB_FROM_COMMAND="${rotavist_lib_from_bin}")
endif()
# In the build tree the sample line sits next to the command, as a link to the sources.
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/sample ${PROJECT_BINARY_DIR}/sample SYMBOLIC)
# The pages of `rotavist serve`, found the same way.
set(ROTAVIST_INSTALL_WEBDIR ${CMAKE_INSTALL_DATADIR}/rotavist/web)
file(RELATIVE_PATH rotavist_web_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ROTAVIST_INSTALL_WEBDIR})
target_compile_definitions(rotavist PRIVATE ROTAVIST_WEB_FROM_COMMAND="${rotavist_web_from_bin}")
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/web ${PROJECT_BINARY_DIR}/web SYMBOLIC)
install(DIRECTORY web/ DESTINATION ${ROTAVIST_INSTALL_WEBDIR} COMPONENT runtime)

# A program linking the installed Rotavist.so finds it in its private folder through its own
# run path, which the link option gives it: the file keeps the name the control takes its
# component name from, and the system's loader cache stays out of it.
target_link_options(rotavist_core INTERFACE
                    "$<INSTALL_INTERFACE:LINKER:-rpath,$<INSTALL_PREFIX>/${ROTAVIST_INSTALL_LIBDIR}>")

install(TARGETS rotavist RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
if(TARGET rotavist_window)
    # Beside Rotavist.so, which it links; the command's run path finds it there.
    set_target_properties(rotavist_window PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS rotavist_window LIBRARY DESTINATION ${ROTAVIST_INSTALL_LIBDIR}
            COMPONENT runtime)
endif()
install(TARGETS ${rotavist_libraries} EXPORT RotavistTargets
        LIBRARY DESTINATION ${ROTAVIST_INSTALL_LIBDIR} COMPONENT runtime
        ARCHIVE DESTINATION ${ROTAVIST_INSTALL_LIBDIR} COMPONENT development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# Headers keep the paths they are included by: rotavist/<library>/<folder>/<file>.h.
foreach(library IN ITEMS core platform qt)
    if(library STREQUAL "qt" AND NOT ROTAVIST_BUILD_QT)
        continue()
    endif()
    install(DIRECTORY src/rotavist/${library}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rotavist/${library}
            COMPONENT development FILES_MATCHING PATTERN "*.h")
endforeach()

# The sample line has a package of its own (rotavist-sample, for every architecture); the
# language tables are in it once, where a copied line takes them along.
install(DIRECTORY sample/ DESTINATION ${ROTAVIST_INSTALL_SAMPLEDIR} COMPONENT sample
        PATTERN errors.log EXCLUDE)

# Compressed as Debian installs manual pages and changelogs: gzip -9n, no name or time inside.
set(rotavist_packaging_out ${PROJECT_BINARY_DIR}/packaging)
function(rotavist_gzip source target_file)
    add_custom_command(OUTPUT ${target_file}
                       COMMAND gzip -9n < ${source} > ${target_file}
                       DEPENDS ${source} VERBATIM)
endfunction()
# The manual page's command sections come from the built command's own help.
add_custom_command(OUTPUT ${rotavist_packaging_out}/rotavist.1
                   COMMAND ${CMAKE_COMMAND} -DCOMMAND=$<TARGET_FILE:rotavist>
                           -DTEMPLATE=${PROJECT_SOURCE_DIR}/docs/rotavist.1.in
                           -DOUT=${rotavist_packaging_out}/rotavist.1
                           -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
                   DEPENDS rotavist ${PROJECT_SOURCE_DIR}/docs/rotavist.1.in
                           ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake VERBATIM)
rotavist_gzip(${rotavist_packaging_out}/rotavist.1 ${rotavist_packaging_out}/rotavist.1.gz)
rotavist_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${rotavist_packaging_out}/changelog.gz)
file(MAKE_DIRECTORY ${rotavist_packaging_out})
add_custom_target(rotavist_packaging_files ALL DEPENDS ${rotavist_packaging_out}/rotavist.1.gz
                                                       ${rotavist_packaging_out}/changelog.gz)
# The changelog's newest entry is the version the packages carry.
file(STRINGS packaging/changelog rotavist_changelog_top LIMIT_COUNT 1)
if(NOT rotavist_changelog_top MATCHES "^rotavist \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog's newest entry is not version ${PROJECT_VERSION}: "
                        "${rotavist_changelog_top}")
endif()

install(FILES ${rotavist_packaging_out}/rotavist.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT runtime)
foreach(component IN ITEMS runtime sample development)
    set(package rotavist)
    if(component STREQUAL "sample")
        set(package rotavist-sample)
    elseif(component STREQUAL "development")
        set(package rotavist-dev)
    endif()
    install(FILES packaging/copyright ${rotavist_packaging_out}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
# The embedding example and the process variables an HMI supplies.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/rotavist-dev
        COMPONENT development)

# A user unit for a desktop session, and the kiosk of a panel PC with no desktop: its system
# unit, its PAM session and its user.
install(FILES packaging/rotavist.service DESTINATION lib/systemd/user COMPONENT runtime)
# System units: yesterday's report of a line every morning, as a user made for the run.
install(FILES packaging/rotavist-report@.service packaging/rotavist-report@.timer
        DESTINATION lib/systemd/system COMPONENT runtime)
install(FILES packaging/rotavist-kiosk.service DESTINATION lib/systemd/system COMPONENT runtime)
# The web view for the office network, sandboxed, its secrets as credentials.
install(FILES packaging/rotavist-serve.service DESTINATION lib/systemd/system COMPONENT runtime)
install(FILES packaging/rotavist-sysusers.conf DESTINATION lib/sysusers.d RENAME rotavist.conf
        COMPONENT runtime)
install(FILES packaging/rotavist-kiosk.pam DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/pam.d
        RENAME rotavist-kiosk COMPONENT runtime)

# Binaries and archives without what neither the loader nor a linker reads (the compiler's
# notes), as dh_strip leaves them; CPack's own stripping keeps those sections.
function(rotavist_strip_installed component)
    list(JOIN ARGN " " patterns)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(pattern IN ITEMS ${patterns})
                file(GLOB files \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${pattern}\")
                foreach(file IN LISTS files)
                    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
                                            --remove-section=.comment --remove-section=.note
                                            --enable-deterministic-archives \${file}
                                    COMMAND_ERROR_IS_FATAL ANY)
                endforeach()
            endforeach()
        endif()" COMPONENT ${component})
endfunction()
rotavist_strip_installed(runtime ${CMAKE_INSTALL_BINDIR}/rotavist ${ROTAVIST_INSTALL_LIBDIR}/*.so)
rotavist_strip_installed(development ${ROTAVIST_INSTALL_LIBDIR}/*.a)

install(EXPORT RotavistTargets NAMESPACE Rotavist:: DESTINATION ${ROTAVIST_INSTALL_CMAKEDIR}
        COMPONENT development)
export(EXPORT RotavistTargets NAMESPACE Rotavist::
       FILE ${PROJECT_BINARY_DIR}/RotavistTargets.cmake)

set(ROTAVIST_WITH_QT ${ROTAVIST_BUILD_QT})
configure_package_config_file(cmake/RotavistConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/RotavistConfig.cmake
                              INSTALL_DESTINATION ${ROTAVIST_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/RotavistConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/RotavistConfig.cmake
              ${PROJECT_BINARY_DIR}/RotavistConfigVersion.cmake
        DESTINATION ${ROTAVIST_INSTALL_CMAKEDIR} COMPONENT development)
