// kerbo-rte among POSIX files: devices, links, permissions, locks, and line
// numbers as grep counts them.

#include "HeldOpen.h"
#include "Getfacl.h"
#include "KerboRteFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sched.h>
#include <set>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kerbo::testing {
namespace {

namespace fs = std::filesystem;

// A GPX file that reaches for other files, or grows itself through entities,
// is refused, and nothing beyond it is opened: the files it names are FIFOs
// without a writer, which an open for reading would wait on for ever.
TEST_F(KerboRte, GpxReadsNothingButItself)
{
    // Neither FIFO gets a writer, so an open for reading on either would block for good; a run
    // that returns at all shows the program never opened them.
    ASSERT_EQ(::mkfifo(Path("geheim").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(Path("geheim.dtd").c_str(), 0600), 0);
    // The absolute path goes into the entity's file URI and the parameter entity's system
    // identifier, so both name the FIFO wherever the test folder lies.
    const std::string geheim = Path("geheim").string();
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY x SYSTEM \"file://" + geheim +
             "\">\n]>\n<gpx><wpt lat=\"1\" lon=\"2\"><name>&x;</name></wpt></gpx>\n",
         "x.gpx:3: kein gültiges GPX (die DTD deklariert die Entity „x“)\n"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY % p SYSTEM \"" + geheim + "\"> %p;]>\n<gpx/>\n",
         "x.gpx:2: kein gültiges GPX (die DTD deklariert die Entity „p“)\n"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE gpx SYSTEM \"geheim.dtd\">\n<gpx>&x;</gpx>\n",
         "x.gpx:2: kein gültiges GPX (externe DTD „geheim.dtd“)\n"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n"
         " <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
         " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n"
         "<gpx><wpt lat=\"1\" lon=\"2\"><name>&lol3;</name></wpt></gpx>\n",
         "x.gpx:3: kein gültiges GPX (die DTD deklariert die Entity „lol“)\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(Path("x.gpx"), c.text);
        const Outcome run = Run({"-o", "-", "x.gpx"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
}

TEST_F(KerboRte, AFullDeviceFails)
{
    // /dev/full opens like any device, but every write to it fails with ENOSPC, so only a write
    // error that is checked and reported turns into status 1.
    WriteBytes(Path("liste.txt"), kList);
    const Outcome save = Run({"-o", "/dev/full", "liste.txt"});
    EXPECT_EQ(save.status, 1);
    EXPECT_EQ(save.err, "kerbo-rte: /dev/full: kein Speicherplatz mehr\n");
    // Help and version text go to standard output too, so a failing write there must also end in
    // status 1 with the same kind of note.
    for (const char* option : {"--help", "--version"}) {
        const Outcome run = Run({option}, Setup{.stdoutFile = "/dev/full"});
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err, "kerbo-rte: Standardausgabe: kein Speicherplatz mehr\n") << option;
    }
}

TEST_F(KerboRte, DevStdoutIsStandardOutputNeverReplaced)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("datei"), "alt\n");
    // Standard output is datei, opened fresh for the run, so the route text replaces its "alt"
    // line: -o /dev/stdout writes through the descriptor the run was given.
    Outcome run = Run({"-o", "/dev/stdout", "liste.txt"}, Setup{.stdoutFile = Path("datei")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Path("datei")), kRoutes);

    WriteBytes(Path("log.txt"), "alt\n");
    // In append mode, both -f with /dev/stdout and plain "-" must add to log.txt; the final check
    // finds "alt" followed by two route texts, so neither run truncated or replaced the file.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-f", "-o", "/dev/stdout", "liste.txt"}, {"-o", "-", "liste.txt"}}) {
        run = Run(arguments, Setup{.stdoutFile = Path("log.txt"), .appendStdout = true});
        EXPECT_EQ(run.status, 0) << run.err;
    }
    EXPECT_EQ(ReadBytes(Path("log.txt")), "alt\n" + kRoutes + kRoutes);
}

// Root converts a list in another user's folder, where a route file's name
// leads to a file that user's process holds open: it is an existing file,
// not standard output, and is not added to.
TEST_F(KerboRte, AnotherProcesssDescriptorIsAnExistingFile)
{
    // 0755 lets a process of another user id pass through the test folder and open passwd there.
    fs::permissions(dir_, fs::perms(0755));
    const std::string old = "root:x:0:0:root:/root:/bin/sh\n";
    WriteBytes(Path("passwd"), old);
    fs::permissions(Path("passwd"), fs::perms(0644));
    const HeldOpen holder(Path("passwd"), 65534);
    ASSERT_TRUE(holder.Holding());
    WriteBytes(Path("liste.txt"), kList);
    // liste.rte, the default target of liste.txt, is made a link to holder.Link(), so the name the
    // program derives leads to passwd.
    fs::create_symlink(holder.Link(), Path("liste.rte"));
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"liste.txt"}, "kerbo-rte: Datei liste.rte existiert bereits (--force ersetzt sie)\n"},
        {{"-o", holder.Link(), "liste.txt"},
         "kerbo-rte: Datei " + holder.Link() + " existiert bereits (--force ersetzt sie)\n"},
        {{"-o", "/dev/fd/0", "liste.txt"},
         "kerbo-rte: Datei /dev/fd/0 existiert bereits (--force ersetzt sie)\n"},
    };
    // Standard input is passwd as well, so /dev/fd/0 names it too; each spelling must be refused
    // as an existing file and passwd must stay unchanged after every case.
    for (const auto& c : cases) {
        const Outcome run = Run(c.arguments, Setup{.stdinFile = Path("passwd")});
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(ReadBytes(Path("passwd")), old);
    }
    // Asked to replace it, the program writes the route over the file.
    const Outcome forced = Run({"-f", "liste.txt"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(ReadBytes(Path("passwd")), kRoutes);
    EXPECT_TRUE(fs::is_symlink(Path("liste.rte")));
}

TEST_F(KerboRte, ADanglingLinkIsAnExistingName)
{
    WriteBytes(Path("liste.txt"), kList);
    // The link points to a name that does not exist, yet the name liste.rte itself counts as
    // taken.
    fs::create_symlink("woanders.rte", Path("liste.rte"));
    Outcome run = Run({"liste.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: Datei liste.rte existiert bereits (--force ersetzt sie)\n");
    EXPECT_FALSE(fs::exists(Path("woanders.rte")));

    // With -f the link is followed and kept: woanders.rte is created with the route text while
    // liste.rte remains a link.
    run = Run({"-f", "liste.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(Path("liste.rte")));
    EXPECT_EQ(ReadBytes(Path("woanders.rte")), kRoutes);
}

TEST_F(KerboRte, NeverWritesOverItsInput)
{
    WriteBytes(Path("liste.txt"), kList);
    // Together with "./liste.txt" this gives four names for the list: itself, a hard link, a
    // symbolic link and a longer path.
    fs::create_hard_link(Path("liste.txt"), Path("hart.rte"));
    fs::create_symlink("liste.txt", Path("verweis.rte"));
    const std::string refusal = ": ist dieselbe Datei wie die Liste liste.txt und wird nicht überschrieben\n";
    // Every name is refused even with -f, and the message repeats the target exactly as it was
    // typed.
    for (const char* target : {"liste.txt", "hart.rte", "verweis.rte", "./liste.txt"}) {
        const Outcome run = Run({"-f", "-o", target, "liste.txt"});
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_EQ(run.err, std::string("kerbo-rte: ") + target + refusal);
    }
    // Standard output opened for appending to the list itself is refused the same way, labelled as
    // standard output, and the list keeps its bytes.
    const Outcome appended =
        Run({"-o", "-", "liste.txt"}, Setup{.stdoutFile = Path("liste.txt"), .appendStdout = true});
    EXPECT_EQ(appended.status, 1);
    EXPECT_EQ(appended.err, "kerbo-rte: Standardausgabe" + refusal);
    EXPECT_EQ(ReadBytes(Path("liste.txt")), kList);

    // tour.rte holds a list, so it is read as one, and its default target is the file itself: -f
    // does not make the program write over it.
    WriteBytes(Path("tour.rte"), kList);
    const Outcome own = Run({"-f", "tour.rte"});
    EXPECT_EQ(own.status, 1);
    EXPECT_EQ(
        own.err,
        "kerbo-rte: tour.rte: ist dieselbe Datei wie die Liste tour.rte und wird nicht überschrieben\n");
    EXPECT_EQ(ReadBytes(Path("tour.rte")), kList);
}

// The list and the target are compared as opened: a path of any length, or
// a name that another program keeps swapping between a link to the list and
// a link to a device, is judged by what was opened, and the message says so.
TEST_F(KerboRte, TheSameFileIsToldByWhatWasOpened)
{
    WriteBytes(Path("l.txt"), kList);
    // The path grows to at least 4200 bytes of "./" steps, longer than Linux's PATH_MAX of 4096,
    // and still resolves to the program's own standard input, which is l.txt.
    std::string longName = "/proc/";
    while (longName.size() < 4200)
        longName += "./";
    longName += "self/fd/0";
    // Both with and without -f the run is refused as the same file as its input, and the list is
    // left unchanged.
    for (const bool force : {false, true}) {
        std::vector<std::string> arguments{"-o", longName, "-"};
        if (force)
            arguments.insert(arguments.begin(), "-f");
        const Outcome run = Run(arguments, Setup{.stdinFile = Path("l.txt")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "kerbo-rte: " + longName +
                      ": ist dieselbe Datei wie die Liste Standardeingabe und wird nicht überschrieben\n");
        EXPECT_EQ(ReadBytes(Path("l.txt")), kList);
    }

    fs::create_symlink("l.txt", Path("ziel.rte"));
    fs::create_symlink("/dev/null", Path("ziel.alt"));
    // The child swaps the two names forever with RENAME_EXCHANGE, so ziel.rte is, moment by
    // moment, a link to l.txt or a link to /dev/null; it never returns and is killed after the
    // runs.
    const pid_t swapper = ::fork();
    if (swapper == 0) {
        for (;;)
            ::renameat2(
                AT_FDCWD, Path("ziel.rte").c_str(), AT_FDCWD, Path("ziel.alt").c_str(), RENAME_EXCHANGE);
    }
    constexpr int kRuns = 150;
    int refused = 0;
    int written = 0;
    // Each run must end one of two ways: written, when it opened the device, or refused, when it
    // opened the list; any other status or message is a failure.
    for (int i = 0; i < kRuns; ++i) {
        const Outcome run = Run({"-f", "-o", "ziel.rte", "l.txt"});
        if (run.status == 0 && run.err.empty())
            ++written;
        else if (run.status == 1 && run.err == "kerbo-rte: ziel.rte: ist dieselbe Datei wie die Liste l.txt "
                                               "und wird nicht überschrieben\n")
            ++refused;
        else
            ADD_FAILURE() << "exit " << run.status << ": " << run.err;
    }
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    // Whichever name each run met, the list keeps its bytes; only the sum of the two counts is
    // asserted because their split depends on timing.
    EXPECT_EQ(ReadBytes(Path("l.txt")), kList);
    EXPECT_EQ(refused + written, kRuns) << refused << " refused, " << written << " written";
    std::cout << refused << " of " << kRuns << " runs found the list, " << written << " the device\n";
}

TEST_F(KerboRte, NeverOverwritesWhatTheSameRunWrote)
{
    const std::string other = "Kopf\r\n1,5\t2,5\r\n";
    WriteBytes(Path("a.txt"), kList);
    // The test expects a.TXT's target to be a.rte, the same file that a.txt's run writes first.
    WriteBytes(Path("a.TXT"), other);
    WriteBytes(Path("b.txt"), other);
    // b.rte is a link to a.rte, so b.txt's target is also the file written earlier in this run.
    fs::create_symlink("a.rte", Path("b.rte"));
    const Outcome run = Run({"-f", "a.txt", "a.TXT", "b.txt"});
    // Two refusals give status 1, yet a.rte still holds the route of a.txt, the first list given.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kerbo-rte: a.rte: schon in diesem Lauf für a.txt geschrieben und wird nicht überschrieben\n"
              "kerbo-rte: b.rte: schon in diesem Lauf für a.txt geschrieben und wird nicht überschrieben\n");
    EXPECT_EQ(ReadBytes(Path("a.rte")), kRoutes);
}

TEST_F(KerboRte, MessagesSayWhenPermissionIsMissing)
{
    // As root every permission is granted: the run drops to "nobody".
    fs::permissions(dir_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("geheim.txt"), kList);
    // geheim.txt is unreadable to anyone but root, and the new folder zu stays the test's own, so
    // an unprivileged run may neither read the one nor create tour.rte in the other.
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
        // Setup.unprivileged runs the program under another user, so the permission checks apply
        // that root would pass.
        const Outcome run = Run(c.arguments, Setup{.unprivileged = true});
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
    }
}

// A clone in /root or in a mktemp -d folder: nobody may not enter the
// folders the program was built in, or run the program itself (umask 077).
TEST_F(KerboRte, RunsAsNobodyWhereverItWasBuilt)
{
    // Only root can drop to another user, so other users skip this test.
    if (::getuid() != 0)
        GTEST_SKIP() << "only root's runs drop to nobody";
    const fs::path hidden = Path("nur-root");
    fs::create_directory(hidden);
    // The folder is closed to everyone but its owner, so the dropped run cannot reach the copy of
    // the program by its path.
    fs::permissions(hidden, fs::perms::owner_all);
    // Others may enter the test folder and read liste.txt, so the conversion itself needs no more
    // than the dropped user has.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    WriteBytes(Path("liste.txt"), kList);
    const struct {
        const char* what;
        fs::path program;
        fs::perms rights;
    } cases[] = {
        {"in a folder nobody may not enter",
         hidden / "kerbo-rte",
         fs::perms::owner_all | fs::perms::others_exec},
        {"that only its owner may run", Path("kerbo-rte"), fs::perms::owner_all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // KERBO_RTE is the built program; each case copies it to its place and gives it the case's
        // mode before the run.
        fs::copy_file(KERBO_RTE, c.program);
        fs::permissions(c.program, c.rights);
        const Launch launch{.program = c.program,
                            .arguments = {"-o", "-", "liste.txt"},
                            .folder = dir_,
                            .in = "/dev/null",
                            .out = Path("aus"),
                            .err = Path("fehler"),
                            .unprivileged = true};
        // Exit status 0 and the full route text in "aus" show the run reached its work despite
        // where the program lies; the error file is printed on failure.
        EXPECT_EQ(RunProgram(launch), 0) << ReadBytes(Path("fehler"));
        EXPECT_EQ(ReadBytes(Path("aus")), kRoutes);
        fs::remove(c.program);
    }
}

// Its parent made the pipe non-blocking, and its reader starts late.
TEST_F(KerboRte, ASlowReaderOfANonBlockingPipeIsWaitedFor)
{
    std::string list = "Breite\tL\xE4nge\r\n";
    std::string routes;
    // 100000 lines make 4.6 MB of route text (46 bytes a line), far more than a pipe holds; each
    // value is cut to five decimals, 48,1234567 giving 48.12345, not 48.12346.
    for (int i = 0; i < 100000; ++i) {
        list += "48,1234567\t11,7654321\r\n";
        routes += "-|-|-|-|-|-|-|-|-|-|-|11.76543|48.12345|-|-|\r\n";
    }
    WriteBytes(Path("liste.txt"), list);
    const fs::path pipe = Path("rohr");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The reader is opened non-blocking first, so this open does not wait for a writer and the
    // program's open for writing later finds a reader.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string got;
    std::thread late([&] {
        // Reading starts once the pipe is full (its last page may be short):
        // the program has met a full pipe by then, whatever the machine's speed.
        for (int waited = 0; waited < 10000; ++waited) {
            int queued = 0;
            const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
            if (::ioctl(reader, FIONREAD, &queued) == 0 && capacity > 0 && queued > capacity - PIPE_BUF)
                break;
            ::usleep(1000);
        }
        ::fcntl(reader, F_SETFL, 0);
        char block[65536];
        for (ssize_t n; (n = ::read(reader, block, sizeof block)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            got.append(block, static_cast<std::size_t>(n));
        }
    });
    // nonBlockingStdout hands the program a write end that returns EAGAIN when full, so it must
    // wait and retry; the byte-for-byte compare shows nothing was dropped or repeated.
    const Outcome run = Run({"-o", "-", "liste.txt"}, Setup{.stdoutFile = pipe, .nonBlockingStdout = true});
    late.join();
    ::close(reader);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(got.size(), routes.size());
    EXPECT_TRUE(got == routes) << "the route text, byte for byte";
}

TEST_F(KerboRte, MessagesSayWhatTheNameIs)
{
    WriteBytes(Path("liste.txt"), kList);
    // Binding the socket to a path leaves a socket file named sockel in the folder, usable as a
    // name on the command line.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Path("sockel").string();
    // sun_path must hold the path and its terminating zero; the zero-initialised address supplies
    // that zero after the copy.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The socket is refused both as target and as input, and so are the /proc entries, with or
    // without -f.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-f", "-o", "sockel", "liste.txt"}, "kerbo-rte: sockel: ist keine Datei\n"},
        {{"-o", "-", "sockel"}, "kerbo-rte: sockel: ist keine Datei\n"},
        {{"-f", "-o", "/proc/sys/kernel/hostname", "liste.txt"},
         "kerbo-rte: /proc/sys/kernel/hostname: ist keine Datei\n"},
        {{"-f", "-o", "/proc/version", "liste.txt"}, "kerbo-rte: /proc/version: ist keine Datei\n"},
        {{"-o", "/proc/version", "liste.txt"}, "kerbo-rte: /proc/version: ist keine Datei\n"},
        {{"-f", "-o", "/proc/self/status", "liste.txt"}, "kerbo-rte: /proc/self/status: ist keine Datei\n"},
        {{"-f", "-o", "/proc/self/comm", "liste.txt"}, "kerbo-rte: /proc/self/comm: ist keine Datei\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
    }
    ::close(socket);
}

// A line break in a name would start a line that reads as a message about
// another file: such a name is shown quoted, as a shell reads it back.
TEST_F(KerboRte, ANameCannotForgeAMessage)
{
    // The newline in the name would put "fake:1: Meldung.gpx" at the start of a line of its own if
    // printed raw.
    const std::string name = "c\nfake:1: Meldung.gpx";
    const std::string shown = "'c'$'\\n''fake:1: Meldung.gpx'";
    WriteBytes(Path(name), "<gpx>\n<wpt lat=\"1\" lon=\"2\"></gpx>\n");
    Outcome run = Run({name});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, shown + ":2: kein gültiges GPX (das End-Tag passt nicht zum Start-Tag)\n");

    // Now the same name holds a list and its route file exists, so the quoted name appears in the
    // refusal instead.
    WriteBytes(Path(name), kList);
    WriteBytes(Path("c\nfake:1: Meldung.rte"), "alt");
    run = Run({name});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kerbo-rte: Datei 'c'$'\\n''fake:1: Meldung.rte' existiert bereits (--force ersetzt sie)\n");

    // A missing file whose name holds a newline and a fake program prefix is quoted the same way
    // in the not-found message.
    run = Run({"fehlt\nkerbo-rte: x.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: 'fehlt'$'\\n''kerbo-rte: x.txt': Datei nicht gefunden\n");
}

TEST_F(KerboRte, AClosedStandardStreamIsSaidToBeClosed)
{
    WriteBytes(Path("liste.txt"), kList);
    const struct {
        std::vector<std::string> arguments;
        Setup setup;
        int status;
        const char* message;
    } cases[] = {
        {{"-o", "-", "liste.txt"},
         Setup{.closedStdout = true},
         1,
         "kerbo-rte: Standardausgabe ist geschlossen\n"},
        {{"-o", "/dev/fd/1", "liste.txt"},
         Setup{.closedStdout = true},
         1,
         "kerbo-rte: Standardausgabe ist geschlossen\n"},
        {{"--help"}, Setup{.closedStdout = true}, 1, "kerbo-rte: Standardausgabe ist geschlossen\n"},
        {{"-"}, Setup{.closedStdin = true}, 1, "kerbo-rte: Standardeingabe ist geschlossen\n"},
        {{"liste.txt"}, Setup{.closedStdout = true}, 0, ""},
    };
    // With descriptor 1 closed, the next file the program opens takes number 1, as POSIX gives the
    // lowest free one, so each case also checks that liste.txt keeps its bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const Outcome run = Run(c.arguments, c.setup);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(ReadBytes(Path("liste.txt")), kList);
    }
    // The last case writes liste.rte without using standard output, so it succeeds while stdout is
    // closed.
    EXPECT_EQ(ReadBytes(Path("liste.rte")), kRoutes);
}

// A folder that only takes new names (chattr +a): a route file there is
// written in place, a new one given its name, and nothing is left behind.
TEST_F(KerboRte, InAnAppendOnlyFolderNothingIsLeftBehind)
{
    WriteBytes(Path("liste.txt"), kList);
    const fs::path folder = Path("nur-neu");
    fs::create_directory(folder);
    WriteBytes(folder / "tour.rte", "alt");
    const std::string quoted = "'" + folder.string() + "'";
    // chattr needs a file system and rights that allow it; without them the test skips, not fails.
    if (std::system(("chattr +a " + quoted + " 2> /dev/null").c_str()) != 0)
        GTEST_SKIP() << "no append-only folders here";
    // The destructor clears the attribute even when an expectation fails, so the folder can be
    // removed after the test.
    struct Unlock {
        std::string folder;
        ~Unlock() { (void)!std::system(("chattr -a " + folder).c_str()); }
    } unlock{quoted};
    // In an append-only folder no entry can be removed or renamed over, so replacing tour.rte with
    // -f can only succeed by writing it in place.
    Outcome run = Run({"-f", "-o", "nur-neu/tour.rte", "liste.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder / "tour.rte"), kRoutes);
    run = Run({"-o", "nur-neu/neu.rte", "liste.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder / "neu.rte"), kRoutes);
    // Only the two route files remain, so no temporary name was created and left behind.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"neu.rte", "tour.rte"}));
}

// In a mount namespace of the test's own: a route file that is a bind-mount
// point is written in place; a read-only file system is said to be one.
TEST_F(KerboRte, MountsAreSaidWhatTheyAre)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("ziel.rte"), "alt");
    WriteBytes(Path("woanders.rte"), "woanders");
    fs::create_directory(Path("ro"));
    const pid_t child = ::fork();
    if (child == 0) {
        // unshare gives the child its own mount table, and marking / private keeps the bind mount
        // and the tmpfs from reaching the parent; any failure exits with 77, read below as "cannot
        // mount".
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(Path("woanders.rte").c_str(), Path("ziel.rte").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount("kerbo", Path("ro").c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        // alt.rte is created before the remount, since afterwards nothing can be written on that
        // tmpfs.
        WriteBytes(Path("ro/alt.rte"), "alt");
        if (::mount(nullptr, Path("ro").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            ::_exit(77);
        const std::vector<std::string> runs[] = {
            {"-f", "-o", "ziel.rte", "liste.txt"},
            {"-o", "ro/neu.rte", "liste.txt"},
            {"-f", "-o", "ro/alt.rte", "liste.txt"},
        };
        // The child's results travel through a file, as expectations in a forked child never reach
        // the parent's report.
        std::string report;
        for (const auto& arguments : runs) {
            const Outcome run = Run(arguments);
            report += std::to_string(run.status) + " " + run.err;
        }
        report += ReadBytes(Path("ro/alt.rte")) + "\n";
        WriteBytes(Path("bericht"), report);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot mount here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The first run succeeds with no note, the two runs on ro fail naming the read-only file
    // system, and ro/alt.rte still reads "alt".
    EXPECT_EQ(ReadBytes(Path("bericht")),
              "0 "
              "1 kerbo-rte: ro/neu.rte: Dateisystem ist schreibgeschützt\n"
              "1 kerbo-rte: ro/alt.rte: Dateisystem ist schreibgeschützt\n"
              "alt\n");
    // The write reached woanders.rte through the bind mount, while the parent, without that mount,
    // still sees "alt" in ziel.rte.
    EXPECT_EQ(ReadBytes(Path("woanders.rte")), kRoutes) << "written in place, through the mount";
    EXPECT_EQ(ReadBytes(Path("ziel.rte")), "alt");
}

TEST_F(KerboRte, AFifoWithoutAReaderFailsAtOnce)
{
    WriteBytes(Path("liste.txt"), kList);
    ASSERT_EQ(::mkfifo(Path("rohr").c_str(), 0600), 0);
    // A blocking open for writing would wait for a reader indefinitely; the run must return at
    // once with a note instead.
    const Outcome run = Run({"-o", "rohr", "liste.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: rohr: wird von keinem Programm gelesen\n");
}

TEST_F(KerboRte, AStrangersLinkOnThePathIsNotFollowed)
{
    // /tmp/x/mydir, a link of another user's in a sticky world-writable
    // folder, names a folder where a route file waits.
    fs::permissions(dir_, fs::perms(0755));
    fs::create_directory(Path("x"));
    // 01777 makes x sticky and writable by all, as /tmp is.
    fs::permissions(Path("x"), fs::perms(01777));
    fs::create_directory(Path("woanders"));
    WriteBytes(Path("woanders/route.rte"), "alt");
    WriteBytes(Path("liste.txt"), kList);
    fs::create_symlink(Path("woanders"), Path("x/mydir"));
    // Giving the link to user id 65534 needs privilege; without it the test skips.
    if (::lchown(Path("x/mydir").c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give files to another user here";
    // Even with -f the run is refused, and the file behind the other user's link keeps "alt".
    const Outcome run = Run({"-f", "-o", "x/mydir/route.rte", "liste.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: x/mydir/route.rte: keine Berechtigung\n");
    EXPECT_EQ(ReadBytes(Path("woanders/route.rte")), "alt");
}

// Root converting lists in a sticky world-writable folder: another user's
// link there, to root's own secret or as a folder on the way, is not
// followed, and nothing of the secret reaches a route file.
TEST_F(KerboRte, AStrangersLinkToTheListIsNotFollowed)
{
    fs::permissions(dir_, fs::perms(0755));
    fs::create_directory(Path("x"));
    fs::permissions(Path("x"), fs::perms(01777));
    fs::create_directory(Path("woanders"));
    WriteBytes(Path("geheim.txt"), kList);
    fs::permissions(Path("geheim.txt"), fs::perms(0600));
    WriteBytes(Path("woanders/liste.txt"), kList);
    fs::create_symlink(Path("geheim.txt"), Path("x/liste.txt"));
    fs::create_symlink(Path("woanders"), Path("x/mydir"));
    // Both links, one to root's secret list and one to a folder on the path, belong to user id
    // 65534.
    if (::lchown(Path("x/liste.txt").c_str(), 65534, 65534) != 0 ||
        ::lchown(Path("x/mydir").c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give files to another user here";
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"x/liste.txt"}, "kerbo-rte: x/liste.txt: keine Berechtigung\n"},
        {{"-o", "-", "x/mydir/liste.txt"}, "kerbo-rte: x/mydir/liste.txt: keine Berechtigung\n"},
    };
    // Neither case may print any of the secret: standard output stays empty and only the
    // permission note appears.
    for (const auto& c : cases) {
        const Outcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
    // symlink_status also counts a dangling link, so neither a route file nor a link may exist at
    // x/liste.rte.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("x/liste.rte"))));
}

// Root converting a list in a sticky world-writable folder where another
// user has put a FIFO (which their own program reads) or a file of theirs
// at the route file's name: neither receives the route, with or without -f.
TEST_F(KerboRte, AStrangersFifoOrFileInAStickyFolderIsNotWritten)
{
    fs::permissions(dir_, fs::perms(0755));
    fs::create_directory(Path("x"));
    fs::permissions(Path("x"), fs::perms(01777));
    WriteBytes(Path("x/liste.txt"), kList);
    const fs::path target = Path("x/liste.rte");
    // Four passes: a FIFO or a file at the target name, each with and without -f.
    for (const bool fifo : {true, false}) {
        for (const char* force : {"", "-f"}) {
            SCOPED_TRACE(std::string(fifo ? "FIFO " : "file ") + force);
            if (fifo)
                ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
            else
                WriteBytes(target, "alt");
            fs::permissions(target, fs::perms(0600));
            // The target belongs to user id 65534 with mode 0600, as a file another user placed
            // there would.
            if (::chown(target.c_str(), 65534, 65534) != 0)
                GTEST_SKIP() << "cannot give files to another user here";
            // A non-blocking reader gives the FIFO a reading end, so an open for writing on it
            // could succeed if the program attempted one.
            const int reader = fifo ? ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
            std::vector<std::string> arguments{"x/liste.txt"};
            if (*force)
                arguments.insert(arguments.begin(), force);
            const Outcome run = Run(arguments);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "kerbo-rte: x/liste.rte: keine Berechtigung\n");
            if (fifo) {
                char got[64];
                // A non-blocking read returns 0 without a writer or -1 when none wrote, so
                // anything above 0 means the route arrived.
                EXPECT_LE(::read(reader, got, sizeof got), 0) << "the stranger read the route";
                ::close(reader);
            } else {
                EXPECT_EQ(ReadBytes(target), "alt");
                struct stat info {};
                ASSERT_EQ(::stat(target.c_str(), &info), 0);
                // The owner is still user id 65534, so the file was not replaced by a new one of
                // root's.
                EXPECT_EQ(info.st_uid, 65534u);
            }
            // The target is removed so the next pass can create its own kind of file at the name.
            fs::remove(target);
        }
    }
}

// A route file replaced with -f in a folder with a default ACL keeps its
// own access: root's 0640 file no wider for a group, a user's 0600 file
// without a hidden entry for another user.
TEST_F(KerboRte, AReplacedRouteFileKeepsExactlyItsAccess)
{
    if (std::system("command -v setfacl > /dev/null && command -v getfacl > /dev/null") != 0)
        GTEST_SKIP() << "no acl tools here";
    fs::permissions(dir_, fs::perms(0755));
    WriteBytes(Path("liste.txt"), kList);
    fs::permissions(Path("liste.txt"), fs::perms(0644));
    const struct {
        mode_t mode;
        const char* folderAcl;
        bool unprivileged;
    } cases[] = {
        {0640, "g:3000:rw,o::---", false},
        {0600, "u:4242:rw", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folderAcl);
        const fs::path folder = Path("ordner");
        fs::create_directory(folder);
        WriteBytes(folder / "tour.rte", "alt");
        fs::permissions(folder / "tour.rte", fs::perms(c.mode));
        // The folder and file go to user id 65534 so the unprivileged run may replace the file.
        if (c.unprivileged && (::chown(folder.c_str(), 65534, 65534) != 0 ||
                               ::chown((folder / "tour.rte").c_str(), 65534, 65534) != 0))
            GTEST_SKIP() << "cannot give files to another user here";
        if (std::system(("setfacl -d -m " + std::string(c.folderAcl) + " " + folder.string()).c_str()) != 0)
            GTEST_SKIP() << "no ACLs here";
        const std::string before = Getfacl(folder / "tour.rte");
        const Outcome run =
            Run({"-f", "-o", "ordner/tour.rte", "liste.txt"}, Setup{.unprivileged = c.unprivileged});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadBytes(folder / "tour.rte"), kRoutes);
        EXPECT_EQ(Getfacl(folder / "tour.rte"), before);
        // The folder is removed so the next case starts with a fresh folder and a fresh default
        // ACL.
        fs::remove_all(folder);
    }
}

TEST_F(KerboRte, AListLockedByItsWriterIsNotRead)
{
    WriteBytes(Path("liste.txt"), kList);
    const int writer = ::open(Path("liste.txt").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // The exclusive flock stands for a program still writing the list; the conversion must notice
    // it and not read.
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
    // Closing the descriptor releases the lock, and the same input then converts normally.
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
        // Drops the newline grep writes after the number.
        number.pop_back();
        std::string point = value;
        // Notes show the value with a point, so "91,5" becomes "91.5" for the search.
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

} // namespace
} // namespace kerbo::testing
