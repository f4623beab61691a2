// The program entry: reads no command line; everything happens in the window.
#include "ui/Application.h"
#include "ui/ErrorDisplay.h"
#include "ui/FileDialogs.h"
#include "ui/Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    kerbo::ui::SetUpApplication(app);
    kerbo::ui::ModalFileDialogRunner dialogs;
    kerbo::ui::MessageBoxDisplay errors;
    return kerbo::ui::RunApplication(
        app, [&] { return std::make_unique<kerbo::ui::TMainForm>(dialogs, errors); }, errors);
}
