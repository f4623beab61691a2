#pragma once

// Whole files as bytes, for tests that compare them exactly.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kerbo::testing {

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace kerbo::testing
