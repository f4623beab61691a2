// The two dialog components and the one way they are shown.
#include "Fixture.h"

namespace kerbo::ui::test {
namespace {

struct DialogSettings {
    const char* name;
    FileDialog::Mode mode;
    const char* title;
    QStringList filters;
    bool overwritePrompt;
};

TEST_F(MainFormTest, DialogComponentsHoldTheirTitlesFiltersAndOptions)
{
    const DialogSettings settings[] = {
        {"OpenDialog", FileDialog::Mode::Open, "MN4 Routendatei öffnen",
         {QStringLiteral("Textdatei(*.txt)"), QStringLiteral("Alle Dateien(*.*)")}, false},
        {"SaveDialog", FileDialog::Mode::Save, "MN|4.2 Routendatei speichern !",
         {QStringLiteral("MN4.2 Routendatei(*.rte)"), QStringLiteral("Textdatei(*.txt)")}, true},
    };
    for (const DialogSettings& s : settings) {
        SCOPED_TRACE(s.name);
        auto* dialog = form->findChild<FileDialog*>(QString::fromUtf8(s.name));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mode, s.mode);
        EXPECT_EQ(dialog->title, QString::fromUtf8(s.title));
        EXPECT_EQ(dialog->filters, s.filters);
        EXPECT_EQ(dialog->filterIndex, 0);
        EXPECT_EQ(dialog->defaultExtension, QStringLiteral("rte"));
        EXPECT_EQ(dialog->overwritePrompt, s.overwritePrompt);
        EXPECT_TRUE(dialog->fileName.isEmpty());
    }
}

TEST_F(MainFormTest, ExecuteShowsADialogThroughTheRunnerOverTheWindow)
{
    struct Case {
        bool confirm;
        const char* before;
        const char* chosen;
        bool result;
        const char* after;
    };
    const Case cases[] = {
        {false, "", "/tmp/liste.txt", false, ""},
        {true, "", "/tmp/liste.txt", true, "/tmp/liste.txt"},
        {false, "/tmp/alt.txt", "/tmp/liste.txt", false, "/tmp/alt.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        form->OpenDialog->fileName = QString::fromUtf8(c.before);
        dialogs.confirm = c.confirm;
        dialogs.chosen = QString::fromUtf8(c.chosen);
        EXPECT_EQ(form->Execute(*form->OpenDialog), c.result);
        EXPECT_EQ(form->OpenDialog->fileName, QString::fromUtf8(c.after));
        EXPECT_EQ(dialogs.shown.back(), form->OpenDialog);
        EXPECT_EQ(dialogs.owners.back(), form.get());
    }
}

} // namespace
} // namespace kerbo::ui::test
