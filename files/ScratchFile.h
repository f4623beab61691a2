#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kerbo {

// The folder for bytes that wait where no target's folder is at hand
// (standard output): TMPDIR where it is set, else the system's temporary
// folder (/tmp; on Windows GetTempPathW, the user's own, never a drive's
// root).
std::string TemporaryFolder();

// Bytes that must wait, written once and read back once in order, in a file
// that has no name, or loses it when it is closed (however the program ends
// on POSIX; on Windows at the close of its handle). It is made in the folder
// it is given, on the disk where the user's data goes; where that folder
// takes no new file, in TemporaryFolder(). Every call goes through the
// os::Calls seam. Its errors name it "Zwischenspeicher in FOLDER".
class ScratchFile {
public:
    // `folder` as the user wrote it ("" for the current folder). Fails with
    // EWriteError where no file can be made.
    explicit ScratchFile(const std::string& folder);
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    // Fails with EWriteError.
    void Write(std::string_view bytes);
    // The next bytes from the start, up to `size`; 0 at the end. Fails with
    // EReadError.
    std::size_t Read(char* to, std::size_t size);

    // The name messages give it.
    const std::string& Name() const { return name_; }

    struct File;

private:
    std::string name_;
    std::unique_ptr<File> file_;
    bool reading_ = false;
};

// What messages call the scratch file in `folder`.
std::string ScratchName(const std::string& folder);

} // namespace kerbo
