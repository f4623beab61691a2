// The one error display: which text the box shows, with which caption.
#include "Fixture.h"

#include "conversion/Error.h"
#include "ui/widgets/TextArea.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <new>
#include <stdexcept>
#include <string>

namespace kerbo::ui::test {
namespace {

struct DotCase {
    std::string message;
    std::string shown;
};

// The dot is added only when the last byte, read as unsigned, sorts above '.', so "x\xff" gains
// one while a space, '!', ')' and '\n' do not; an empty message stays empty rather than becoming a
// lone dot.
TEST(WithFinalDotTest, AddsADotOnlyAfterALastByteAboveTheDot)
{
    const DotCase cases[] = {
        {"", ""},
        {"a", "a."},
        {"Datei x kann nicht gelesen werden", "Datei x kann nicht gelesen werden."},
        {"Z", "Z."},
        {"Fehler 9", "Fehler 9."},
        {"Ende.", "Ende."},
        {"speichern !", "speichern !"},
        {"(rte)", "(rte)"},
        {"Leerzeichen ", "Leerzeichen "},
        {"Strich-", "Strich-"}, // '-' sorts just below '.'
        {"Pfad/", "Pfad/."},    // '/' sorts just above '.'
        {"Zeile\n", "Zeile\n"},
        {"Maß", "Maß."}, // the last byte of a UTF-8 letter is above 0x7F
        {std::string("x\xff"), std::string("x\xff.")},
    };
    for (const DotCase& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(WithFinalDot(c.message), c.shown);
    }
}

// Each case's captureless lambda converts to the plain function pointer in handler; message is the
// expected text of the single box, and nullptr means the handler must finish and no box may
// appear.
struct GuardCase {
    const char* name;
    void (*handler)();
    const char* message; // nullptr: no box
};

TEST_F(MainFormTest, AFailingHandlerShowsOneBoxAndTheProgramGoesOn)
{
    const GuardCase cases[] = {
        {"no failure", [] {}, nullptr},
        {"kerbo::Error",
         [] { throw Error("EFOpenError", "Datei a.txt kann nicht geöffnet werden"); },
         "Datei a.txt kann nicht geöffnet werden."},
        {"out of memory", [] { throw std::bad_alloc(); }, "Zu wenig Arbeitsspeicher."},
        {"other exception", [] { throw std::runtime_error("Stream-Write-Fehler"); }, "Stream-Write-Fehler."},
        {"message with its own end", [] { throw EInvalidOperation("Abbruch!"); }, "Abbruch!"},
        {"empty message", [] { throw std::runtime_error(""); }, ""},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // errors.boxes keeps what earlier cases recorded, so it is emptied before each one.
        errors.boxes.clear();
        bool after = false;
        form->Guarded([&] {
            c.handler();
            after = true;
        });
        if (c.message == nullptr) {
            EXPECT_TRUE(after);
            EXPECT_TRUE(errors.boxes.empty());
            continue;
        }
        // A throw must leave the rest of the lambda unrun, and even the empty-message case expects
        // exactly one box, with empty text.
        EXPECT_FALSE(after);
        ASSERT_EQ(errors.boxes.size(), 1u);
        EXPECT_EQ(errors.boxes[0].caption, QStringLiteral("Kerbo Waypoint Konverter"));
        EXPECT_EQ(errors.boxes[0].message, QString::fromUtf8(c.message));
    }
    // After all the failing cases the main window is still shown, which is what "the program goes
    // on" checks.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainFormTest, TheBoxOnScreenHasTheStopIconAndOneOkButton)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString caption;
    QString text;
    bool modal = false;
    // The zero-delay timer fires only once an event loop runs, here the one of the modal box
    // RunGuarded shows; it reads the box and clicks Ok so RunGuarded returns. An ASSERT failing
    // inside the lambda leaves only the lambda, and the checks below then fail on the defaults.
    QTimer::singleShot(0, form.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        buttons = box->standardButtons();
        caption = box->windowTitle();
        text = box->text();
        modal = box->windowModality() == Qt::ApplicationModal;
        box->button(QMessageBox::Ok)->click();
    });
    // A MessageBoxDisplay shows a real box, which the timer above then finds as the active modal
    // widget.
    MessageBoxDisplay display;
    RunGuarded(display, [] { throw Error("EFCreateError", "Datei x.rte kann nicht erstellt werden"); });
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(caption, QStringLiteral("Kerbo Waypoint Konverter"));
    EXPECT_EQ(text, QStringLiteral("Datei x.rte kann nicht erstellt werden."));
    EXPECT_TRUE(modal);
}

// A screen reader asks where the keyboard is once the box is gone: the
// window is active again and the area that had the keyboard still has it.
TEST_F(MainFormTest, AfterTheBoxTheWindowIsActiveAndTheAreaHasTheKeyboard)
{
    form->OutBox->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, form.get(), [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    MessageBoxDisplay display;
    RunGuarded(display, [] { throw Error("EFOpenError", "Datei x.txt kann nicht geöffnet werden"); });
    // Processing pending events lets the activation and focus changes that follow the box's
    // closing arrive before they are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), form.get());
    EXPECT_EQ(QApplication::focusWidget(), form->OutBox);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(form.get())->state().active);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(form->OutBox)->state().focused);
}

// Gives the application another title while it lives; the tests after it
// see the program's own title even when a check fails in between.
class ApplicationTitle {
public:
    // The name in force at construction is kept in saved_ and restored by the destructor at scope
    // end, however the scope is left; copying is deleted so no second object restores it again.
    explicit ApplicationTitle(const QString& title) : saved_(QCoreApplication::applicationName())
    {
        QCoreApplication::setApplicationName(title);
    }
    ~ApplicationTitle() { QCoreApplication::setApplicationName(saved_); }
    ApplicationTitle(const ApplicationTitle&) = delete;
    ApplicationTitle& operator=(const ApplicationTitle&) = delete;

private:
    const QString saved_;
};

TEST(BoxCaptionTest, IsTheApplicationTitleCutTo255Characters)
{
    EXPECT_EQ(BoxCaption(), QStringLiteral("Kerbo Waypoint Konverter"));
    const struct {
        int length;
        int shown;
    } cases[] = {{254, 254}, {255, 255}, {256, 255}, {300, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // The title lives for one iteration only, so each case starts from the program's own name,
        // which the last check confirms; 256 'K's, for example, give a caption of 255.
        const ApplicationTitle title(QString(c.length, QChar(u'K')));
        EXPECT_EQ(BoxCaption(), QString(c.shown, QChar(u'K')));
    }
    EXPECT_EQ(BoxCaption(), QStringLiteral("Kerbo Waypoint Konverter"));
}

} // namespace
} // namespace kerbo::ui::test
