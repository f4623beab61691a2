/*
 * Tests OutputFile, which saves text to a named target or to an already open descriptor. A named
 * save either stages the text in a temporary file and puts it in place on Commit, or writes over
 * the existing file in place, depending on what the target and its folder allow. The tests replace
 * system calls through Injected on os::Calls (open, write, renameNoReplace) to force a named
 * temporary file, a rename without no-replace support, a read-only file system, or a signal
 * partway through the writes. Many tests run the save through InChild, as another user or to see
 * how a signal ends it. They then check the text, ownership, mode, ACL, inode and folder entries
 * the save leaves. IfExists decides whether an existing name, link or file may be touched at all.
 */
#include "FileTesting.h"
#include "Getfacl.h"
#include "HeldOpen.h"
#include "files/OutputFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kerbo {
namespace {

// Short names for the two IfExists choices used throughout.
constexpr OutputFile::IfExists kReplace = OutputFile::IfExists::Replace;
constexpr OutputFile::IfExists kRefuse = OutputFile::IfExists::Refuse;

using namespace kerbo::testing;

// Where the folder has unnamed temporary files and where it has not: every
// save must behave the same in both.
struct Variant {
    const char* name;
    // True keeps the real open; false injects OpenWithoutTmpFile, so the save has to use a named
    // temporary file.
    bool unnamed;
};
constexpr Variant kVariants[] = {{"unnamed temporary file", true}, {"named temporary file", false}};

class OutputFileTest : public FileTest {
protected:
    // Writes the text in two pieces, the first two bytes and then the rest ("-|" and "-|\r\n"), so
    // more than one Write call is exercised. It then commits and returns the bytes read back from
    // the target.
    std::string Save(const std::string& name, const std::string& text, OutputFile::IfExists ifExists)
    {
        OutputFile file(Path(name).string(), ifExists);
        file.Write(text.substr(0, 2));
        file.Write(text.substr(2));
        file.Commit();
        return ReadBytes(Path(name));
    }
};

TEST_F(OutputFileTest, WritesInPiecesAndPutsTheTextInPlaceOnCommit)
{
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        // Each variant runs with its own open call. The same saves must give the same result
        // either way.
        Injected<OpenCall> open(&os::Calls::open, v.unnamed ? os::Current().open : OpenWithoutTmpFile);
        EXPECT_EQ(Save("neu.rte", "-|-|\r\n", kRefuse), "-|-|\r\n");
        EXPECT_EQ(Save("neu.rte", "ersetzt", kReplace), "ersetzt");
        // After a create and a replace only the target is left in the folder; no temporary name
        // survives either save.
        EXPECT_EQ(Entries(), std::set<std::string>{"neu.rte"});
        // Frees the name so that the next variant's refusing save can create it again.
        fs::remove(Path("neu.rte"));
    }
}

TEST_F(OutputFileTest, WithoutCommitTheOldFileStaysWholeAndNothingIsLeft)
{
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        Injected<OpenCall> open(&os::Calls::open, v.unnamed ? os::Current().open : OpenWithoutTmpFile);
        WriteBytes(Path("alt.rte"), "alt");
        {
            // Both objects are destroyed at the end of the block without Commit: one would have
            // replaced alt.rte, the other would have created frisch.rte.
            OutputFile replacing(Path("alt.rte").string(), kReplace);
            replacing.Write("neu");
            OutputFile creating(Path("frisch.rte").string(), kRefuse);
            creating.Write("neu");
        }
        EXPECT_EQ(ReadBytes(Path("alt.rte")), "alt");
        // frisch.rte must not appear at all, and alt.rte keeps its old text.
        EXPECT_EQ(Entries(), std::set<std::string>{"alt.rte"});
    }
}

TEST_F(OutputFileTest, WithoutReplaceNothingIsEverReplaced)
{
    using RenameCall = int (*)(int, const char*, int, const char*);
    // The third case makes renameNoReplace fail with EINVAL, as on a file system without
    // RENAME_NOREPLACE. The save must still refuse to replace a name that exists.
    const struct {
        const char* name;
        OpenCall open;
        RenameCall renameNoReplace;
    } cases[] = {
        {"unnamed temporary file", os::Current().open, os::Current().renameNoReplace},
        {"named temporary file", OpenWithoutTmpFile, os::Current().renameNoReplace},
        {"a file system without RENAME_NOREPLACE",
         OpenWithoutTmpFile,
         [](int, const char*, int, const char*) { return errno = EINVAL, -1; }},
    };
    const fs::path target = Path("tour.rte");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Injected<OpenCall> open(&os::Calls::open, c.open);
        Injected<RenameCall> rename(&os::Calls::renameNoReplace, c.renameNoReplace);

        // Another run creates the name while this one writes.
        {
            OutputFile file(target.string(), kRefuse);
            file.Write("meins");
            // The name appears after the constructor has checked it and before Commit. Commit must
            // then throw EFileExists and leave the other file's text alone.
            WriteBytes(target, "fremd");
            try {
                file.Commit();
                ADD_FAILURE() << "replaced a file that appeared meanwhile";
            } catch (const EFileExists& error) {
                EXPECT_EQ(error.Path(), target.string());
                EXPECT_EQ(error.Reason(), "existiert bereits");
            }
        }
        // The stranger's text is still there and no temporary file is left beside it.
        EXPECT_EQ(ReadBytes(target), "fremd");
        EXPECT_EQ(Entries(), std::set<std::string>{"tour.rte"});

        // An existing name is refused at once.
        EXPECT_THROW(OutputFile(target.string(), kRefuse), EFileExists);
        EXPECT_EQ(ReadBytes(target), "fremd");
        fs::remove(target);
        // Once the name is free again, the same refusing save succeeds.
        EXPECT_EQ(Save("tour.rte", "meins", kRefuse), "meins");
        fs::remove(target);
    }
}

TEST_F(OutputFileTest, ADanglingLinkIsAnExistingNameAndStaysALink)
{
    fs::create_directory(Path("unter"));
    const struct {
        const char* link;
        const char* points;
        const char* created;
    } cases[] = {
        {"los.rte", "ziel.rte", "ziel.rte"},
        {"tief.rte", "unter/ziel.rte", "unter/ziel.rte"},
        {"absolut.rte", nullptr, "unter/absolut.rte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = Path(c.link);
        // The first two links are relative and resolve against the link's own folder. The third
        // holds the full path from Path, so it points into "unter" by an absolute name.
        fs::create_symlink(c.points ? fs::path(c.points) : Path(c.created), link);
        // A refusing save treats the dangling link itself as an existing name and does not create
        // the file it points to.
        EXPECT_THROW(OutputFile(link.string(), kRefuse), EFileExists);
        EXPECT_FALSE(fs::exists(Path(c.created)));

        // A replacing save writes through the link: the link stays a link, and the text lands in
        // the file it points to, which is created.
        EXPECT_EQ(Save(c.link, "neu", kReplace), "neu");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadBytes(Path(c.created)), "neu");
    }
}

TEST_F(OutputFileTest, InAStickyFolderOnlyLinksTheKernelWouldFollowAreFollowed)
{
    const fs::path folder = MakeStickyFolder(dir_);
    for (const StickyLinkCase& c : StickyLinkCases()) {
        SCOPED_TRACE(c.name);
        // The victim and the link are made anew for each case and removed at its end.
        const fs::path victim = folder / "opfer.rte";
        const fs::path link = folder / "link.rte";
        WriteBytes(victim, "alt");
        fs::create_symlink(victim, link);
        // Gives the link and the folder to the case's owners; skipped where chown is refused.
        if (::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)) != 0 ||
            ::chown(folder.c_str(), c.folderOwner, static_cast<gid_t>(-1)) != 0)
            GTEST_SKIP() << "cannot give files to another user here";
        // Where the rule allows it, the replace goes through the link into the victim. Otherwise
        // the constructor throws EFCreateError with the permission reason and the victim keeps
        // "alt".
        if (c.followed) {
            OutputFile file(link.string(), kReplace);
            file.Write("neu");
            file.Commit();
            EXPECT_EQ(ReadBytes(victim), "neu");
        } else {
            try {
                OutputFile file(link.string(), kReplace);
                ADD_FAILURE() << "followed a stranger's link";
            } catch (const EFCreateError& error) {
                EXPECT_EQ(error.Path(), link.string());
                EXPECT_EQ(error.Reason(), "keine Berechtigung");
            }
            EXPECT_EQ(ReadBytes(victim), "alt");
        }
        EXPECT_TRUE(fs::is_symlink(link));
        // Either way the link stays a link and no temporary file is left in the sticky folder.
        EXPECT_EQ(Entries(folder), (std::set<std::string>{"link.rte", "opfer.rte"}));
        fs::remove(link);
        fs::remove(victim);
    }
}

// A FIFO or file that someone else put into a sticky world-writable folder
// is not written, with or without replace, as if protected_fifos and
// protected_regular were set; one's own, and the folder owner's, are.
TEST_F(OutputFileTest, InAStickyFolderAStrangersFifoOrFileIsNotWritten)
{
    const fs::path folder = MakeStickyFolder(dir_);
    const uid_t me = ::geteuid();
    // The stranger is kNobody, or root when the test itself runs as kNobody, so that owner and
    // runner always differ.
    const uid_t other = me == kNobody ? 0 : kNobody;
    const struct {
        const char* name;
        bool fifo;
        uid_t owner;
        uid_t folderOwner;
        bool written;
    } cases[] = {
        {"a stranger's FIFO", true, other, me, false},
        {"a stranger's file", false, other, me, false},
        {"my own FIFO", true, me, me, true},
        {"my own file", false, me, other, true},
        {"the folder owner's file", false, other, other, true},
    };
    const fs::path target = folder / "q.rte";
    for (const auto& c : cases) {
        for (const OutputFile::IfExists ifExists : {kRefuse, kReplace}) {
            const bool replace = ifExists == kReplace;
            SCOPED_TRACE(std::string(c.name) + (replace ? ", replacing" : ""));
            if (c.fifo)
                ASSERT_EQ(::mkfifo(target.c_str(), 0666), 0);
            else
                WriteBytes(target, "alt");
            if (::chown(target.c_str(), c.owner, c.owner) != 0 ||
                ::chown(folder.c_str(), c.folderOwner, static_cast<gid_t>(-1)) != 0)
                GTEST_SKIP() << "cannot give files to another user here";
            // 0666 makes sure the permission bits never block the write; only the ownership rule
            // decides.
            fs::permissions(target, fs::perms(0666));
            // The non-blocking reader is opened before the save, so the FIFO has a reader while
            // the save writes to it, and whatever arrived can be read afterwards without blocking.
            const int reader = c.fifo ? ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
            std::string error;
            try {
                OutputFile out(target.string(), ifExists);
                out.Write("neu");
                out.Commit();
            } catch (const FileError& failure) {
                error = failure.Reason();
            }
            std::string got(16, '\0');
            if (c.fifo)
                got.resize(
                    static_cast<std::size_t>(std::max<ssize_t>(0, ::read(reader, got.data(), got.size()))));
            else
                got = ReadBytes(target);
            // A permitted FIFO is written even when the save refuses to replace; a permitted
            // regular file is written only when replacing. For example, "my own file" with Refuse
            // gives wrote false, the reason "existiert bereits" and the text "alt".
            const bool wrote = c.written && (c.fifo || replace);
            EXPECT_EQ(error, !c.written ? "keine Berechtigung" : wrote ? "" : "existiert bereits");
            EXPECT_EQ(got, wrote ? "neu" : c.fifo ? "" : "alt");
            if (reader >= 0)
                ::close(reader);
            fs::remove(target);
        }
    }
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsOwnerOrIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs files of other users";
    // The child users must be able to pass through dir_.
    fs::permissions(dir_, fs::perms(0755));
    const fs::path shared = Path("gruppe");
    fs::create_directory(shared);
    // The folder and the file belong to 1234 and group 3000, with modes 0770 and 0660. The child
    // runs as 4321 with 3000 as a supplementary group, so it may write the file but is not its
    // owner.
    ASSERT_EQ(::chown(shared.c_str(), 1234, 3000), 0);
    fs::permissions(shared, fs::perms(0770));
    const fs::path file = shared / "tour.rte";
    WriteBytes(file, "alte Route");
    ASSERT_EQ(::chown(file.c_str(), 1234, 3000), 0);
    fs::permissions(file, fs::perms(0660));
    const ino_t before = Inode(file);

    // A member of the group replaces the owner's file.
    const Ending member = InChild(
        [&] {
            OutputFile out(file.string(), kReplace);
            out.Write("neu");
            out.Commit();
            return 0;
        },
        User{4321, 4321, {3000}});
    EXPECT_EQ(member.code, 0);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(ReadBytes(file), "neu");
    // Owner, group, mode and inode are all unchanged, so the text was written into the existing
    // file.
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 3000u);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(info.st_ino, before) << "written in place";
    // Nothing else is left in the shared folder.
    EXPECT_EQ(Entries(shared), std::set<std::string>{"tour.rte"});
}

// A replaced file keeps exactly the access it had: what the new file took
// from the folder's default ACL goes, so a file without an ACL stays
// without one, and a file with one keeps its own.
TEST_F(OutputFileTest, AReplacedFileKeepsExactlyItsAccess)
{
    if (std::system("command -v setfacl > /dev/null && command -v getfacl > /dev/null") != 0)
        GTEST_SKIP() << "no acl tools here";
    fs::permissions(dir_, fs::perms(0755));
    const struct {
        const char* name;
        mode_t mode;
        const char* fileAcl;   // setfacl -m of the old file, or nothing
        const char* folderAcl; // setfacl -d -m of its folder, or nothing
        // When set, the folder and the file go to kNobody and the child saves as kNobody.
        bool asNobody;
    } cases[] = {
        {"no ACL, the folder's default gives a group access", 0640, nullptr, "g:3000:rw,o::---", false},
        {"a user's 0600 file, the folder's default names another user", 0600, nullptr, "u:4242:rw", true},
        {"its own ACL, the folder's default another", 0660, "u:4242:r,g:3000:rw", "u:5555:rwx", false},
        {"its own ACL, no default in the folder", 0640, "u:4242:rw", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Path("ordner");
        fs::create_directory(folder);
        const fs::path file = folder / "tour.rte";
        WriteBytes(file, "alt");
        fs::permissions(file, fs::perms(c.mode));
        if (c.asNobody &&
            (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::chown(file.c_str(), kNobody, kNobody) != 0))
            GTEST_SKIP() << "cannot give files to another user here";
        // ACLs are set with the command-line tools. The test is skipped where the file system
        // refuses them.
        if ((c.fileAcl &&
             std::system(("setfacl -m " + std::string(c.fileAcl) + " " + file.string()).c_str()) != 0) ||
            (c.folderAcl &&
             std::system(("setfacl -d -m " + std::string(c.folderAcl) + " " + folder.string()).c_str()) != 0))
            GTEST_SKIP() << "no ACLs here";
        // getfacl output before the save is the expected result after it.
        const std::string before = Getfacl(file);
        const ino_t inode = Inode(file);
        const Ending ending = InChild(
            [&] {
                OutputFile out("ordner/tour.rte", kReplace);
                out.Write("neu");
                out.Commit();
                return 0;
            },
            c.asNobody,
            dir_);
        EXPECT_EQ(ending.code, 0);
        EXPECT_EQ(ReadBytes(file), "neu");
        // This time the file is replaced: a new inode, yet with the same ACL text. Whatever the
        // folder default gave the new file has been taken away or overridden.
        EXPECT_NE(Inode(file), inode) << "replaced, not written over";
        EXPECT_EQ(Getfacl(file), before);
        // Removing the folder clears the default ACL before the next case.
        fs::remove_all(folder);
    }
}

TEST_F(OutputFileTest, SetIdBitsStayOnlyWhereRootSaves)
{
    // 0777 lets kNobody create a temporary file in dir_.
    fs::permissions(dir_, fs::perms(0777));
    const struct {
        const char* name;
        bool asNobody;
        mode_t after;
    } cases[] = {
        {"an ordinary user", true, 0755},
        {"root", false, 06755},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Path("werkzeug.rte");
        WriteBytes(file, "alt");
        if (c.asNobody) {
            ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
        }
        // chmod comes after chown because on Linux chown clears the set-ID bits of a regular file.
        ASSERT_EQ(::chmod(file.c_str(), 06755), 0);
        const Ending ending = InChild(
            [&] {
                OutputFile out(file.string(), kReplace);
                out.Write("neu");
                out.Commit();
                return 0;
            },
            c.asNobody);
        EXPECT_EQ(ending.code, 0);
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(ReadBytes(file), "neu");
        EXPECT_EQ(info.st_mode & 07777, c.after);
        fs::remove(file);
    }
}

TEST_F(OutputFileTest, ANewFileGetsWhatTheFolderGivesAsTouchWould)
{
    // user::rwx, group::r-x, group:3000:rw-, mask::rwx, other::---
    const std::uint32_t acl[] = {2,
                                 0x00070001,
                                 0xFFFFFFFF,
                                 0x00050004,
                                 0xFFFFFFFF,
                                 0x00060008,
                                 3000,
                                 0x00070010,
                                 0xFFFFFFFF,
                                 0x00000020,
                                 0xFFFFFFFF};
    const fs::path folder = Path("acl");
    fs::create_directory(folder);
    // Writes the default ACL raw as an extended attribute; skipped where the file system refuses
    // it.
    if (::setxattr(folder.c_str(), "system.posix_acl_default", acl, sizeof acl, 0) != 0)
        GTEST_SKIP() << "no ACLs here";
    // Joins the mode bits and the raw access ACL bytes into one string, so two files compare equal
    // only when both match.
    const auto rights = [](const fs::path& file) {
        struct stat info {};
        ::stat(file.c_str(), &info);
        std::string value(256, '\0');
        const ssize_t length =
            ::getxattr(file.c_str(), "system.posix_acl_access", value.data(), value.size());
        value.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
        return std::to_string(info.st_mode & 07777) + " " + value;
    };
    // For every umask and variant, a file created with open(O_CREAT, 0666) under the same umask is
    // the reference the saved file must match.
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        for (const Variant& v : kVariants) {
            SCOPED_TRACE(std::string(v.name) + ", umask " + std::to_string(mask));
            Injected<OpenCall> open(&os::Calls::open, v.unnamed ? os::Current().open : OpenWithoutTmpFile);
            const mode_t before = ::umask(mask);
            const int touched = ::open((folder / "touch").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
            ::close(touched);
            {
                OutputFile out((folder / "neu.rte").string(), kRefuse);
                out.Write("neu");
                out.Commit();
            }
            ::umask(before);
            EXPECT_EQ(rights(folder / "neu.rte"), rights(folder / "touch"));
            fs::remove(folder / "neu.rte");
            fs::remove(folder / "touch");
        }
    }
}

TEST_F(OutputFileTest, EveryNameThatCanBeCreatedCanBeReplaced)
{
    // A path of 4,089 bytes: folders of 255-byte names down to the limit.
    const int top = ::open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(top, 0);
    std::string path = dir_.string();
    // The chain of folders is built with descriptor-relative mkdirat and openat, so each call
    // handles one 255-byte name.
    int folder = ::dup(top);
    while (path.size() + 1 + 256 + 8 < 4089) {
        const std::string name(255, 'o');
        ASSERT_EQ(::mkdirat(folder, name.c_str(), 0755), 0);
        const int next = ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = next;
        path += "/" + name;
    }
    // The last name takes whatever is left, so the full path is exactly 4089 bytes.
    const std::string last(4089 - path.size() - 1, 'r');
    path += "/" + last;
    ASSERT_EQ(path.size(), 4089u);
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        Injected<OpenCall> open(&os::Calls::open, v.unnamed ? os::Current().open : OpenWithoutTmpFile);
        // The same long path is first created with Refuse and then replaced, and the replace must
        // win: the 7 bytes of "ersetzt".
        for (const OutputFile::IfExists ifExists : {kRefuse, kReplace}) {
            OutputFile out(path, ifExists);
            out.Write(ifExists == kReplace ? "ersetzt" : "neu");
            out.Commit();
        }
        const int fd = ::openat(folder, last.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        char got[16] = {};
        EXPECT_EQ(::read(fd, got, sizeof got), 7);
        EXPECT_STREQ(got, "ersetzt");
        ::close(fd);
        // Frees the name so the next variant's refusing save can create it.
        ASSERT_EQ(::unlinkat(folder, last.c_str(), 0), 0);
    }
    ::close(folder);
    ::close(top);
}

// Where no rename may be made, nothing is left behind: a folder that only
// takes new names gets the text in place for an old file and a new name
// for a new one; a read-only file system says it is one.
TEST_F(OutputFileTest, WhereNoRenameMayBeMadeNothingIsLeftBehind)
{
    const fs::path folder = Path("nur-neu");
    fs::create_directory(folder);
    WriteBytes(folder / "tour.rte", "alt");
    const ino_t before = Inode(folder / "tour.rte");
    const std::string quoted = "'" + folder.string() + "'";
    // Where chattr +a works, the folder takes new names but allows no rename or removal. Unlock's
    // destructor clears the flag again so the fixture can delete the folder.
    if (std::system(("chattr +a " + quoted + " 2> /dev/null").c_str()) == 0) {
        struct Unlock {
            std::string folder;
            ~Unlock() { (void)!std::system(("chattr -a " + folder).c_str()); }
        } unlock{quoted};
        for (const Variant& v : kVariants) {
            SCOPED_TRACE(v.name);
            Injected<OpenCall> open(&os::Calls::open, v.unnamed ? os::Current().open : OpenWithoutTmpFile);
            OutputFile old((folder / "tour.rte").string(), kReplace);
            // WritesDirectly is false for this named target, yet the text still ends in the old
            // inode.
            EXPECT_FALSE(old.WritesDirectly());
            old.Write(v.name);
            old.Commit();
            EXPECT_EQ(ReadBytes(folder / "tour.rte"), v.name);
            EXPECT_EQ(Inode(folder / "tour.rte"), before) << "written in place";
        }
        // A new name in the same folder is simply created, and the entries show that no temporary
        // name was left.
        OutputFile fresh((folder / "neu.rte").string(), kReplace);
        fresh.Write("neu");
        fresh.Commit();
        EXPECT_EQ(ReadBytes(folder / "neu.rte"), "neu");
        EXPECT_EQ(Entries(folder), (std::set<std::string>{"neu.rte", "tour.rte"}));
    }

    // Every open that writes or creates fails with EROFS and reads pass through, like a read-only
    // mount. Both the existing and the new target must fail in the constructor with the read-only
    // reason.
    Injected<OpenCall> readOnly(&os::Calls::open, [](int at, const char* name, int flags, mode_t mode) {
        if (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TMPFILE))
            return errno = EROFS, -1;
        return ::openat(at, name, flags, mode);
    });
    for (const char* name : {"tour.rte", "neu2.rte"}) {
        try {
            OutputFile out((folder / name).string(), kReplace);
            ADD_FAILURE() << "saved on a read-only file system";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Reason(), "Dateisystem ist schreibgeschützt");
        }
    }
}

TEST_F(OutputFileTest, AWriteInPlaceIsStagedBesideTheTargetOrNamesItsStagingFolder)
{
    WriteBytes(Path("a.rte"), "alt");
    // b.rte is a second hard link to a.rte, so a.rte's inode can be watched through b.
    fs::create_hard_link(Path("a.rte"), Path("b.rte"));
    struct stat target {};
    ASSERT_EQ(::stat(Path("a.rte").c_str(), &target), 0);
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", "/nonexistent", 1);

    // The text goes to a file on the target's own disk as it comes, so
    // memory stays small whatever its size.
    static std::size_t besideTarget = 0;
    // Static so that the captureless lambda, which must convert to a plain function pointer, can
    // reach it.
    static dev_t targetDisk = 0;
    besideTarget = 0;
    targetDisk = target.st_dev;
    {
        Injected<ssize_t (*)(int, const void*, size_t)> watched(
            &os::Calls::write, [](int fd, const void* bytes, size_t count) {
                struct stat info {};
                // Counts only bytes written to an unlinked file (link count 0) on the target's own
                // device, meaning a staging file beside the target.
                if (::fstat(fd, &info) == 0 && info.st_dev == targetDisk && info.st_nlink == 0)
                    besideTarget += count;
                return ::write(fd, bytes, count);
            });
        OutputFile out(Path("a.rte").string(), kReplace);
        out.Write(std::string(1 << 20, 'n'));
        // The whole MiB is already staged before Commit, so the text is not kept in memory until
        // then.
        EXPECT_EQ(besideTarget, std::size_t{1} << 20) << "staged before the commit, beside the target";
        out.Commit();
    }
    // The new text shows up through the hard link, so a.rte was written in place and not replaced
    // by a new inode.
    EXPECT_EQ(ReadBytes(Path("b.rte")), std::string(1 << 20, 'n'));

    // A folder that takes no new file: the staging folder is named.
    fs::permissions(dir_, fs::perms(0755));
    const fs::path closed = Path("zu");
    fs::create_directory(closed);
    WriteBytes(closed / "a.rte", "alt");
    fs::create_hard_link(closed / "a.rte", closed / "b.rte");
    ASSERT_EQ(::chown((closed / "a.rte").c_str(), kNobody, kNobody), 0);
    // The folder becomes 0555 and a.rte belongs to kNobody. Saving as kNobody, the child may write
    // a.rte but cannot create a staging file beside it.
    fs::permissions(closed, fs::perms(0555));
    const Ending ending = InChild(
        [&] {
            try {
                OutputFile out((closed / "a.rte").string(), kReplace);
            } catch (const EFCreateError& error) {
                // The exit codes tell the cases apart: 0 for the expected error naming
                // "/nonexistent", 2 for any other EFCreateError, 1 when nothing was thrown.
                return error.Path() == "/nonexistent" && error.Reason() == "Datei nicht gefunden" ? 0 : 2;
            }
            return 1;
        },
        true);
    // TMPDIR is restored before any expectation can end the test.
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(ending.code, 0);
    // The failed save left the hard-linked text untouched.
    EXPECT_EQ(ReadBytes(closed / "b.rte"), "alt");
}

// The signal the injected write sends to its own process part-way through,
// and the call that sends it.
int interruption = 0;
// The number of the write call that triggers the signal.
int interruptedCall = 3;

// Sends the chosen signal to the whole process on the interruptedCall-th call, counting every call
// since the process began. Each call writes at most 4096 bytes, so a 1 MiB text takes 256 calls
// and there is room to interrupt it midway.
ssize_t InterruptedWrite(int fd, const void* buffer, size_t count)
{
    static int calls = 0;
    if (++calls == interruptedCall)
        ::kill(::getpid(), interruption);
    return ::write(fd, buffer, std::min<size_t>(count, 4096));
}

TEST_F(OutputFileTest, AnInterruptedSaveLeavesTheOldFileAndNothingElse)
{
    const std::string old = "alte Route\r\n";
    const std::string large(1 << 20, 'n');
    const struct {
        int signal;
        bool unnamed;
    } cases[] = {
        {SIGINT, true},
        {SIGTERM, true},
        {SIGHUP, true},
        {SIGKILL, true},
        {SIGINT, false},
        {SIGTERM, false},
        {SIGHUP, false},
    };
    for (const auto& c : cases) {
        for (const OutputFile::IfExists ifExists : {kReplace, kRefuse}) {
            const bool replace = ifExists == kReplace;
            SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.unnamed ? ", unnamed" : ", named") +
                         (replace ? ", replacing" : ", new"));
            if (replace)
                WriteBytes(Path("alt.rte"), old);
            else
                fs::remove(Path("alt.rte"));
            // The child is stopped at the third write. It must then end by that very signal, not
            // by a normal exit.
            const Ending ending = InChild([&] {
                interruption = c.signal;
                Injected<OpenCall> open(&os::Calls::open,
                                        c.unnamed ? os::Current().open : OpenWithoutTmpFile);
                Injected<ssize_t (*)(int, const void*, size_t)> slow(&os::Calls::write, InterruptedWrite);
                OutputFile file(Path("alt.rte").string(), ifExists);
                file.Write(large);
                file.Commit();
                return 0;
            });
            EXPECT_EQ(ending.signal, c.signal) << "ended by its signal";
            // A replace leaves the old text as the only entry; a new save leaves the folder empty.
            if (replace) {
                EXPECT_EQ(ReadBytes(Path("alt.rte")), old);
                EXPECT_EQ(Entries(), std::set<std::string>{"alt.rte"});
            } else {
                EXPECT_EQ(Entries(), std::set<std::string>{});
            }
        }
    }
}

TEST_F(OutputFileTest, AnInterruptedSaveInPlaceLeavesTheOldTextOrTheNewOneWhole)
{
    const std::string old = "alte Route\r\n";
    const std::string large(1 << 20, 'n');
    // Works out to 259: if the first 256 calls of 4096 bytes stage the text, call 259 is the third
    // one that writes over the target.
    constexpr int kWhileWrittenOver = (1 << 20) / 4096 + 3;
    const struct {
        const char* name;
        int signal;
        int call;
        bool finished;
        // Only the first case is stopped while the text is still being gathered, so only there
        // does the old text stay. In every other case the signal waits until the new text is whole
        // and then ends the child.
        bool otherThread = false; // a thread that does not save is there too
    } cases[] = {
        {"SIGTERM while the text is gathered", SIGTERM, 3, false},
        {"SIGTERM while the file is written over", SIGTERM, kWhileWrittenOver, true},
        {"SIGTERM with another thread", SIGTERM, kWhileWrittenOver, true, true},
        {"SIGUSR1", SIGUSR1, kWhileWrittenOver, true},
        {"SIGALRM", SIGALRM, kWhileWrittenOver, true},
        {"SIGQUIT", SIGQUIT, kWhileWrittenOver, true},
        {"SIGXCPU", SIGXCPU, kWhileWrittenOver, true},
        {"SIGVTALRM with another thread", SIGVTALRM, kWhileWrittenOver, true, true},
        {"a real-time signal", SIGRTMIN + 1, kWhileWrittenOver, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("a.rte"), old);
        fs::create_hard_link(Path("a.rte"), Path("b.rte"));
        const Ending ending = InChild([&] {
            // kill is aimed at the process, so the signal may arrive on this idle thread instead
            // of the saving one. The save must still hold it off until its text is whole.
            if (c.otherThread)
                std::thread([] {
                    for (;;)
                        ::pause();
                }).detach();
            interruption = c.signal;
            interruptedCall = c.call;
            Injected<ssize_t (*)(int, const void*, size_t)> slow(&os::Calls::write, InterruptedWrite);
            OutputFile file(Path("a.rte").string(), kReplace);
            file.Write(large);
            file.Commit();
            return 0;
        });
        EXPECT_EQ(ending.signal, c.signal) << "ended by its signal, once the text was whole";
        // Read through the hard link, the file holds either all the new text or all the old;
        // nothing is half written.
        EXPECT_EQ(ReadBytes(Path("b.rte")), c.finished ? large : old);
        // Only the two links remain; no temporary file is left behind.
        EXPECT_EQ(Entries(), (std::set<std::string>{"a.rte", "b.rte"}));
        fs::remove(Path("a.rte"));
        fs::remove(Path("b.rte"));
    }
}

TEST_F(OutputFileTest, SignalHandlersAreOursOnlyWhileATemporaryFileHasAName)
{
    // An ignored hang-up (nohup) stays ignored: the save completes.
    const Ending ending = InChild([&] {
        // With SIGHUP ignored the save finishes despite the signal at the third write. Afterwards
        // the disposition must still be SIG_IGN.
        std::signal(SIGHUP, SIG_IGN);
        interruption = SIGHUP;
        Injected<OpenCall> open(&os::Calls::open, OpenWithoutTmpFile);
        Injected<ssize_t (*)(int, const void*, size_t)> slow(&os::Calls::write, InterruptedWrite);
        OutputFile file(Path("tour.rte").string(), kReplace);
        file.Write(std::string(1 << 16, 'n'));
        file.Commit();
        struct sigaction now {};
        ::sigaction(SIGHUP, nullptr, &now);
        return now.sa_handler == SIG_IGN ? 0 : 1;
    });
    EXPECT_EQ(ending.code, 0);
    // The full 65,536 bytes arrived.
    EXPECT_EQ(fs::file_size(Path("tour.rte")), 1u << 16);

    // Installed while the save runs, the earlier ones back after it.
    const auto handler = [](int signal) {
        struct sigaction now {};
        ::sigaction(signal, nullptr, &now);
        return now.sa_handler;
    };
    // With a named temporary file, the SIGTERM and SIGINT handlers differ from before while the
    // object lives. They are back after Commit and after the object is destroyed.
    const auto before = handler(SIGTERM);
    {
        Injected<OpenCall> open(&os::Calls::open, OpenWithoutTmpFile);
        OutputFile file(Path("tour.rte").string(), kReplace);
        EXPECT_NE(handler(SIGTERM), before);
        EXPECT_NE(handler(SIGINT), before);
        file.Write("neu");
        file.Commit();
        EXPECT_EQ(handler(SIGTERM), before);
    }
    EXPECT_EQ(handler(SIGTERM), before);
    EXPECT_EQ(handler(SIGINT), before);
}

TEST_F(OutputFileTest, AnOpenDescriptorIsWrittenAndStaysOpen)
{
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    {
        // Writing to a descriptor the caller passed in must not close it.
        OutputFile out(pipe[1], "-");
        out.Write("-|-|");
        out.Write("\r\n");
        out.Commit();
    }
    // A write after the object is gone succeeds only if the descriptor is still open.
    ASSERT_EQ(::write(pipe[1], "!", 1), 1) << "still open";
    ::close(pipe[1]);
    std::string got(16, '\0');
    // The pipe holds all 7 bytes, so a single read returns them.
    got.resize(static_cast<std::size_t>(::read(pipe[0], got.data(), got.size())));
    ::close(pipe[0]);
    EXPECT_EQ(got, "-|-|\r\n!");

    // Every write to /dev/full fails with ENOSPC. Write itself must throw EWriteError carrying the
    // stream message and the no-space reason.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full >= 0) {
        OutputFile out(full, "-");
        try {
            out.Write("-|-|\r\n");
            ADD_FAILURE() << "no error for a full disk";
        } catch (const EWriteError& error) {
            EXPECT_STREQ(error.what(), "Stream-Write-Fehler");
            EXPECT_EQ(error.Reason(), "kein Speicherplatz mehr");
        }
        ::close(full);
    }
}

// Only this process's own standard output is written where it stands: a
// link to another descriptor, another user's process's or our own, names
// the file it opens, which a save without replace must not touch and a
// replace writes over in place (there is no name to replace).
TEST_F(OutputFileTest, AnotherDescriptorsLinkIsJudgedByTheFileItOpens)
{
    fs::permissions(dir_, fs::perms(0755));
    const std::string old = "root:x:0:0:root:/root:/bin/sh\n";
    const fs::path victim = Path("passwd");
    WriteBytes(victim, old);
    fs::permissions(victim, fs::perms(0644));
    // The holder keeps the victim open in a process of kNobody, and Link() names that open file.
    // liste.rte adds one more symlink on the way to it.
    const HeldOpen holder(victim, kNobody);
    ASSERT_TRUE(holder.Holding());
    fs::create_symlink(holder.Link(), Path("liste.rte"));
    // This process's own descriptor is opened with O_APPEND, so a save through it must still write
    // over the old text instead of appending.
    const int own = ::open(victim.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(own, 0);
    const std::string ownLink = "/dev/fd/" + std::to_string(own);
    const ino_t before = Inode(victim);
    // A refusing save reached through any of the three names finds an existing file and must throw
    // EFileExists with the name as given, leaving the victim unchanged.
    for (const std::string& target : {holder.Link(), Path("liste.rte").string(), ownLink}) {
        SCOPED_TRACE(target);
        try {
            OutputFile out(target, kRefuse);
            out.Write("evil::0:0::/tmp/x:/tmp/a\n");
            out.Commit();
            ADD_FAILURE() << "wrote to an existing file without replace";
        } catch (const EFileExists& exists) {
            EXPECT_EQ(exists.Path(), target);
        }
        EXPECT_EQ(ReadBytes(victim), old);
    }
    // A replace through a descriptor link writes over the same inode, since there is no name to
    // swap, and WritesDirectly reports false for it.
    for (const std::string& target : {holder.Link(), ownLink}) {
        SCOPED_TRACE(target);
        OutputFile out(target, kReplace);
        EXPECT_FALSE(out.WritesDirectly());
        out.Write("neu\r\n");
        out.Commit();
        EXPECT_EQ(ReadBytes(victim), "neu\r\n") << "written over, nothing appended";
        EXPECT_EQ(Inode(victim), before);
        // Puts the old text back for the next target.
        WriteBytes(victim, old);
    }
    ::close(own);
    // Neither loop left a temporary file in dir_.
    EXPECT_EQ(Entries(), (std::set<std::string>{"liste.rte", "passwd"}));
}

// The file found at the target is shown as it was opened, whatever the
// name that led there and however long it is, before anything is done to
// it; after the save the identity is that of the file holding the text.
TEST_F(OutputFileTest, TheCheckSeesTheFileThatWasOpened)
{
    WriteBytes(Path("liste.txt"), "alt");
    fs::create_symlink("liste.txt", Path("link.rte"));
    fs::create_hard_link(Path("liste.txt"), Path("zweit.rte"));
    const int fd = ::open(Path("liste.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::optional<FileIdentity> list = DescriptorIdentity(fd);
    // Builds a /proc name longer than 4096 bytes from "./" steps that still resolves to the
    // descriptor opened on the list.
    std::string longName = "/proc/";
    while (longName.size() < 4200)
        longName += "./";
    longName += "self/fd/" + std::to_string(fd);
    const std::string targets[] = {
        Path("liste.txt").string(), Path("link.rte").string(), Path("zweit.rte").string(), longName};
    for (const OutputFile::IfExists ifExists : {kRefuse, kReplace}) {
        for (const std::string& target : targets) {
            SCOPED_TRACE(target.substr(0, 80) + (ifExists == kReplace ? ", replacing" : ""));
            std::optional<FileIdentity> seen;
            try {
                // The check gets the identity of the opened file before anything is changed. Its
                // exception must come out of the constructor unchanged.
                OutputFile out(target, ifExists, [&](const FileIdentity& file) {
                    seen = file;
                    throw EFCreateError(target, "ist dieselbe Datei wie die Liste");
                });
                ADD_FAILURE() << "not refused";
            } catch (const EFCreateError& error) {
                EXPECT_EQ(error.Reason(), "ist dieselbe Datei wie die Liste");
            }
            // Whether reached by plain name, symlink, hard link or the long /proc name, the file
            // the check saw is the list itself, and it stays intact.
            EXPECT_EQ(seen, list);
            EXPECT_EQ(ReadBytes(Path("liste.txt")), "alt");
            EXPECT_EQ(Entries(), (std::set<std::string>{"link.rte", "liste.txt", "zweit.rte"}));
        }
    }
    ::close(fd);

    // For a new name the check is never called and Identity stays empty until Commit; after Commit
    // it is that of the created file.
    OutputFile fresh(Path("neu.rte").string(), kRefuse, [](const FileIdentity&) {
        ADD_FAILURE() << "a new name has no file to look at";
    });
    EXPECT_FALSE(fresh.Identity());
    fresh.Write("neu");
    fresh.Commit();
    EXPECT_EQ(fresh.Identity(), TargetIdentity(Path("neu.rte").string()));
    OutputFile replacing(Path("neu.rte").string(), kReplace);
    const std::optional<FileIdentity> old = replacing.Identity();
    EXPECT_EQ(old, TargetIdentity(Path("neu.rte").string()));
    replacing.Write("neuer");
    replacing.Commit();
    EXPECT_EQ(replacing.Identity(), TargetIdentity(Path("neu.rte").string()));
    // A replace reports the old file's identity before Commit and the new file's after it, and the
    // two differ.
    EXPECT_NE(replacing.Identity(), old);
}

// TargetIdentity follows symlinks and treats hard links as the same file. It is empty for a
// missing name and agrees with DescriptorIdentity on an open descriptor.
TEST_F(OutputFileTest, TheIdentityOfATargetFollowsLinks)
{
    WriteBytes(Path("liste.txt"), "x");
    fs::create_symlink("liste.txt", Path("link.rte"));
    fs::create_hard_link(Path("liste.txt"), Path("zweit.rte"));
    const auto identity = TargetIdentity(Path("liste.txt").string());
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(TargetIdentity(Path("link.rte").string()), identity);
    EXPECT_EQ(TargetIdentity(Path("zweit.rte").string()), identity);
    EXPECT_FALSE(TargetIdentity(Path("fehlt.rte").string()).has_value());
    const int fd = ::open(Path("liste.txt").c_str(), O_RDONLY);
    EXPECT_EQ(DescriptorIdentity(fd), identity);
    ::close(fd);
}

} // namespace
} // namespace kerbo
