# The warnings of the project's own code, as the interface target
# kerbo_warnings: every target defined in this source tree links it PRIVATE,
# first among its links, so that the warnings stand before what the other
# links bring (Qt's -fPIC). Imported targets such as Qt, QScintilla,
# GoogleTest and Google Benchmark do not, and their headers come in as system
# headers. With KERBO_WERROR (CI) warnings are errors.

add_library(kerbo_warnings INTERFACE)
target_compile_options(kerbo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wmissing-declarations -Wconversion
  $<$<BOOL:${KERBO_WERROR}>:-Werror>)
