// The window in the system's colours: a dark scheme put in place as the
// control panel does it (SetSysColors: at once, for every program of the
// session), read by the probe that starts as the program does. Writing the
// scheme into HKCU\Control Panel\Colors alone changes nothing until the
// next logon (under Wine: until its server starts again).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <vector>

#include <windows.h>

namespace {

struct SystemColour {
    int element;
    COLORREF colour;
};

// The system's colours, changed for the test and put back after it.
class ColourScheme {
public:
    explicit ColourScheme(const std::vector<SystemColour>& colours)
    {
        for (const SystemColour& c : colours) {
            elements_.push_back(c.element);
            before_.push_back(::GetSysColor(c.element));
            wanted_.push_back(c.colour);
        }
        set_ = ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), wanted_.data()) != FALSE;
    }
    ~ColourScheme() { ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), before_.data()); }
    ColourScheme(const ColourScheme&) = delete;
    ColourScheme& operator=(const ColourScheme&) = delete;

    bool Set() const { return set_; }

private:
    std::vector<int> elements_;
    std::vector<COLORREF> before_;
    std::vector<COLORREF> wanted_;
    bool set_ = false;
};

TEST(SystemColoursTest, TheWindowTakesTheUsersDarkScheme)
{
    const ColourScheme dark({{COLOR_BTNFACE, RGB(35, 38, 41)},
                             {COLOR_WINDOW, RGB(27, 30, 32)},
                             {COLOR_WINDOWTEXT, RGB(239, 240, 241)},
                             {COLOR_HIGHLIGHT, RGB(61, 174, 233)}});
    ASSERT_TRUE(dark.Set());
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The system's own windows: offscreen knows no system colours.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KERBO_START_PROBE), {QStringLiteral("farben")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(),
              "Window #232629\n"
              "Button #232629\n"
              "WindowText #eff0f1\n"
              "Base #1b1e20\n"
              "Text #eff0f1\n"
              "Highlight #3daee9\n"
              "StatusLine #232629\n"
              "InBox #1b1e20\n");
}

} // namespace
