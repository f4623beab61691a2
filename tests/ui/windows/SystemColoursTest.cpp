// The window in the system's colours: a dark scheme in the user's colour
// settings, as the control panel writes them, read by the probe that
// starts as the program does.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QVariant>

#include <map>

namespace {

// The user's colours, set for the test and put back after it.
class ColourScheme {
public:
    explicit ColourScheme(const std::map<QString, QString>& colours)
    {
        for (const auto& [name, value] : colours) {
            before_[name] = settings_.value(name);
            settings_.setValue(name, value);
        }
        settings_.sync();
    }
    ~ColourScheme()
    {
        for (const auto& [name, value] : before_) {
            if (value.isValid())
                settings_.setValue(name, value);
            else
                settings_.remove(name);
        }
    }
    ColourScheme(const ColourScheme&) = delete;
    ColourScheme& operator=(const ColourScheme&) = delete;

private:
    QSettings settings_{QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\Colors"), QSettings::NativeFormat};
    std::map<QString, QVariant> before_;
};

// Off for now: under Wine the probe still draws in the light colours of
// Qt's own palette after the scheme is written (Wine may read the user's
// colours only when its desktop starts); to be run on Windows itself.
TEST(SystemColoursTest, DISABLED_TheWindowTakesTheUsersDarkScheme)
{
    const ColourScheme dark({{QStringLiteral("ButtonFace"), QStringLiteral("35 38 41")},
                             {QStringLiteral("Window"), QStringLiteral("27 30 32")},
                             {QStringLiteral("WindowText"), QStringLiteral("239 240 241")},
                             {QStringLiteral("Hilight"), QStringLiteral("61 174 233")}});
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
