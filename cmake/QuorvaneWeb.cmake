# quorvane_web_page(TARGET): in a browser build (emcmake cmake), makes the
# scene program TARGET a web page: TARGET.html, the page around the canvas
# (the heading with the window's title, the canvas, the line on how to orbit
# where a left drag orbits, the status line), beside TARGET.js and
# TARGET.wasm. Emscripten would otherwise make only the .js and the .wasm.
# On the desktop it does nothing, so one CMakeLists.txt serves both. Part of the CMake package and of a build
# of Quorvane inside another project (FetchContent, add_subdirectory).
function(quorvane_web_page target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "quorvane_web_page: there is no target ${target}; call it after add_executable(${target} ...)")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "quorvane_web_page: ${target} is not a program; give it the target of add_executable")
  endif()
  if(EMSCRIPTEN)
    set_target_properties(${target} PROPERTIES SUFFIX .html)
  endif()
endfunction()
