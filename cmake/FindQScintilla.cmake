# QScintilla for Qt 6 as the imported target QScintilla::QScintilla. Debian's
# package ships no CMake package of its own: the library sits with the
# system's, its headers (Qsci/) with Qt's, which Qt6::Widgets brings; the
# Windows build finds both in its prefix.

find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
find_library(QScintilla_LIBRARY qscintilla2_qt6)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(QScintilla REQUIRED_VARS QScintilla_LIBRARY)

if(QScintilla_FOUND AND NOT TARGET QScintilla::QScintilla)
  add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
  set_target_properties(QScintilla::QScintilla PROPERTIES
    IMPORTED_LOCATION "${QScintilla_LIBRARY}"
    INTERFACE_LINK_LIBRARIES Qt6::Widgets)
  # QScintilla's headers declare its classes imported from the DLL only when
  # told so. Without it a program takes the addresses of QScintilla's
  # signals from its own import stubs, which Qt does not recognise:
  # connecting to them fails and the text areas report no edit.
  if(WIN32)
    set_property(TARGET QScintilla::QScintilla PROPERTY INTERFACE_COMPILE_DEFINITIONS QSCINTILLA_DLL)
  endif()
endif()
