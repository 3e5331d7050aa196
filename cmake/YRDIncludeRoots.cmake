# Include roots. There is no include path common to the whole tree: each target exposes only its
# own folders, under the same names the sources include them by ("driver/sref/YSpatialReference.h"),
# through a folder of links in the build tree. A file can therefore include a header only from
# its own target and the targets that target links, and the link order of the driver's parts is
# their layering (driver/CMakeLists.txt).
set(YRD_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# yrd_expose(<target> <PUBLIC|PRIVATE|INTERFACE> <path>...): makes each path of the source tree
# (a folder or a single header) includable by that path for <target> and, unless PRIVATE, for
# whatever links it.
function(yrd_expose target scope)
  set(root ${YRD_INCLUDE_ROOTS}/${target})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
  set_property(TARGET ${target} APPEND PROPERTY YRD_INCLUDE_ROOT ${root})
endfunction()
