// A text area shows what Save writes: a character that Windows-1252 cannot
// hold becomes "?" as soon as the user types, pastes or composes it.
#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace kerbo::ui::test {
namespace {

class TypedCharactersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.show();
        area.setFocus();
    }

public:
    // One key press for each character, as a keyboard layout that has it
    // sends it; QTest only knows the keys of ASCII.
    void Type(const QString& text)
    {
        for (const char32_t code : text.toUcs4()) {
            const QString character = QString::fromUcs4(&code, 1);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(&area, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(&area, &release);
        }
    }
    void Paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        area.paste();
    }
    void Compose(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&area, &event);
    }

protected:
    TextArea area{QStringLiteral("Area"), nullptr};
    TextAreaLineList list{area};
};

struct Case {
    const char* utf8;  // what the user enters
    const char* shown; // what the area then holds, in UTF-8
    const char* saved; // what its line list gives, in Windows-1252
};

const Case kCases[] = {
    {"48,1 11,2", "48,1 11,2", "48,1 11,2"},
    {"Stra\xC3\x9F"
     "e \xE2\x82\xAC",
     "Stra\xC3\x9F"
     "e \xE2\x82\xAC",
     "Stra\xDF"
     "e \x80"},                                           // ß and € are Windows-1252
    {"\xE2\x86\x92", "?", "?"},                           // → is not
    {"\xC5\x81\xC3\xB3\xC5\xBA", "?\xC3\xB3?", "?\xF3?"}, // Łóź: only ó is
    {"\xF0\x9F\x98\x80!", "?!", "?!"},                    // outside the basic plane
};

TEST_F(TypedCharactersTest, WhatWindows1252CannotHoldBecomesAQuestionMarkAtOnce)
{
    struct Way {
        const char* name;
        std::function<void(TypedCharactersTest&, const QString&)> enter;
    };
    const std::vector<Way> ways = {
        {"typing", [](TypedCharactersTest& t, const QString& text) { t.Type(text); }},
        {"pasting", [](TypedCharactersTest& t, const QString& text) { t.Paste(text); }},
        {"composing", [](TypedCharactersTest& t, const QString& text) { t.Compose(text); }},
    };
    for (const Way& way : ways) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.utf8);
            list.Clear();
            way.enter(*this, QString::fromUtf8(c.utf8));
            EXPECT_EQ(area.text().toStdString(), c.shown);
            EXPECT_EQ(list.GetText(), c.saved);
        }
    }
}

TEST_F(TypedCharactersTest, TheQuestionMarkIsPartOfTheEditAndUndoneWithIt)
{
    list.SetText("a");
    area.setCursorPosition(0, 1);
    Paste(QString::fromUtf8("\xE2\x86\x92\xE2\x86\x92"));
    EXPECT_EQ(area.text(), QStringLiteral("a??"));
    area.undo();
    EXPECT_EQ(area.text(), QStringLiteral("a"));
    area.redo();
    EXPECT_EQ(area.text(), QStringLiteral("a??"));
}

} // namespace
} // namespace kerbo::ui::test
