#pragma once

#include <optional>
#include <string>
#include <cstdint>

namespace kerbo {

// Which file a name or a descriptor stands for: equal identities are the same
// file, whatever names and links lead to it.
struct FileIdentity {
    // The device and inode number; on Windows the volume serial number and
    // the file index.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file that `path` names, following symbolic links; nothing when no file
// is there (a dangling link, a missing name).
std::optional<FileIdentity> TargetIdentity(const std::string& path);

// The file an open descriptor refers to (standard output, for instance).
std::optional<FileIdentity> DescriptorIdentity(int fd);

} // namespace kerbo
