/*
 * Reads an old-style workbook by having a forked child open it and send its cells back over a
 * pipe. ReadOldBook works out one limit from the file's size; DumpBook in the child applies it to
 * memory and output, and ReadAll in the parent to what it receives. DumpBook's result becomes the
 * exit status, from which the parent picks the reason for a refusal. After a status of 0, Parse
 * checks the bytes again and fills the sheets, in the key order that OldSheet::Find needs for its
 * search.
 */
#include "XlsOldBook.h"

#include <freexl.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

// Present in sanitizer builds only: a crash the child's checks catch is the
// child's refusal, not the parent's failure.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace jq::xls {

namespace {

// The factor in a cell's key and so the bound on columns: column 65536 of row 0 would take the key
// of row 1, column 0. DumpBook bounds the rows by it too.
constexpr uint64_t kColumns = 65536;

// The child's side: every sheet's cells as records on the pipe.
//   'S'                                   a new sheet
//   'C' row(4) column(2) length(4) bytes  a cell
//   'E'                                   the end
class RecordWriter {
public:
    RecordWriter(int fd, std::size_t limit) : fd_(fd), limit_(limit) {}
    bool Put(const void* data, std::size_t size)
    {
        // Counts all bytes put, sent or not; a Put that would pass the limit adds nothing to the
        // buffer. The buffer goes out once it holds 64 KiB, so the caller has to Flush() the rest.
        total_ += size;
        if (total_ > limit_)
            return false;
        buffer_.append(static_cast<const char*>(data), size);
        return buffer_.size() < (1u << 16) || Flush();
    }
    bool Flush()
    {
        std::size_t done = 0;
        while (done < buffer_.size()) {
            const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        buffer_.clear();
        return true;
    }

private:
    int fd_;
    std::size_t limit_;
    std::string buffer_;
    std::size_t total_ = 0;
};

std::string CellText(const FreeXL_CellValue& value)
{
    char buffer[64];
    switch (value.type) {
        case FREEXL_CELL_INT:
            return std::to_string(value.value.int_value);
        case FREEXL_CELL_DOUBLE:
            // Fifteen digits hide binary rounding: the sum of 0.1 and 0.2 comes out as "0.3".
            std::snprintf(buffer, sizeof buffer, "%.15g", value.value.double_value);
            return buffer;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return value.value.text_value ? value.value.text_value : "";
        default:
            // An empty text makes DumpBook leave the cell out.
            return {};
    }
}

// The child's address space now, in bytes; 0 when unknown.
std::size_t AddressSpace()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    // The first figure of statm counts pages: 50000 pages of 4096 bytes are 204800000 bytes.
    return read ? pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

bool OldBookMemoryLimited()
{
    // The symbol is weak, so its address is null unless a sanitizer runtime is linked in.
    return __sanitizer_set_death_callback == nullptr;
}

namespace {

int DumpBook(const char* path, int fd, std::size_t limit)
{
    // freexl makes room for every cell a sheet claims: a small file claiming
    // millions fails for want of memory instead of taking it. Sanitizers
    // reserve more than any limit allows, so their builds go without.
    const std::size_t space = AddressSpace();
    if (space > 0 && OldBookMemoryLimited()) {
        // The limit comes on top of what the child has mapped already: at 200 MiB with a limit of
        // 48 MiB it may reach 248 MiB.
        const rlimit most{space + limit, space + limit};
        ::setrlimit(RLIMIT_AS, &most);
    }
    const void* handle = nullptr;
    if (freexl_open(path, &handle) != FREEXL_OK)
        return 2;
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0 || count > kMaxOldSheets)
        return 3;
    RecordWriter out(fd, limit);
    for (unsigned int s = 0; s < count; ++s) {
        if (!out.Put("S", 1))
            return 4;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            return 3;
        for (unsigned int r = 0; r < rows && r < kColumns; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                    return 3;
                const std::string text = CellText(value);
                if (text.empty())
                    continue;
                // Fixed widths, so that the bytes put match what Parse takes, in the same order;
                // both ends are one program, so the byte order agrees. A cell with "abc" takes 1 +
                // 4 + 2 + 4 + 3 = 14 bytes.
                const uint32_t row = r;
                const uint16_t column = c;
                const uint32_t length = static_cast<uint32_t>(text.size());
                if (!out.Put("C", 1) || !out.Put(&row, 4) || !out.Put(&column, 2) || !out.Put(&length, 4) ||
                    !out.Put(text.data(), text.size()))
                    return 4;
            }
        }
    }
    // Without this Flush() the last bytes and the end mark would stay in the buffer, and Parse
    // refuses a stream without the mark.
    if (!out.Put("E", 1) || !out.Flush())
        return 4;
    freexl_close(handle);
    return 0;
}

// Reads what the child writes, within the limits of size and time.
bool ReadAll(int fd, std::size_t limit, std::string& bytes)
{
    // One deadline for the whole reading, so a child that sends a little at a time can't stretch
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kOldBookSeconds);
    char buffer[1 << 16];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 is the end of the pipe, which also comes when the child dies; its exit status tells
        // the two apart.
        if (n <= 0)
            return n == 0;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > limit + 16)
            return false;
    }
}

bool Parse(const std::string& bytes, std::vector<OldSheet>& sheets)
{
    std::size_t at = 0;
    auto take = [&](void* out, std::size_t size) {
        if (bytes.size() - at < size)
            return false;
        std::memcpy(out, bytes.data() + at, size);
        at += size;
        return true;
    };
    while (at < bytes.size()) {
        const char tag = bytes[at++];
        // The end mark has to be the last byte and to follow at least one sheet; a stream that
        // runs out before it is refused below.
        if (tag == 'E')
            return !sheets.empty() && at == bytes.size();
        if (tag == 'S') {
            sheets.emplace_back();
            continue;
        }
        uint32_t row = 0, length = 0;
        uint16_t column = 0;
        if (tag != 'C' || sheets.empty() || !take(&row, 4) || !take(&column, 2) || !take(&length, 4) ||
            bytes.size() - at < length)
            return false;
        OldSheet& sheet = sheets.back();
        const uint64_t key = uint64_t{row} * kColumns + column;
        // Find() searches by halves and needs strictly rising keys, so a repeated or earlier cell
        // is refused.
        if (!sheet.cells.empty() && key <= sheet.cells.back().key)
            return false;  // the child writes cells in order
        sheet.cells.push_back({key, static_cast<uint32_t>(sheet.texts.size()), length});
        sheet.texts.append(bytes, at, length);
        at += length;
    }
    return false;
}

}  // namespace

bool OldSheet::Find(int32_t row, int32_t column, std::string_view& text) const
{
    if (row < 0 || column < 0 || column >= static_cast<int32_t>(kColumns))
        return false;
    // Row 2, column 3 gives 2 * 65536 + 3 = 131075, the same sum as in Parse.
    const uint64_t key = static_cast<uint64_t>(row) * kColumns + static_cast<uint64_t>(column);
    auto found = std::lower_bound(cells.begin(), cells.end(), key, [](const Cell& c, uint64_t k) { return c.key < k; });
    if (found == cells.end() || found->key != key)
        return false;
    // A view into texts, valid as long as the sheet stays and its texts are not changed.
    text = std::string_view(texts).substr(found->text, found->length);
    return true;
}

bool ReadOldBook(const std::string& path, std::vector<OldSheet>& sheets, std::string& reason)
{
    sheets.clear();
    reason = "EXCELブック（xls）として読み込めません。";
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return false;
    // A file of 1 MiB gets 32 + 16 = 48 MiB; from 2 MiB on the cap of 64 MiB holds.
    const std::size_t limit =
        std::min(kMaxOldBookOutput, kOldBookFloor + kOldBookPerByte * static_cast<std::size_t>(info.st_size));
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    // The child leaves by _exit, so exit handlers and stdio buffers inherited from the parent
    // aren't run or written a second time.
    if (child == 0) {
        ::close(fds[0]);
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(nullptr);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            ::dup2(quiet, STDERR_FILENO);
        ::_exit(DumpBook(path.c_str(), fds[1], limit));
    }
    ::close(fds[1]);
    std::string bytes;
    // The parent's own write end has to be closed before this, or the end of the pipe would not
    // show.
    const bool complete = ReadAll(fds[0], limit, bytes);
    ::close(fds[0]);
    if (!complete)
        ::kill(child, SIGKILL);
    int status = 0;
    // Waits after a kill too, so that no zombie is left.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
            reason = "EXCELブック（xls）にシートがありません。";
        // A reading stopped by time or size gets this reason whatever the status says. Other exit
        // codes and a death by signal keep the reason set at the start.
        if ((WIFEXITED(status) && WEXITSTATUS(status) == 4) || !complete)
            reason = "EXCELブック（xls）が大きすぎるか読み込みが終わりません。";
        sheets.clear();
        return false;
    }
    if (!Parse(bytes, sheets)) {
        sheets.clear();
        return false;
    }
    return true;
}

}  // namespace jq::xls
