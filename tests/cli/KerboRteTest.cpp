// Runs the built kerbo-rte and compares its bytes, messages and exit
// statuses: what it does on every system.

#include "KerboRteFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace kerbo::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(KerboRte, WritesTheRouteFileBesideTheList)
{
    fs::copy_file(fs::path(KERBO_EXAMPLES) / "wegpunkte.txt", Path("wegpunkte.txt"));
    // With no -o the target is written beside the list as wegpunkte.rte, and nothing goes to
    // standard output or error.
    const Outcome run = Run({"wegpunkte.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(Path("wegpunkte.rte")), ReadBytes(fs::path(KERBO_FIXTURES) / "wegpunkte.rte"));

    // "Tour.Mai.TXT" shows that only the last extension is replaced, whatever its case: the
    // expected target is "Tour.Mai.rte", with the inner dot kept.
    fs::copy_file(fs::path(KERBO_FIXTURES) / "ungewoehnlich.txt", Path("Tour.Mai.TXT"));
    EXPECT_EQ(Run({"Tour.Mai.TXT"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("Tour.Mai.rte")), ReadBytes(fs::path(KERBO_FIXTURES) / "ungewoehnlich.rte"));

    // Names are taken as they were typed, umlauts and spaces included.
    WriteBytes(Path("Größte Tour.txt"), kList);
    // One missing file makes the status 1, yet the other file is still converted, as the last
    // check shows.
    const Outcome umlauts = Run({"Größte Tour.txt", "Fehlt-Ä.txt"});
    EXPECT_EQ(umlauts.status, 1);
    EXPECT_EQ(umlauts.err, "kerbo-rte: Fehlt-Ä.txt: Datei nicht gefunden\n");
    EXPECT_EQ(ReadBytes(Path("Größte Tour.rte")), kRoutes);
}

TEST_F(KerboRte, ReplacesAnExistingTargetOnlyWithForce)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("liste.rte"), "alt");
    // Without force the existing target keeps its "alt" content and the run fails with status 1.
    Outcome run = Run({"liste.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: Datei liste.rte existiert bereits (--force ersetzt sie)\n");
    EXPECT_EQ(ReadBytes(Path("liste.rte")), "alt");

    // Each spelling gets a freshly restored "alt" target, so a pass by one spelling cannot hide a
    // failure of the other.
    for (const char* force : {"-f", "--force"}) {
        WriteBytes(Path("liste.rte"), "alt");
        run = Run({force, "liste.txt"});
        EXPECT_EQ(run.status, 0) << force;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadBytes(Path("liste.rte")), kRoutes);
    }
}

TEST_F(KerboRte, OutputAndStandardStreams)
{
    WriteBytes(Path("liste.txt"), kList);
    // Five ways to reach standard output: -o and "-" apart, the long form with "=", "-o-" joined,
    // and "-" as input. The plain "-" case has no -o at all, so reading standard input alone
    // already sends the routes to standard output.
    const struct {
        std::vector<std::string> arguments;
        std::string input;
    } toStdout[] = {
        {{"-o", "-", "liste.txt"}, ""},
        {{"liste.txt", "--output=-"}, ""},
        {{"-o-", "liste.txt"}, ""},
        {{"-"}, kList},
        {{"-o", "-", "-"}, kList},
    };
    for (const auto& c : toStdout) {
        const Outcome run = Run(c.arguments, c.input);
        EXPECT_EQ(run.status, 0) << c.arguments[0];
        EXPECT_EQ(run.out, kRoutes) << c.arguments[0];
        EXPECT_EQ(run.err, "");
    }
    // None of the five runs may also leave a file beside the list.
    EXPECT_FALSE(fs::exists(Path("liste.rte")));

    // A named target is used even when reading standard input, and its .txt extension is kept
    // rather than turned into .rte.
    const Outcome named = Run({"--output", "ziel.txt", "-"}, kList);
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.out, "");
    EXPECT_EQ(ReadBytes(Path("ziel.txt")), kRoutes); // ZIEL as given
}

TEST_F(KerboRte, SeveralFilesOneFailing)
{
    WriteBytes(Path("a.txt"), kList);
    // A header and a blank line only: a list with no waypoints.
    WriteBytes(Path("leer.txt"), "Breite\tL\xE4nge\r\n\r\n");
    WriteBytes(Path("b.txt"), kList);
    // The run carries on past each failure, reports in argument order, and ends with status 1 if
    // any file failed.
    const Outcome run = Run({"a.txt", "fehlt.txt", "leer.txt", "b.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kerbo-rte: fehlt.txt: Datei nicht gefunden\n"
              "kerbo-rte: leer.txt: keine Wegpunkte gefunden\n");
    EXPECT_EQ(ReadBytes(Path("a.rte")), kRoutes);
    EXPECT_EQ(ReadBytes(Path("b.rte")), kRoutes);
    // A list without waypoints leaves no empty target behind.
    EXPECT_FALSE(fs::exists(Path("leer.rte")));
    EXPECT_FALSE(fs::exists(Path("fehlt.rte")));
}

TEST_F(KerboRte, CheckReportsLinesOutOfRangeAndStillWrites)
{
    WriteBytes(Path("gut.txt"), kList);
    WriteBytes(Path("schlecht.txt"), "Kopf\r\n48,1\t11,2\r\n91,5\t11,2\r\n48,1\t-180,5\r\n");
    WriteBytes(Path("luecken.txt"), "Kopf\r\n\r\n \r\n\t1\r\n\x1B\r\n48,1\t11,2\r\n\r\n");
    const Outcome run = Run({"--check", "gut.txt", "schlecht.txt", "luecken.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "schlecht.txt:3: Breite „91.5“ liegt nicht zwischen -90 und 90\n"
              "schlecht.txt:4: Länge „-180.5“ liegt nicht zwischen -180 und 180\n"
              "luecken.txt:2: übersprungen (leer)\n"
              "luecken.txt:3: übersprungen (ein Leerzeichen)\n"
              "luecken.txt:4: übersprungen (beginnt mit einem Tabulator)\n"
              "luecken.txt:5: übersprungen (beginnt mit einem Steuerzeichen)\n"
              "luecken.txt:7: übersprungen (leer)\n");
    EXPECT_EQ(ReadBytes(Path("gut.rte")), kRoutes);
    // Out-of-range lines are reported, but the target is still written.
    EXPECT_TRUE(fs::exists(Path("schlecht.rte")));

    // From here on -f is needed, since the earlier run left the targets in place.
    EXPECT_EQ(Run({"--check", "-f", "gut.txt"}).status, 0);
    // Skipped lines are named, but they are no fault.
    WriteBytes(Path("luecken.txt"), "Kopf\r\n\r\n48,1\t11,2\r\n");
    const Outcome gaps = Run({"--check", "-f", "luecken.txt"});
    EXPECT_EQ(gaps.status, 0);
    EXPECT_EQ(gaps.err, "luecken.txt:2: übersprungen (leer)\n");
    // Without --check the same bad lines pass with status 0.
    EXPECT_EQ(Run({"-f", "schlecht.txt"}).status, 0); // without --check nothing is examined
}

// The table of wrong command lines runs against the option parser itself
// (OptionsTest.cpp); the program shows one of them as every one.
TEST_F(KerboRte, AUsageErrorEndsWithStatus2BeforeAnyFileIsTouched)
{
    WriteBytes(Path("a.txt"), kList);
    // Status 2 marks a usage error, apart from status 1 for file failures. a.txt is not converted
    // even though it is a valid list.
    const Outcome run = Run({"-x", "a.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kerbo-rte: unbekannte Option „-x“\n„kerbo-rte --help“ zeigt die Hilfe.\n");
    EXPECT_FALSE(fs::exists(Path("a.rte")));
    // No arguments at all is also a usage error.
    EXPECT_EQ(Run({}).status, 2);

    // After "--" everything is a file.
    const Outcome dashed = Run({"--", "-f"});
    // "-f" after "--" is looked up as a file, so the result is status 1 with a file message, not a
    // usage error.
    EXPECT_EQ(dashed.status, 1);
    EXPECT_EQ(dashed.err, "kerbo-rte: -f: Datei nicht gefunden\n");
}

TEST_F(KerboRte, HelpAndVersion)
{
    // Both are text: in the system's own line ends, as messages are.
    for (const char* option : {"-h", "--help", "--he"}) {
        Outcome run = Run({option});
        run.out = MessageLines(run.out);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.starts_with("Aufruf: kerbo-rte [OPTION]... [DATEI]...\n")) << run.out;
        EXPECT_NE(run.out.find("--force"), std::string::npos);
        // The expected last line is built from the build's KERBO_BUG_REPORTS, so the check follows
        // whatever value the build sets.
        EXPECT_TRUE(run.out.ends_with("\nFehler melden an: <" KERBO_BUG_REPORTS ">\n")) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // The copyright line is the licence's own.
    std::string copyright;
    std::istringstream license(ReadBytes(fs::path(KERBO_SOURCE) / "LICENSE"));
    for (std::string line; std::getline(license, line);)
        if (line.starts_with("Copyright "))
            copyright = line;
    // This ties the licence file to KERBO_COPYRIGHT_YEAR, so the version text checked below and
    // the licence cannot drift apart.
    EXPECT_EQ(copyright, "Copyright (c) " KERBO_COPYRIGHT_YEAR " Kerbo-Werkstatt");
    // "--v" is accepted as a shortened --version, alongside the upper-case short form -V.
    for (const char* option : {"-V", "--version", "--v"}) {
        const Outcome run = Run({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(MessageLines(run.out),
                  "kerbo-rte " KERBO_VERSION "\n" + copyright +
                      "\n"
                      "Lizenz: MIT (Expat), siehe " KERBO_LICENSE_FILE ".\n"
                      "Dies ist freie Software: Sie dürfen sie verändern und weitergeben.\n"
                      "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n");
    }
}

TEST_F(KerboRte, LongOptionsMayBeShortened)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("ziel.rte"), "alt");
    // --fo, --che and --out stand for --force, --check and --output. --fo is needed because
    // ziel.rte already holds "alt".
    const Outcome run = Run({"--fo", "--che", "--out", "ziel.rte", "liste.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Path("ziel.rte")), kRoutes);
    // A shortened long option still takes its value after "=".
    EXPECT_EQ(Run({"--outp=-", "liste.txt"}).out, kRoutes);
}

TEST_F(KerboRte, NoWaypointsWritesNothingEvenToStandardOutput)
{
    // A header, a blank line and a tab-led line leave nothing to convert, so standard output stays
    // empty and the status is 1.
    const Outcome run = Run({"-"}, "Breite\tL\xE4nge\r\n\r\n\t1,0\t2,0\r\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kerbo-rte: Standardeingabe: keine Wegpunkte gefunden\n");
}

TEST_F(KerboRte, MessagesNameTheFileAndTheReason)
{
    WriteBytes(Path("liste.txt"), kList);
    // A folder is given as input, and another stands where its target would be; the case with
    // "ordner" expects the message to name the input.
    fs::create_directory(Path("ordner"));
    fs::create_directory(Path("ordner.rte"));
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-o", "fehlt/tour.rte", "fehlt.txt"}, "kerbo-rte: fehlt.txt: Datei nicht gefunden\n"},
        {{"ordner"}, "kerbo-rte: ordner: ist ein Ordner\n"},
        {{"-f", "-o", "ordner", "liste.txt"}, "kerbo-rte: ordner: ist ein Ordner\n"},
        {{"-o", "fehlt/tour.rte", "liste.txt"}, "kerbo-rte: fehlt/tour.rte: Datei nicht gefunden\n"},
    };
    // The first case has a missing input and a missing target folder, and only the input is named.
    // The last case shows a missing target folder reported under the target's own path.
    for (const auto& c : cases) {
        const Outcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
    }
}

TEST_F(KerboRte, ListsOf2GiBAndMoreConvert)
{
    // Sparse: everything after the two lines is zero bytes, where the text ends.
    WriteBytes(Path("gross.txt"), kList);
    // 3 << 30 is 3 GiB, past what a signed 32-bit offset can reach. Shifting a std::uintmax_t
    // keeps the shift from overflowing int.
    fs::resize_file(Path("gross.txt"), std::uintmax_t{3} << 30);
    const Outcome run = Run({"-o", "-", "gross.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The zero bytes after the text add no waypoints, so the output equals that of the two-line
    // list alone.
    EXPECT_EQ(run.out, kRoutes);
}

} // namespace
} // namespace kerbo::testing
