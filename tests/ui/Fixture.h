#pragma once

#include "FreshState.h"
#include "Watchdog.h"

#include "ui/ErrorDisplay.h"
#include "ui/FileDialogs.h"
#include "ui/Main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <memory>
#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace kerbo::ui::test {

// Keeps the boxes instead of showing them.
class RecordingDisplay final : public ErrorDisplay {
public:
    struct Box {
        QString caption;
        QString message;
    };
    void Show(const QString& caption, const QString& message) override
    {
        boxes.push_back({caption, message});
    }
    std::vector<Box> boxes;
};

// Answers every showing with `confirm`, choosing `chosen` when it confirms.
class ScriptedDialogs final : public FileDialogRunner {
public:
    bool Run(FileDialog& dialog, QWidget* owner) override
    {
        shown.push_back(&dialog);
        owners.push_back(owner);
        offered.push_back(dialog.fileName);
        if (confirm)
            dialog.fileName = chosen;
        return confirm;
    }
    bool ConfirmReplace(const QString& path, QWidget*) override
    {
        replaceAsked.push_back(path);
        return replace;
    }
    bool confirm = false;
    QString chosen;
    bool replace = false;
    std::vector<QString> replaceAsked;
    std::vector<FileDialog*> shown;
    std::vector<QString> offered; // the name in the name field at each showing
    std::vector<QWidget*> owners;
};

// The real main window, shown and active, as the user first sees it. Each
// test starts from the state a freshly started program finds, whatever the
// tests before it did, and a dialog it leaves open fails it instead of
// stopping the run.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetFileDialogs();
        QGuiApplication::clipboard()->clear();
        RestPointer();
        form = std::make_unique<TMainForm>(dialogs, errors);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        watchdog.CloseLeftovers();
        if (form) {
            ReleaseInput(*form);
            RestPointer();
        }
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MainForm, nullptr) << "a main window outlived its test";
    }

    QString Status() const { return form->StatusLine->currentMessage(); }

    // Gives the window a client area (menu bar excluded) of this height.
    void ResizeClient(int height)
    {
        form->resize(TMainForm::kClientWidth, form->MainMenu->height() + height);
        QCoreApplication::sendPostedEvents();
    }

    ModalWatchdog watchdog;
    ScriptedDialogs dialogs;
    RecordingDisplay errors;
    std::unique_ptr<TMainForm> form;
};

} // namespace kerbo::ui::test
