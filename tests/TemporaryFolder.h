#pragma once

// A fresh folder of a test's own under the system's temporary folder, gone
// with everything in it when the object goes.

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace kerbo::testing {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix)
    {
        std::random_device random;
        do
            path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        while (!std::filesystem::create_directory(path_));
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace kerbo::testing
