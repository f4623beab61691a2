// Runs the built kerbo-rte in a temporary folder and compares its bytes,
// messages and exit statuses.

#include "Bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using kerbo::testing::ReadBytes;
using kerbo::testing::WriteBytes;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

const std::string kList = "Breite\tL\xE4nge\r\n48,1234567\t11,7654321\r\n52,5\t13,4\n";
const std::string kRoutes = "-|-|-|-|-|-|-|-|-|-|-|11.76543|48.12345|-|-|\r\n"
                            "-|-|-|-|-|-|-|-|-|-|-|13.4|52.5|-|-|\r\n";

class KerboRte : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kerbo-rte-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Path(const std::string& name) const { return dir_ / name; }

    // Runs kerbo-rte in the temporary folder with `input` on standard input.
    Outcome Run(const std::vector<std::string>& arguments, const std::string& input = "")
    {
        const fs::path in = Path(".stdin"), out = Path(".stdout"), err = Path(".stderr");
        WriteBytes(in, input);
        const pid_t child = ::fork();
        if (child == 0) {
            const int fds[] = {::open(in.c_str(), O_RDONLY),
                               ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                               ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
            for (int i = 0; i < 3; ++i)
                if (fds[i] < 0 || ::dup2(fds[i], i) < 0)
                    ::_exit(127);
            if (::chdir(dir_.c_str()) != 0)
                ::_exit(127);
            std::vector<char*> argv{const_cast<char*>(KERBO_RTE)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(KERBO_RTE, argv.data());
            ::_exit(127);
        }
        int status = 0;
        Outcome outcome;
        if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
            outcome.status = WEXITSTATUS(status);
        outcome.out = ReadBytes(out);
        outcome.err = ReadBytes(err);
        fs::remove(in);
        fs::remove(out);
        fs::remove(err);
        return outcome;
    }

    fs::path dir_;
};

TEST_F(KerboRte, WritesTheRouteFileBesideTheList)
{
    fs::copy_file(fs::path(KERBO_EXAMPLES) / "wegpunkte.txt", Path("wegpunkte.txt"));
    const Outcome run = Run({"wegpunkte.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(Path("wegpunkte.rte")), ReadBytes(fs::path(KERBO_FIXTURES) / "wegpunkte.rte"));

    fs::copy_file(fs::path(KERBO_FIXTURES) / "ungewoehnlich.txt", Path("Tour.Mai.TXT"));
    EXPECT_EQ(Run({"Tour.Mai.TXT"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("Tour.Mai.rte")), ReadBytes(fs::path(KERBO_FIXTURES) / "ungewoehnlich.rte"));
}

TEST_F(KerboRte, ReplacesAnExistingTargetOnlyWithForce)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("liste.rte"), "alt");
    Outcome run = Run({"liste.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: Datei liste.rte existiert bereits (--force ersetzt sie)\n");
    EXPECT_EQ(ReadBytes(Path("liste.rte")), "alt");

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
    EXPECT_FALSE(fs::exists(Path("liste.rte")));

    const Outcome named = Run({"--output", "ziel.txt", "-"}, kList);
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.out, "");
    EXPECT_EQ(ReadBytes(Path("ziel.txt")), kRoutes); // ZIEL as given
}

TEST_F(KerboRte, SeveralFilesOneFailing)
{
    WriteBytes(Path("a.txt"), kList);
    WriteBytes(Path("leer.txt"), "Breite\tL\xE4nge\r\n\r\n");
    WriteBytes(Path("b.txt"), kList);
    const Outcome run = Run({"a.txt", "fehlt.txt", "leer.txt", "b.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kerbo-rte: Datei fehlt.txt kann nicht geöffnet werden\n"
              "kerbo-rte: leer.txt: keine Wegpunkte gefunden\n");
    EXPECT_EQ(ReadBytes(Path("a.rte")), kRoutes);
    EXPECT_EQ(ReadBytes(Path("b.rte")), kRoutes);
    EXPECT_FALSE(fs::exists(Path("leer.rte")));
    EXPECT_FALSE(fs::exists(Path("fehlt.rte")));
}

TEST_F(KerboRte, CheckReportsLinesOutOfRangeAndStillWrites)
{
    WriteBytes(Path("gut.txt"), kList);
    WriteBytes(Path("schlecht.txt"), "Kopf\r\n48,1\t11,2\r\n91,5\t11,2\r\n48,1\t-180,5\r\n");
    const Outcome run = Run({"--check", "gut.txt", "schlecht.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "schlecht.txt:3: Breite „91.5“ liegt nicht zwischen -90 und 90\n"
              "schlecht.txt:4: Länge „-180.5“ liegt nicht zwischen -180 und 180\n");
    EXPECT_EQ(ReadBytes(Path("gut.rte")), kRoutes);
    EXPECT_TRUE(fs::exists(Path("schlecht.rte")));

    EXPECT_EQ(Run({"--check", "-f", "gut.txt"}).status, 0);
    EXPECT_EQ(Run({"-f", "schlecht.txt"}).status, 0); // without --check nothing is examined
}

TEST_F(KerboRte, UsageErrors)
{
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{}, "keine DATEI angegeben"},
        {{"-x", "a.txt"}, "unbekannte Option „-x“"},
        {{"--schnell", "a.txt"}, "unbekannte Option „--schnell“"},
        {{"a.txt", "-o"}, "Option „-o“ braucht ein ZIEL"},
        {{"a.txt", "--output"}, "Option „--output“ braucht ein ZIEL"},
        {{"--force=ja", "a.txt"}, "Option „--force“ erlaubt kein Argument"},
        {{"-o", "z.rte", "a.txt", "b.txt"}, "-o/--output verlangt genau eine DATEI"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  std::string("kerbo-rte: ") + c.message + "\n„kerbo-rte --help“ zeigt die Hilfe.\n");
    }
    // After "--" everything is a file.
    const Outcome dashed = Run({"--", "-f"});
    EXPECT_EQ(dashed.status, 1);
    EXPECT_EQ(dashed.err, "kerbo-rte: Datei -f kann nicht geöffnet werden\n");
}

TEST_F(KerboRte, HelpAndVersion)
{
    for (const char* option : {"-h", "--help"}) {
        const Outcome run = Run({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.starts_with("Aufruf: kerbo-rte [OPTION]... [DATEI]...\n")) << run.out;
        EXPECT_NE(run.out.find("--force"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
    for (const char* option : {"-V", "--version"}) {
        const Outcome run = Run({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "kerbo-rte " KERBO_VERSION "\n");
    }
    EXPECT_EQ(std::string(KERBO_VERSION), "1.0.1.0");
}

} // namespace
