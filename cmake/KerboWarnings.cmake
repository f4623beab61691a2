# The warnings of the project's own code, as the interface target
# kerbo_warnings: every target defined in this source tree links it
# (kerbo_warn_everywhere, called once all of them exist), imported ones such
# as Qt, QScintilla, GoogleTest and Google Benchmark do not, and their headers
# come in as system headers. With KERBO_WERROR (CI) warnings are errors.

add_library(kerbo_warnings INTERFACE)
target_compile_options(kerbo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wmissing-declarations -Wconversion
  $<$<BOOL:${KERBO_WERROR}>:-Werror>)

function(kerbo_warn_targets_of folder)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      # First among the target's links: the warnings stand before what the
      # other links bring (Qt's -fPIC), where add_compile_options put them,
      # so that the compile commands and the shared compiler cache stay.
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT links)
        set(links)
      endif()
      set_property(TARGET ${target} PROPERTY LINK_LIBRARIES kerbo_warnings ${links})
    endif()
  endforeach()
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    kerbo_warn_targets_of("${subfolder}")
  endforeach()
endfunction()

function(kerbo_warn_everywhere)
  kerbo_warn_targets_of("${PROJECT_SOURCE_DIR}")
endfunction()
