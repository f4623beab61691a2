// The commands of the "&Datei" menu.
#include "ui/Main.h"

namespace kerbo::ui {

// Open and Save come with the file commands; until then their entries do
// nothing.
void TMainForm::FileOpen(QObject*) {}

void TMainForm::FileSaveAs(QObject*) {}

void TMainForm::FileExit(QObject*)
{
    // Exactly as the title bar's close button: no question, nothing written.
    close();
}

} // namespace kerbo::ui
