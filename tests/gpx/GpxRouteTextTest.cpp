#include "gpx/GpxRouteText.h"

#include "RouteText.h"
#include "conversion/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace kerbo::gpx {
namespace {

using testing::RouteRow;

constexpr const char* kHead = "<?xml version=\"1.0\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

// What the window gets for a GPX: its route text, or the error's message.
std::string WindowGets(const std::string& body)
{
    try {
        return GpxRouteText(kHead + body + "</gpx>\n", "Datei tour.gpx");
    } catch (const EConvertError& error) {
        return std::string("Fehler: ") + error.what();
    }
}

TEST(GpxRouteText, TheDefaultPointsOrTheFirstFaults)
{
    std::string sixBad;
    for (int i = 0; i < 6; ++i)
        sixBad += "<wpt lat=\"95\" lon=\"1\"/>\n";
    // 48.1234567 becomes 48.12345, so extra decimals are cut, not rounded.
    const struct {
        std::string body;
        std::string result;
    } cases[] = {
        {"<wpt lat=\"1\" lon=\"2\"/>\n<rte><rtept lat=\"48.1234567\" lon=\"11.7654321\"/></rte>\n",
         RouteRow("11.76543", "48.12345")},
        {"<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>\n<wpt lat=\"3\" lon=\"4\"/>\n",
         RouteRow("4", "3")},
        {"<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"-5.5\" lon=\"6\"/></trkseg></trk>\n",
         RouteRow("2", "1") + RouteRow("6", "-5.5")},
        {"<wpt lon=\"2\"/>\n", "Fehler: Datei tour.gpx: Zeile 3: Breite fehlt"},
        {"<wpt lat=\"1\" lon=\"2\"/>\n<wpt lat=\"95.5\" lon=\"x\"/>\n",
         "Fehler: Datei tour.gpx: Zeile 4: Breite „95.5“ liegt nicht zwischen -90 und 90\n"
         "Zeile 4: Länge „x“ ist keine Zahl"},
        {sixBad,
         "Fehler: Datei tour.gpx: Zeile 3: Breite „95“ liegt nicht zwischen -90 und 90\n"
         "Zeile 4: Breite „95“ liegt nicht zwischen -90 und 90\n"
         "Zeile 5: Breite „95“ liegt nicht zwischen -90 und 90\n"
         "Zeile 6: Breite „95“ liegt nicht zwischen -90 und 90\n"
         "Zeile 7: Breite „95“ liegt nicht zwischen -90 und 90\n"
         "und 1 weiterer Fehler"},
        {"<wpt lat=\"1\" lon=\"2\">\n",
         "Fehler: Datei tour.gpx: Zeile 4: kein gültiges GPX (das End-Tag passt nicht "
         "zum Start-Tag)"},
        {"<metadata/>\n", "Fehler: Datei tour.gpx: keine Wegpunkte gefunden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowGets(c.body), c.result) << c.body;
}

TEST(GpxRouteText, CountsEveryFaultBeyondTheShown)
{
    std::string body;
    for (int i = 0; i < 20; ++i)
        body += "<wpt lat=\"a\" lon=\"1\"/>\n";
    const std::string message = WindowGets(body);
    EXPECT_TRUE(message.ends_with("\nZeile 7: Breite „a“ ist keine Zahl\nund 15 weitere Fehler")) << message;
}

} // namespace
} // namespace kerbo::gpx
