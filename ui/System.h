#pragma once

#include <QString>

// What the desktop program does in each system's own way. The system's side
// is in ui/posix/System.cpp or ui/windows/System.cpp, chosen by the build.
namespace kerbo::ui {

// The folder of Qt's and QScintilla's German texts.
QString TranslationsFolder();

// The name of the style the window is drawn in, as QStyleFactory knows it.
QString StyleName();

// Qt's file dialog keeps its folder, view and history in a settings file
// shared by every Qt program and reads them back at the next showing. The
// program reads and writes no file but the user's: whatever Qt would keep
// goes nowhere.
void KeepNoSettings();

// Points each scope and format of Qt's settings at `nowhere`.
void SettingsAt(const QString& nowhere);

} // namespace kerbo::ui
