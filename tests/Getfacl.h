#pragma once

// A file's ACL as getfacl shows it (numeric, with the effective rights), for
// tests that compare a file's access before and after a save.

#include <cstdio>
#include <filesystem>
#include <string>

namespace kerbo::testing {

inline std::string Getfacl(const std::filesystem::path& file)
{
    std::string text;
    FILE* out = ::popen(("getfacl -p -n '" + file.string() + "' 2>&1").c_str(), "r");
    if (!out)
        return "no getfacl";
    char block[512];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, out)) > 0;)
        text.append(block, got);
    ::pclose(out);
    return text;
}

} // namespace kerbo::testing
