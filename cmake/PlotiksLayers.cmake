# plotiks_layer_check(<target> FORBID <folder>...)
#
# Fails the build of <target> when one of its own sources includes a header of
# a FORBID folder (a layer above it): the ui libraries share one include root,
# so the compiler alone would let such an include through.
function(plotiks_layer_check target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FORBID")
  get_target_property(sources ${target} SOURCES)
  set(files)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(h|cpp)$" AND EXISTS "${source}")
      list(APPEND files "${source}")
    endif()
  endforeach()
  list(JOIN arg_FORBID "|" forbid)
  list(JOIN files "|" file_list)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_layers.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFORBID=${forbid}" "-DFILES=${file_list}" "-DSTAMP=${stamp}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layers)
endfunction()
