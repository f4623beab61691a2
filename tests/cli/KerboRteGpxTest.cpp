// kerbo-rte with GPX: GPX files in, GPX out, route files recognised.

#include "KerboRteFixture.h"
#include "gpx/GpxReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kerbo::testing {
namespace {

namespace fs = std::filesystem;

std::string Route(const std::string& lon, const std::string& lat)
{
    return "-|-|-|-|-|-|-|-|-|-|-|" + lon + "|" + lat + "|-|-|\r\n";
}

std::string Gpx(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "</gpx>\n";
}

std::string GpxOut(const std::string& name, const std::vector<std::pair<std::string, std::string>>& points)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<gpx version=\"1.1\" creator=\"kerbo-rte " KERBO_VERSION
                       "\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                       "  <rte>\n";
    if (!name.empty())
        text += "    <name>" + name + "</name>\n";
    for (const auto& [lat, lon] : points)
        text += "    <rtept lat=\"" + lat + "\" lon=\"" + lon + "\"/>\n";
    return text + "  </rte>\n</gpx>\n";
}

const std::string kWaypoints = "<wpt lat=\"1.5\" lon=\"2.5\"/>\n<wpt lat=\"3.5\" lon=\"4.5\"/>\n";
const std::string kRoute = "<rte><rtept lat=\"48.1234567\" lon=\"11.7654321\"><ele>5</ele></rtept>\n"
                           "<rtept lat=\"52.5\" lon=\"13.4\"/></rte>\n";
const std::string kTrack = "<trk><trkseg><trkpt lat=\"5\" lon=\"6\"/></trkseg>\n"
                           "<trkseg><trkpt lat=\"7\" lon=\"8\"/></trkseg></trk>\n";
const std::string kRoutePoints = Route("11.76543", "48.12345") + Route("13.4", "52.5");
const std::string kWaypointPoints = Route("2.5", "1.5") + Route("4.5", "3.5");
const std::string kTrackPoints = Route("6", "5") + Route("8", "7");

TEST_F(KerboRte, GpxBecomesARouteFileBesideIt)
{
    WriteBytes(Path("tour.gpx"), Gpx(kWaypoints + kRoute + kTrack));
    const Outcome run = Run({"tour.gpx"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(Path("tour.rte")), kRoutePoints);

    // By content, never by name.
    WriteBytes(Path("tour.txt"), Gpx(kRoute));
    EXPECT_EQ(Run({"-f", "tour.txt"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("tour.rte")), kRoutePoints);
    WriteBytes(Path("liste.gpx"), kList);
    EXPECT_EQ(Run({"liste.gpx"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("liste.rte")), kRoutes);

    // Standard input, and several files in one run.
    const Outcome piped = Run({"-"}, Gpx(kRoute));
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, kRoutePoints);
    WriteBytes(Path("a.gpx"), Gpx(kTrack));
    WriteBytes(Path("b.gpx"), Gpx(kWaypoints));
    EXPECT_EQ(Run({"a.gpx", "b.gpx"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("a.rte")), kTrackPoints);
    EXPECT_EQ(ReadBytes(Path("b.rte")), kWaypointPoints);
}

// UTF-16 of an ASCII text, after its byte-order mark.
std::string Utf16(const std::string& ascii, bool littleEndian)
{
    std::string text = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : ascii) {
        text += littleEndian ? c : '\0';
        text += littleEndian ? '\0' : c;
    }
    return text;
}

// What a file is comes from how it starts: a GPX that opens with a comment,
// a DOCTYPE, a processing instruction or in UTF-16 is GPX; a list whose
// header only looks like the start of XML is read as GPX too, and refused,
// unless --from=list says it is a list.
TEST_F(KerboRte, GpxByItsStart)
{
    const std::string points = "<gpx><rte><rtept lat=\"48.1\" lon=\"11.2\"/></rte></gpx>\n";
    const std::string routes = Route("11.2", "48.1");
    const std::string declaration16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";
    const struct {
        std::string text;
        std::vector<std::string> options;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"<!-- exported -->\n" + points, {}, 0, routes, ""},
        {"\xEF\xBB\xBF\r\n<!-- exported -->\n" + points, {}, 0, routes, ""},
        {"<!DOCTYPE gpx>\n" + points, {}, 0, routes, ""},
        {"<?maker version=\"2\"?>\n" + points, {}, 0, routes, ""},
        {Utf16(declaration16 + points, true), {}, 0, routes, ""},
        {Utf16(declaration16 + points, false), {}, 0, routes, ""},
        {Utf16("<!-- exported -->\n" + points, true), {}, 0, routes, ""},
        {"<!-- Wegpunkte -->\tLaenge\r\n48,1\t11,2\r\n",
         {},
         1,
         "",
         "kopf.txt:1: kein gültiges GPX (Syntaxfehler)\n"},
        {"<!-- Wegpunkte -->\tLaenge\r\n48,1\t11,2\r\n", {"--from=list"}, 0, routes, ""},
        {"<?Breite\tLaenge\r\n48,1\t11,2\r\n",
         {},
         1,
         "",
         "kopf.txt:1: kein gültiges GPX (die Datei endet mitten in einem Tag)\n"},
        {"<?Breite\tLaenge\r\n48,1\t11,2\r\n", {"--from=list"}, 0, routes, ""},
        {"<Breite>\tLaenge\r\n48,1\t11,2\r\n", {}, 0, routes, ""},
    };
    for (const auto& c : cases) {
        WriteBytes(Path("kopf.txt"), c.text);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"-o", "-", "kopf.txt"});
        const Outcome run = Run(arguments);
        EXPECT_EQ(run.status, c.status) << c.text;
        EXPECT_EQ(run.out, c.out) << c.text;
        EXPECT_EQ(run.err, c.err) << c.text;
    }
}

// GPX's numbers are its schema's decimals: digits on either side of the
// point will do. They are cut and copied as written, as a list's are.
TEST_F(KerboRte, GpxValuesAsTheSchemaDefinesThem)
{
    const struct {
        std::string lat, lon;
        bool toGpx;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"48.", ".5", false, 0, Route(".5", "48."), ""},
        {"+.5", "-0.", false, 0, Route("-0.", "+.5"), ""},
        {"-.1234567", "179.", false, 0, Route("179.", "-.12345"), ""},
        {"48.", ".5", true, 0, GpxOut("w", {{"48.", ".5"}}), ""},
        {".", "1", false, 1, "", "w.gpx:3: Breite „.“ ist keine Zahl\n"},
        {"1", "+", false, 1, "", "w.gpx:3: Länge „+“ ist keine Zahl\n"},
        {"-.",
         "1e5",
         false,
         1,
         "",
         "w.gpx:3: Breite „-.“ ist keine Zahl\nw.gpx:3: Länge „1e5“ ist keine Zahl\n"},
        {"90.", "-180.", false, 0, Route("-180.", "90."), ""},
        {"90.5", "1", false, 1, "", "w.gpx:3: Breite „90.5“ liegt nicht zwischen -90 und 90\n"},
        {"1",
         "180.",
         true,
         1,
         "",
         "w.gpx:3: Länge „180.“ kann GPX nicht speichern (GPX: -180 bis unter 180)\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(Path("w.gpx"), Gpx("<wpt lat=\"" + c.lat + "\" lon=\"" + c.lon + "\"/>\n"));
        std::vector<std::string> arguments = {"-o", "-", "w.gpx"};
        if (c.toGpx)
            arguments.insert(arguments.begin(), "--to=gpx");
        const Outcome run = Run(arguments);
        EXPECT_EQ(run.status, c.status) << c.lat << ' ' << c.lon;
        EXPECT_EQ(run.out, c.out) << c.lat << ' ' << c.lon;
        EXPECT_EQ(run.err, c.err) << c.lat << ' ' << c.lon;
    }
}

// The encodings German Windows tools write: the values are read as the
// declaration says, and a note shows them in UTF-8 as every note does.
TEST_F(KerboRte, GpxInTheEncodingsOfGermanTools)
{
    const auto declared = [](const std::string& encoding, const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<gpx>\n" + body + "</gpx>\n";
    };
    const std::string named = "<wpt lat=\"48.1\" lon=\"11.2\"><name>H\xF6henweg \x80</name></wpt>\n";
    const struct {
        std::string text;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {declared("windows-1252", named), 0, Route("11.2", "48.1"), ""},
        {declared("ISO-8859-15", named), 0, Route("11.2", "48.1"), ""},
        {declared("ISO-8859-1", named), 0, Route("11.2", "48.1"), ""},
        {declared("windows-1252", "<wpt lat=\"48,5\x80\" lon=\"11\"/>\n"),
         1,
         "",
         "e.gpx:3: Breite „48,5\xE2\x82\xAC“ ist keine Zahl\n"},
        {declared("ISO-8859-15", "<wpt lat=\"1\" lon=\"\xA4\"/>\n"),
         1,
         "",
         "e.gpx:3: Länge „\xE2\x82\xAC“ ist keine Zahl\n"},
        {declared("EBCDIC", named),
         1,
         "",
         "e.gpx:1: kein gültiges GPX (Zeichenkodierung „EBCDIC“ unbekannt)\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(Path("e.gpx"), c.text);
        const Outcome run = Run({"-o", "-", "e.gpx"});
        EXPECT_EQ(run.status, c.status) << c.text;
        EXPECT_EQ(run.out, c.out) << c.text;
        EXPECT_EQ(run.err, c.err) << c.text;
    }
}

// The notes of waypoints wait, as their text does, until no route point can
// come: more of them than memory holds, all told in order.
TEST_F(KerboRte, ManyWrongWaypointsAreAllNamed)
{
    std::string body, notes;
    for (int i = 0; i < 30000; ++i) {
        body += "<wpt lat=\"x" + std::to_string(i) + "\" lon=\"1\"/>\n";
        notes += "v.gpx:" + std::to_string(3 + i) + ": Breite „x" + std::to_string(i) + "“ ist keine Zahl\n";
    }
    WriteBytes(Path("v.gpx"), Gpx(body + kTrack));
    const Outcome run = Run({"-o", "-", "v.gpx"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err == notes) << run.err.substr(0, 300);
}

// An attribute default of a DTD is a value the file does not hold: such a
// DTD is refused, and a point is never given a latitude it lacks.
TEST_F(KerboRte, DtdDefaultsAreRefused)
{
    WriteBytes(Path("d.gpx"),
               "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ATTLIST rtept lat CDATA \"48.5\">\n]>\n"
               "<gpx><rte><rtept lon=\"11\"/></rte></gpx>\n");
    const Outcome run = Run({"-o", "-", "d.gpx"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "d.gpx:3: kein gültiges GPX (die DTD gibt dem Attribut „lat“ von „rtept“ einen Vorgabewert)\n");
}

TEST_F(KerboRte, WhichPoints)
{
    const struct {
        std::string body;
        std::vector<std::string> options;
        std::string routes;
    } cases[] = {
        {kWaypoints + kRoute + kTrack, {}, kRoutePoints},
        {kWaypoints + kTrack, {}, kWaypointPoints},
        {kTrack, {}, kTrackPoints},
        {kTrack + kWaypoints, {}, kWaypointPoints},
        {kTrack + kWaypoints + kRoute, {}, kRoutePoints}, // out of the schema's order
        {"<rte/>" + kWaypoints, {}, kWaypointPoints},     // a route without points
        {kWaypoints + kRoute + kTrack, {"--points=waypoints"}, kWaypointPoints},
        {kWaypoints + kRoute + kTrack, {"--points=t"}, kTrackPoints},
        {kWaypoints + kRoute + kTrack, {"--po", "w"}, kWaypointPoints},
        {kWaypoints + kRoute + kRoute, {"--points=r"}, kRoutePoints + kRoutePoints},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"-o", "-", "-"});
        const Outcome run = Run(arguments, Gpx(c.body));
        EXPECT_EQ(run.status, 0) << c.body;
        EXPECT_EQ(run.out, c.routes) << c.body;
        EXPECT_EQ(run.err, "");
    }
    WriteBytes(Path("w.gpx"), Gpx(kWaypoints));
    const Outcome none = Run({"--points=tracks", "w.gpx"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "kerbo-rte: w.gpx: keine Wegpunkte gefunden\n");
    EXPECT_FALSE(fs::exists(Path("w.rte")));
}

// A fault anywhere in the points converted: every one named, nothing written,
// not even to standard output, and an existing file stays as it was.
TEST_F(KerboRte, GpxWithFaultsWritesNothing)
{
    const std::string bad =
        Gpx("<rte>\n<rtept lat=\"48.1\" lon=\"11.2\"/>\n<rtept lat=\"1e5\"\n lon=\"2\"/>\n"
            "<rtept lon=\"190.5\" lat=\"91\"/>\n<rtept lat=\"48,1\"/>\n</rte>\n" +
            std::string(3000, ' ') + "<wpt lat=\"x\" lon=\"y\"/>\n");
    WriteBytes(Path("bad.gpx"), bad);
    WriteBytes(Path("bad.rte"), "alt");
    const std::string notes = "bad.gpx:5: Breite „1e5“ ist keine Zahl\n"
                              "bad.gpx:7: Breite „91“ liegt nicht zwischen -90 und 90\n"
                              "bad.gpx:7: Länge „190.5“ liegt nicht zwischen -180 und 180\n"
                              "bad.gpx:8: Breite „48,1“ ist keine Zahl\n"
                              "bad.gpx:8: Länge fehlt\n";
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-f", "bad.gpx"},
                                                      {"-o", "-", "bad.gpx"},
                                                      {"--to=gpx", "-o", "-", "bad.gpx"}}) {
        const Outcome run = Run(arguments);
        EXPECT_EQ(run.status, 1) << arguments[1];
        EXPECT_EQ(run.out, "") << arguments[1];
        EXPECT_EQ(run.err, notes) << arguments[1];
    }
    EXPECT_EQ(ReadBytes(Path("bad.rte")), "alt");
    // --check changes nothing: the checks are always on.
    EXPECT_EQ(Run({"--check", "-o", "-", "bad.gpx"}).err, notes);

    const struct {
        std::string text;
        std::string message;
    } broken[] = {
        {"<?xml version=\"1.0\"?>\n<gpx>\n<wpt lat=\"1\" lon=\"2\">\n</gpx>\n",
         "x.gpx:4: kein gültiges GPX (das End-Tag passt nicht zum Start-Tag)\n"},
        {"<gpx>\n<rte><rtept lat=\"1\" lon=\"2\"/>",
         "x.gpx:2: kein gültiges GPX (die Datei endet, bevor ihre Elemente geschlossen sind)\n"},
        {"<?xml version=\"1.0\"?>\n<kml/>",
         "x.gpx:2: kein gültiges GPX (das Wurzelelement ist „kml“, nicht „gpx“)\n"},
    };
    for (const auto& c : broken) {
        WriteBytes(Path("x.gpx"), c.text);
        const Outcome run = Run({"-o", "-", "x.gpx"});
        EXPECT_EQ(run.status, 1) << c.text;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
    WriteBytes(Path("leer.gpx"), Gpx("<rte/>\n"));
    EXPECT_EQ(Run({"leer.gpx"}).err, "kerbo-rte: leer.gpx: keine Wegpunkte gefunden\n");
}

// The GPX file beside a route file of the same stem is often the device's
// own, the route came from: --force alone would replace it with a bare
// route, so the message names -o too. Other existing targets are told as
// ever.
TEST_F(KerboRte, AnExistingGpxNamesakeSuggestsAnotherName)
{
    fs::create_directory(Path("unterwegs"));
    const std::string device = Gpx(kWaypoints + kRoute);
    WriteBytes(Path("unterwegs/tour.gpx"), device);
    ASSERT_EQ(Run({"unterwegs/tour.gpx"}).status, 0);
    const std::string namesake =
        "kerbo-rte: Datei unterwegs/tour.gpx existiert bereits (--force ersetzt sie, -o "
        "NAME schreibt in eine andere Datei)\n";
    const std::string plain = " existiert bereits (--force ersetzt sie)\n";
    WriteBytes(Path("andere.gpx"), "alt");
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--to=gpx", "unterwegs/tour.rte"}, namesake},
        {{"--to=gpx", "-o", "unterwegs/tour.gpx", "unterwegs/tour.rte"}, namesake},
        {{"--to=gpx", "-o", "andere.gpx", "unterwegs/tour.rte"}, "kerbo-rte: Datei andere.gpx" + plain},
        {{"unterwegs/tour.gpx"}, "kerbo-rte: Datei unterwegs/tour.rte" + plain},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
    }
    EXPECT_EQ(ReadBytes(Path("unterwegs/tour.gpx")), device);

    const Outcome run = Run({"--to=gpx", "-o", "unterwegs/tour-karte.gpx", "unterwegs/tour.rte"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Path("unterwegs/tour-karte.gpx")),
              GpxOut("tour", {{"48.12345", "11.76543"}, {"52.5", "13.4"}}));
}

TEST_F(KerboRte, RouteFilesAreRecognised)
{
    WriteBytes(Path("tour.txt"), kRoutes);
    Outcome run = Run({"tour.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: tour.txt: ist bereits eine Routendatei\n");
    EXPECT_FALSE(fs::exists(Path("tour.rte")));
    run = Run({"-o", "-", "-"}, kRoutes);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kerbo-rte: Standardeingabe: ist bereits eine Routendatei\n");
    // Without its own name in the way of a target.
    WriteBytes(Path("tour.rte"), kRoutes);
    EXPECT_EQ(Run({"tour.rte"}).err, "kerbo-rte: tour.rte: ist bereits eine Routendatei\n");

    run = Run({"--to=gpx", "tour.rte"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Path("tour.gpx")), GpxOut("tour", {{"48.12345", "11.76543"}, {"52.5", "13.4"}}));

    // A list read as a list, whatever it looks like.
    run = Run({"--from=list", "-o", "-", "-"}, "Kopf\r\n" + kRoutes);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              Route("", "-|-|-|-|-|-|-|-|-|-|-|11.76543") + Route("", "-|-|-|-|-|-|-|-|-|-|-|13.4|52."));
}

TEST_F(KerboRte, ToGpx)
{
    WriteBytes(Path("Größte & Tour.txt"), kList);
    Outcome run = Run({"--to=gpx", "Größte & Tour.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Path("Größte & Tour.gpx")),
              GpxOut("Größte &amp; Tour", {{"48.12345", "11.76543"}, {"52.5", "13.4"}}));
    // An existing target as for route files.
    run = Run({"--to=gpx", "Größte & Tour.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kerbo-rte: Datei Größte & Tour.gpx existiert bereits (--force ersetzt sie, -o NAME "
              "schreibt in eine andere Datei)\n");

    // From standard input there is no name to give the route.
    run = Run({"--to", "g", "-"}, kList);
    EXPECT_EQ(run.out, GpxOut("", {{"48.12345", "11.76543"}, {"52.5", "13.4"}}));

    // GPX to GPX: the values the route file would hold.
    WriteBytes(Path("in.gpx"), Gpx(kWaypoints + kRoute));
    run = Run({"--to=gpx", "-o", "out.gpx", "in.gpx"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Path("out.gpx")), GpxOut("in", {{"48.12345", "11.76543"}, {"52.5", "13.4"}}));
    // A GPX file is never its own target.
    EXPECT_EQ(Run({"--to=gpx", "-f", "in.gpx"}).status, 1);
    EXPECT_EQ(ReadBytes(Path("in.gpx")), Gpx(kWaypoints + kRoute));

    // A list whose route file would hold no numbers: named as --check names
    // them, nothing written.
    WriteBytes(Path("schlecht.txt"), "Kopf\r\n48,1\t11,2\r\n91,5\t11,2\r\n\r\nx\r\n");
    run = Run({"--to=gpx", "schlecht.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "schlecht.txt:3: Breite „91.5“ liegt nicht zwischen -90 und 90\n"
              "schlecht.txt:5: Breite „x“ ist keine Dezimalzahl\n"
              "schlecht.txt:5: Länge „“ ist keine Dezimalzahl\n");
    EXPECT_FALSE(fs::exists(Path("schlecht.gpx")));
    run = Run({"--to=gpx", "--check", "-o", "-", "schlecht.txt"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "schlecht.txt:3: Breite „91.5“ liegt nicht zwischen -90 und 90\n"
              "schlecht.txt:4: übersprungen (leer)\n"
              "schlecht.txt:5: Breite „x“ ist keine Dezimalzahl\n"
              "schlecht.txt:5: Länge „“ ist keine Dezimalzahl\n");

    // An edited route file, read as one.
    run = Run({"--to=gpx", "--from=rte", "-o", "-", "-"}, kRoutes + "Kopf\r\n" + Route("181", "1"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "Standardeingabe:3: keine Routenzeile (15 Felder, jedes mit „|“ danach)\n"
              "Standardeingabe:4: Länge „181“ liegt nicht zwischen -180 und 180\n");
    EXPECT_EQ(Run({"--to=gpx", "-"}, "").err, "kerbo-rte: Standardeingabe: keine Wegpunkte gefunden\n");
}

// GPX's longitudes end below 180: a point written as 180 is refused there,
// never moved to -180; route text takes it as it is.
TEST_F(KerboRte, GpxHasNoLongitude180)
{
    const Outcome list = Run({"--to=gpx", "-o", "-", "-"}, "Kopf\r\n1\t180\r\n2\t-180\r\n");
    EXPECT_EQ(list.status, 1);
    EXPECT_EQ(list.out, "");
    EXPECT_EQ(list.err,
              "Standardeingabe:2: Länge „180“ kann GPX nicht speichern (GPX: -180 bis unter 180)\n");
    const Outcome routes = Run({"--to=gpx", "-o", "-", "-"}, Route("+180.000", "1"));
    EXPECT_EQ(routes.err,
              "Standardeingabe:1: Länge „+180.000“ kann GPX nicht speichern (GPX: -180 bis unter 180)\n");
    const std::string gpx = Gpx("<wpt lat=\"1\" lon=\"180\"/>\n");
    EXPECT_EQ(Run({"--to=gpx", "-o", "-", "-"}, gpx).err,
              "Standardeingabe:3: Länge „180“ kann GPX nicht speichern (GPX: -180 bis unter 180)\n");
    const Outcome toRoutes = Run({"-o", "-", "-"}, gpx);
    EXPECT_EQ(toRoutes.status, 0);
    EXPECT_EQ(toRoutes.out, Route("180", "1"));
    EXPECT_EQ(Run({"--to=gpx", "-o", "-", "-"}, Route("-180", "90")).status, 0);
}

TEST_F(KerboRte, RoundTrip)
{
    fs::copy_file(fs::path(KERBO_FIXTURES) / "ungewoehnlich.txt", Path("liste.txt"));
    ASSERT_EQ(Run({"liste.txt"}).status, 0);
    // The unusual list holds values that are no numbers: its GPX is refused.
    WriteBytes(Path("tour.txt"), kList + "-48,123\t+170,98765432\r\n0\t-0,000001\r\n \r\n90\t-180\r\n");
    ASSERT_EQ(Run({"tour.txt"}).status, 0);
    ASSERT_EQ(Run({"--to=gpx", "tour.txt"}).status, 0);
    ASSERT_EQ(Run({"-o", "zurueck.rte", "tour.gpx"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("zurueck.rte")), ReadBytes(Path("tour.rte")));
    ASSERT_EQ(Run({"--to=gpx", "-o", "aus-rte.gpx", "tour.rte"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("aus-rte.gpx")), ReadBytes(Path("tour.gpx")));
}

// Large enough that what waits for its kind, and what waits for a target
// that cannot take bytes back, goes to a temporary file.
TEST_F(KerboRte, LargeGpxThroughTheSpool)
{
    std::string body, routes;
    for (int i = 0; i < 40000; ++i) {
        const std::string lat = std::to_string(i % 90) + "." + std::to_string(100000 + i);
        body += "<trk><trkseg><trkpt lat=\"" + lat + "\" lon=\"-" + lat + "\"/></trkseg></trk>\n";
        const std::string cut = lat.substr(0, lat.find('.') + 6);
        std::string negative = "-";
        negative += cut; // not "-" + a temporary: GCC 12 warns of an overlap there (-Wrestrict)
        routes += Route(negative, cut);
    }
    const Outcome run = Run({"-o", "-", "-"}, Gpx(body));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.size(), routes.size());
    EXPECT_TRUE(run.out == routes);
    std::string routeFile;
    for (std::size_t i = 0; i < 40000; ++i)
        routeFile += kRoutes;
    const Outcome routesRun = Run({"-o", "-", "-"}, routeFile);
    EXPECT_EQ(routesRun.out, "");
    EXPECT_EQ(routesRun.err, "kerbo-rte: Standardeingabe: ist bereits eine Routendatei\n");
    // Its GPX, after all of it was read to tell its kind.
    std::vector<std::pair<std::string, std::string>> points;
    for (std::size_t i = 0; i < 40000; ++i)
        points.insert(points.end(), {{"48.12345", "11.76543"}, {"52.5", "13.4"}});
    EXPECT_TRUE(Run({"--to=gpx", "-o", "-", "-"}, routeFile).out == GpxOut("", points));
}

// A file of many blocks, parsed ahead of its conversion: the same route
// text; and a fault in a later block is told after the notes of the blocks
// before it, with nothing written.
TEST_F(KerboRte, GpxFileOfManyBlocks)
{
    std::string body, routes;
    for (int i = 0; i < 40000; ++i) {
        const std::string lat = std::to_string(i % 90) + "." + std::to_string(100000 + i);
        body += "<rte><rtept lat=\"" + lat + "\" lon=\"" + lat + "\"><name>P</name></rtept></rte>\n";
        const std::string cut = lat.substr(0, lat.find('.') + 6);
        routes += Route(cut, cut);
    }
    WriteBytes(Path("gross.gpx"), Gpx(body));
    const Outcome out = Run({"-o", "-", "gross.gpx"});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_TRUE(out.out == routes);
    ASSERT_EQ(Run({"-f", "gross.gpx"}).status, 0);
    EXPECT_TRUE(ReadBytes(Path("gross.rte")) == routes);

    // Line 3 holds a bad point, line 40000 of the body an end tag that does not fit.
    std::string broken = body;
    broken.replace(broken.find("lat=\"1.100001\""), 14, "lat=\"x\"");
    broken.replace(broken.rfind("</rte>"), 6, "</trk>");
    WriteBytes(Path("kaputt.gpx"), Gpx(broken));
    WriteBytes(Path("kaputt.rte"), "alt");
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-f", "kaputt.gpx"},
                                                      {"-o", "-", "kaputt.gpx"},
                                                      {"--to=gpx", "-o", "-", "kaputt.gpx"}}) {
        const Outcome run = Run(arguments);
        EXPECT_EQ(run.status, 1) << arguments[1];
        EXPECT_EQ(run.out, "") << arguments[1];
        EXPECT_EQ(run.err,
                  "kaputt.gpx:4: Breite „x“ ist keine Zahl\n"
                  "kaputt.gpx:40002: kein gültiges GPX (das End-Tag passt nicht zum Start-Tag)\n")
            << arguments[1];
    }
    EXPECT_EQ(ReadBytes(Path("kaputt.rte")), "alt");
}

TEST_F(KerboRte, HelpNamesTheGpxOptions)
{
    const Outcome run = Run({"--help"});
    for (const char* option : {"--to=FORMAT", "--from=ART", "--points=ART"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    // And the reader's bounds, as it has them.
    for (const std::string& bound : {"bis " + std::to_string(gpx::GpxReader::kMostToken >> 20) + " MiB",
                                     "bis " + std::to_string(gpx::GpxReader::kMostDepth) + " Ebenen"})
        EXPECT_NE(run.out.find(bound), std::string::npos) << bound;
}

TEST_F(KerboRte, GpxUsageErrors)
{
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--to=kml", "a"}, "Option „--to“: „kml“ ist ungültig (rte oder gpx)"},
        {{"--to=", "a"}, "Option „--to“: „“ ist ungültig (rte oder gpx)"},
        {{"--points=x", "a"}, "Option „--points“: „x“ ist ungültig (routes, waypoints oder tracks)"},
        {{"--from=x", "a"}, "Option „--from“: „x“ ist ungültig (list, gpx oder rte)"},
        {{"--from=", "a"}, "Option „--from“: „“ ist ungültig (list, gpx oder rte)"},
        {{"a", "--points"}, "Option „--points“ braucht ein Argument"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err,
                  std::string("kerbo-rte: ") + c.message + "\n„kerbo-rte --help“ zeigt die Hilfe.\n");
    }
}

} // namespace
} // namespace kerbo::testing
