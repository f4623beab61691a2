// A dialog or menu a test leaves open fails that test and the run goes on.
#include "Fixture.h"

#include <gtest/gtest-spi.h>

#include <QMenu>
#include <QMessageBox>

#include <chrono>

namespace kerbo::ui::test {
namespace {

using namespace std::chrono_literals;

TEST_F(MainFormTest, AModalBoxNobodyAnswersIsClosedAndFailsTheTest)
{
    // A short limit so the watchdog's 50 ms timer fires within the box's own event loop; the
    // failure it adds names the class and the title.
    watchdog.SetLimit(200ms);
    QMessageBox box(QMessageBox::Critical,
                    QStringLiteral("Liegen gelassen"),
                    QStringLiteral("Niemand antwortet"),
                    QMessageBox::Ok,
                    form.get());
    EXPECT_NONFATAL_FAILURE(box.exec(), "QMessageBox \"Liegen gelassen\" stayed open for 200 ms");
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainFormTest, AMenuLeftOpenIsClosedAndFailsTheTest)
{
    watchdog.SetLimit(200ms);
    // A popup runs no loop of its own, so qWaitFor keeps events going until the watchdog fires;
    // its message uses the objectName, which differs from the class name.
    form->FileMenu->popup(form->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(form->FileMenu->isVisible());
    bool closed = false;
    EXPECT_NONFATAL_FAILURE(closed = QTest::qWaitFor([&] { return !form->FileMenu->isVisible(); }, 3000),
                            "QMenu FileMenu stayed open");
    EXPECT_TRUE(closed);
}

TEST_F(MainFormTest, AnAnsweredBoxIsNoFailure)
{
    watchdog.SetLimit(200ms);
    QMessageBox box(
        QMessageBox::Critical, QStringLiteral("Beantwortet"), QString(), QMessageBox::Ok, form.get());
    // Answered after 50 ms, well within the limit; the wait of 300 ms runs past it, so a late
    // failure would still show.
    QTimer::singleShot(50ms, &box, [&] { box.accept(); });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    QTest::qWait(300);
}

} // namespace
} // namespace kerbo::ui::test
