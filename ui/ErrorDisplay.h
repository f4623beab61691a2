#pragma once

#include "conversion/Error.h"

#include <QString>

#include <functional>
#include <string>

namespace kerbo::ui {

// Where a failure is shown: the modal message box on screen, a recorder in
// tests. One instance serves the whole program.
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    virtual void Show(const QString& caption, const QString& message) = 0;
};

// The stop icon, one OK button, modal over the application.
class MessageBoxDisplay final : public ErrorDisplay {
public:
    void Show(const QString& caption, const QString& message) override;
};

// The message as the box shows it: a "." is added when the text is not empty
// and its last byte sorts above "." (so letters and digits get one, while
// ".", "!", ")" and a space do not). Bytes compare unsigned.
std::string WithFinalDot(std::string message);

// The application title, cut to the 255 characters a caption may hold.
QString BoxCaption();

// Every command and notification handler runs through here: an exception
// ends the handler, is shown, and the program goes on.
void RunGuarded(ErrorDisplay& display, const std::function<void()>& handler);

// The box of a failed start-up, titled "Anwendungsfehler".
void ShowStartupFailure(ErrorDisplay& display, const Failure& failure);

} // namespace kerbo::ui
