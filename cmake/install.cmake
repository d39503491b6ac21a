# What `cmake --install` puts under a prefix, and the Rotavist CMake package that lets another
# project use the libraries as Rotavist::core, Rotavist::platform and Rotavist::qt, from this
# build tree or from the prefix.
#
# Components: "runtime" is what a panel PC runs (the command, Rotavist.so, the window plugin the
# command opens for its Qt commands, the sample line, the man page, the systemd unit); "development" adds headers, the static archives and the package.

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

install(DIRECTORY sample/ DESTINATION ${ROTAVIST_INSTALL_SAMPLEDIR} COMPONENT runtime
        PATTERN errors.log EXCLUDE)
# The language tables once more on their own, for an integrator setting up a new line.
install(DIRECTORY sample/languages/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rotavist/languages
        COMPONENT runtime)
install(FILES docs/rotavist.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
# A user unit: the control needs the operator's graphical session.
install(FILES packaging/rotavist.service DESTINATION lib/systemd/user COMPONENT runtime)
# System units: yesterday's report of a line every morning, as a user made for the run.
install(FILES packaging/rotavist-report@.service packaging/rotavist-report@.timer
        DESTINATION lib/systemd/system COMPONENT runtime)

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
