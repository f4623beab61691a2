#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// What the desktop program does in each system's own way. The system's side
// is in ui/posix/System.cpp or ui/windows/System.cpp, chosen by the build.
namespace kerbo::ui {

class FileDialog;

// The folder of Qt's and QScintilla's German texts.
QString TranslationsFolder();

// Shows the main window for the first time, in the state the system asks
// for where it hands one over: maximised, minimised without activation, or
// else normal at its place and size.
void ShowFirst(QWidget& window);

// Sets up the file dialog the program shows on this system: Qt's own
// (ConfigureFileDialog) or the system's (ConfigureNativeFileDialog).
void ConfigureSystemFileDialog(QFileDialog& dialog, const FileDialog& settings);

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
