#include "FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace jq {

namespace {

// Links followed at most, as the system does.
constexpr int kMaxLinkHops = 40;
// Attempts at taking the temporary name while others race for it.
constexpr int kTempAttempts = 8;
// A file copied for a backup is a data file, never near this size.
constexpr std::size_t kMaxCopyBytes = std::size_t(1) << 30;

std::string Reason(int error)
{
    return std::strerror(error);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;  // nothing taken: the reason to report
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Takes the temporary name for this save: a fresh file, locked, that the
// name still points to. A file left there by a save that died is locked by
// no one; it is removed and the name taken anew. A file locked by another
// save of the same file ends this one (EBUSY) rather than disturb it.
// Whoever holds the lock and has checked the name owns it until it renames
// or removes it, so two saves never write through one temporary file.
int TakeTempName(const std::string& temp, std::string& reason)
{
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const bool fresh = fd >= 0;
        if (!fresh) {
            if (errno != EEXIST) {
                reason = Reason(errno);
                return -1;
            }
            // O_NONBLOCK: whatever is there, opening it must not wait.
            fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT)
                    continue;
                reason = Reason(errno);
                return -1;
            }
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            reason = Reason(EBUSY);
            return -1;
        }
        struct stat opened {
        }, named{};
        const bool owned = ::fstat(fd, &opened) == 0 && ::lstat(temp.c_str(), &named) == 0 && SameFile(opened, named) &&
                           S_ISREG(opened.st_mode);
        if (owned && fresh)
            return fd;
        if (owned)
            ::unlink(temp.c_str());
        ::close(fd);
    }
    reason = Reason(EBUSY);
    return -1;
}

// Bytes written straight to the temporary file; the first failure's reason
// is kept.
class FileSink : public ByteSink {
public:
    explicit FileSink(int fd) : fd_(fd) {}
    bool Put(const void* bytes, std::size_t count) override
    {
        if (!error_.empty())
            return false;
        if (!WriteAll(fd_, static_cast<const char*>(bytes), count))
            error_ = Reason(errno);
        return error_.empty();
    }
    const std::string& Error() const { return error_; }

private:
    int fd_;
    std::string error_;
};

void SyncFolder(const std::string& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

std::string NotRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return "フォルダーです";
    if (S_ISFIFO(mode))
        return "名前付きパイプ（FIFO）です";
    if (S_ISSOCK(mode))
        return "ソケットです";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "デバイスです";
    return "通常のファイルではありません";
}

FileSource::~FileSource()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileRead FileSource::Open(const std::string& path, std::size_t maxBytes, std::string& reason)
{
    // O_NONBLOCK keeps a FIFO from holding the open until a writer comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = Reason(errno);
        return FileRead::OpenFailed;
    }
    struct stat info {};
    FileRead result = FileRead::Ok;
    if (::fstat(fd, &info) != 0) {
        reason = Reason(errno);
        result = FileRead::OpenFailed;
    } else if (!S_ISREG(info.st_mode)) {
        reason = NotRegularReason(info.st_mode);
        result = FileRead::NotRegular;
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        reason = Reason(EFBIG);
        result = FileRead::TooLarge;
    }
    if (result != FileRead::Ok) {
        ::close(fd);
        return result;
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    size_ = static_cast<std::size_t>(info.st_size);
    error_.clear();
    return result;
}

std::size_t FileSource::ReadAt(std::size_t offset, void* into, std::size_t count)
{
    auto* to = static_cast<char*>(into);
    std::size_t done = 0;
    while (fd_ >= 0 && done < count) {
        const ssize_t n = ::pread(fd_, to + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error_ = Reason(errno);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

namespace {

template <typename Buffer>
FileRead ReadWholeFileInto(const std::string& path, std::size_t maxBytes, Buffer& bytes, std::string& reason)
{
    FileSource file;
    const FileRead opened = file.Open(path, maxBytes, reason);
    if (opened != FileRead::Ok)
        return opened;
    bytes.resize(file.Size());
    // A file that shrank meanwhile is read as far as it goes.
    bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
    if (!file.ReadError().empty()) {
        reason = file.ReadError();
        return FileRead::ReadFailed;
    }
    return FileRead::Ok;
}

}  // namespace

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes, std::string& reason)
{
    return ReadWholeFileInto(path, maxBytes, bytes, reason);
}

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, ByteBuffer& bytes, std::string& reason)
{
    return ReadWholeFileInto(path, maxBytes, bytes, reason);
}

bool ResolveLinks(const std::string& path, std::string& target, std::string& reason)
{
    target = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT)
                return true;  // a link to a file yet to be made
            reason = Reason(errno);
            return false;
        }
        if (!S_ISLNK(info.st_mode))
            return true;
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            reason = Reason(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
    }
    reason = Reason(ELOOP);
    return false;
}

std::string ReplacingTempName(const std::string& path)
{
    // FNV-1a of the name: the same file gets the same temporary name in
    // every run, so a stray one is found again.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : NameOf(path)) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, ".~jq%016llx.tmp", static_cast<unsigned long long>(hash));
    const std::string folder = FolderOf(path);
    return (path.find('/') == std::string::npos ? std::string() : folder + "/") + name;
}

std::string ReplaceRefusal(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : Reason(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegularReason(info.st_mode);
    // A file without any write permission is write-protected for everyone,
    // the administrator too, whom the system would let write anyway.
    if ((info.st_mode & 0222) == 0)
        return Reason(EACCES);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return Reason(errno);
    return {};
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& reason)
{
    return ReplaceFile(
        path, [bytes](ByteSink& sink) { return sink.Put(bytes.data(), bytes.size()); }, reason);
}

bool ReplaceFile(const std::string& path, const std::function<bool(ByteSink&)>& write, std::string& reason,
                 const std::function<bool()>& beforeRename)
{
    const std::string temp = ReplacingTempName(path);
    const int fd = TakeTempName(temp, reason);
    if (fd < 0)
        return false;
    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        (void)::fchmod(fd, old.st_mode & 07777);
    FileSink sink(fd);
    bool ok = write(sink);
    if (!ok) {
        if (!sink.Error().empty())
            reason = sink.Error();
        else if (reason.empty())
            reason = Reason(EIO);
    } else if (beforeRename && !beforeRename()) {
        ok = false;
    } else if (::fsync(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = Reason(errno);
    }
    if (!ok)
        ::unlink(temp.c_str());
    // The lock is held until the name is gone, so no other save takes it
    // for a stray one in between.
    ::close(fd);
    // Make the rename itself durable; a failure here loses nothing written.
    if (ok)
        SyncFolder(FolderOf(path));
    return ok;
}

bool ReplaceNamedFile(const std::string& path, const std::function<bool(ByteSink&)>& write, std::string& reason)
{
    std::string target;
    if (!ResolveLinks(path, target, reason) || !(reason = ReplaceRefusal(target)).empty())
        return false;
    return ReplaceFile(target, write, reason);
}

bool KeepBackup(const std::string& source, const std::string& backup, std::string& reason)
{
    std::string file;
    if (!ResolveLinks(source, file, reason))
        return false;
    struct stat original {
    }, earlier{};
    if (::stat(file.c_str(), &original) != 0) {
        if (errno == ENOENT)
            return true;
        reason = Reason(errno);
        return false;
    }
    if (::stat(backup.c_str(), &earlier) == 0 && SameFile(original, earlier))
        return true;

    // A second name costs nothing; it is renamed over the earlier backup.
    const std::string temp = ReplacingTempName(backup);
    ::unlink(temp.c_str());  // left by a save that died here
    if (::link(file.c_str(), temp.c_str()) == 0) {
        const bool ok = ::rename(temp.c_str(), backup.c_str()) == 0;
        if (!ok)
            reason = Reason(errno);
        // A failed rename, or one between two names of the same file (which
        // does nothing), leaves the temporary name: take it away.
        struct stat left {};
        if (::lstat(temp.c_str(), &left) == 0 && SameFile(left, original))
            ::unlink(temp.c_str());
        return ok;
    }
    if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != ENOTSUP && errno != EOPNOTSUPP) {
        reason = Reason(errno);
        return false;
    }
    // Where the file system has no hard links, a copy does the same, piece
    // by piece.
    FileSource from;
    if (from.Open(file, kMaxCopyBytes, reason) != FileRead::Ok)
        return false;
    return ReplaceFile(
        backup,
        [&](ByteSink& sink) {
            const std::size_t pieceBytes = std::min<std::size_t>(from.Size(), ByteStream::kWindowBytes);
            const auto piece = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(pieceBytes, 1));
            for (std::size_t done = 0; done < from.Size();) {
                const std::size_t got = from.ReadAt(done, piece.get(), std::min(pieceBytes, from.Size() - done));
                if (!from.ReadError().empty()) {
                    reason = from.ReadError();
                    return false;
                }
                // A file that shrank meanwhile is copied as far as it goes.
                if (got == 0)
                    break;
                if (!sink.Put(piece.get(), got))
                    return false;
                done += got;
            }
            return true;
        },
        reason);
}

}  // namespace jq
