# Included by quorvane-live at the end of every project() of a scene's CMake
# project (CMAKE_PROJECT_INCLUDE): once the whole project is read, the
# executable target QUORVANE_LIVE_TARGET is built again as a loadable library,
# quorvane_live_scene, from the same sources with the same flags. The
# Quorvane libraries are left out of it (the window's process has them, with
# the state every build shares); their headers come from quorvane-live's own
# (QUORVANE_LIVE_INCLUDE), so a build always matches the process it loads in.
get_property(quorvane_live_deferred GLOBAL PROPERTY QUORVANE_LIVE_DEFERRED)
if(NOT quorvane_live_deferred)
  set_property(GLOBAL PROPERTY QUORVANE_LIVE_DEFERRED ON)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quorvane_live_scene_library)
endif()

function(quorvane_live_scene_library)
  set(target ${QUORVANE_LIVE_TARGET})
  if(NOT TARGET ${target})
    message(FATAL_ERROR "quorvane-live: the project has no target ${target}")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "quorvane-live: ${target} is not an executable target (it is ${type})")
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(absolute_sources)
  foreach(source ${sources})
    if(source MATCHES "^\\$<" OR IS_ABSOLUTE "${source}")
      list(APPEND absolute_sources "${source}")
    else()
      list(APPEND absolute_sources "${source_dir}/${source}")
    endif()
  endforeach()
  add_library(quorvane_live_scene MODULE ${absolute_sources})
  # Compiled as the program is, and as quorvane-live builds a single file:
  # no GNU unique symbols, which would keep every build loaded.
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES CXX_STANDARD
                   CXX_STANDARD_REQUIRED CXX_EXTENSIONS)
    get_target_property(value ${target} ${property})
    if(NOT value STREQUAL "value-NOTFOUND")
      set_property(TARGET quorvane_live_scene PROPERTY ${property} "${value}")
    endif()
  endforeach()
  target_compile_features(quorvane_live_scene PRIVATE cxx_std_17)
  target_compile_options(quorvane_live_scene PRIVATE -fno-gnu-unique -ffp-contract=off)
  target_include_directories(quorvane_live_scene SYSTEM PRIVATE ${QUORVANE_LIVE_INCLUDE})
  # What it links, but Quorvane's targets and what they bring (GL, GLU, GLUT:
  # the window's process has them): a library of the project stays.
  get_target_property(links ${target} LINK_LIBRARIES)
  if(links)
    foreach(link ${links})
      if(link MATCHES "^Quorvane::|^quorvane_|^OpenGL::|^GLUT::|^PNG::")
        continue()
      endif()
      target_link_libraries(quorvane_live_scene PRIVATE ${link})
    endforeach()
  endif()
  set_target_properties(quorvane_live_scene PROPERTIES PREFIX "" SUFFIX ".so"
                        LIBRARY_OUTPUT_DIRECTORY ${QUORVANE_LIVE_OUTPUT})
endfunction()
