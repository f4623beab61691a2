// kerbo-rte among Windows files: other programs' handles, names that differ
// only in case or spelling, read-only files and device names.

#include "KerboRteFixture.h"
#include "OtherHandle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

namespace kerbo::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(KerboRte, AListAnotherProgramWritesIsNotRead)
{
    WriteBytes(Path("liste.txt"), kList);
    {
        const OtherHandle writer(Path("liste.txt"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.Open());
        const Outcome run = Run({"-o", "-", "liste.txt"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kerbo-rte: liste.txt: wird von einem anderen Programm benutzt\n");
    }
    {
        const OtherHandle reader(Path("liste.txt"), GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(reader.Open());
        EXPECT_EQ(Run({"-o", "-", "liste.txt"}).out, kRoutes);
    }
}

TEST_F(KerboRte, ATargetAnotherProgramHoldsOpenStaysUnchanged)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("liste.rte"), "alt\r\n");
    {
        const OtherHandle holder(Path("liste.rte"), GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(holder.Open());
        const Outcome run = Run({"-f", "liste.txt"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kerbo-rte: liste.rte: wird von einem anderen Programm benutzt\n");
    }
    EXPECT_EQ(ReadBytes(Path("liste.rte")), "alt\r\n");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 2u) << "a temporary file was left";

    EXPECT_EQ(Run({"-f", "liste.txt"}).status, 0);
    EXPECT_EQ(ReadBytes(Path("liste.rte")), kRoutes);
}

TEST_F(KerboRte, AReadOnlyTargetIsRefused)
{
    WriteBytes(Path("liste.txt"), kList);
    WriteBytes(Path("liste.rte"), "alt\r\n");
    ASSERT_TRUE(::SetFileAttributesW(Path("liste.rte").c_str(), FILE_ATTRIBUTE_READONLY));
    const Outcome run = Run({"-f", "liste.txt"});
    ::SetFileAttributesW(Path("liste.rte").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kerbo-rte: liste.rte: keine Berechtigung\n");
    EXPECT_EQ(ReadBytes(Path("liste.rte")), "alt\r\n");
}

TEST_F(KerboRte, NeverWritesOverItsInputUnderAnyOfItsNames)
{
    WriteBytes(Path("liste.txt"), kList);
    ASSERT_TRUE(::CreateHardLinkW(Path("hart.rte").c_str(), Path("liste.txt").c_str(), nullptr));
    const std::string refusal = ": ist dieselbe Datei wie die Liste liste.txt und wird nicht überschrieben\n";
    for (const char* target : {"LISTE.TXT", ".\\liste.txt", "hart.rte"}) {
        const Outcome run = Run({"-f", "-o", target, "liste.txt"});
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_EQ(run.err, std::string("kerbo-rte: ") + target + refusal);
    }
    EXPECT_EQ(ReadBytes(Path("liste.txt")), kList);

    // Names that differ in case are one file, written once in a run.
    const Outcome twice = Run({"-f", "liste.txt", "Liste.TXT"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.err,
              "kerbo-rte: Liste.rte: schon in diesem Lauf für liste.txt geschrieben und wird "
              "nicht überschrieben\n");
}

TEST_F(KerboRte, TheNullDeviceTakesTheRoutesWithoutForce)
{
    WriteBytes(Path("liste.txt"), kList);
    const Outcome run = Run({"-o", "NUL", "liste.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

} // namespace
} // namespace kerbo::testing
