# The core's include floors, checked whenever a core file changes (a target outside src/rotavist/core/, so
# it is no library of the core).
# base < outside < services < config < control; see docs/architecture.md.
file(GLOB_RECURSE ROTAVIST_CORE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/rotavist/core/*.h
     ${PROJECT_SOURCE_DIR}/src/rotavist/core/*.cpp)
set(ROTAVIST_FLOOR_CHECK ${PROJECT_SOURCE_DIR}/cmake/check_core_floors.cmake)
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/core_floors.stamp
    COMMAND ${CMAKE_COMMAND} -DCORE_DIR=${PROJECT_SOURCE_DIR}/src/rotavist/core -P ${ROTAVIST_FLOOR_CHECK}
    COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/core_floors.stamp
    DEPENDS ${ROTAVIST_CORE_FILES} ${ROTAVIST_FLOOR_CHECK}
    COMMENT "Checking the core's include floors")
add_custom_target(rotavist_core_floors DEPENDS ${PROJECT_BINARY_DIR}/core_floors.stamp)
add_dependencies(rotavist_core rotavist_core_floors)
