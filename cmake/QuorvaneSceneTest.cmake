# quorvane_add_scene_test(NAME TARGET target FRAME k GOLDEN file.png
#                         [INPUT script] [TOLERANCE pixels])
#
# A CTest test named NAME that runs the scene program TARGET headless (no X
# server: quorvane-record's off-screen GLUT), records frame k with the input
# script INPUT if given, and compares it with the golden picture GOLDEN. It
# passes when at most TOLERANCE pixels differ (default 0: the same program and
# input draw the same bytes on every run). On failure it writes NAME-actual.png
# and NAME-diff.png into the build folder of the calling CMakeLists.txt and
# prints their paths. Run the tests with QUORVANE_UPDATE_GOLDEN=1 in the
# environment to write the frames recorded as the golden pictures instead.
# Relative GOLDEN and INPUT paths are taken from the calling source folder.
function(quorvane_add_scene_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TARGET;FRAME;GOLDEN;INPUT;TOLERANCE" "")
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
  if(NOT TARGET ${arg_TARGET})
    message(FATAL_ERROR "quorvane_add_scene_test(${name}): ${arg_TARGET} is not a target (add_executable it first)")
  endif()
  if(TARGET Quorvane::scene-test)
    set(tool Quorvane::scene-test)
  elseif(TARGET quorvane-scene-test)
    set(tool quorvane-scene-test)
  else()
    message(FATAL_ERROR "quorvane_add_scene_test(${name}): quorvane-scene-test is not in this Quorvane")
  endif()
  get_filename_component(golden "${arg_GOLDEN}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(command $<TARGET_FILE:${tool}> --name ${name} --frame ${arg_FRAME} --golden ${golden}
              --out ${CMAKE_CURRENT_BINARY_DIR})
  if(arg_INPUT)
    get_filename_component(input "${arg_INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND command --input ${input})
  endif()
  if(DEFINED arg_TOLERANCE)
    list(APPEND command --tolerance ${arg_TOLERANCE})
  endif()
  add_test(NAME ${name} COMMAND ${command} $<TARGET_FILE:${arg_TARGET}>)
  set_tests_properties(${name} PROPERTIES LABELS scene TIMEOUT 120)
endfunction()
