# The Windows release: an NSIS installer (makensis from Debian's nsis) and a
# portable zip of the same folder. `make windows-package`, or
# `cpack -G "NSIS;ZIP"` in the Windows build folder.

set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_FILE_NAME "${KERBO_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${KERBO_TITLE}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${KERBO_TITLE}")

# Our own installer script (NSIS.template.in beside this file): German
# texts, the choice between an installation for the user alone and one for
# everybody, one Start menu entry and an uninstaller.
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
set(CPACK_NSIS_PACKAGE_NAME "${KERBO_TITLE}")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_MUI_ICON "${CMAKE_CURRENT_LIST_DIR}/${KERBO_GUI_EXECUTABLE}.ico")
set(CPACK_NSIS_MUI_UNIICON "${CMAKE_CURRENT_LIST_DIR}/${KERBO_GUI_EXECUTABLE}.ico")
set(CPACK_NSIS_UNINSTALL_NAME "Deinstallieren")
# Names the installer script needs that CPack does not have: cpack hands it
# only CPACK_ variables.
set(CPACK_KERBO_GUI_EXECUTABLE "${KERBO_GUI_EXECUTABLE}.exe")
set(CPACK_KERBO_MAKER "${KERBO_MAKER}")
set(CPACK_KERBO_VERSION4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
