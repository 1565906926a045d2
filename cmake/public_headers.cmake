# The headers a scene includes, as <quorvane/PATH>: the same files in this tree
# (under build/include/quorvane/, as links to the sources) and in an install
# (under include/quorvane/). Every other header is internal to the libraries:
# not installed, and reachable only by code in this tree that names it.
set(quorvane_public_headers
  quorvane.h gl.h
  geom/types.h geom/values.h geom/fmath.h geom/vector.h geom/matrix.h geom/angles.h
  draw/draw.h draw/color.h draw/lines.h draw/polygons.h draw/points2d.h draw/ellipse.h draw/shapes.h
  draw/mesh.h draw/mesh_builders.h draw/text.h
  draw/palette.h draw/points.h draw/solids.h draw/transform.h draw/lights.h draw/random.h
  draw/image.h draw/model.h
  scene/bouncing_face.h
  shell/viewer.h shell/axes.h shell/camera.h shell/frame.h shell/keys.h shell/kept.h
)

set(quorvane_include_dir ${PROJECT_BINARY_DIR}/include)
file(REMOVE_RECURSE ${quorvane_include_dir}/quorvane)  # no link left behind by a header made internal
foreach(header ${quorvane_public_headers})
  get_filename_component(folder ${quorvane_include_dir}/quorvane/${header} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${quorvane_include_dir}/quorvane/${header}
       SYMBOLIC COPY_ON_ERROR)
endforeach()
