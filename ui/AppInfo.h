#pragma once

// The version record's texts. The names and the version come from the project
// declaration as compile definitions of kerbo_project_info, which kerbo_ui
// links publicly for this header.
namespace kerbo::ui {

inline constexpr const char* kApplicationTitle = KERBO_TITLE;
inline constexpr const char* kVersion = KERBO_VERSION;
inline constexpr const char* kFileDescription = KERBO_FILE_DESCRIPTION;
inline constexpr const char* kMaker = KERBO_MAKER;
// German (Germany), as the version record's language.
inline constexpr const char* kLanguage = "de-DE";
// The desktop entry that names the program in the task list (see packaging/).
inline constexpr const char* kDesktopId = KERBO_APP_ID;
inline constexpr const char* kStartCaption = "Kerbo Waypointkonverter  \u00a9 " KERBO_MAKER;

} // namespace kerbo::ui
