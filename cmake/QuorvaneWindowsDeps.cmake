# The static freeglut, libpng, libjpeg and zlib that scripts/windows.sh builds for
# Windows and ships in the zip's lib/, as the targets the viewer links:
# GLUT::GLUT, PNG::PNG, JPEG::JPEG and ZLIB::ZLIB. Used by the Windows build of this tree
# and by the zip's CMake package, so a scene program links exactly these,
# whatever other copies the compiler's folders hold (a target already defined,
# by an earlier find_package of the caller's, is left as it is).
#   quorvane_windows_dependencies(PREFIX)   PREFIX holds include/ and lib/
function(quorvane_windows_dependencies prefix)
  foreach(file lib/libz.a lib/libpng16.a lib/libjpeg.a lib/libglut.a include/GL/freeglut.h include/png.h
               include/jpeglib.h)
    if(NOT EXISTS ${prefix}/${file})
      message(FATAL_ERROR "${prefix}/${file} is missing: the Windows libraries come from scripts/windows.sh")
    endif()
  endforeach()
  if(NOT TARGET ZLIB::ZLIB)
    add_library(ZLIB::ZLIB STATIC IMPORTED)
    set_target_properties(ZLIB::ZLIB PROPERTIES
      IMPORTED_LOCATION ${prefix}/lib/libz.a INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)
  endif()
  if(NOT TARGET PNG::PNG)
    add_library(PNG::PNG STATIC IMPORTED)
    set_target_properties(PNG::PNG PROPERTIES
      IMPORTED_LOCATION ${prefix}/lib/libpng16.a INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
      INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  endif()
  if(NOT TARGET JPEG::JPEG)
    add_library(JPEG::JPEG STATIC IMPORTED)
    set_target_properties(JPEG::JPEG PROPERTIES
      IMPORTED_LOCATION ${prefix}/lib/libjpeg.a INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)
  endif()
  if(NOT TARGET GLUT::GLUT)
    add_library(GLUT::GLUT STATIC IMPORTED)
    # FREEGLUT_STATIC: its header declares the functions for a static library
    # (no dllimport). -static: a program needs no DLL beside it, not even GCC's
    # runtime, so it runs from Explorer as from the shell that built it.
    set_target_properties(GLUT::GLUT PROPERTIES
      IMPORTED_LOCATION ${prefix}/lib/libglut.a INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
      INTERFACE_COMPILE_DEFINITIONS FREEGLUT_STATIC
      INTERFACE_LINK_LIBRARIES "glu32;opengl32;winmm;gdi32"
      INTERFACE_LINK_OPTIONS -static)
  endif()
  # The variables FindGLUT and FindPNG set, for what reads them.
  set(GLUT_FOUND TRUE PARENT_SCOPE)
  set(GLUT_INCLUDE_DIR ${prefix}/include PARENT_SCOPE)
  set(PNG_FOUND TRUE PARENT_SCOPE)
  set(PNG_INCLUDE_DIRS ${prefix}/include PARENT_SCOPE)
  set(JPEG_FOUND TRUE PARENT_SCOPE)
  set(JPEG_INCLUDE_DIRS ${prefix}/include PARENT_SCOPE)
endfunction()
