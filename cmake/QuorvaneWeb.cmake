# quorvane_web_page(TARGET [FILES file...]): in a browser build (emcmake
# cmake), makes the scene program TARGET a web page: TARGET.html, the page
# around the canvas (the heading with the window's title, the canvas, the
# line on how to orbit where a left drag orbits, the status line), beside
# TARGET.js and TARGET.wasm. Emscripten would otherwise make only the .js and
# the .wasm.
#
# The files a scene loads (loadImage, loadModel) are packed with the page, at
# its root, where the scene's relative paths find them: the FILES given
# (relative to this folder), or without FILES every picture and model file
# beside the program's first source file (.png, .jpg, .jpeg, .obj, .mtl,
# .stl, in any case). They become TARGET.data beside the page, loaded before
# the scene starts; pictures are decoded then by the browser's own decoder.
#
# On the desktop it does nothing, so one CMakeLists.txt serves both. Part of
# the CMake package and of a build of Quorvane inside another project
# (FetchContent, add_subdirectory).
function(quorvane_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 page "" "" "FILES")
  if(NOT TARGET ${target})
    message(FATAL_ERROR "quorvane_web_page: there is no target ${target}; call it after add_executable(${target} ...)")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "quorvane_web_page: ${target} is not a program; give it the target of add_executable")
  endif()
  if(page_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quorvane_web_page: ${page_UNPARSED_ARGUMENTS}: only FILES may follow the target")
  endif()
  set(files)
  foreach(file ${page_FILES})
    get_filename_component(full ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${full})
      message(FATAL_ERROR "quorvane_web_page: ${target}'s file ${file} does not exist (${full})")
    endif()
    list(APPEND files ${full})
  endforeach()
  if(NOT page_FILES)
    get_target_property(sources ${target} SOURCES)
    list(GET sources 0 first)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_filename_component(first ${first} ABSOLUTE BASE_DIR ${source_dir})
    get_filename_component(folder ${first} DIRECTORY)
    file(GLOB beside LIST_DIRECTORIES false ${folder}/*)
    foreach(file ${beside})
      get_filename_component(extension ${file} LAST_EXT)
      string(TOLOWER "${extension}" extension)
      if(extension MATCHES "^\\.(png|jpe?g|obj|mtl|stl)$")
        list(APPEND files ${file})
      endif()
    endforeach()
  endif()
  if(EMSCRIPTEN)
    set_target_properties(${target} PROPERTIES SUFFIX .html)
    if(files)
      foreach(file ${files})
        get_filename_component(name ${file} NAME)
        # At the page's root, under its own name: where "name" finds it.
        target_link_options(${target} PRIVATE "SHELL:--preload-file \"${file}@/${name}\"")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${file})
      endforeach()
      # Pictures decoded by the browser while the page loads (web/README.md).
      target_link_options(${target} PRIVATE --use-preload-plugins)
    endif()
  endif()
endfunction()
