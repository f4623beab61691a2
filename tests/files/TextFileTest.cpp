/*
 * Checks loading and saving text files end to end: LoadTextFile hands a file's exact bytes to a
 * RawList through one SetText call, and SaveTextFile writes a list's text back. Each failure must
 * throw the matching FileError kind with the desktop message, the path as given and a German
 * reason, leaving the list or the old file untouched. Faults are injected through the os::Calls
 * seam, each for the scope of an Injected object, and InChild runs saves under resource limits,
 * redirected descriptors or another user. Regular targets are replaced by a new inode; other
 * targets are written where they stand.
 */
#include "FileTesting.h"
#include "files/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kerbo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using namespace kerbo::testing;

// The helper templates take the exception type E expected, then compare its what() text, path and
// reason.
class TextFileTest : public FileTest {
protected:
    // The message the desktop program shows, the path as given and why.
    template <typename E>
    void ExpectLoadFails(const fs::path& path, const std::string& message, const std::string& reason)
    {
        // The list starts as "vorher", so the checks after the try prove a failed load neither
        // changed the text nor called SetText.
        RawList list("vorher");
        try {
            LoadTextFile(list, path.string());
            ADD_FAILURE() << "no error for " << path;
        } catch (const E& error) {
            EXPECT_EQ(error.what(), message);
            EXPECT_EQ(error.Path(), path.string());
            EXPECT_EQ(error.Reason(), reason);
        }
        EXPECT_EQ(list.GetText(), "vorher");
        EXPECT_EQ(list.setTextCalls, 0);
    }

    template <typename E>
    void ExpectSaveFails(const fs::path& path, const std::string& message, const std::string& reason)
    {
        try {
            SaveTextFile(RawList("neu\r\n"), path.string());
            ADD_FAILURE() << "no error for " << path;
        } catch (const E& error) {
            EXPECT_EQ(error.what(), message);
            EXPECT_EQ(error.Path(), path.string());
            EXPECT_EQ(error.Reason(), reason);
        }
    }
};

const std::string kLongLine = std::string(5000, 'x') + "\r\n";

TEST_F(TextFileTest, BytesPassUnchangedBothWays)
{
    // The s suffix makes each literal a std::string that keeps embedded NULs, which a plain const
    // char* would cut at the first zero byte.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bom",
         "\xEF\xBB\xBF"
         "Breite\tL\xE4nge\r\n48,1\t11,2\r\n"s},
        {"cr", "a\rb\rc"s},
        {"lf", "a\nb\n\n"s},
        {"nul", "a\0b\r\n\0"s},
        {"empty", ""s},
        {"long", "Kopf\r\n" + kLongLine + "48,1\t11,2"},
        {"highbytes", "\x81\x8D\x8F\x90\x9D\xFF\r\n"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = Path(std::string(c.name) + ".txt");
        const fs::path out = Path(std::string(c.name) + ".rte");
        WriteBytes(in, c.bytes);
        RawList list("vorher");
        LoadTextFile(list, in.string());
        EXPECT_EQ(list.GetText(), c.bytes);
        // Exactly one SetText call: the load hands the whole file over at once, never line by line
        // through Add.
        EXPECT_EQ(list.setTextCalls, 1);
        SaveTextFile(list, out.string());
        // Saving the loaded list must give back the input byte for byte, so neither direction
        // converts line endings or encodings.
        EXPECT_EQ(ReadBytes(out), c.bytes);
    }
}

TEST_F(TextFileTest, SavingTwiceGivesIdenticalFilesAndEmptyTextGivesZeroBytes)
{
    const RawList list("-|-|\r\nohne Zeilenende");
    SaveTextFile(list, Path("a.rte").string());
    // Two saves to a.rte and one to b.rte must give equal files, so replacing an existing file
    // yields the same bytes as making a new one.
    SaveTextFile(list, Path("a.rte").string());
    SaveTextFile(list, Path("b.rte").string());
    EXPECT_EQ(ReadBytes(Path("a.rte")), "-|-|\r\nohne Zeilenende");
    EXPECT_EQ(ReadBytes(Path("a.rte")), ReadBytes(Path("b.rte")));

    SaveTextFile(RawList(""), Path("a.rte").string());
    EXPECT_EQ(fs::file_size(Path("a.rte")), 0u);
    // Only the two targets remain, so none of the four saves left a temporary name behind.
    EXPECT_EQ(Entries(), (std::set<std::string>{"a.rte", "b.rte"}));
}

TEST_F(TextFileTest, ReplacingKeepsPermissionsAndLinks)
{
    WriteBytes(Path("alt.rte"), "alt");
    fs::permissions(Path("alt.rte"), fs::perms(0640));
    // The save goes through a symlink: the link must stay a link while the file it points to gets
    // the new text with its 0640 mode kept.
    fs::create_symlink("alt.rte", Path("link.rte"));

    SaveTextFile(RawList("neu"), Path("link.rte").string());

    EXPECT_TRUE(fs::is_symlink(Path("link.rte")));
    EXPECT_EQ(ReadBytes(Path("alt.rte")), "neu");
    EXPECT_EQ(fs::status(Path("alt.rte")).permissions(), fs::perms(0640));

    // Under umask 022 a new file comes out 0644; the old mask is restored at once so later tests
    // are not affected.
    const mode_t mask = ::umask(022);
    SaveTextFile(RawList("neu"), Path("frisch.rte").string());
    ::umask(mask);
    EXPECT_EQ(fs::status(Path("frisch.rte")).permissions(), fs::perms(0644));
}

TEST_F(TextFileTest, LoadFailuresNameThePathAndLeaveTheListAlone)
{
    const fs::path missing = Path("fehlt.txt");
    ExpectLoadFails<EFOpenError>(
        missing, "Datei " + missing.string() + " kann nicht geöffnet werden", "Datei nicht gefunden");
    ExpectLoadFails<EFOpenError>(
        dir_, "Datei " + dir_.string() + " kann nicht geöffnet werden", "ist ein Ordner");

    const fs::path held = Path("gesperrt.txt");
    WriteBytes(held, "Kopf\r\n");
    {
        // An exclusive lock held elsewhere makes the load fail, while a shared one lets it
        // succeed, so the load only needs to share.
        LockHolder writer(held, LOCK_EX);
        ASSERT_TRUE(writer.Locked());
        ExpectLoadFails<EFOpenError>(held,
                                     "Datei " + held.string() + " kann nicht geöffnet werden",
                                     "wird von einem anderen Programm benutzt");
    }
    LockHolder reader(held, LOCK_SH);
    ASSERT_TRUE(reader.Locked());
    RawList list;
    LoadTextFile(list, held.string());
    EXPECT_EQ(list.GetText(), "Kopf\r\n");

    // Another user's link in a sticky world-writable folder is not followed.
    const fs::path link = MakeStickyFolder(dir_) / "liste.txt";
    fs::create_symlink(held, link);
    // The link is handed to nobody, or to root when the test already runs as nobody, so its owner
    // differs from the loading user; where lchown is not allowed the check is left out.
    if (::lchown(link.c_str(), ::geteuid() == kNobody ? 0 : kNobody, static_cast<gid_t>(-1)) == 0)
        ExpectLoadFails<EFOpenError>(
            link, "Datei " + link.string() + " kann nicht geöffnet werden", "keine Berechtigung");
}

TEST_F(TextFileTest, ShortReadAndHugeFileAreReported)
{
    const fs::path file = Path("liste.txt");
    WriteBytes(file, "Kopf\r\n48,1\t11,2\r\n");
    {
        // The file seems to end after four bytes.
        static int calls;
        // calls is static so the capture-less lambda, which must convert to a plain function
        // pointer, can count; it is reset before use.
        calls = 0;
        Injected<ssize_t (*)(int, void*, size_t)> shortRead(
            &os::Calls::read, [](int fd, void* buffer, size_t count) -> ssize_t {
                // The first read gives at most four bytes and every later one 0, as if the file
                // ended early, which must be reported with kShortReadReason rather than loaded.
                return calls++ == 0 ? ::read(fd, buffer, std::min<size_t>(count, 4)) : 0;
            });
        ExpectLoadFails<EReadError>(
            file, "Datei " + file.string() + " kann nicht gelesen werden", kShortReadReason);
    }
    {
        Injected<ssize_t (*)(int, void*, size_t)> failingRead(&os::Calls::read,
                                                              [](int, void*, size_t) -> ssize_t {
                                                                  errno = EIO;
                                                                  return -1;
                                                              });
        ExpectLoadFails<EReadError>(
            file, "Datei " + file.string() + " kann nicht gelesen werden", "Ein-/Ausgabefehler");
    }

    const fs::path huge = Path("riesig.txt");
    WriteBytes(huge, "");
    // 1 << 31 is 2 GiB; the file is sparse, so the test uses no disk space for it.
    fs::resize_file(huge, std::uintmax_t{1} << 31); // sparse: no blocks used
    ExpectLoadFails<EReadError>(huge, "Datei " + huge.string() + " ist zu groß", "ist zu groß");
}

TEST_F(TextFileTest, CreateFailuresLeaveTheOldFileAlone)
{
    const fs::path noFolder = Path("fehlt") / "x.rte";
    ExpectSaveFails<EFCreateError>(
        noFolder, "Datei " + noFolder.string() + " kann nicht erstellt werden", "Datei nicht gefunden");
    fs::create_directory(Path("ordner.rte"));
    ExpectSaveFails<EFCreateError>(Path("ordner.rte"),
                                   "Datei " + Path("ordner.rte").string() + " kann nicht erstellt werden",
                                   "ist ein Ordner");

    const fs::path held = Path("alt.rte");
    WriteBytes(held, "alt\r\n");
    // A shared and an exclusive lock held elsewhere both make the save refuse, and the old text
    // survives each attempt.
    for (const int operation : {LOCK_SH, LOCK_EX}) {
        LockHolder other(held, operation);
        ASSERT_TRUE(other.Locked());
        ExpectSaveFails<EFCreateError>(held,
                                       "Datei " + held.string() + " kann nicht erstellt werden",
                                       "wird von einem anderen Programm benutzt");
    }
    EXPECT_EQ(ReadBytes(held), "alt\r\n");
    // Only alt.rte and ordner.rte are listed, so no failed attempt left a temporary file.
    EXPECT_EQ(Entries(), (std::set<std::string>{"alt.rte", "ordner.rte"}));
}

TEST_F(TextFileTest, FailedWriteLeavesOldFileAndNoTemporaryFile)
{
    const fs::path target = Path("alt.rte");
    const std::string old = "alte Route\r\n" + kLongLine;
    WriteBytes(target, old);

    // A real failure part-way: a file-size limit in a child process stops the
    // write after 4096 of 100,000 bytes.
    const Ending ending = InChild([&] {
        // With SIGXFSZ ignored, passing the limit makes the write fail instead of killing the
        // child; the exit code tells the parent what happened: 0 for the expected EWriteError, 3
        // for another message, 1 for no error at all.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            SaveTextFile(RawList(std::string(100000, 'n')), target.string());
        } catch (const EWriteError& error) {
            return std::string(error.what()) == "Stream-Write-Fehler" ? 0 : 3;
        }
        return 1;
    });
    ASSERT_TRUE(ending.exited);
    EXPECT_EQ(ending.code, 0);
    // The parent still reads the old text and sees no other entry, so the bytes written before the
    // limit never reached the target's name.
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Entries(), std::set<std::string>{"alt.rte"});

    // The later steps failing, at the seam.
    {
        // The comma expression sets errno to EIO and then yields -1, the way a failing system call
        // reports.
        Injected<int (*)(int)> failingFlush(&os::Calls::fsync, [](int) { return errno = EIO, -1; });
        ExpectSaveFails<EWriteError>(target, "Stream-Write-Fehler", "Ein-/Ausgabefehler");
    }
    {
        // The exchange of the two names, and where the file system has none
        // the plain rename after it.
        using RenameCall = int (*)(int, const char*, int, const char*);
        // A failed exchange is reported with EXDEV's reason; when the exchange answers EINVAL, it
        // is the plain rename that fails, with the same reason.
        const RenameCall fails = [](int, const char*, int, const char*) { return errno = EXDEV, -1; };
        const RenameCall unsupported = [](int, const char*, int, const char*) { return errno = EINVAL, -1; };
        {
            Injected<RenameCall> failingExchange(&os::Calls::exchange, fails);
            ExpectSaveFails<EWriteError>(target, "Stream-Write-Fehler", "liegt auf einem anderen Laufwerk");
        }
        Injected<RenameCall> noExchange(&os::Calls::exchange, unsupported);
        Injected<RenameCall> failingRename(&os::Calls::rename, fails);
        ExpectSaveFails<EWriteError>(target, "Stream-Write-Fehler", "liegt auf einem anderen Laufwerk");
    }
    // After every injected failure the old text and the single entry remain.
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Entries(), std::set<std::string>{"alt.rte"});
}

TEST_F(TextFileTest, NonRegularTargetIsWrittenDirectly)
{
    const fs::path fifo = Path("rohr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is opened first, non-blocking, so the FIFO has a reader when the save opens it,
    // and the bytes wait in the pipe for the read below.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    SaveTextFile(RawList("-|-|\r\n"), fifo.string());
    std::string got(16, '\0');
    got.resize(static_cast<std::size_t>(std::max<ssize_t>(::read(reader, got.data(), got.size()), 0)));
    ::close(reader);
    EXPECT_EQ(got, "-|-|\r\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
    // The FIFO is still a FIFO and nothing else appeared, so it was written to rather than
    // replaced.
    EXPECT_EQ(Entries(), std::set<std::string>{"rohr"});

    // Nobody reads: the save fails at once instead of waiting.
    try {
        // The reader was closed above, so nobody reads the FIFO and the save must throw
        // EFCreateError.
        SaveTextFile(RawList("-|-|\r\n"), fifo.string());
        ADD_FAILURE() << "no error for a FIFO without a reader";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Reason(), "wird von keinem Programm gelesen");
    }
    EXPECT_TRUE(fs::is_fifo(fifo));

    // /dev/null takes the save and stays a character device.
    SaveTextFile(RawList("weg"), "/dev/null");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(TextFileTest, LoadTakesTheLockBeforeItLooksAtTheSize)
{
    // A cooperating writer is rewriting the list under its exclusive lock and
    // finishes just as the load asks for its shared one: what is loaded is
    // the whole new list, never the length of the old one.
    static fs::path list;
    // Static like list, so the capture-less lambda given to the seam can use both; they are
    // reassigned on each run.
    static std::string full;
    list = Path("liste.txt");
    full = "Kopf\r\n";
    for (int i = 0; i < 10000; ++i)
        full += "48,1\t11," + std::to_string(i) + "\r\n";
    WriteBytes(list, "Kopf\r\n");
    // The injected flock writes the full list first and then takes the lock for real, so the file
    // grows between the load's open and its lock; a load that took the size before locking would
    // get only the six bytes of "Kopf\r\n".
    Injected<int (*)(int, int)> writerFinishes(&os::Calls::flock, [](int fd, int operation) {
        WriteBytes(list, full);
        return ::flock(fd, operation);
    });
    RawList loaded;
    LoadTextFile(loaded, list.string());
    EXPECT_EQ(loaded.GetText(), full);
}

TEST_F(TextFileTest, FilesWithoutASizeAreReadToTheirEndAndAFifoNeverBlocks)
{
    // /proc reports size 0 for files that have content.
    RawList status;
    LoadTextFile(status, "/proc/self/status");
    EXPECT_TRUE(status.GetText().starts_with("Name:\t")) << status.GetText();

    const fs::path fifo = Path("rohr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The load runs in a child, so a load that blocks stops only that process; exit code 0 means
    // the FIFO without a writer loaded as empty text.
    const Ending ending = InChild([&] {
        ::alarm(10); // ends a load that waits for a writer
        RawList list("vorher");
        LoadTextFile(list, fifo.string());
        return list.GetText().empty() ? 0 : 1;
    });
    // If the child did not exit it was ended by a signal, the alarm's when the load waited.
    EXPECT_TRUE(ending.exited) << "signal " << ending.signal;
    EXPECT_EQ(ending.code, 0);
}

TEST_F(TextFileTest, ReasonsAreGermanAndOurOwn)
{
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOSPC, "kein Speicherplatz mehr"},
        {EDQUOT, "kein Speicherplatz mehr"},
        {EACCES, "keine Berechtigung"},
        {EPERM, "keine Berechtigung"},
        {EROFS, "Dateisystem ist schreibgeschützt"},
        {EISDIR, "ist ein Ordner"},
        {ENOENT, "Datei nicht gefunden"},
        {ENOTDIR, "Datei nicht gefunden"},
        {EWOULDBLOCK, "wird von einem anderen Programm benutzt"},
        {EFBIG, "ist zu groß"},
        {EIO, "Ein-/Ausgabefehler"},
        {0, "Ein-/Ausgabefehler"},
    };
    // Several numbers share a reason: EDQUOT with ENOSPC, EPERM with EACCES, ENOTDIR with ENOENT,
    // and 0 falls back to the input/output text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(ReasonFor(c.error), c.reason);
    }

    // Every kind is a FileError; what() stays the desktop program's message.
    const std::string path = "tour.rte";
    // The array holds FileError by value, so each derived object is sliced; for Kind() and what()
    // still to give the derived kind and message, both must come from data kept in FileError
    // itself.
    const struct {
        FileError error;
        const char* kind;
        const char* message;
    } kinds[] = {
        {EFOpenError(path, ENOENT), "EFOpenError", "Datei tour.rte kann nicht geöffnet werden"},
        {EFCreateError(path, EACCES), "EFCreateError", "Datei tour.rte kann nicht erstellt werden"},
        {EReadError(path, EIO), "EReadError", "Datei tour.rte kann nicht gelesen werden"},
        {EReadError::TooLarge(path), "EReadError", "Datei tour.rte ist zu groß"},
        {EWriteError(path, ENOSPC), "EWriteError", "Stream-Write-Fehler"},
        {EFileExists(path), "EFileExists", "Datei tour.rte existiert bereits"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(k.error.Kind(), k.kind);
        EXPECT_STREQ(k.error.what(), k.message);
        EXPECT_EQ(k.error.Path(), path);
    }
}

TEST_F(TextFileTest, EveryLegalNameSaves)
{
    // With unnamed temporary files and without them.
    for (const OpenCall open : {os::Current().open, &OpenWithoutTmpFile}) {
        Injected<OpenCall> opening(&os::Calls::open, open);
        // Names of up to 255 bytes, the usual limit for one name; each is saved twice, making and
        // then replacing, and must leave only itself in the folder.
        for (const std::size_t length : {248u, 251u, 254u, 255u}) {
            SCOPED_TRACE(length);
            // length - 4 'n' characters plus ".rte" make the name exactly length bytes, e.g. 251
            // of them for 255.
            const std::string name = std::string(length - 4, 'n') + ".rte";
            SaveTextFile(RawList("neu"), Path(name).string());
            SaveTextFile(RawList("neuer"), Path(name).string());
            EXPECT_EQ(ReadBytes(Path(name)), "neuer");
            EXPECT_EQ(Entries(), std::set<std::string>{name});
            fs::remove(Path(name));
        }
    }
}

TEST_F(TextFileTest, WhatTheTargetIsDecidesNotItsPath)
{
    // A regular file under /dev is replaced atomically like any other, and a
    // new one can be made there.
    if (fs::is_directory("/dev/shm")) {
        // The process id keeps the name apart from other runs sharing /dev/shm; the file is
        // removed at the end.
        const fs::path shm = "/dev/shm/kerbo-files-" + std::to_string(::getpid()) + ".rte";
        SaveTextFile(RawList("neu"), shm.string());
        EXPECT_EQ(ReadBytes(shm), "neu");
        const ino_t before = Inode(shm);
        SaveTextFile(RawList("neuer"), shm.string());
        EXPECT_EQ(ReadBytes(shm), "neuer");
        // A new inode after the second save shows that the regular file under /dev was replaced
        // like any other.
        EXPECT_NE(Inode(shm), before) << "replaced, not written over";
        fs::remove(shm);
    }

    // Standard output under another name is written where it stands: a log
    // it is added to keeps what it had, whatever kind of file it is.
    const struct {
        const char* target;
        int openFlags;
        const char* expected;
    } cases[] = {
        {"/dev/stdout", O_APPEND, "log\nneu\r\n"},
        {"/proc/self/fd/1", O_APPEND, "log\nneu\r\n"},
        {"/dev/stdout", O_TRUNC, "neu\r\n"},
        {"/proc/self/fd/1", O_TRUNC, "neu\r\n"},
    };
    const fs::path log = Path("log.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.openFlags == O_APPEND ? " >>" : " >"));
        WriteBytes(log, "log\n");
        const ino_t before = Inode(log);
        const Ending ending = InChild([&] {
            // In the child, standard output is redirected to the log opened with O_APPEND or
            // O_TRUNC, as a shell's >> or > would do; exit code 2 means that setup failed.
            const int fd = ::open(log.c_str(), O_WRONLY | c.openFlags);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
                return 2;
            SaveTextFile(RawList("neu\r\n"), c.target);
            return 0;
        });
        EXPECT_EQ(ending.code, 0);
        // With O_APPEND the new text follows "log\n"; with O_TRUNC the log was emptied at open, so
        // only the saved text remains; the inode is kept in both.
        EXPECT_EQ(ReadBytes(log), c.expected);
        EXPECT_EQ(Inode(log), before);
        EXPECT_EQ(Entries(), std::set<std::string>{"log.txt"});
    }

    // Another descriptor of ours is no standard output: the file it opens
    // is replaced as a file, written over in place, never added to.
    {
        WriteBytes(log, "log\n");
        const ino_t before = Inode(log);
        // This descriptor appends, yet only the new text is expected at the same inode, so the
        // save does not write through this descriptor's append mode.
        const int other = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(other, 0);
        SaveTextFile(RawList("neu\r\n"), "/dev/fd/" + std::to_string(other));
        ::close(other);
        EXPECT_EQ(ReadBytes(log), "neu\r\n");
        EXPECT_EQ(Inode(log), before);
        EXPECT_EQ(Entries(), std::set<std::string>{"log.txt"});
    }

    // Also where it cannot be opened anew (a socket), under each of its names.
    for (const char* target : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(target);
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        const Ending ending = InChild([&] {
            if (::dup2(ends[1], STDOUT_FILENO) < 0)
                return 2;
            SaveTextFile(RawList("neu\r\n"), target);
            return 0;
        });
        ::close(ends[1]);
        EXPECT_EQ(ending.code, 0);
        std::string got(16, '\0');
        // One read of up to 16 bytes; a failed read counts as nothing received, which the
        // comparison below then reports.
        got.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(ends[0], got.data(), got.size()))));
        ::close(ends[0]);
        EXPECT_EQ(got, "neu\r\n");
    }
}

TEST_F(TextFileTest, ReplacingKeepsExtendedAttributesAndAcls)
{
    const fs::path file = Path("alt.rte");
    WriteBytes(file, "alt");
    const std::string user = "Wert";
    // user::rw-, user:nobody:r--, group::r--, mask::r--, other::---
    const std::uint32_t acl[] = {2,
                                 0x00060001,
                                 0xFFFFFFFF,
                                 0x00040002,
                                 kNobody,
                                 0x00040004,
                                 0xFFFFFFFF,
                                 0x00040010,
                                 0xFFFFFFFF,
                                 0x00000020,
                                 0xFFFFFFFF};
    // The attribute value is the array's raw bytes in host byte order.
    const std::string aclBytes(reinterpret_cast<const char*>(acl), sizeof acl);
    // If either attribute cannot be set, as on a file system without user attributes or ACLs, the
    // test is skipped rather than failed.
    if (::setxattr(file.c_str(), "user.kerbo", user.data(), user.size(), 0) != 0 ||
        ::setxattr(file.c_str(), "system.posix_acl_access", aclBytes.data(), aclBytes.size(), 0) != 0)
        GTEST_SKIP() << "no extended attributes here";
    const ino_t before = Inode(file);

    SaveTextFile(RawList("neu"), file.string());

    EXPECT_NE(Inode(file), before) << "replaced, not written over";
    const auto attribute = [&](const char* name) {
        std::string value(256, '\0');
        const ssize_t length = ::getxattr(file.c_str(), name, value.data(), value.size());
        value.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
        return value;
    };
    EXPECT_EQ(attribute("user.kerbo"), user);
    EXPECT_EQ(attribute("system.posix_acl_access"), aclBytes);
    // 0640 is the mode the ACL implies, with the group bits showing its mask entry, and it must
    // carry over to the new inode.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
}

TEST_F(TextFileTest, WhereNoFileCanTakeItsPlaceTheFileIsWrittenInPlace)
{
    // Folders that nobody (the user who saves) may read.
    fs::permissions(dir_, fs::perms(0755));
    const std::string old = "alte, l\xE4ngere Route\r\n" + kLongLine;
    const struct {
        const char* name;
        std::function<fs::path()> setUp; // the file to save, holding `old`
        bool asNobody;
        bool needsRoot;
    } cases[] = {
        {"other hard links",
         [&] {
             WriteBytes(Path("a.rte"), old);
             // With a second hard link, replacing a.rte would split the two names, so the save
             // must write in place; b.rte is checked at the end.
             fs::create_hard_link(Path("a.rte"), Path("b.rte"));
             return Path("a.rte");
         },
         false,
         false},
        {"a writable file in a read-only folder",
         [&] {
             fs::create_directory(Path("nur-lesen"));
             WriteBytes(Path("nur-lesen/tour.rte"), old);
             fs::permissions(Path("nur-lesen/tour.rte"), fs::perms(0666));
             // The folder turns 0555 only after the file is written, so nobody may change the file
             // but cannot create anything beside it.
             fs::permissions(Path("nur-lesen"), fs::perms(0555));
             return Path("nur-lesen/tour.rte");
         },
         true,
         false},
        {"another user's writable file in a sticky folder",
         [&] {
             fs::create_directory(Path("klebrig"));
             // The sticky bit lets only an entry's owner rename or remove it, and the file belongs
             // to root while nobody saves it.
             fs::permissions(Path("klebrig"), fs::perms(01777));
             WriteBytes(Path("klebrig/tour.rte"), old);
             fs::permissions(Path("klebrig/tour.rte"), fs::perms(0666));
             return Path("klebrig/tour.rte");
         },
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that needs another user's file is passed over unless the test runs as root.
        if (c.needsRoot && ::geteuid() != 0)
            continue; // another user's file needs an administrator to set up
        const fs::path file = c.setUp();
        const fs::path folder = file.parent_path();
        // The entries and the inode are noted first, to show afterwards that no name came or went
        // and that the same inode holds the new text.
        const std::set<std::string> entries = Entries(folder);
        const ino_t before = Inode(file);
        const fs::path inFolder = fs::relative(file, dir_);
        const Ending ending = InChild(
            [&] {
                SaveTextFile(RawList("neu\r\n"), inFolder.string());
                return 0;
            },
            c.asNobody,
            dir_);
        EXPECT_EQ(ending.code, 0);
        EXPECT_EQ(ReadBytes(file), "neu\r\n");
        EXPECT_EQ(Inode(file), before);
        EXPECT_EQ(Entries(folder), entries);
        // Restores 0755 on the folder so later cases and cleanup can write in it.
        fs::permissions(folder, fs::perms(0755));
    }
    // a.rte was written in place, so its hard link b.rte shows the new text too.
    EXPECT_EQ(ReadBytes(Path("b.rte")), "neu\r\n") << "the other name sees the new text";

    // A full disk fails before a byte changes.
    WriteBytes(Path("a.rte"), old);
    // The injected fallocate returns the error number itself rather than -1 with errno, and ENOSPC
    // must still come out as the full-disk reason.
    Injected<int (*)(int, off_t, off_t)> fullDisk(&os::Calls::fallocate,
                                                  [](int, off_t, off_t) { return ENOSPC; });
    ExpectSaveFails<EWriteError>(Path("a.rte"), "Stream-Write-Fehler", "kein Speicherplatz mehr");
    // b.rte keeps the old text, so the space is claimed before any byte of the shared file
    // changes.
    EXPECT_EQ(ReadBytes(Path("b.rte")), old);
}

} // namespace
} // namespace kerbo
