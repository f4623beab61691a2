# The German texts of the Windows programs, which load them from
# translations/ beside themselves: Qt's from Debian's qt6-translations-l10n
# (a .qm file is the same on every system), QScintilla's from the Windows
# build of it. The release installs KERBO_WINDOWS_TRANSLATIONS there; a build
# copies them beside each program that shows Qt's texts
# (kerbo_translations_beside), so that it speaks German in the build folder
# too.

find_file(KERBO_QTBASE_DE_QM qtbase_de.qm
  PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(KERBO_QSCINTILLA_DE_QM qscintilla_de.qm
  PATHS "${KERBO_WINDOWS_PREFIX}/translations" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(KERBO_WINDOWS_TRANSLATIONS "${KERBO_QTBASE_DE_QM}" "${KERBO_QSCINTILLA_DE_QM}")

function(kerbo_translations_beside target)
  get_target_property(folder ${target} BINARY_DIR)
  set(copies)
  # The catalogues found above are cache entries, seen from every folder.
  foreach(catalogue "${KERBO_QTBASE_DE_QM}" "${KERBO_QSCINTILLA_DE_QM}")
    get_filename_component(name "${catalogue}" NAME)
    add_custom_command(OUTPUT "${folder}/translations/${name}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${catalogue}" "${folder}/translations/${name}"
      DEPENDS "${catalogue}"
      VERBATIM)
    list(APPEND copies "${folder}/translations/${name}")
  endforeach()
  add_custom_target(${target}_translations DEPENDS ${copies})
  add_dependencies(${target} ${target}_translations)
endfunction()
