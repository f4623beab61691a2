// The window looks as its layout says: text areas with the sunken border of
// the system's edit control, a highlighted grey "&Speichern" drawn plainly,
// and file dialog columns wide enough for their German texts.
#include "Bytes.h"
#include "Fixture.h"

#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextAreaLineList.h"

#include <QAction>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeView>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace kerbo::ui::test {
namespace {

// Checks the painted look against palette colours: the panes' sunken border pixel by pixel, at
// scale 1 and at fractional scales; the grey Save entry while it is highlighted in the open file
// menu; and the size, type and date columns of the open and save dialogs. Colour reads a role of
// the active palette and drops the alpha byte, as every pixel read here does, so colours compare
// as plain RGB. Border pixels are sampled away from the corners, where two edges meet.
QRgb Colour(const QWidget& widget, QPalette::ColorRole role)
{
    return widget.palette().color(QPalette::Active, role).rgb() & 0xFFFFFF;
}

TEST_F(MainFormTest, TextAreasHaveTheSunkenTwoPixelBorderOfAnEditControl)
{
    for (TextArea* area : {form->InBox, form->OutBox}) {
        SCOPED_TRACE(area->objectName().toStdString());
        EXPECT_EQ(area->frameWidth(), 2);
        const QImage image = area->grab().toImage();
        const int w = image.width();
        const int h = image.height();
        const auto at = [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
        // Outside: shadow above and left, light below and right; inside the
        // darker shadow and the lighter face.
        EXPECT_EQ(at(w / 2, 0), Colour(*area, QPalette::Dark));
        EXPECT_EQ(at(0, h / 2), Colour(*area, QPalette::Dark));
        // The second pixel inwards is the inner line of the two-pixel frame that frameWidth
        // promised.
        EXPECT_EQ(at(w / 2, 1), Colour(*area, QPalette::Shadow));
        EXPECT_EQ(at(1, h / 2), Colour(*area, QPalette::Shadow));
        EXPECT_EQ(at(w / 2, h - 1), Colour(*area, QPalette::Light));
        EXPECT_EQ(at(w - 1, h / 2), Colour(*area, QPalette::Light));
        EXPECT_EQ(at(w / 2, h - 2), Colour(*area, QPalette::Midlight));
        EXPECT_EQ(at(w - 2, h / 2), Colour(*area, QPalette::Midlight));
    }
}

// At any scale the border is one border, as thick as the scale makes two
// pixels, its two shades each a band, and the field right against it: no
// band of the window's colour between them.
TEST_F(MainFormTest, TheSunkenBorderScalesAsOneBorder)
{
    TextArea* area = form->InBox;
    form->InBoxLines->SetText("48,5\t11,2");
    const QRgb field = Colour(*area, QPalette::Base);
    for (const qreal scale : {1.25, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        // Whole device pixels of the widget only: a last part pixel is the
        // background's.
        QImage image(static_cast<int>(area->width() * scale),
                     static_cast<int>(area->height() * scale),
                     QImage::Format_RGB32);
        // With the device pixel ratio set, render paints in logical coordinates, so the border's
        // two logical pixels cover 2 × scale device pixels.
        image.setDevicePixelRatio(scale);
        // Magenta marks any device pixel that render leaves unpainted, so a gap between border and
        // field shows up as a run of its own.
        image.fill(Qt::magenta);
        area->render(&image);
        const auto at = [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
        const int w = image.width();
        const int h = image.height();
        // The colours met from an edge inwards, each with its run of pixels.
        const auto runs = [&](int x, int y, int dx, int dy) {
            std::vector<std::pair<QRgb, int>> found;
            for (int step = 0; step < 8; ++step, x += dx, y += dy) {
                if (!found.empty() && found.back().first == at(x, y))
                    ++found.back().second;
                else
                    found.emplace_back(at(x, y), 1);
            }
            return found;
        };
        // An edge that falls inside a device pixel loses that part pixel.
        const int thinnest = static_cast<int>(std::floor(2 * scale)) - 1;
        const int thickest = static_cast<int>(std::ceil(2 * scale));
        const struct {
            const char* edge;
            std::vector<std::pair<QRgb, int>> runs;
            QRgb outer;
            QRgb inner;
        } edges[] = {
            {"top", runs(w / 2, 0, 0, 1), Colour(*area, QPalette::Dark), Colour(*area, QPalette::Shadow)},
            {"left", runs(0, h / 2, 1, 0), Colour(*area, QPalette::Dark), Colour(*area, QPalette::Shadow)},
            {"bottom",
             runs(w / 3, h - 1, 0, -1),
             Colour(*area, QPalette::Light),
             Colour(*area, QPalette::Midlight)},
            {"right",
             runs(w - 1, h / 3, -1, 0),
             Colour(*area, QPalette::Light),
             Colour(*area, QPalette::Midlight)},
        };
        for (const auto& edge : edges) {
            SCOPED_TRACE(edge.edge);
            // Three runs are needed: the outer shade, the inner shade and whatever follows, which
            // on the top and left edges must be the field itself.
            ASSERT_GE(edge.runs.size(), 3U);
            EXPECT_EQ(edge.runs[0].first, edge.outer);
            EXPECT_EQ(edge.runs[1].first, edge.inner);
            EXPECT_GE(edge.runs[0].second, 1);
            EXPECT_GE(edge.runs[1].second, 1);
            const int thickness = edge.runs[0].second + edge.runs[1].second;
            EXPECT_TRUE(thinnest <= thickness && thickness <= thickest) << thickness;
            if (scale == 2.0) {
                EXPECT_EQ(edge.runs[0].second, 2);
                EXPECT_EQ(edge.runs[1].second, 2);
            }
        }
        EXPECT_EQ(edges[0].runs[2].first, field) << "the field right below the border";
        EXPECT_EQ(edges[1].runs[2].first, field) << "the field right beside the border";
    }
}

TEST_F(MainFormTest, AHighlightedGreySpeichernIsGreyTextOnTheHighlightWithoutEmboss)
{
    ASSERT_FALSE(form->FileSaveAsItem->isEnabled());
    // Alt+D opens the file menu from InBox. Down is pressed at most four times until the grey Save
    // entry is active, and the assert ends the test if the keyboard never reaches it.
    QTest::keyClick(form->InBox, Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(form->FileMenu->isVisible());
    for (int down = 0; down < 4 && form->FileMenu->activeAction() != form->FileSaveAsItem; ++down)
        QTest::keyClick(form->FileMenu, Qt::Key_Down);
    ASSERT_EQ(form->FileMenu->activeAction(), form->FileSaveAsItem);
    const QRect item = form->FileMenu->actionGeometry(form->FileSaveAsItem);
    const QImage image = form->FileMenu->grab().toImage();
    const QColor highlight = form->FileMenu->palette().color(QPalette::Active, QPalette::Highlight);
    // A pixel exactly in the Light role counts as emboss.
    const QRgb emboss = Colour(*form->FileMenu, QPalette::Light);
    // Windows' style draws its theme's look of a highlighted grey entry over
    // the highlight, which shades it a little.
    const auto onTheHighlight = [&highlight](QColor pixel) {
        return std::abs(pixel.red() - highlight.red()) <= 16 &&
               std::abs(pixel.green() - highlight.green()) <= 16 &&
               std::abs(pixel.blue() - highlight.blue()) <= 16;
    };
    int lit = 0;
    int embossed = 0;
    int written = 0;
    // Every pixel of the entry's rectangle is classed: near the highlight it is lit, exactly Light
    // it is embossed, and anything else counts as the written text.
    for (int y = item.top(); y <= item.bottom(); ++y) {
        for (int x = item.left(); x <= item.right(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            const bool onHighlight = onTheHighlight(QColor(pixel));
            lit += onHighlight ? 1 : 0;
            embossed += pixel == emboss ? 1 : 0;
            written += !onHighlight && pixel != emboss ? 1 : 0;
        }
    }
    EXPECT_GT(lit, item.width() * item.height() / 2) << "on the highlight";
    EXPECT_EQ(embossed, 0) << "no light emboss";
    EXPECT_GT(written, 20) << "its grey text";
    QTest::keyClick(form->FileMenu, Qt::Key_Escape);
}

TEST_F(MainFormTest, FileDialogColumnsShowSizeTypeAndDateWhole)
{
    QTemporaryDir folder;
    // The file holds 826 bytes, so the size column must read "826 Bytes".
    testing::WriteBytes(QFile::encodeName(folder.filePath(QStringLiteral("liste.txt"))).toStdString(),
                        std::string(826, 'x'));
    for (FileDialog* settings : {form->OpenDialog, form->SaveDialog}) {
        SCOPED_TRACE(settings->objectName().toStdString());
        settings->fileName = folder.filePath(QStringLiteral("liste.txt"));
        settings->filterIndex = 1;
        QFileDialog dialog;
        ConfigureFileDialog(dialog, *settings);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        auto* files = dialog.findChild<QFileSystemModel*>();
        auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(files, nullptr);
        ASSERT_NE(details, nullptr);
        const QModelIndex root = files->index(folder.path());
        // The file system model fills in its rows in the background, so the test waits up to five
        // seconds for the folder's one file before reading the row.
        ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(root) == 1; }, 5000));
        QCoreApplication::processEvents();
        const QModelIndex row = details->model()->index(0, 0, details->rootIndex());
        ASSERT_TRUE(row.isValid());
        EXPECT_EQ(row.siblingAtColumn(1).data().toString(), QStringLiteral("826 Bytes"));
        QAbstractItemView& view = *details;
        const auto wholeColumn = [&](int column) {
            // A column is whole when the header gives it at least the width the view asks for its
            // content.
            return details->header()->sectionSize(column) >= view.sizeHintForColumn(column);
        };
        for (int column = 1; column <= 3; ++column) {
            SCOPED_TRACE(row.siblingAtColumn(column).data().toString().toStdString());
            // Columns may be sized after the rows arrive, so each one is polled for up to two
            // seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return wholeColumn(column); }, 2000))
                << details->header()->sectionSize(column) << " for " << view.sizeHintForColumn(column);
        }
        // Rejected so that no dialog stays open after the test.
        dialog.reject();
    }
}

} // namespace
} // namespace kerbo::ui::test
