# Debian's hardening for the optimised builds the package is made from: the
# flags dpkg-buildflags gives with every hardening feature on (fortified
# functions, stack protector, full RELRO with BIND_NOW). Debug and sanitizer
# builds stay as they are: fortification needs the optimiser, and the
# sanitizers bring checks of their own. The Windows build is no Debian
# package and MinGW's linker knows none of the ELF options.

find_program(KERBO_DPKG_BUILDFLAGS dpkg-buildflags)
set(kerbo_hardening_default OFF)
if(KERBO_DPKG_BUILDFLAGS AND NOT WIN32 AND NOT KERBO_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(kerbo_hardening_default ON)
endif()
option(KERBO_DEBIAN_HARDENING "Build with the hardening flags of dpkg-buildflags" ${kerbo_hardening_default})

if(KERBO_DEBIAN_HARDENING)
  if(NOT KERBO_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "KERBO_DEBIAN_HARDENING needs dpkg-buildflags (Debian: dpkg-dev)")
  endif()
  function(kerbo_buildflags variable out)
    # Run in the source folder, so that -ffile-prefix-map names it.
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              "${KERBO_DPKG_BUILDFLAGS}" --get ${variable}
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${flags}" PARENT_SCOPE)
  endfunction()
  kerbo_buildflags(CPPFLAGS cppflags)
  kerbo_buildflags(CXXFLAGS cxxflags)
  kerbo_buildflags(LDFLAGS ldflags)
  # Before the build type's own flags, which keep the last word on -O and -g.
  string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${ldflags}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${ldflags}")
endif()
