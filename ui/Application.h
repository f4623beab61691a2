#pragma once

#include <functional>
#include <memory>

class QApplication;

namespace kerbo::ui {

class ErrorDisplay;
class TMainForm;

// The application-wide part of start-up: title, version record, icon,
// style, German texts and fonts. Runs once, before the main window exists.
void SetUpApplication(QApplication& app);

using MainFormFactory = std::function<std::unique_ptr<TMainForm>()>;

// Creates the main window, shows it and runs the message loop until it
// closes (exit code 0). A failure while creating the window shows the
// "Anwendungsfehler" box on `errors` and gives exit code 1.
int RunApplication(QApplication& app, const MainFormFactory& createForm, ErrorDisplay& errors);

} // namespace kerbo::ui
