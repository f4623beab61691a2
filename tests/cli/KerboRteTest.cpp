// Runs the built kerbo-rte in a temporary folder and compares its bytes,
// messages and exit statuses.

#include "Bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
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

    // How a run is set up beyond its arguments.
    struct Setup {
        std::string input{};   // standard input
        fs::path stdoutFile{}; // standard output goes here instead of being captured
        int stdoutFlags = O_TRUNC;
        bool unprivileged = false; // run as "nobody" when the tests run as root
        fs::path stdinFile{};      // standard input comes from here instead of `input`
    };

    // Runs kerbo-rte in the temporary folder with `input` on standard input.
    Outcome Run(const std::vector<std::string>& arguments, const std::string& input = "")
    {
        return Run(arguments, Setup{.input = input});
    }

    Outcome Run(const std::vector<std::string>& arguments, const Setup& setup)
    {
        const fs::path in = setup.stdinFile.empty() ? Path(".stdin") : setup.stdinFile;
        const fs::path err = Path(".stderr");
        const fs::path out = setup.stdoutFile.empty() ? Path(".stdout") : setup.stdoutFile;
        if (setup.stdinFile.empty())
            WriteBytes(in, setup.input);
        const pid_t child = ::fork();
        if (child == 0) {
            const int fds[] = {::open(in.c_str(), O_RDONLY),
                               ::open(out.c_str(), O_WRONLY | O_CREAT | setup.stdoutFlags, 0644),
                               ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
            for (int i = 0; i < 3; ++i)
                if (fds[i] < 0 || ::dup2(fds[i], i) < 0)
                    ::_exit(127);
            if (::chdir(dir_.c_str()) != 0)
                ::_exit(127);
            if (setup.unprivileged && ::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(127);
            // Our messages are German whatever the locale says.
            ::setenv("LC_ALL", "en_US.UTF-8", 1);
            ::setenv("LANGUAGE", "en", 1);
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
        if (setup.stdoutFile.empty()) {
            outcome.out = ReadBytes(out);
            fs::remove(out);
        }
        outcome.err = ReadBytes(err);
        if (setup.stdinFile.empty())
            fs::remove(in);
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
              "kerbo-rte: fehlt.txt: Datei nicht gefunden\n"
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
    EXPECT_TRUE(fs::exists(Path("schlecht.rte")));

    EXPECT_EQ(Run({"--check", "-f", "gut.txt"}).status, 0);
    // Skipped lines are named, but they are no fault.
    WriteBytes(Path("luecken.txt"), "Kopf\r\n\r\n48,1\t11,2\r\n");
    const Outcome gaps = Run({"--check", "-f", "luecken.txt"});
    EXPECT_EQ(gaps.status, 0);
    EXPECT_EQ(gaps.err, "luecken.txt:2: übersprungen (leer)\n");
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
        {{"--fo=ja", "a.txt"}, "Option „--force“ erlaubt kein Argument"},
        {{"--outp=z", "a.txt", "b.txt"}, "-o/--output verlangt genau eine DATEI"},
        {{"a.txt", "--out"}, "Option „--output“ braucht ein ZIEL"},
        {{"--output=", "a.txt"}, "Option „--output“: ZIEL darf nicht leer sein"},
        {{"--ou=", "a.txt"}, "Option „--output“: ZIEL darf nicht leer sein"},
        {{"--output", "", "a.txt"}, "Option „--output“: ZIEL darf nicht leer sein"},
        {{"-o", "", "a.txt"}, "Option „-o“: ZIEL darf nicht leer sein"},
        {{"--force", "-xf", "a.txt"}, "unbekannte Option „-x“"},
        {{"--forcex", "a.txt"}, "unbekannte Option „--forcex“"},
        {{"--schnell=1", "a.txt"}, "unbekannte Option „--schnell“"},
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
    EXPECT_EQ(dashed.err, "kerbo-rte: -f: Datei nicht gefunden\n");
}

TEST_F(KerboRte, HelpAndVersion)
{
    for (const char* option : {"-h", "--help", "--he"}) {
        const Outcome run = Run({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.starts_with("Aufruf: kerbo-rte [OPTION]... [DATEI]...\n")) << run.out;
        EXPECT_NE(run.out.find("--force"), std::string::npos);
        EXPECT_TRUE(run.out.ends_with("\nFehler melden an: <" KERBO_BUG_REPORTS ">\n")) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // The copyright line is the licence's own.
    std::string copyright;
    std::istringstream license(ReadBytes(fs::path(KERBO_SOURCE) / "LICENSE"));
    for (std::string line; std::getline(license, line);)
        if (line.starts_with("Copyright "))
            copyright = line;
    EXPECT_EQ(copyright, "Copyright (c) 2026 Kerbo-Werkstatt");
    for (const char* option : {"-V", "--version", "--v"}) {
        const Outcome run = Run({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out,
                  "kerbo-rte " KERBO_VERSION "\n" + copyright +
                      "\n"
                      "Lizenz: MIT (Expat), siehe die Datei LICENSE.\n"
                      "Dies ist freie Software: Sie dürfen sie verändern und weitergeben.\n"
                      "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n");
    }
    EXPECT_EQ(std::string(KERBO_VERSION), "1.0.1.0");
}

TEST_F(KerboRte, HelpOrVersionThatCannotBeWrittenFails)
{
    for (const char* option : {"--help", "--version"}) {
        const Outcome run = Run({option}, Setup{.stdoutFile = "/dev/full"});
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err, "kerbo-rte: Standardausgabe: kein Speicherplatz mehr\n") << option;
    }
}

TEST_F(KerboRte, LongOptionsMayBeShortened)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("ziel.rte"), "alt");
    const Outcome run = Run({"--fo", "--che", "--out", "ziel.rte", "liste.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Path("ziel.rte")), kRoutes);
    EXPECT_EQ(Run({"--outp=-", "liste.txt"}).out, kRoutes);
}

TEST_F(KerboRte, DevStdoutIsStandardOutputNeverReplaced)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("datei"), "alt\n");
    Outcome run = Run({"-o", "/dev/stdout", "liste.txt"}, Setup{.stdoutFile = Path("datei")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Path("datei")), kRoutes);

    WriteBytes(Path("log.txt"), "alt\n");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-f", "-o", "/dev/stdout", "liste.txt"}, {"-o", "-", "liste.txt"}}) {
        run = Run(arguments, Setup{.stdoutFile = Path("log.txt"), .stdoutFlags = O_APPEND});
        EXPECT_EQ(run.status, 0) << run.err;
    }
    EXPECT_EQ(ReadBytes(Path("log.txt")), "alt\n" + kRoutes + kRoutes);
}

TEST_F(KerboRte, NoWaypointsWritesNothingEvenToStandardOutput)
{
    const Outcome run = Run({"-"}, "Breite\tL\xE4nge\r\n\r\n\t1,0\t2,0\r\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kerbo-rte: Standardeingabe: keine Wegpunkte gefunden\n");
}

TEST_F(KerboRte, ADanglingLinkIsAnExistingName)
{
    WriteBytes(Path("liste.txt"), kList);
    fs::create_symlink("woanders.rte", Path("liste.rte"));
    Outcome run = Run({"liste.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: Datei liste.rte existiert bereits (--force ersetzt sie)\n");
    EXPECT_FALSE(fs::exists(Path("woanders.rte")));

    run = Run({"-f", "liste.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(Path("liste.rte")));
    EXPECT_EQ(ReadBytes(Path("woanders.rte")), kRoutes);
}

TEST_F(KerboRte, NeverWritesOverItsInput)
{
    WriteBytes(Path("liste.txt"), kList);
    fs::create_hard_link(Path("liste.txt"), Path("hart.rte"));
    fs::create_symlink("liste.txt", Path("verweis.rte"));
    const std::string refusal = ": ist dieselbe Datei wie die Liste liste.txt und wird nicht überschrieben\n";
    for (const char* target : {"liste.txt", "hart.rte", "verweis.rte", "./liste.txt"}) {
        const Outcome run = Run({"-f", "-o", target, "liste.txt"});
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_EQ(run.err, std::string("kerbo-rte: ") + target + refusal);
    }
    const Outcome appended =
        Run({"-o", "-", "liste.txt"}, Setup{.stdoutFile = Path("liste.txt"), .stdoutFlags = O_APPEND});
    EXPECT_EQ(appended.status, 1);
    EXPECT_EQ(appended.err, "kerbo-rte: Standardausgabe" + refusal);
    EXPECT_EQ(ReadBytes(Path("liste.txt")), kList);

    WriteBytes(Path("tour.rte"), kList);
    const Outcome own = Run({"-f", "tour.rte"});
    EXPECT_EQ(own.status, 1);
    EXPECT_EQ(
        own.err,
        "kerbo-rte: tour.rte: ist dieselbe Datei wie die Liste tour.rte und wird nicht überschrieben\n");
    EXPECT_EQ(ReadBytes(Path("tour.rte")), kList);
}

TEST_F(KerboRte, NeverOverwritesWhatTheSameRunWrote)
{
    const std::string other = "Kopf\r\n1,5\t2,5\r\n";
    WriteBytes(Path("a.txt"), kList);
    WriteBytes(Path("a.TXT"), other);
    WriteBytes(Path("b.txt"), other);
    fs::create_symlink("a.rte", Path("b.rte"));
    const Outcome run = Run({"-f", "a.txt", "a.TXT", "b.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kerbo-rte: a.rte: schon in diesem Lauf für a.txt geschrieben und wird nicht überschrieben\n"
              "kerbo-rte: b.rte: schon in diesem Lauf für a.txt geschrieben und wird nicht überschrieben\n");
    EXPECT_EQ(ReadBytes(Path("a.rte")), kRoutes);
}

TEST_F(KerboRte, MessagesNameTheFileAndTheReason)
{
    WriteBytes(Path("liste.txt"), kList);
    fs::create_directory(Path("ordner"));
    fs::create_directory(Path("ordner.rte"));
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-o", "fehlt/tour.rte", "fehlt.txt"}, "kerbo-rte: fehlt.txt: Datei nicht gefunden\n"},
        {{"ordner"}, "kerbo-rte: ordner: ist ein Ordner\n"},
        {{"-f", "-o", "ordner", "liste.txt"}, "kerbo-rte: ordner: ist ein Ordner\n"},
        {{"-o", "/dev/full", "liste.txt"}, "kerbo-rte: /dev/full: kein Speicherplatz mehr\n"},
        {{"-o", "fehlt/tour.rte", "liste.txt"}, "kerbo-rte: fehlt/tour.rte: Datei nicht gefunden\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
    }
}

TEST_F(KerboRte, MessagesSayWhenPermissionIsMissing)
{
    // As root every permission is granted: the run drops to "nobody".
    fs::permissions(dir_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("geheim.txt"), kList);
    fs::permissions(Path("geheim.txt"), fs::perms::none);
    fs::create_directory(Path("zu"));
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"geheim.txt"}, "kerbo-rte: geheim.txt: keine Berechtigung\n"},
        {{"-o", "zu/tour.rte", "liste.txt"}, "kerbo-rte: zu/tour.rte: keine Berechtigung\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.arguments, Setup{.unprivileged = true});
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
    }
}

TEST_F(KerboRte, AListLockedByItsWriterIsNotRead)
{
    WriteBytes(Path("liste.txt"), kList);
    const int writer = ::open(Path("liste.txt").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    Outcome run = Run({"-o", "-", "liste.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: liste.txt: wird von einem anderen Programm benutzt\n");
    // Standard input that is a file is checked as one.
    run = Run({"-"}, Setup{.stdinFile = Path("liste.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kerbo-rte: Standardeingabe: wird von einem anderen Programm benutzt\n");
    ::close(writer);
    EXPECT_EQ(Run({"-"}, Setup{.stdinFile = Path("liste.txt")}).out, kRoutes);
}

TEST_F(KerboRte, CheckCountsLinesAsGrepDoes)
{
    // A lone CR ends a line of the list but not a line of the file; LF CR
    // starts an empty list line inside the next file line.
    WriteBytes(Path("liste.txt"), "Kopf\r91,5\t1\r\n\n\r92,5\t1\n93,5\t1\r \r94,5\t1\r\n\t95,5\r\n");
    const Outcome run = Run({"--check", "-o", "-", "liste.txt"});
    EXPECT_EQ(run.status, 1);
    for (const char* value : {"91,5", "92,5", "93,5", "94,5"}) {
        // grep -n's number for the line that holds the value.
        const std::string grep = "grep -an '" + std::string(value) + "' liste.txt | cut -d: -f1 > grep.out";
        ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && " + grep).c_str()), 0);
        std::string number = ReadBytes(Path("grep.out"));
        number.pop_back();
        std::string point = value;
        point[2] = '.';
        EXPECT_NE(run.err.find("liste.txt:" + number + ": Breite „" + point + "“"), std::string::npos)
            << value << " on grep line " << number << ":\n"
            << run.err;
    }
    EXPECT_EQ(run.err,
              "liste.txt:1: Breite „91.5“ liegt nicht zwischen -90 und 90\n"
              "liste.txt:2: übersprungen (leer)\n"
              "liste.txt:3: übersprungen (leer)\n"
              "liste.txt:3: Breite „92.5“ liegt nicht zwischen -90 und 90\n"
              "liste.txt:4: Breite „93.5“ liegt nicht zwischen -90 und 90\n"
              "liste.txt:4: übersprungen (ein Leerzeichen)\n"
              "liste.txt:4: Breite „94.5“ liegt nicht zwischen -90 und 90\n"
              "liste.txt:5: übersprungen (beginnt mit einem Tabulator)\n");
}

TEST_F(KerboRte, ListsOf2GiBAndMoreConvert)
{
    // Sparse: everything after the two lines is zero bytes, where the text ends.
    WriteBytes(Path("gross.txt"), kList);
    fs::resize_file(Path("gross.txt"), std::uintmax_t{3} << 30);
    const Outcome run = Run({"-o", "-", "gross.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kRoutes);
}

} // namespace
