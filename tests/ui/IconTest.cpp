// The window icon is the whole icon set, each size drawn for itself.
#include "Fixture.h"

#include <QIcon>
#include <QImage>

#include <algorithm>

namespace kerbo::ui::test {
namespace {

TEST_F(MainFormTest, TheWindowIconHoldsEverySizeFrom16To256)
{
    for (const QIcon& icon : {QApplication::windowIcon(), form->windowIcon()}) {
        const QList<QSize> sizes = icon.availableSizes();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            SCOPED_TRACE(size);
            EXPECT_TRUE(sizes.contains(QSize(size, size)));
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            EXPECT_EQ(image.size(), QSize(size, size));
            // Drawn, not an empty square.
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            }
            EXPECT_GT(opaque, size * size / 4);
        }
    }
}

} // namespace
} // namespace kerbo::ui::test
