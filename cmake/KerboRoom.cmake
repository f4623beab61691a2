# Every header is included by its room and name ("conversion/LineList.h").
# A library exposes an include folder of its own that holds its room alone,
# so code can include only the rooms whose libraries it links: the layering
# (conversion, then files, then cli and ui) is kept by the build itself.
function(kerbo_room target room)
  set(root "${PROJECT_BINARY_DIR}/rooms/${target}")
  get_filename_component(parent "${root}/${room}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${root}/${room}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${room}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()
