// Open and Save where the name on disk is not an ordinary file.
#include "Bytes.h"
#include "Fixture.h"

#include "ui/widgets/TextAreaLineList.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

namespace kerbo::ui::test {
namespace {

// A header line and one data line, tab separated and ending in CR LF. It is written to a temporary
// file before each test that opens a list.
const std::string kList = "Breite\tL\xE4nge\r\n48,1234567\t11,7654321\r\n";

// Each test gets its own temporary folder. Open and Save As are driven through the fixture's fake
// `dialogs`, and message boxes are collected in `errors`.
class OpenSaveEdgesTest : public MainFormTest {
protected:
    QString InFolder(const QString& name) const { return folder.filePath(name); }
    // QFile::encodeName gives the local file-system encoding that the POSIX calls below expect.
    static std::string PathOf(const QString& name) { return QFile::encodeName(name).toStdString(); }

    // Makes the next file dialog accept and return `name` inside the test folder.
    void Confirm(const QString& name)
    {
        dialogs.confirm = true;
        dialogs.chosen = InFolder(name);
    }

    QTemporaryDir folder;
};

// The expected message shows that choosing "tour.txt" makes Save As target "tour.rte".
TEST_F(OpenSaveEdgesTest, AFolderWithTheRouteNameFailsAtOnceWithoutTheReplaceQuestion)
{
    testing::WriteBytes(PathOf(InFolder("wegpunkte.txt")), kList);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("tour.rte")));
    Confirm(QStringLiteral("wegpunkte.txt"));
    form->FileOpenItem->trigger();

    Confirm(QStringLiteral("tour.txt"));
    // With `replace` set to true, a replace question would let the save go ahead. An empty
    // `replaceAsked` therefore shows that the folder was rejected before any question was asked.
    dialogs.replace = true;
    form->FileSaveAsItem->trigger();

    EXPECT_TRUE(dialogs.replaceAsked.empty());
    ASSERT_EQ(errors.boxes.size(), 1u);
    EXPECT_EQ(errors.boxes[0].message,
              "Datei " + QDir::toNativeSeparators(InFolder("tour.rte")) + " kann nicht erstellt werden.");
    // The folder is left as it was and is not removed or replaced.
    EXPECT_TRUE(QFileInfo(InFolder("tour.rte")).isDir());
}

#ifndef _WIN32
TEST_F(OpenSaveEdgesTest, ADanglingLinkWithTheRouteNameIsAskedAbout)
{
    testing::WriteBytes(PathOf(InFolder("wegpunkte.txt")), kList);
    // The link target is relative, so it resolves inside the same temporary folder.
    // `QFileInfo::exists` is false for the dangling link, yet the save still asks.
    ASSERT_EQ(::symlink("woanders.rte", PathOf(InFolder("tour.rte")).c_str()), 0);
    Confirm(QStringLiteral("wegpunkte.txt"));
    form->FileOpenItem->trigger();

    Confirm(QStringLiteral("tour.txt"));
    dialogs.replace = false;
    form->FileSaveAsItem->trigger();
    ASSERT_EQ(dialogs.replaceAsked.size(), 1u);
    EXPECT_EQ(dialogs.replaceAsked[0], InFolder("tour.rte"));
    // Answering no must not create the link's target.
    EXPECT_FALSE(QFileInfo::exists(InFolder("woanders.rte"))) << "Nein writes nothing";

    // Answering yes writes through the link: the link stays a link and its target now exists.
    dialogs.replace = true;
    form->FileSaveAsItem->trigger();
    EXPECT_TRUE(errors.boxes.empty());
    EXPECT_TRUE(QFileInfo(InFolder("tour.rte")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(InFolder("woanders.rte")));
}
#endif

// FIFOs are names in the file system on POSIX only.
#ifndef _WIN32

// Opens `fifo` for writing after `delay`, which frees an Open that waits for
// a writer, so that a fault shows as a slow Open rather than a hang.
class LateWriter {
public:
    // The thread starts in the constructor. A write-only nonblocking open of a FIFO with no reader
    // fails, which is why `fd` is checked before closing.
    LateWriter(std::string fifo, std::chrono::milliseconds delay)
        : thread_([fifo = std::move(fifo), delay] {
              std::this_thread::sleep_for(delay);
              const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    // Joining here makes the enclosing scope last at least `delay`, so the test never ends with
    // the thread still touching the FIFO.
    ~LateWriter() { thread_.join(); }
    // Not copyable, because it owns a running thread.
    LateWriter(const LateWriter&) = delete;
    LateWriter& operator=(const LateWriter&) = delete;

private:
    std::thread thread_;
};

// Both FIFO tests require Open to return in under half of this, that is 500 ms.
constexpr std::chrono::milliseconds kWriterDelay{1000};

TEST_F(OpenSaveEdgesTest, AFifoWithoutWriterOpensAtOnceAndEmpty)
{
    const std::string fifo = PathOf(InFolder("rohr"));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Text is placed in the box first, so an empty box afterwards shows that Open replaced it.
    form->InBoxLines->SetText("alt\r\n");
    Confirm(QStringLiteral("rohr"));

    QElapsedTimer clock;
    clock.start();
    {
        const LateWriter writer(fifo, kWriterDelay);
        form->FileOpenItem->trigger();
        // A blocking open would wait the full 1000 ms for `writer`; the limit is 1000 / 2 = 500
        // ms.
        EXPECT_LT(clock.elapsed(), kWriterDelay.count() / 2) << "Open waited for a writer";
    }
    EXPECT_TRUE(errors.boxes.empty());
    EXPECT_EQ(form->InBoxLines->GetText(), "");
    // The window title takes the opened name even though nothing was read.
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" rohr")));
}

TEST_F(OpenSaveEdgesTest, AFifoWhoseWriterWaitsGivesWhatIsThereOrItsMessageAtOnce)
{
    const std::string fifo = PathOf(InFolder("rohr"));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Holding both ends keeps a writer on the FIFO that sends nothing more.
    const int held = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    // The descriptor holds both ends open, so a writer stays on the FIFO until `release` closes it
    // one second later.
    ASSERT_GE(held, 0);
    // The whole list sits in the FIFO's buffer before Open starts.
    ASSERT_EQ(::write(held, kList.data(), kList.size()), static_cast<ssize_t>(kList.size()));
    Confirm(QStringLiteral("rohr"));

    QElapsedTimer clock;
    clock.start();
    std::thread release([held] {
        std::this_thread::sleep_for(kWriterDelay);
        ::close(held);
    });
    form->FileOpenItem->trigger();
    const qint64 took = clock.elapsed();
    release.join();

    // Until `held` is closed, a read that waits for end of input would block; Open must not wait
    // for it.
    EXPECT_LT(took, kWriterDelay.count() / 2) << "Open waited for more input";
    // Either outcome is accepted: all the buffered bytes, or one error box and an empty text.
    if (errors.boxes.empty()) {
        EXPECT_EQ(form->InBoxLines->GetText(), kList);
    } else {
        ASSERT_EQ(errors.boxes.size(), 1u);
        EXPECT_TRUE(errors.boxes[0].message.startsWith("Datei " + InFolder("rohr") + " kann nicht"));
        EXPECT_EQ(form->InBoxLines->GetText(), "");
    }
}

#endif

} // namespace
} // namespace kerbo::ui::test
