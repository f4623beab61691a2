#include "Bytes.h"
#include "files/OsCalls.h"
#include "files/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kerbo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A list that keeps exactly what SetText is given, so a test sees the bytes a
// load hands over and a save writes them back unchanged.
class RawList final : public LineList {
public:
    explicit RawList(std::string text = {}) : text_(std::move(text)) {}
    std::size_t Count() const override { return 0; }
    std::string Get(std::size_t) const override { return {}; }
    std::size_t Add(std::string_view) override { return 0; }
    void Clear() override { text_.clear(); }
    void SetText(std::string_view text) override
    {
        text_ = text;
        ++setTextCalls;
    }
    std::string GetText() const override { return text_; }

    int setTextCalls = 0;

private:
    std::string text_;
};

using kerbo::testing::ReadBytes;
using kerbo::testing::WriteBytes;

// A child process holding a flock on a file until the holder goes.
class LockHolder {
public:
    LockHolder(const fs::path& path, int operation)
    {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            std::abort();
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(path.c_str(), O_RDONLY);
            const char ok = fd >= 0 && ::flock(fd, operation) == 0 ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            char ignored;
            (void)!::read(release[0], &ignored, 1); // ends when the parent closes it
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char ok = '0';
        (void)!::read(ready[0], &ok, 1);
        ::close(ready[0]);
        locked_ = ok == '1';
    }
    ~LockHolder()
    {
        ::close(release_);
        ::waitpid(child_, nullptr, 0);
    }
    bool Locked() const { return locked_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

// Swaps one system call for the life of the object.
template <typename Call>
class Injected {
public:
    Injected(Call os::Calls::*member, Call replacement) : member_(member), saved_(os::Current().*member)
    {
        os::Current().*member_ = replacement;
    }
    ~Injected() { os::Current().*member_ = saved_; }

private:
    Call os::Calls::*member_;
    Call saved_;
};

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kerbo-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Path(const std::string& name) const { return dir_ / name; }

    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.insert(entry.path().filename().string());
        return names;
    }

    template <typename E>
    void ExpectLoadFails(const fs::path& path, const std::string& message)
    {
        RawList list("vorher");
        try {
            LoadTextFile(list, path.string());
            ADD_FAILURE() << "no error for " << path;
        } catch (const E& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(list.GetText(), "vorher");
        EXPECT_EQ(list.setTextCalls, 0);
    }

    template <typename E>
    void ExpectSaveFails(const fs::path& path, const std::string& message)
    {
        try {
            SaveTextFile(RawList("neu\r\n"), path.string());
            ADD_FAILURE() << "no error for " << path;
        } catch (const E& error) {
            EXPECT_EQ(error.what(), message);
        }
    }

    fs::path dir_;
};

const std::string kLongLine = std::string(5000, 'x') + "\r\n";

TEST_F(TextFileTest, BytesPassUnchangedBothWays)
{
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
        EXPECT_EQ(list.setTextCalls, 1);
        SaveTextFile(list, out.string());
        EXPECT_EQ(ReadBytes(out), c.bytes);
    }
}

TEST_F(TextFileTest, SavingTwiceGivesIdenticalFilesAndEmptyTextGivesZeroBytes)
{
    const RawList list("-|-|\r\nohne Zeilenende");
    SaveTextFile(list, Path("a.rte").string());
    SaveTextFile(list, Path("a.rte").string());
    SaveTextFile(list, Path("b.rte").string());
    EXPECT_EQ(ReadBytes(Path("a.rte")), "-|-|\r\nohne Zeilenende");
    EXPECT_EQ(ReadBytes(Path("a.rte")), ReadBytes(Path("b.rte")));

    SaveTextFile(RawList(""), Path("a.rte").string());
    EXPECT_EQ(fs::file_size(Path("a.rte")), 0u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"a.rte", "b.rte"}));
}

TEST_F(TextFileTest, ReplacingKeepsPermissionsAndLinks)
{
    WriteBytes(Path("alt.rte"), "alt");
    fs::permissions(Path("alt.rte"), fs::perms(0640));
    fs::create_symlink("alt.rte", Path("link.rte"));

    SaveTextFile(RawList("neu"), Path("link.rte").string());

    EXPECT_TRUE(fs::is_symlink(Path("link.rte")));
    EXPECT_EQ(ReadBytes(Path("alt.rte")), "neu");
    EXPECT_EQ(fs::status(Path("alt.rte")).permissions(), fs::perms(0640));

    const mode_t mask = ::umask(022);
    SaveTextFile(RawList("neu"), Path("frisch.rte").string());
    ::umask(mask);
    EXPECT_EQ(fs::status(Path("frisch.rte")).permissions(), fs::perms(0644));
}

TEST_F(TextFileTest, LoadFailuresNameThePathAndLeaveTheListAlone)
{
    const fs::path missing = Path("fehlt.txt");
    ExpectLoadFails<EFOpenError>(missing, "Datei " + missing.string() + " kann nicht geöffnet werden");
    ExpectLoadFails<EFOpenError>(dir_, "Datei " + dir_.string() + " kann nicht geöffnet werden");

    const fs::path held = Path("gesperrt.txt");
    WriteBytes(held, "Kopf\r\n");
    {
        LockHolder writer(held, LOCK_EX);
        ASSERT_TRUE(writer.Locked());
        ExpectLoadFails<EFOpenError>(held, "Datei " + held.string() + " kann nicht geöffnet werden");
    }
    LockHolder reader(held, LOCK_SH);
    ASSERT_TRUE(reader.Locked());
    RawList list;
    LoadTextFile(list, held.string());
    EXPECT_EQ(list.GetText(), "Kopf\r\n");
}

TEST_F(TextFileTest, ShortReadAndHugeFileAreReported)
{
    const fs::path file = Path("liste.txt");
    WriteBytes(file, "Kopf\r\n48,1\t11,2\r\n");
    {
        // The file seems to end after four bytes.
        static int calls;
        calls = 0;
        Injected<ssize_t (*)(int, void*, size_t)> shortRead(
            &os::Calls::read, [](int fd, void* buffer, size_t count) -> ssize_t {
                return calls++ == 0 ? ::read(fd, buffer, std::min<size_t>(count, 4)) : 0;
            });
        ExpectLoadFails<EReadError>(file, "Datei " + file.string() + " kann nicht gelesen werden");
    }
    {
        Injected<ssize_t (*)(int, void*, size_t)> failingRead(&os::Calls::read,
                                                              [](int, void*, size_t) -> ssize_t {
                                                                  errno = EIO;
                                                                  return -1;
                                                              });
        ExpectLoadFails<EReadError>(file, "Datei " + file.string() + " kann nicht gelesen werden");
    }

    const fs::path huge = Path("riesig.txt");
    WriteBytes(huge, "");
    fs::resize_file(huge, std::uintmax_t{1} << 31); // sparse: no blocks used
    ExpectLoadFails<EReadError>(huge, "Datei " + huge.string() + " ist zu groß");
}

TEST_F(TextFileTest, CreateFailuresLeaveTheOldFileAlone)
{
    const fs::path noFolder = Path("fehlt") / "x.rte";
    ExpectSaveFails<EFCreateError>(noFolder, "Datei " + noFolder.string() + " kann nicht erstellt werden");
    fs::create_directory(Path("ordner.rte"));
    ExpectSaveFails<EFCreateError>(Path("ordner.rte"),
                                   "Datei " + Path("ordner.rte").string() + " kann nicht erstellt werden");

    const fs::path held = Path("alt.rte");
    WriteBytes(held, "alt\r\n");
    for (const int operation : {LOCK_SH, LOCK_EX}) {
        LockHolder other(held, operation);
        ASSERT_TRUE(other.Locked());
        ExpectSaveFails<EFCreateError>(held, "Datei " + held.string() + " kann nicht erstellt werden");
    }
    EXPECT_EQ(ReadBytes(held), "alt\r\n");
    EXPECT_EQ(Entries(), (std::set<std::string>{"alt.rte", "ordner.rte"}));
}

TEST_F(TextFileTest, FailedWriteLeavesOldFileAndNoTemporaryFile)
{
    const fs::path target = Path("alt.rte");
    const std::string old = "alte Route\r\n" + kLongLine;
    WriteBytes(target, old);

    // A real failure part-way: a file-size limit in a child process stops the
    // write after 4096 of 100,000 bytes.
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            SaveTextFile(RawList(std::string(100000, 'n')), target.string());
        } catch (const EWriteError& error) {
            ::_exit(std::string(error.what()) == "Stream-Write-Fehler" ? 0 : 3);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Entries(), std::set<std::string>{"alt.rte"});

    // The later steps failing, at the seam.
    {
        Injected<int (*)(int)> failingFlush(&os::Calls::fsync, [](int) { return errno = EIO, -1; });
        ExpectSaveFails<EWriteError>(target, "Stream-Write-Fehler");
    }
    {
        Injected<int (*)(const char*, const char*)> failingRename(
            &os::Calls::rename, [](const char*, const char*) { return errno = EXDEV, -1; });
        ExpectSaveFails<EWriteError>(target, "Stream-Write-Fehler");
    }
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Entries(), std::set<std::string>{"alt.rte"});
}

TEST_F(TextFileTest, NonRegularTargetIsWrittenDirectly)
{
    const fs::path fifo = Path("rohr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string got = ReadBytes(fifo);
        ::_exit(got == "-|-|\r\n" ? 0 : 1);
    }
    SaveTextFile(RawList("-|-|\r\n"), fifo.string());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Entries(), std::set<std::string>{"rohr"});

    SaveTextFile(RawList("weg"), "/dev/null");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

} // namespace
} // namespace kerbo
