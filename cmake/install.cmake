# cmake --install: the viewer, the public headers under include/quorvane/ (so
# scene code includes "draw/draw.h", "geom/types.h", "shell/viewer.h" as code
# in this tree does), the libraries, a CMake package and a pkg-config file.
# cpack -G DEB packs the same files into a Debian package.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvane)

# The archives keep their names on disk; scene programs link the two targets
# Quorvane::toolkit and Quorvane::viewer, which name the archives they need.
set_target_properties(quorvane_toolkit PROPERTIES EXPORT_NAME toolkit_library)
set_target_properties(quorvane_scene PROPERTIES EXPORT_NAME face_library)
set_target_properties(quorvane_shell PROPERTIES EXPORT_NAME shell_library)

install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quorvane_toolkit quorvane_scene quorvane_shell quorvane_toolkit_gl quorvane_viewer
        EXPORT QuorvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY draw geom shell scene
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvane
        FILES_MATCHING PATTERN "*.h")
# quorvane-record and the off-screen GLUT it preloads, and quorvane-scene-test
# behind the package's quorvane_add_scene_test (Quorvane::record,
# Quorvane::scene-test).
if(QUORVANE_OFFSCREEN_BUILT)
  set_target_properties(quorvane-record PROPERTIES EXPORT_NAME record)
  set_target_properties(quorvane-scene-test PROPERTIES EXPORT_NAME scene-test)
  install(TARGETS quorvane-record quorvane-scene-test EXPORT QuorvaneTargets
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS quorvane_offscreen_glut LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorvane)
endif()
install(EXPORT QuorvaneTargets NAMESPACE Quorvane:: DESTINATION ${QUORVANE_CMAKE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuorvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorvaneConfig.cmake INSTALL_DESTINATION ${QUORVANE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorvaneConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvaneConfig.cmake ${PROJECT_BINARY_DIR}/QuorvaneConfigVersion.cmake
        ${CMAKE_CURRENT_LIST_DIR}/QuorvaneSceneTest.cmake DESTINATION ${QUORVANE_CMAKE_DIR})

# The .pc file finds its prefix from where it lies, so the same file serves an
# install under any prefix and the Debian package under /usr.
file(RELATIVE_PATH QUORVANE_PC_TO_PREFIX
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" QUORVANE_PC_TO_PREFIX "${QUORVANE_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvane.pc.in ${PROJECT_BINARY_DIR}/quorvane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorvane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The Debian package: everything above under /usr, with what a scene program
# needs to build and run (a compiler, CMake, pkg-config, the GL, GLU and GLUT
# development files, Mesa's drivers), and what quorvane-record runs on (Mesa's
# EGL, libpng, giflib).
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Quorvane developers <quorvane@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "build-essential, cmake, pkg-config, freeglut3-dev, libglu1-mesa-dev, libgl-dev, libglut3.12, libglu1-mesa, libgl1, libgl1-mesa-dri, libegl1, libegl-mesa0, libopengl0, libpng16-16, libgif7")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
