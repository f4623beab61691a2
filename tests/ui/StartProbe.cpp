// The program's start-up with a window factory named by the one argument;
// boxes go to standard output as "caption|message" instead of the screen.
#include "conversion/Error.h"
#include "ui/Application.h"
#include "ui/ErrorDisplay.h"
#include "ui/FileDialogs.h"
#include "ui/Main.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

namespace {

class PrintingDisplay final : public kerbo::ui::ErrorDisplay {
public:
    void Show(const QString& caption, const QString& message) override
    {
        std::printf("%s|%s\n", caption.toUtf8().constData(), message.toUtf8().constData());
        std::fflush(stdout);
    }
};

class NoDialogs final : public kerbo::ui::FileDialogRunner {
public:
    bool Run(kerbo::ui::FileDialog&, QWidget*) override { return false; }
    bool ConfirmReplace(const QString&, QWidget*) override { return false; }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    kerbo::ui::SetUpApplication(app);
    const std::string mode = argc > 1 ? argv[1] : "";
    NoDialogs dialogs;
    PrintingDisplay errors;
    return kerbo::ui::RunApplication(
        app,
        [&]() -> std::unique_ptr<kerbo::ui::TMainForm> {
            if (mode == "fail-error")
                throw kerbo::EInvalidOperation(kerbo::kTextTooLargeMessage);
            if (mode == "fail-memory")
                throw std::bad_alloc();
            if (mode == "fail-other")
                throw std::runtime_error("kaputt");
            auto form = std::make_unique<kerbo::ui::TMainForm>(dialogs, errors);
            kerbo::ui::TMainForm* window = form.get();
            // Once the loop runs, leave the way the user would.
            QTimer::singleShot(0, window, [window, mode] {
                if (mode == "beenden")
                    window->FileExitItem->trigger();
                else
                    window->close();
            });
            return form;
        },
        errors);
}
