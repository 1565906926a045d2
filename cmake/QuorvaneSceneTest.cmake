# quorvane_add_scene_test(NAME TARGET target FRAME k GOLDEN file.png
#                         [INPUT script] [TOLERANCE n | C,S,N] [TIMEOUT seconds])
#
# A CTest test named NAME that runs the scene program TARGET headless (no X
# server: quorvane-record's off-screen GLUT), records frame k with the input
# script INPUT if given (its events after frame k are not needed and are left
# out), and compares it with the golden picture GOLDEN. By default it passes
# only when the frame is the same picture, byte for byte (the same program and
# input draw the same bytes on every run). TOLERANCE n lets n pixels differ;
# TOLERANCE C,S,N is quorvane-grade's tolerance: a pixel matches if one
# within S pixels of it in the other picture is within C of 255 on each
# channel, both ways, and at most N pixels are left (docs/grading.md).
# TIMEOUT is the longest the recording may take (default 60 s). On failure
# it says how the frame differs, writes NAME-actual.png and NAME-diff.png into
# the build folder of the calling CMakeLists.txt and prints their paths. Run
# the tests with QUORVANE_UPDATE_GOLDEN=1 in the environment to write the
# frames recorded as the golden pictures instead (their folder too).
# Relative GOLDEN and INPUT paths are taken from the calling source folder.
# In a browser build (emcmake) and on Windows it adds no test: scene tests
# record their frames with quorvane-record, which runs on the Linux desktop,
# and the same CMakeLists.txt configures everywhere.
function(quorvane_add_scene_test name)
  if(EMSCRIPTEN)
    return()
  endif()
  if(WIN32)
    get_property(told GLOBAL PROPERTY quorvane_scene_tests_told)
    if(NOT told)
      message(STATUS "Quorvane: scene tests (${name} and any others) run on Linux only; none are added here")
      set_property(GLOBAL PROPERTY quorvane_scene_tests_told TRUE)
    endif()
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TARGET;FRAME;GOLDEN;INPUT;TOLERANCE;TIMEOUT" "")
  foreach(required TARGET FRAME GOLDEN)
    if(NOT arg_${required})
      message(FATAL_ERROR "quorvane_add_scene_test(${name}): ${required} is missing")
    endif()
  endforeach()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quorvane_add_scene_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_FRAME MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "quorvane_add_scene_test(${name}): FRAME must be a frame number, 1 or more, not ${arg_FRAME}")
  endif()
  if(DEFINED arg_TOLERANCE AND NOT arg_TOLERANCE MATCHES "^[0-9]+(,[0-9]+,[0-9]+)?$")
    message(FATAL_ERROR "quorvane_add_scene_test(${name}): TOLERANCE is a number of pixels, or C,S,N "
                        "(channel difference, position allowance, pixel budget), not ${arg_TOLERANCE}")
  endif()
  set(timeout 60)
  if(DEFINED arg_TIMEOUT)
    if(NOT arg_TIMEOUT MATCHES "^[1-9][0-9]*$")
      message(FATAL_ERROR "quorvane_add_scene_test(${name}): TIMEOUT is whole seconds, 1 or more, not ${arg_TIMEOUT}")
    endif()
    set(timeout ${arg_TIMEOUT})
  endif()
  if(NOT TARGET ${arg_TARGET})
    message(FATAL_ERROR "quorvane_add_scene_test(${name}): ${arg_TARGET} is not a target (add_executable it first)")
  endif()
  if(TARGET Quorvane::scene-test)
    set(tool Quorvane::scene-test)
  elseif(TARGET quorvane-scene-test)
    # Quorvane built inside this project (FetchContent, add_subdirectory):
    # building the scene builds the tool and the recorder with it.
    set(tool quorvane-scene-test)
    add_dependencies(${arg_TARGET} quorvane-scene-test)
  else()
    message(FATAL_ERROR "quorvane_add_scene_test(${name}): this Quorvane has no quorvane-scene-test "
                        "(it was built without libegl-dev, libpng-dev and libgif-dev)")
  endif()
  get_filename_component(golden "${arg_GOLDEN}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(command $<TARGET_FILE:${tool}> --name ${name} --frame ${arg_FRAME} --golden ${golden}
              --out ${CMAKE_CURRENT_BINARY_DIR} --timeout ${timeout})
  if(arg_INPUT)
    get_filename_component(input "${arg_INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND command --input ${input})
  endif()
  if(DEFINED arg_TOLERANCE)
    list(APPEND command --tolerance ${arg_TOLERANCE})
  endif()
  add_test(NAME ${name} COMMAND ${command} $<TARGET_FILE:${arg_TARGET}>)
  math(EXPR ctest_timeout "${timeout} + 60")
  set_tests_properties(${name} PROPERTIES LABELS scene TIMEOUT ${ctest_timeout})
endfunction()
