# layer_headers(<target> <folder>...)
#
# Gives the target, and whoever links it PUBLIC, the headers of these folders and no others:
# each folder gets an include root of its own in the build tree, holding nothing but a link to
# the folder, so that "folder/x.hpp" is found only by the sources of a library that links the
# folder's layer. An include across the layering then fails to compile.
function(layer_headers target)
  foreach(folder IN LISTS ARGN)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
  endforeach()
endfunction()
