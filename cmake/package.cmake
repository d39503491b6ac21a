# `cmake --build <tree> --target package`: Debian packages of what cmake/install.cmake installs,
# for /usr (the PAM file in /etc from the `package` preset's prefix /usr): rotavist (runtime), rotavist-sample (the sample line, architecture-independent) and
# rotavist-dev (development). Built from the `package` preset, with Debian's hardening flags.
include(${CMAKE_CURRENT_LIST_DIR}/dev_dependencies.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rotavist)
set(CPACK_PACKAGE_VENDOR "Rotavist")
set(CPACK_PACKAGE_CONTACT "Rotavist maintainers <maintainers@rotavist.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime sample development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The command, Rotavist.so and the window plugin, without their symbols; the archives are
# stripped as dh_strip does (cmake/install.cmake).
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME rotavist)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Production figures of one packing-line machine
Rotavist is the display control of a packing-line HMI: for one machine and
the shift the operator picks it shows eight rows of caption, duration and
share bar, the total, a summary figure and the shift's date and times.
.
This package has the rotavist command (run, demo, show, snapshot, export,
report, check, simulate, publish), the control Rotavist.so, a systemd user
unit for a desktop session and a kiosk system unit for a panel PC.")
# The libraries the command links, as dpkg-shlibdeps finds them; Qt's platform plugins and a
# font are loaded at run time, so no linker sees them.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS rotavist-sample)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "cage, qt6-wayland")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst
                                               ${PROJECT_SOURCE_DIR}/packaging/postrm
                                               ${PROJECT_SOURCE_DIR}/packaging/conffiles)

set(CPACK_DEBIAN_SAMPLE_PACKAGE_NAME rotavist-sample)
set(CPACK_DEBIAN_SAMPLE_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_SAMPLE_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_SAMPLE_DESCRIPTION "Sample line for the Rotavist display
A whole line directory for the rotavist command: its layout file, pictures,
language tables, process variables, current sheets and archived shifts.
The rotavist command runs on a copy of it when no line is named; it is also
the start of a real line (cp -r /usr/share/rotavist/sample /srv/rotavist/line).")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME rotavist-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Rotavist display control for embedding in a Qt HMI
The headers, the static libraries of the stand-ins and of the Qt host, and
the CMake package (find_package(Rotavist)) with the targets Rotavist::core,
Rotavist::platform and Rotavist::qt.")
rotavist_dev_dependencies(rotavist_dev_packages ${rotavist_libraries})
list(PREPEND rotavist_dev_packages "rotavist (= ${PROJECT_VERSION})")
list(JOIN rotavist_dev_packages ", " CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS)

include(CPack)
