#pragma once

// What the Windows file suites share: a fresh folder for each test, the
// system-call seam swapped for a while, and other programs' habits.

#include "Bytes.h"
#include "TemporaryFolder.h"
#include "files/OsCalls.h"
#include "files/WindowsText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <windows.h>

namespace kerbo::testing {

namespace fs = std::filesystem;

class WindowsFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = temporary_.Path(); }

    // A path in the test's folder, as UTF-8 the way the program holds it.
    std::string PathOf(const std::wstring& name) const { return ToUtf8((folder_ / name).wstring()); }

    // Everything in the folder but the named files: temporary files left.
    std::size_t FilesInFolder() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_))
            ++count;
        return count;
    }

    TemporaryFolder temporary_{"kerbo-files-"};
    fs::path folder_;
};

// One entry of the system-call seam replaced for the life of the object.
template <auto Entry>
class Swapped {
public:
    using Call = std::remove_reference_t<decltype(os::Current().*Entry)>;
    explicit Swapped(Call call) : saved_(os::Current().*Entry) { os::Current().*Entry = call; }
    Swapped(const Swapped&) = delete;
    Swapped& operator=(const Swapped&) = delete;
    ~Swapped() { os::Current().*Entry = saved_; }

private:
    Call saved_;
};

} // namespace kerbo::testing
