# `cmake --build <tree> --target package`: Debian packages of what cmake/install.cmake installs,
# rotavist (runtime) and rotavist-dev (development), for /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rotavist)
set(CPACK_PACKAGE_VENDOR "Rotavist")
set(CPACK_PACKAGE_CONTACT "Rotavist maintainers <rotavist@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Production figures of one packing-line machine")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME rotavist)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION misc)
# The libraries the command links, as dpkg-shlibdeps finds them; Qt's platform plugins and a
# font are loaded at run time, so no linker sees them.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-dejavu-extra")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME rotavist-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "rotavist (= ${PROJECT_VERSION}), qt6-base-dev, nlohmann-json3-dev, libxlsxwriter-dev, libmosquitto-dev, libssl-dev, pkg-config")

include(CPack)
