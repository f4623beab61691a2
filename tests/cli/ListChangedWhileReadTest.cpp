// A list that another program changes while kerbo-rte reads it, without
// taking a lock: the program's read is where the other program acts.

#include "Bytes.h"
#include "cli/ConvertFile.h"
#include "files/FileErrors.h"
#include "files/OsCalls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace kerbo::cli {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// More lines than one block of kerbo-rte holds.
constexpr int kLines = 20000;

std::string List()
{
    std::string list = "Breite\tLänge\r\n";
    for (int i = 0; i < kLines; ++i)
        list += "48,1234567\t11," + std::to_string(100000 + i) + "\r\n";
    return list;
}

std::string Routes()
{
    std::string routes;
    for (int i = 0; i < kLines; ++i)
        routes +=
            "-|-|-|-|-|-|-|-|-|-|-|11." + std::to_string(100000 + i).substr(0, 5) + "|48.12345|-|-|\r\n";
    return routes;
}

// After the first read of the list, `change` runs as the other program.
class ListChangedWhileRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kerbo-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        list_ = (dir_ / "liste.txt").string();
        WriteBytes(list_, List());
        saved_ = os::Current().read;
        os::Current().read = [](int fd, void* buffer, size_t count) -> ssize_t {
            const ssize_t got = saved_(fd, buffer, count);
            if (change_) {
                const auto change = change_;
                change_ = nullptr;
                change();
            }
            return got;
        };
    }
    void TearDown() override
    {
        os::Current().read = saved_;
        change_ = nullptr;
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // kerbo-rte's message for the list, or "" when it was converted.
    std::string Convert(bool force = false)
    {
        Options options;
        options.force = force;
        std::ostringstream diagnostics;
        WrittenTargets written;
        try {
            ConvertFile(list_, options, diagnostics, written);
        } catch (...) {
            return FailureMessage(std::current_exception());
        }
        return "";
    }

    fs::path Route() const { return dir_ / "liste.rte"; }

    static inline decltype(os::Calls::read) saved_ = nullptr;
    static inline void (*change_)() = nullptr;
    static inline std::string list_;
    fs::path dir_;
};

TEST_F(ListChangedWhileRead, AListCutShortIsAnErrorAndNothingIsWritten)
{
    change_ = [] { ASSERT_EQ(::truncate(list_.c_str(), 1000), 0); };
    EXPECT_EQ(Convert(), "Datei " + list_ + " kann nicht gelesen werden (wurde beim Lesen kürzer)");
    EXPECT_FALSE(fs::exists(Route()));

    WriteBytes(list_, List());
    WriteBytes(Route(), "alt\r\n");
    change_ = [] { ASSERT_EQ(::truncate(list_.c_str(), 1000), 0); };
    EXPECT_EQ(Convert(true), "Datei " + list_ + " kann nicht gelesen werden (wurde beim Lesen kürzer)");
    EXPECT_TRUE(ReadBytes(Route()) == "alt\r\n") << "the old route file stays whole";
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 2u) << "nothing left behind";
}

// Open reads the size taken under the lock; so does kerbo-rte, so that both
// give the same route text.
TEST_F(ListChangedWhileRead, WhatIsAppendedMeanwhileIsNotRead)
{
    change_ = [] {
        const int fd = ::open(list_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::string more = "52,5\t13,4\r\n";
        ASSERT_EQ(::write(fd, more.data(), more.size()), static_cast<ssize_t>(more.size()));
        ::close(fd);
    };
    EXPECT_EQ(Convert(), "");
    const std::string routes = ReadBytes(Route());
    EXPECT_EQ(routes.size(), Routes().size());
    EXPECT_TRUE(routes == Routes()) << "the route text, byte for byte";
}

} // namespace
} // namespace kerbo::cli
