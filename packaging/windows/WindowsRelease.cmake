# What a Windows installation holds, and the install rules that lay it out:
# one folder with both programs, the DLLs they load, Qt's plugins in the
# folders Qt looks for beside the program, the German texts in translations/,
# and README and licence as Windows text files. Both the installer and the
# portable zip are made from these rules.

set(prefix "${KERBO_WINDOWS_PREFIX}")
if(NOT prefix)
  message(FATAL_ERROR "KERBO_WINDOWS_PREFIX is not set: configure with cmake/mingw-w64.cmake")
endif()

# The libraries both programs load: Qt and QScintilla for the window, the
# MinGW runtime for both (kerbo-rte needs it too).
set(KERBO_WINDOWS_RUNTIME_DLLS
  libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
set(KERBO_WINDOWS_GUI_DLLS
  Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll qscintilla2_qt6.dll)
# Plugin folder and file: the window system and the style. Qt finds them in
# these folders beside the program.
set(KERBO_WINDOWS_PLUGINS
  platforms/qwindows.dll
  styles/qwindowsvistastyle.dll)

# The German texts (KERBO_WINDOWS_TRANSLATIONS) and the copies beside the
# programs of the build: cmake/WindowsTranslations.cmake.

# README and licence with CR LF line ends, which every Windows editor shows.
set(windows_text "${gen}/windows/text")
foreach(pair "README.md=README.txt" "LICENSE=LICENSE.txt")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  file(READ "${PROJECT_SOURCE_DIR}/${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${windows_text}/${target}.new" "${text}")
  file(COPY_FILE "${windows_text}/${target}.new" "${windows_text}/${target}" ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${source}")
endforeach()

# Everything in one folder: the installer's and the zip's root.
install(TARGETS kerbo-rte RUNTIME DESTINATION .)
install(FILES "${windows_text}/README.txt" "${windows_text}/LICENSE.txt" DESTINATION .)
list(TRANSFORM KERBO_WINDOWS_RUNTIME_DLLS PREPEND "${prefix}/bin/" OUTPUT_VARIABLE runtime_dlls)
install(FILES ${runtime_dlls} DESTINATION .)
set(installed_dlls ${KERBO_WINDOWS_RUNTIME_DLLS})
if(TARGET ${KERBO_GUI_EXECUTABLE})
  kerbo_translations_beside(${KERBO_GUI_EXECUTABLE})
  install(TARGETS ${KERBO_GUI_EXECUTABLE} RUNTIME DESTINATION .)
  list(TRANSFORM KERBO_WINDOWS_GUI_DLLS PREPEND "${prefix}/bin/" OUTPUT_VARIABLE gui_dlls)
  install(FILES ${gui_dlls} DESTINATION .)
  foreach(plugin IN LISTS KERBO_WINDOWS_PLUGINS)
    get_filename_component(folder "${plugin}" DIRECTORY)
    install(FILES "${prefix}/plugins/${plugin}" DESTINATION ${folder})
  endforeach()
  install(FILES ${KERBO_WINDOWS_TRANSLATIONS} DESTINATION translations)
  list(APPEND installed_dlls ${KERBO_WINDOWS_GUI_DLLS} ${KERBO_WINDOWS_PLUGINS})
endif()

# The libraries come with their symbol tables (libstdc++-6.dll is 24 MB with
# them, 2 MB without). A stripped installation (cpack, cmake --install
# --strip) strips them as it strips the programs.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(dll ${installed_dlls})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dll}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()")
endif()
