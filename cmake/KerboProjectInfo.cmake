# The project's names and version as the code sees them: the interface target
# kerbo_project_info carries them as compile definitions, the one way they
# reach C++ (kerbo-rte's --version and --help, the GPX creator, the window's
# ui/AppInfo.h and the tests that compare with them). Everything it names is
# declared in the top CMakeLists.txt.

# The licence text where the installed programs' users find it: the Debian
# package's copyright file, or LICENSE.txt in the Windows programs' folder.
if(WIN32)
  set(KERBO_LICENSE_FILE "LICENSE.txt im Programmordner")
else()
  set(KERBO_LICENSE_FILE "${KERBO_PACKAGE_DOCDIR}/copyright")
endif()

add_library(kerbo_project_info INTERFACE)
target_compile_definitions(kerbo_project_info INTERFACE
  KERBO_VERSION="${PROJECT_VERSION}"
  KERBO_FILE_DESCRIPTION="${PROJECT_DESCRIPTION}"
  KERBO_TITLE="${KERBO_TITLE}"
  KERBO_APP_ID="${KERBO_APP_ID}"
  KERBO_MAKER="${KERBO_MAKER}"
  KERBO_COPYRIGHT_YEAR="${KERBO_COPYRIGHT_YEAR}"
  KERBO_BUG_REPORTS="${KERBO_BUG_REPORTS}"
  KERBO_LICENSE_FILE="${KERBO_LICENSE_FILE}")
