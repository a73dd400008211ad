#pragma once
// Reading and replacing whole files the way the data files need: reading
// refuses anything but a regular file at once (a FIFO would block forever),
// and replacing goes through one fixed temporary name per file, so that a
// save killed half-way leaves at most that one file, which the next save
// removes. Texts returned as reasons are for the log and the messages.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteStream.h"

namespace jq {

enum class FileRead { Ok, OpenFailed, NotRegular, TooLarge, ReadFailed };

// A regular file read piece by piece (a ByteStream reads it through its
// window), so that a large file is never held whole. The size is the one
// found at opening.
class FileSource : public ByteSource {
public:
    FileSource() = default;
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // Opens the regular file at path, refusing what ReadWholeFile refuses.
    FileRead Open(const std::string& path, std::size_t maxBytes, std::string& reason);
    std::size_t Size() const override { return size_; }
    std::size_t ReadAt(std::size_t offset, void* into, std::size_t count) override;
    // The system's reason of the read that failed; empty when none did (a
    // file that shrank meanwhile just ends early).
    const std::string& ReadError() const { return error_; }

private:
    int fd_ = -1;
    std::size_t size_ = 0;
    std::string error_;
};

// Reads the whole regular file at path, at most maxBytes of it.
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes, std::string& reason);
// The same into a buffer that is not zeroed before the read fills it.
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, ByteBuffer& bytes, std::string& reason);

// What a path that is no regular file is, as a reason ("名前付きパイプ（FIFO）です").
std::string NotRegularReason(mode_t mode);

// The path a chain of symbolic links ends at (the path itself when it is no
// link), whether or not a file is there. False with errno's reason for a
// loop or an unreadable link.
bool ResolveLinks(const std::string& path, std::string& target, std::string& reason);

// The fixed temporary name used while the file at path is replaced, in the
// same folder. Short, so it can exist wherever the file's name can.
std::string ReplacingTempName(const std::string& path);

// Why an existing file at path may not be replaced by a save: not a regular
// file, or write-protected (no write permission bit at all, or none for
// this user). Empty when it may, or when nothing is there.
std::string ReplaceRefusal(const std::string& path);

// Writes bytes to the temporary name, flushes them to disk and renames the
// temporary file over path, keeping the permissions of the file it replaces.
// A failure leaves path as it was and no temporary file behind.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& reason);
// The same with the bytes written by `write` into the temporary file as it
// makes them. When it answers false, the reason is the sink's when writing
// failed, else what `write` left in reason. beforeRename runs once the
// bytes stand complete in the temporary file; false from it keeps path as it
// was.
bool ReplaceFile(const std::string& path, const std::function<bool(ByteSink&)>& write, std::string& reason,
                 const std::function<bool()>& beforeRename = {});

// Replaces the file a user named, as every output of the program does: a
// symbolic link is followed to the file it names, a file that may not be
// replaced is refused before anything is written, and the bytes go through
// ReplaceFile.
bool ReplaceNamedFile(const std::string& path, const std::function<bool(ByteSink&)>& write, std::string& reason);

// Makes backup a second name of the file at source (a copy where the file
// system has no hard links), replacing an earlier backup only once the new
// one stands. True with nothing done when source is missing or backup
// already names the same file.
bool KeepBackup(const std::string& source, const std::string& backup, std::string& reason);

}  // namespace jq
