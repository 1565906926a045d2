# cmake --install: the viewer, the public headers under include/quorvane/
# (scene code includes <quorvane/quorvane.h>, <quorvane/draw/draw.h>, ...),
# the libraries with and without the friendly checks, the documentation their
# messages link to (share/doc/quorvane/), a CMake package and two pkg-config
# modules (quorvane, quorvane-checks). cpack -G DEB packs the same files into
# two Debian packages, one for each install component:
#   quorvane (component quorvane)   the viewer and the tools (quorvane-record,
#                                   quorvane-scene-test, quorvane-grade,
#                                   quorvane-live) and the documentation
#   libquorvane-dev (component dev) the headers, the libraries, the CMake
#                                   package and the pkg-config modules
# Whatever is installed without naming a component goes to quorvane
# (CMAKE_INSTALL_DEFAULT_COMPONENT_NAME, ../CMakeLists.txt), so a new tool
# joins that package with the one ordinary line where it is built:
#   install(TARGETS quorvane-NAME RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# An install of the web build (emcmake cmake) is the web package instead: the
# headers, the libraries built for the browser with the web layer (web/) of
# each kind, the page around the canvas (share/quorvane/web/), the
# documentation and the CMake package; no viewer, pkg-config modules or
# Debian package.
include(CMakePackageConfigHelpers)

set(QUORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvane)

# The archives keep their names on disk; scene programs link the two targets
# Quorvane::toolkit and Quorvane::viewer, which name the archives they need
# (Quorvane::toolkit_plain_library or Quorvane::toolkit_checks_library, ...).
set(quorvane_installed_libraries)
foreach(kind plain checks)
  if(kind STREQUAL "plain")
    set(suffix ${quorvane_plain})
  else()
    set(suffix _checks)
  endif()
  set_target_properties(quorvane_toolkit${suffix} PROPERTIES EXPORT_NAME toolkit_${kind}_library)
  set_target_properties(quorvane_scene${suffix} PROPERTIES EXPORT_NAME face_${kind}_library)
  set_target_properties(quorvane_shell${suffix} PROPERTIES EXPORT_NAME shell_${kind}_library)
  list(APPEND quorvane_installed_libraries quorvane_toolkit${suffix} quorvane_scene${suffix} quorvane_shell${suffix})
  if(EMSCRIPTEN)
    set_target_properties(quorvane_web${suffix} PROPERTIES EXPORT_NAME web_${kind}_library)
    list(APPEND quorvane_installed_libraries quorvane_web${suffix})
  endif()
endforeach()

if(EMSCRIPTEN)
  list(APPEND quorvane_installed_libraries quorvane_gl)
  install(FILES web/shell.html web/page.js DESTINATION ${quorvane_web_files} COMPONENT dev)
else()
  install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS ${quorvane_installed_libraries} quorvane_toolkit_gl quorvane_viewer
        EXPORT QuorvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
foreach(header ${quorvane_public_headers})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvane/${folder} COMPONENT dev)
endforeach()
# What the checks' messages link to, with the pictures and pages it links to.
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The acknowledgements the text font's licence asks to go with its data.
install(FILES draw/font/HERSHEY-LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# quorvane-record and the off-screen GLUT it preloads, quorvane-scene-test
# behind the package's quorvane_add_scene_test (Quorvane::record,
# Quorvane::scene-test), and quorvane-grade.
if(QUORVANE_OFFSCREEN_BUILT)
  set_target_properties(quorvane-record PROPERTIES EXPORT_NAME record)
  set_target_properties(quorvane-scene-test PROPERTIES EXPORT_NAME scene-test)
  install(TARGETS quorvane-record quorvane-scene-test EXPORT QuorvaneTargets
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS quorvane-grade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS quorvane_offscreen_glut LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorvane)
endif()
install(EXPORT QuorvaneTargets NAMESPACE Quorvane:: DESTINATION ${QUORVANE_CMAKE_DIR} COMPONENT dev)
# The Windows zip also carries the static freeglut, libpng and zlib that scene
# programs link, their headers and their licences, and the package file that
# makes targets of them (scripts/windows.sh builds them).
if(QUORVANE_WINDOWS_DEPS)
  install(FILES ${QUORVANE_WINDOWS_DEPS}/lib/libglut.a ${QUORVANE_WINDOWS_DEPS}/lib/libpng16.a
                ${QUORVANE_WINDOWS_DEPS}/lib/libjpeg.a ${QUORVANE_WINDOWS_DEPS}/lib/libz.a DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
  install(DIRECTORY ${QUORVANE_WINDOWS_DEPS}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
          COMPONENT dev PATTERN libpng16 EXCLUDE)  # the same headers again, under libpng's versioned name
  install(DIRECTORY ${QUORVANE_WINDOWS_DEPS}/licenses/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/third-party COMPONENT dev)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/QuorvaneWindowsDeps.cmake DESTINATION ${QUORVANE_CMAKE_DIR} COMPONENT dev)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuorvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorvaneConfig.cmake INSTALL_DESTINATION ${QUORVANE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorvaneConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvaneConfig.cmake ${PROJECT_BINARY_DIR}/QuorvaneConfigVersion.cmake
        ${CMAKE_CURRENT_LIST_DIR}/QuorvaneSceneTest.cmake ${CMAKE_CURRENT_LIST_DIR}/QuorvaneWeb.cmake
        DESTINATION ${QUORVANE_CMAKE_DIR} COMPONENT dev)
if(EMSCRIPTEN)
  return()
endif()

# The .pc file finds its prefix from where it lies, so the same file serves an
# install under any prefix and the Debian package under /usr.
file(RELATIVE_PATH QUORVANE_PC_TO_PREFIX
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" QUORVANE_PC_TO_PREFIX "${QUORVANE_PC_TO_PREFIX}")
# On Windows the zip's own static libraries take the place of the system's
# modules, and a program links them all statically.
if(QUORVANE_WINDOWS_DEPS)
  set(QUORVANE_PC_REQUIRES "")
  set(QUORVANE_PC_CFLAGS " -DFREEGLUT_STATIC")
  set(QUORVANE_PC_LIBS " -lglut -lpng16 -ljpeg -lz -lglu32 -lopengl32 -lwinmm -lgdi32 -static")
else()
  set(QUORVANE_PC_REQUIRES "glut glu gl libpng libjpeg")
  set(QUORVANE_PC_CFLAGS "")
  set(QUORVANE_PC_LIBS "")
endif()
set(QUORVANE_PC_NAME quorvane)
set(QUORVANE_PC_WHICH "without the friendly checks")
set(QUORVANE_PC_SUFFIX "")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvane.pc.in ${PROJECT_BINARY_DIR}/quorvane.pc @ONLY)
set(QUORVANE_PC_NAME quorvane-checks)
set(QUORVANE_PC_WHICH "with the friendly checks, for Debug builds")
set(QUORVANE_PC_SUFFIX _checks)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvane.pc.in ${PROJECT_BINARY_DIR}/quorvane-checks.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorvane.pc ${PROJECT_BINARY_DIR}/quorvane-checks.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

if(WIN32)
  return()  # no Debian package of a Windows build: scripts/windows.sh zips the install
endif()

# The Debian packages, everything above under /usr. quorvane runs what it
# installs: the libraries its programs link (found by dpkg-shlibdeps) and
# Mesa's drivers, loaded at run time (GL for the viewer, EGL for
# quorvane-record). libquorvane-dev builds scenes: a compiler and the GL,
# GLU, GLUT and libpng development files (the viewer library writes
# screenshots through libpng), and quorvane, whose tools its CMake package
# names (quorvane_add_scene_test runs quorvane-scene-test). CMake or
# pkg-config, whichever a scene is built with, is the user's to install.
# Both replace the single quorvane package of before (0.1.0, no revision),
# which held all of it: packaging revision 2 is the split.
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvane developers <quorvane@localhost>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 2)
set(quorvane_deb_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})

set(CPACK_DEBIAN_QUORVANE_PACKAGE_NAME quorvane)
set(CPACK_DEBIAN_QUORVANE_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_QUORVANE_DESCRIPTION "The viewer and its tools: quorvane, the viewer with \
its bouncing face; quorvane-record, which runs a scene program off-screen and keeps its frames as PNGs \
and an animated GIF; quorvane-scene-test, which holds a frame to a golden picture; quorvane-grade, which \
grades a class's scene programs against a reference, each built and run contained; quorvane-live, which \
rebuilds a scene on every save and swaps it into a window that stays open; and the documentation.")
set(CPACK_DEBIAN_QUORVANE_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_QUORVANE_PACKAGE_DEPENDS "libgl1-mesa-dri, libegl-mesa0")
# quorvane-live builds scenes, and quorvane-grade submissions, with the headers
# and the compiler libquorvane-dev brings (quorvane-grade through pkg-config);
# quorvane-grade contains them with bubblewrap (without it, it runs them with
# the limits but no sandbox, and says so).
set(CPACK_DEBIAN_QUORVANE_PACKAGE_RECOMMENDS "libquorvane-dev, bubblewrap, pkg-config")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libquorvane-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION "For building scenes: the headers (<quorvane/quorvane.h>), the \
libraries with and without the friendly checks, the CMake package (find_package(Quorvane)) and the \
pkg-config modules quorvane and quorvane-checks.")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
  "quorvane (= ${quorvane_deb_version}), g++ | c++-compiler, freeglut3-dev, libglu1-mesa-dev, libgl-dev, libpng-dev, libjpeg-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "cmake, pkg-config")
set(CPACK_DEBIAN_DEV_PACKAGE_BREAKS "quorvane (<< 0.1.0-2~)")  # the single package
set(CPACK_DEBIAN_DEV_PACKAGE_REPLACES "quorvane (<< 0.1.0-2~)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
