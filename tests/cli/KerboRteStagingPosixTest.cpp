// Where kerbo-rte stages what must wait: beside the target, so a roomy disk
// for the target is enough, or for standard output in TMPDIR, else /tmp.
// The runs see a /tmp that is full: a small tmpfs over it in a mount
// namespace of their own (root only).

#include "KerboRteFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace kerbo::testing {
namespace {

namespace fs = std::filesystem;

class KerboRteFullTmp : public KerboRte {
protected:
    void SetUp() override
    {
        KerboRte::SetUp();
        if (::geteuid() != 0 || !fs::exists("/usr/bin/unshare"))
            GTEST_SKIP() << "a mount namespace needs root and unshare";
        if (std::system(
                "/usr/bin/unshare -m /bin/sh -c 'mount -t tmpfs -o size=64k kerbo /tmp' 2>/dev/null") != 0)
            GTEST_SKIP() << "no mount namespace here";
    }

    // kerbo-rte with a full /tmp, and TMPDIR as given ("" for none). The
    // working folder stays the test's own: its names are given relative.
    Outcome RunWithFullTmp(const std::vector<std::string>& arguments, const std::string& tmpdir,
                           const std::string& input = "")
    {
        std::vector<std::string> all = {
            "-m",
            "/bin/sh",
            "-c",
            "mount -t tmpfs -o size=64k kerbo /tmp && head -c 65536 /dev/zero > /tmp/full 2>/dev/null; "
            "if [ -n \"$KERBO_TMPDIR\" ]; then export TMPDIR=\"$KERBO_TMPDIR\"; else unset TMPDIR; fi; "
            "exec \"$0\" \"$@\"",
            KERBO_RTE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ::setenv("KERBO_TMPDIR", tmpdir.c_str(), 1);
        const Launch launch{.program = "/usr/bin/unshare",
                            .arguments = all,
                            .folder = dir_,
                            .in = Path(".stdin"),
                            .out = Path(".stdout"),
                            .err = Path(".stderr")};
        WriteBytes(launch.in, input);
        Outcome outcome;
        outcome.status = RunProgram(launch);
        ::unsetenv("KERBO_TMPDIR");
        outcome.out = ReadBytes(launch.out);
        outcome.err = ReadBytes(launch.err);
        for (const fs::path& stream : {launch.in, launch.out, launch.err})
            fs::remove(stream);
        return outcome;
    }
};

// A recorded activity: track points alone, more route text than memory holds.
std::string TrackOnly(std::string& routes)
{
    std::string gpx =
        "<?xml version=\"1.0\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    for (int i = 0; i < 60000; ++i) {
        const std::string lat = "48." + std::to_string(10000 + i);
        gpx += "<trkpt lat=\"" + lat + "\" lon=\"11.5\"/>\n";
        routes += "-|-|-|-|-|-|-|-|-|-|-|11.5|" + lat + "|-|-|\r\n";
    }
    return gpx + "</trkseg></trk></gpx>\n";
}

TEST_F(KerboRteFullTmp, TrackOnlyGpxIntoARoomyFolder)
{
    std::string routes;
    WriteBytes(Path("trk.gpx"), TrackOnly(routes));
    fs::create_directory(Path("roomy"));

    const Outcome beside = RunWithFullTmp({"-f", "-o", "roomy/y.rte", "trk.gpx"}, "");
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_EQ(beside.err, "");
    EXPECT_TRUE(ReadBytes(Path("roomy/y.rte")) == routes); // large: no diff
    // The default name beside the GPX, and TMPDIR full too.
    const Outcome named = RunWithFullTmp({"trk.gpx"}, "/tmp");
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(ReadBytes(Path("trk.rte")) == routes);

    // Standard output waits in TMPDIR, else /tmp, and the message names it.
    const Outcome full = RunWithFullTmp({"-o", "-", "trk.gpx"}, "");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out, "");
    EXPECT_EQ(full.err, "kerbo-rte: Zwischenspeicher in /tmp: kein Speicherplatz mehr\n");
    const Outcome elsewhere = RunWithFullTmp({"-o", "-", "trk.gpx"}, "roomy");
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_TRUE(elsewhere.out == routes);
    EXPECT_EQ(elsewhere.err, "");
    // Nothing is left behind.
    std::size_t inRoomy = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Path("roomy")))
        ++inRoomy;
    EXPECT_EQ(inRoomy, 1u); // y.rte
}

// Once there is a waypoint, tracks can no longer be chosen: they are not
// kept anywhere, so a full temporary folder does not matter.
TEST_F(KerboRteFullTmp, TracksAfterAWaypointAreNotKept)
{
    std::string routes;
    std::string gpx = TrackOnly(routes);
    gpx.insert(gpx.find("<trk>"), "<wpt lat=\"1.5\" lon=\"2.5\"/>\n");
    WriteBytes(Path("wt.gpx"), gpx);
    const Outcome run = RunWithFullTmp({"-o", "-", "wt.gpx"}, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "-|-|-|-|-|-|-|-|-|-|-|2.5|1.5|-|-|\r\n");
    EXPECT_EQ(run.err, "");
}

// A list of one endless line is known as a list at once: nothing of it is
// held, and /tmp is never needed.
TEST_F(KerboRteFullTmp, AnEndlessFirstLineIsNotHeld)
{
    const Outcome run = RunWithFullTmp({"-o", "-", "-"}, "", std::string(3 << 20, 'a'));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: Standardeingabe: keine Wegpunkte gefunden\n");
}

} // namespace
} // namespace kerbo::testing
