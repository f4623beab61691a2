#pragma once

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace kerbo::ui {

class ErrorDisplay;
class TMainForm;

// The arguments the program hands to QApplication: its name and nothing
// else. Qt takes options of its own from them (-reverse, -style,
// -qwindowgeometry ...), and the program reads no command line. QApplication
// keeps the count and the array, so they live as long as it does.
class NoCommandLine {
public:
    explicit NoCommandLine(int argc, char** argv);
    NoCommandLine(const NoCommandLine&) = delete;
    NoCommandLine& operator=(const NoCommandLine&) = delete;

    int& Count() { return count_; }
    char** Values() { return values_; }

private:
    std::string name_;
    int count_ = 1;
    char* values_[2] = {nullptr, nullptr};
};

// The application-wide part of start-up: title, version record, icon,
// style, German texts and fonts, and no settings file for Qt's own use.
// Runs once, before the main window exists.
void SetUpApplication(QApplication& app);

// The start-up of the program and of its test probes, in its one order:
// German formats, QApplication without the command line, SetUpApplication;
// then `run`, whose result is the exit code.
int StartApplication(int argc, char** argv, const std::function<int(QApplication&)>& run);

using MainFormFactory = std::function<std::unique_ptr<TMainForm>()>;

// Creates the main window, shows it and runs the message loop until it
// closes (exit code 0). A failure while creating the window shows the
// "Anwendungsfehler" box on `errors` and gives exit code 1.
int RunApplication(QApplication& app, const MainFormFactory& createForm, ErrorDisplay& errors);

} // namespace kerbo::ui
