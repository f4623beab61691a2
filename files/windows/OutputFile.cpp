// How a save goes on Windows. A new name or an existing file is written into
// a temporary file in the same folder (opened by nobody else, deleted with
// its last handle until the save is done), flushed and put in place with
// ReplaceFileW or MoveFileExW; the target is held open without sharing
// meanwhile, so no other program opens it. A program that holds the target
// or the new file for a moment (a virus scanner) is waited for, about a
// second; one that holds it longer makes the save fail. A file with other
// hard links, or in a folder that refuses new files, is written in place
// (InPlaceWrite). A device (NUL, CON) or a pipe is written directly. Names
// of any length work: the wide calls get them with the \\?\ prefix.
// The parts live beside this file: the temporary file (TemporaryFiles), the
// last step (PutInPlace), the write in place (InPlaceWrite), the errors a
// save answers another way (SaveErrors) and the waits for a brief hold
// (HeldFiles).
#include "files/OutputFile.h"

#include "files/Descriptor.h"
#include "files/FileNames.h"
#include "files/OsCalls.h"
#include "files/SaveSignals.h"
#include "files/WindowsText.h"
#include "files/windows/HeldFiles.h"
#include "files/windows/InPlaceWrite.h"
#include "files/windows/PutInPlace.h"
#include "files/windows/SaveErrors.h"
#include "files/windows/TemporaryFiles.h"
#include "files/windows/WriteAll.h"

#include <io.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kerbo {

namespace {

std::string Reason(DWORD error)
{
    return ReasonForSystemError(error);
}

} // namespace

class OutputFile::Save {
public:
    Save(const std::string& path, IfExists ifExists, const TargetCheck& check);
    Save(int fd, std::string name);
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;
    ~Save();

    void Write(std::string_view bytes);
    void Commit();

    const std::string& Name() const { return name_; }
    std::optional<FileIdentity> Identity() const { return identity_; }
    bool WritesDirectly() const { return mode_ == Mode::Direct; }

private:
    enum class Mode { Direct, Replace, InPlace };

    void StartReplace();
    void StartInPlace();
    void CommitReplace();

    std::string name_;
    std::wstring systemName_; // name_ as the wide calls take it
    IfExists ifExists_ = IfExists::Refuse;
    std::optional<FileIdentity> identity_;
    Mode mode_ = Mode::Direct;
    bool committed_ = false;
    bool failed_ = false;
    bool targetExists_ = false;
    bool deletedOnClose_ = false;                   // the temporary file goes with its handle
    detail::Handle target_;                         // the old file, held without sharing while we write
    detail::Handle out_;                            // what a direct save or a replace writes to
    detail::TemporaryName temporary_;               // the temporary file of a replace, where it has a name
    std::unique_ptr<detail::InPlaceWrite> inPlace_; // the staged text of a write in place
};

OutputFile::Save::Save(const std::string& path, IfExists ifExists, const TargetCheck& check)
    : name_(path),
      ifExists_(ifExists)
{
    if (path.empty())
        throw EFCreateError(path, Reason(ERROR_FILE_NOT_FOUND));
    // Looked at through a handle that disturbs nobody, before the target is
    // opened without sharing (which a reader of the same file would refuse).
    identity_ = TargetIdentity(path);
    if (identity_ && check)
        check(*identity_);
    systemName_ = SystemName(path);
    const DWORD attributes = os::Current().getFileAttributes(systemName_.c_str());
    const bool named = attributes != INVALID_FILE_ATTRIBUTES;
    if (named && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw EFCreateError(path, Reason(ERROR_DIRECTORY));
    // Windows refuses write access to a read-only file; said here as well,
    // since Wine running as root lets it be opened.
    if (named && (attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DEVICE)) {
        if (ifExists_ == IfExists::Refuse)
            throw EFileExists(path);
        throw EFCreateError(path, Reason(ERROR_ACCESS_DENIED));
    }
    // Whatever is there is opened without sharing: none may open it until the
    // save is done. A program that holds it for a moment is waited for; one
    // that holds it longer makes the save fail here.
    detail::RetriedWhileHeld(systemName_, [&] {
        target_.Reset(os::Current().createFile(systemName_.c_str(),
                                               GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                               0,
                                               nullptr,
                                               OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL,
                                               nullptr));
        return target_.Valid();
    });
    if (!target_.Valid()) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            if (ifExists_ == IfExists::Refuse && named)
                throw EFileExists(path);
            throw EFCreateError(path, Reason(error));
        }
        StartReplace();
        return;
    }
    if (::GetFileType(target_.Get()) != FILE_TYPE_DISK) {
        // A device (NUL, CON) or a pipe: written where it stands.
        out_.Reset(target_.Release());
        return;
    }
    if (ifExists_ == IfExists::Refuse)
        throw EFileExists(path);
    targetExists_ = true;
    // A replace would split the file from its other names: written in
    // place, where every name sees the new text.
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(target_.Get(), &info) && info.nNumberOfLinks > 1) {
        StartInPlace();
        return;
    }
    StartReplace();
}

OutputFile::Save::Save(int fd, std::string name)
    : name_(std::move(name)),
      identity_(DescriptorIdentity(fd)),
      out_(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), false)
{
}

OutputFile::Save::~Save()
{
    // The temporary file is opened without sharing: closed first, it can go.
    out_.Close();
    temporary_.Remove();
}

void OutputFile::Save::StartReplace()
{
    mode_ = Mode::Replace;
    std::string temporary;
    const HANDLE file = detail::CreateTemporaryIn(
        FolderPart(name_, PathStyle::Windows), GENERIC_WRITE, temporary, deletedOnClose_);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // The user may write the file but not create one beside it.
        if (targetExists_ && detail::FolderRefusesNewFile(error)) {
            StartInPlace();
            return;
        }
        throw EFCreateError(name_, Reason(error));
    }
    temporary_.Set(temporary);
    out_.Reset(file);
}

void OutputFile::Save::StartInPlace()
{
    mode_ = Mode::InPlace;
    inPlace_ = std::make_unique<detail::InPlaceWrite>();
}

void OutputFile::Save::Write(std::string_view bytes)
{
    if (failed_ || committed_)
        throw EWriteError(name_, Reason(ERROR_GEN_FAILURE));
    if (mode_ == Mode::InPlace) {
        if (!inPlace_->Write(bytes)) {
            failed_ = true;
            throw EWriteError(name_, Reason(detail::LastFailure()));
        }
        return;
    }
    if (!out_.Valid())
        throw EWriteError(name_, Reason(ERROR_INVALID_HANDLE));
    if (!detail::WriteAll(out_.Get(), bytes)) {
        failed_ = true;
        throw EWriteError(name_, Reason(detail::LastFailure()));
    }
}

void OutputFile::Save::Commit()
{
    if (failed_ || committed_)
        throw EWriteError(name_, Reason(ERROR_GEN_FAILURE));
    failed_ = true; // until the last step succeeds
    if (mode_ == Mode::Replace) {
        CommitReplace();
        identity_ = TargetIdentity(name_); // the new file, which took the old one's place
    } else if (mode_ == Mode::InPlace) {
        if (const DWORD error = inPlace_->CopyOver(target_.Get()))
            throw EWriteError(name_, Reason(error));
    }
    failed_ = false;
    committed_ = true;
}

void OutputFile::Save::CommitReplace()
{
    if (deletedOnClose_ && !detail::SetDeletedOnClose(out_.Get(), false))
        throw EWriteError(name_, Reason(detail::LastFailure()));
    if (!os::Current().flushFileBuffers(out_.Get()))
        throw EWriteError(name_, Reason(detail::LastFailure()));
    out_.Close();
    // ReplaceFileW opens the target itself, so our hold on it ends here.
    target_.Close();
    const std::wstring temporary = SystemName(temporary_.Path());
    if (targetExists_) {
        if (const DWORD error = detail::ReplaceOldFile(systemName_, temporary))
            throw EWriteError(name_, Reason(error));
    } else if (const DWORD error =
                   detail::MoveToName(temporary, systemName_, ifExists_ == IfExists::Replace)) {
        if (detail::NameTaken(error))
            throw EFileExists(name_);
        throw EWriteError(name_, Reason(error));
    }
    temporary_.Forget();
}

OutputFile::OutputFile(const std::string& path, IfExists ifExists, const TargetCheck& check)
    : save_(std::make_unique<Save>(path, ifExists, check))
{
}

OutputFile::OutputFile(int fd, std::string name) : save_(std::make_unique<Save>(fd, std::move(name))) {}

OutputFile::~OutputFile() = default;

void OutputFile::Write(std::string_view bytes)
{
    save_->Write(bytes);
}
void OutputFile::Commit()
{
    save_->Commit();
}
const std::string& OutputFile::Name() const
{
    return save_->Name();
}
std::optional<FileIdentity> OutputFile::Identity() const
{
    return save_->Identity();
}
bool OutputFile::WritesDirectly() const
{
    return save_->WritesDirectly();
}

} // namespace kerbo
