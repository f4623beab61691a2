# What a Windows installation holds, and the install rules that lay it out:
# one folder with both programs, the DLLs they load, Qt's plugins in the
# folders Qt looks for beside the program, the German texts in translations/,
# the README as a web page with its pictures, and the licence as a Windows
# text file. Both the installer and the
# portable zip are made from these rules.

set(prefix "${KERBO_WINDOWS_PREFIX}")
if(NOT prefix)
  message(FATAL_ERROR "KERBO_WINDOWS_PREFIX is not set: configure with cmake/mingw-w64.cmake")
endif()

# The libraries both programs load: Qt and QScintilla for the window, the
# MinGW runtime for both (kerbo-rte needs it too).
set(KERBO_WINDOWS_RUNTIME_DLLS
  libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
# Expat, with which kerbo-rte reads GPX (scripts/windows-toolchain builds it).
set(KERBO_WINDOWS_CLI_DLLS libexpat-1.dll)
set(KERBO_WINDOWS_GUI_DLLS
  Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll qscintilla2_qt6.dll)
# Plugin folder and file: the window system and the style. Qt finds them in
# these folders beside the program.
set(KERBO_WINDOWS_PLUGINS
  platforms/qwindows.dll
  styles/qwindowsvistastyle.dll)

# The German texts (KERBO_WINDOWS_TRANSLATIONS) and the copies beside the
# programs of the build: cmake/WindowsTranslations.cmake.

# The licence with CR LF line ends, which every Windows editor shows.
set(windows_text "${gen}/windows/text")
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${windows_text}/LICENSE.txt.new" "${text}")
file(COPY_FILE "${windows_text}/LICENSE.txt.new" "${windows_text}/LICENSE.txt" ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")

# The README as a page that Windows opens in its browser, made from
# README.md at every build, with the pictures it shows in docs/ beside it.
find_program(KERBO_CMARK cmark REQUIRED)
set(readme_html "${windows_text}/README.html")
add_custom_command(OUTPUT "${readme_html}"
  COMMAND "${CMAKE_COMMAND}" -DCMARK=${KERBO_CMARK} -DSOURCE=${PROJECT_SOURCE_DIR}/README.md
          -DTARGET=${readme_html} -P "${CMAKE_CURRENT_LIST_DIR}/ReadmeHtml.cmake"
  DEPENDS "${PROJECT_SOURCE_DIR}/README.md" "${CMAKE_CURRENT_LIST_DIR}/ReadmeHtml.cmake"
  COMMENT "README.html"
  VERBATIM)
add_custom_target(kerbo_windows_readme ALL DEPENDS "${readme_html}")
# The pictures README.md names; a new one takes a new configure, which a
# change of README.md starts.
file(READ "${PROJECT_SOURCE_DIR}/README.md" readme)
string(REGEX MATCHALL "!\\[[^]]*\\]\\(docs/[^)]+\\)" links "${readme}")
set(readme_pictures)
foreach(link IN LISTS links)
  string(REGEX REPLACE "^.*\\((docs/[^)]+)\\)$" "\\1" picture "${link}")
  list(APPEND readme_pictures "${picture}")
endforeach()
list(REMOVE_DUPLICATES readme_pictures)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/README.md")

# Everything in one folder: the installer's and the zip's root.
install(TARGETS kerbo-rte RUNTIME DESTINATION .)
install(FILES "${readme_html}" "${windows_text}/LICENSE.txt" DESTINATION .)
foreach(picture IN LISTS readme_pictures)
  get_filename_component(folder "${picture}" DIRECTORY)
  install(FILES "${PROJECT_SOURCE_DIR}/${picture}" DESTINATION "${folder}")
endforeach()
list(TRANSFORM KERBO_WINDOWS_RUNTIME_DLLS PREPEND "${prefix}/bin/" OUTPUT_VARIABLE runtime_dlls)
list(TRANSFORM KERBO_WINDOWS_CLI_DLLS PREPEND "${prefix}/bin/" OUTPUT_VARIABLE cli_dlls)
install(FILES ${runtime_dlls} ${cli_dlls} DESTINATION .)
set(installed_dlls ${KERBO_WINDOWS_RUNTIME_DLLS} ${KERBO_WINDOWS_CLI_DLLS})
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
