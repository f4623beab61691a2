// Windows has every font the layout names: a stand-in would only be picked
// where the real one is missing.
#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qwindowsfontdatabase_p.h>
#include <qpa/qplatformfontdatabase.h>
#include <qpa/qplatformintegration.h>

#include <windows.h>

namespace kerbo::ui {
namespace {

// Qt files each face of a bitmap font under its cell height (tmHeight), but
// asks the system for a face by its character height (a negative lfHeight,
// the cell without its internal leading). A request for the 11 pixels of
// "MS Sans Serif" thus lands on the 8-point face's cell of 13 and comes back
// as the 10-point face, whose characters are 13 pixels high. Filed once more
// under its character height, each face is what a request for that pixel
// size gets, as Windows' own programs get it with lfHeight -11.
int CALLBACK FileUnderCharacterHeight(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM)
{
    if ((type & RASTER_FONTTYPE) == 0)
        return 1;
    const auto* named = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    const QString family = QString::fromWCharArray(named->elfLogFont.lfFaceName);
    const QString styleName = QString::fromWCharArray(named->elfStyle);
    const int characterHeight = static_cast<int>(metrics->tmHeight - metrics->tmInternalLeading);
    // Set, the bit means a variable pitch, whatever its name says.
    const bool fixedPitch = (metrics->tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
    const auto weight = static_cast<QFont::Weight>(metrics->tmWeight);
    const QFont::Style style = metrics->tmItalic ? QFont::StyleItalic : QFont::StyleNormal;
    const auto file = [&](const QString& name, QFont::Weight w, QFont::Style s) {
        QPlatformFontDatabase::registerFont(family,
                                            name,
                                            QString(),
                                            w,
                                            s,
                                            QFont::Unstretched,
                                            false,
                                            false,
                                            characterHeight,
                                            fixedPitch,
                                            QSupportedWritingSystems(),
                                            nullptr);
    };
    file(styleName, weight, style);
    // The bold and slanted forms that Windows makes of a face, which Qt
    // files beside it.
    if (styleName.isEmpty()) {
        if (weight <= QFont::DemiBold)
            file(QString(), QFont::Bold, style);
        if (style != QFont::StyleItalic)
            file(QString(), weight, QFont::StyleItalic);
        if (weight <= QFont::DemiBold && style != QFont::StyleItalic)
            file(QString(), QFont::Bold, QFont::StyleItalic);
    }
    return 1;
}

void FileBitmapFacesByCharacterHeight(const QString& family)
{
    // Only the system's font database draws with the system's faces (the
    // offscreen plugin's reads font files, which a face filed here lacks).
    const QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    if (platform == nullptr || dynamic_cast<QWindowsFontDatabase*>(platform->fontDatabase()) == nullptr)
        return;
    // Qt's own entries first: filed before them, ours would be the only ones.
    QFontDatabase::styles(family);
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    const int length = static_cast<int>(family.toWCharArray(wanted.lfFaceName));
    wanted.lfFaceName[length] = L'\0';
    const HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(screen, &wanted, FileUnderCharacterHeight, 0, 0);
    ::ReleaseDC(nullptr, screen);
}

} // namespace

QFont FormFont()
{
    // "MS Sans Serif" is a bitmap face: drawn at 96 dpi only, it keeps the
    // layout's pixels. Wherever a design pixel is not one screen pixel, its
    // sizes jump while positions and sizes scale; the TrueType face that
    // Windows itself puts in its place scales with them.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool designPixels = screen == nullptr || screen->devicePixelRatio() == 1.0;
    if (!designPixels)
        return PixelFont({QStringLiteral("Microsoft Sans Serif")}, 11);
    const QString bitmapFace = QStringLiteral("MS Sans Serif");
    FileBitmapFacesByCharacterHeight(bitmapFace);
    return PixelFont({bitmapFace}, 11);
}

QFont TextAreaFont()
{
    return PixelFont({QStringLiteral("Arial")}, 13);
}

} // namespace kerbo::ui
