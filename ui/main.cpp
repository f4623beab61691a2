// The program entry: reads no command line, and neither does Qt; everything
// happens in the window.
#include "ui/Application.h"
#include "ui/ErrorDisplay.h"
#include "ui/FileDialogs.h"
#include "ui/Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    return kerbo::ui::StartApplication(argc, argv, [](QApplication& app) {
        kerbo::ui::ModalFileDialogRunner dialogs;
        kerbo::ui::MessageBoxDisplay errors;
        return kerbo::ui::RunApplication(
            app, [&] { return std::make_unique<kerbo::ui::TMainForm>(dialogs, errors); }, errors);
    });
}
