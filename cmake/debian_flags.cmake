# With ROTAVIST_DEBIAN_FLAGS (the `package` preset): the compiler and linker flags Debian builds
# its packages with, from dpkg-buildflags, all hardening features on (fortified functions, stack
# protector, read-only relocations bound at start-up).
option(ROTAVIST_DEBIAN_FLAGS "Build with the flags of dpkg-buildflags, as Debian packages are" OFF)
if(ROTAVIST_DEBIAN_FLAGS)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    function(rotavist_buildflag name out)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${DPKG_BUILDFLAGS} --get ${name}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
        set(${out} "${flags}" PARENT_SCOPE)
    endfunction()
    rotavist_buildflag(CPPFLAGS cppflags)
    rotavist_buildflag(CXXFLAGS cxxflags)
    rotavist_buildflag(LDFLAGS ldflags)
    # Without -g: the packages' binaries are stripped, and debug information only slows the build.
    string(REGEX REPLACE "(^| )-g( |$)" " " cxxflags "${cxxflags}")
    string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags}")
    foreach(kind IN ITEMS EXE SHARED MODULE)
        string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${ldflags}")
    endforeach()
endif()
