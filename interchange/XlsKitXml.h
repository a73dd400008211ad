#pragma once
// The kit's streaming side: package parts read in pieces and a pull reader
// of XML over them, so that a sheet is never held whole in memory, and the
// text escaping of XML written out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_file;

namespace jq::xls {

// Bytes read in pieces; Read gives 0 at the end and -1 on an error.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::ptrdiff_t Read(char* out, std::size_t size) = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::ptrdiff_t Read(char* out, std::size_t size) override;

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// One entry of an open archive, refused past limit bytes whatever its
// header claims.
class ZipEntrySource : public ByteSource {
public:
    ZipEntrySource(zip* archive, int64_t index, std::size_t limit);
    ~ZipEntrySource() override;
    ZipEntrySource(const ZipEntrySource&) = delete;
    ZipEntrySource& operator=(const ZipEntrySource&) = delete;
    std::ptrdiff_t Read(char* out, std::size_t size) override;

private:
    zip_file* file_ = nullptr;
    std::size_t total_ = 0;
    std::size_t limit_;
};

// Limits of one tag, one text and the nesting a reader accepts.
inline constexpr std::size_t kMaxTagBytes = 1u << 20;
inline constexpr std::size_t kMaxTextBytes = 4u << 20;
inline constexpr int kMaxDepth = 128;

// A pull reader of XML: start and end of elements (an empty element gives
// both), texts with their references resolved (CDATA too). Comments and
// processing instructions are passed over; a document type is refused.
class XmlReader {
public:
    enum class Event { Start, End, Text, Done, Error };

    explicit XmlReader(ByteSource& source);
    Event Next();

    // The element of the last Start or End, at depth Depth() (the root is 1).
    const std::string& Name() const { return stack_[static_cast<std::size_t>(nameDepth_ - 1)]; }
    int Depth() const { return nameDepth_; }
    // Elements open now; a Text belongs to the one at this depth.
    int OpenDepth() const { return depth_; }
    // The name of the open element at a depth from 1 to Depth().
    const std::string& Open(int depth) const { return stack_[static_cast<std::size_t>(depth - 1)]; }
    std::size_t AttributeCount() const { return attributeCount_; }
    const std::string& AttributeName(std::size_t i) const { return attributes_[i].first; }
    const std::string& AttributeValue(std::size_t i) const { return attributes_[i].second; }
    // The value of the named attribute of the last Start, nullptr if none.
    const std::string* Attribute(std::string_view name) const;
    const std::string& Text() const { return text_; }

private:
    bool More();
    bool FindTagEnd(std::size_t& end);
    bool Skip(std::string_view terminator);
    bool ParseStart(std::size_t end);
    bool ParseEnd(std::size_t end);
    bool AppendText(std::string_view raw);

    ByteSource& source_;
    std::vector<char> buffer_;
    std::size_t at_ = 0, end_ = 0;
    bool eof_ = false;
    bool error_ = false;   // the source failed
    bool failed_ = false;  // the document was refused
    bool sawRoot_ = false;
    std::vector<std::string> stack_;
    int depth_ = 0;      // open elements
    int nameDepth_ = 0;  // depth of the last Start or End
    bool closeNext_ = false;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::size_t attributeCount_ = 0;
    std::string text_;
};

// XML text and attribute escaping, appended to out.
void AppendEscaped(std::string& out, std::string_view text, bool attribute);

}  // namespace jq::xls
