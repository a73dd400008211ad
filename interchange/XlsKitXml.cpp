/*
 * Feeds XML from memory or a zip entry through a sliding window, hands it out as a run of start,
 * end and text events, and escapes text for XML written out. Next() drives the reading: it looks
 * at the byte at at_, has More() bring in further bytes when a piece is cut off, and passes a
 * whole tag to ParseStart or ParseEnd. The unread bytes are those from at_ to end_; More() may
 * move them, so a position kept across it has to be relative to at_. A refusal is final: Next()
 * then goes on giving Error.
 */
#include "XlsKitXml.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace jq::xls {

std::ptrdiff_t MemorySource::Read(char* out, std::size_t size)
{
    const std::size_t n = std::min(size, bytes_.size() - at_);
    std::memcpy(out, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<std::ptrdiff_t>(n);
}

// A failed open is not reported here: file_ is then null and Read gives -1.
ZipEntrySource::ZipEntrySource(zip* archive, int64_t index, std::size_t limit)
    : file_(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0)), limit_(limit)
{
}

ZipEntrySource::~ZipEntrySource()
{
    if (file_)
        zip_fclose(file_);
}

std::ptrdiff_t ZipEntrySource::Read(char* out, std::size_t size)
{
    if (!file_)
        return -1;
    const zip_int64_t n = zip_fread(file_, out, size);
    if (n < 0)
        return -1;
    // The limit counts unpacked bytes over all reads. With a limit of 100, reads summing to
    // exactly 100 pass and the one that brings 101 gives -1.
    total_ += static_cast<std::size_t>(n);
    return total_ > limit_ ? -1 : static_cast<std::ptrdiff_t>(n);
}

namespace {

constexpr std::size_t kChunk = 1u << 16;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameEnd(char c)
{
    return IsSpace(c) || c == '/' || c == '>' || c == '=';
}

// The caller must pass a code up to 0x10FFFF outside the surrogates, as nothing is checked here.
// Bytes after the first carry six bits: U+00E9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Appends raw text with its references resolved and its line ends made
// "\n"; attribute values also take their blanks as spaces.
bool Decode(std::string& out, std::string_view raw, bool attribute)
{
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            // A "\r\n" is one line end, so its "\n" is stepped over. Next() holds back a "\r" that
            // ends the bytes read so far, so that the pair arrives here together.
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            out += attribute ? ' ' : '\n';
            continue;
        }
        if (attribute && (c == '\n' || c == '\t')) {
            out += ' ';
            continue;
        }
        if (c != '&') {
            out += c;
            continue;
        }
        const std::size_t semicolon = raw.find(';', i);
        // The highest code, "&#x10FFFF;", has its semicolon 9 past the ampersand; 12 leaves room
        // for a few leading zeros and keeps a stray "&" from pairing with a far semicolon.
        if (semicolon == std::string_view::npos || semicolon - i > 12)
            return false;
        const std::string_view name = raw.substr(i + 1, semicolon - i - 1);
        if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "amp") {
            out += '&';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            uint32_t code = 0;
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty())
                return false;
            for (char d : digits) {
                uint32_t value = 0;
                if (d >= '0' && d <= '9')
                    value = static_cast<uint32_t>(d - '0');
                else if (hex && d >= 'a' && d <= 'f')
                    value = static_cast<uint32_t>(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F')
                    value = static_cast<uint32_t>(d - 'A' + 10);
                else
                    return false;
                code = code * (hex ? 16 : 10) + value;
                // Checked after each digit, so the next multiplication can't overflow 32 bits:
                // 0x10FFFF * 16 + 15 is 0x10FFFFFF.
                if (code > 0x10FFFF)
                    return false;
            }
            if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            AppendUtf8(out, code);
        } else {
            return false;
        }
        i = semicolon;
    }
    return true;
}

}  // namespace

XmlReader::XmlReader(ByteSource& source) : source_(source)
{
    buffer_.resize(kChunk);
}

// Goes by attributeCount_ and not by the size of attributes_, whose further slots may still hold
// strings of earlier tags. ParseEnd leaves both alone, so the attributes last until the next start
// tag.
const std::string* XmlReader::Attribute(std::string_view name) const
{
    for (std::size_t i = 0; i < attributeCount_; ++i)
        if (attributes_[i].first == name)
            return &attributes_[i].second;
    return nullptr;
}

// Reads on, keeping the bytes from at_; false at the end or on an error.
bool XmlReader::More()
{
    if (eof_)
        return false;
    if (at_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
        end_ -= at_;
        at_ = 0;
    }
    // Grows when the unread part is long, as with a big tag: 40000 unread bytes of 65536 leave
    // 25536, less than 32768, so the buffer doubles to 131072.
    if (buffer_.size() - end_ < kChunk / 2)
        buffer_.resize(buffer_.size() * 2);
    const std::ptrdiff_t n = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (n <= 0) {
        // Set for an error as well as for the end, so the source isn't asked again; error_ tells
        // Next() which it was.
        eof_ = true;
        error_ = n < 0;
        return false;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
}

// The position of the ">" ending the tag at at_, quotes respected.
bool XmlReader::FindTagEnd(std::size_t& end)
{
    std::size_t i = at_ + 1;
    // Kept outside the loop over the buffer, so that a value cut by a read stays quoted. In a tag
    // with t="x>y" the inner ">" is passed over.
    char quote = 0;
    for (;;) {
        for (; i < end_; ++i) {
            const char c = buffer_[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                end = i;
                return true;
            } else if (c == '<') {
                return false;
            }
        }
        const std::size_t offset = i - at_;
        if (offset > kMaxTagBytes || !More())
            return false;
        i = at_ + offset;
    }
}

// Passes over everything up to and with the terminator.
bool XmlReader::Skip(std::string_view terminator)
{
    std::size_t from = at_;
    for (;;) {
        const std::string_view window(buffer_.data() + from, end_ - from);
        const std::size_t found = window.find(terminator);
        if (found != std::string_view::npos) {
            at_ = from + found + terminator.size();
            return true;
        }
        // The end of the buffer may cut the terminator, so its length less one is kept: two bytes
        // for "-->". What lies before them is given up, so a long comment doesn't make the buffer
        // grow.
        const std::size_t keep = std::min(window.size(), terminator.size() - 1);
        at_ = end_ - keep;
        if (!More())
            return false;
        from = at_;
    }
}

// text_ may gather several pieces, so the limit is held against their sum and not against raw.
bool XmlReader::AppendText(std::string_view raw)
{
    if (!Decode(text_, raw, false))
        return false;
    return text_.size() <= kMaxTextBytes;
}

bool XmlReader::ParseStart(std::size_t end)
{
    std::size_t i = at_ + 1;
    const char* b = buffer_.data();
    std::size_t nameEnd = i;
    while (nameEnd < end && !IsNameEnd(b[nameEnd]))
        ++nameEnd;
    if (nameEnd == i || depth_ >= kMaxDepth)
        return false;
    // The strings of stack_ and attributes_ are overwritten in place and the vectors don't shrink,
    // which spares allocations from tag to tag; depth_ and attributeCount_ say how many are in
    // use.
    if (stack_.size() <= static_cast<std::size_t>(depth_))
        stack_.emplace_back();
    stack_[static_cast<std::size_t>(depth_)].assign(b + i, nameEnd - i);
    attributeCount_ = 0;
    i = nameEnd;
    bool empty = false;
    for (;;) {
        while (i < end && IsSpace(b[i]))
            ++i;
        if (i == end)
            break;
        if (b[i] == '/') {
            if (i + 1 != end)
                return false;
            empty = true;
            break;
        }
        const std::size_t nameStart = i;
        while (i < end && !IsNameEnd(b[i]))
            ++i;
        const std::size_t attributeNameEnd = i;
        while (i < end && IsSpace(b[i]))
            ++i;
        if (attributeNameEnd == nameStart || i == end || b[i] != '=')
            return false;
        ++i;
        while (i < end && IsSpace(b[i]))
            ++i;
        if (i == end || (b[i] != '"' && b[i] != '\''))
            return false;
        const char quote = b[i++];
        const char* close = static_cast<const char*>(std::memchr(b + i, quote, end - i));
        if (!close)
            return false;
        if (attributes_.size() <= attributeCount_)
            attributes_.emplace_back();
        auto& [name, value] = attributes_[attributeCount_++];
        name.assign(b + nameStart, attributeNameEnd - nameStart);
        value.clear();
        if (!Decode(value, std::string_view(b + i, static_cast<std::size_t>(close - (b + i))), true))
            return false;
        i = static_cast<std::size_t>(close - b) + 1;
        // Attributes must be parted by a blank, so a="1"b="2" is refused; a "/" may follow the
        // quote directly.
        if (i < end && !IsSpace(b[i]) && b[i] != '/')
            return false;
    }
    ++depth_;
    nameDepth_ = depth_;
    // An empty element gives Start now and End at the next call of Next(), which reads no bytes
    // for it.
    closeNext_ = empty;
    at_ = end + 1;
    return true;
}

bool XmlReader::ParseEnd(std::size_t end)
{
    std::size_t last = end;
    while (last > at_ + 2 && IsSpace(buffer_[last - 1]))
        --last;
    // The name starts after the two bytes "</". Comparing it with the innermost open element
    // refuses crossed tags; an empty name can't match, since ParseStart refuses one.
    const std::string_view name(buffer_.data() + at_ + 2, last - at_ - 2);
    if (depth_ == 0 || name != stack_[static_cast<std::size_t>(depth_ - 1)])
        return false;
    // depth_ drops, but nameDepth_ and the string in stack_ remain, so Name() still gives the
    // element just closed.
    nameDepth_ = depth_--;
    at_ = end + 1;
    return true;
}

XmlReader::Event XmlReader::Next()
{
    if (failed_)
        return Event::Error;
    if (closeNext_) {
        closeNext_ = false;
        nameDepth_ = depth_--;
        return Event::End;
    }
    auto fail = [this] {
        failed_ = true;
        return Event::Error;
    };
    text_.clear();
    for (;;) {
        if (at_ == end_ && !More()) {
            if (error_)
                return fail();
            // The end is Done only once a root has been seen and closed; a document cut short
            // inside an element is an error.
            if (depth_ > 0 || !sawRoot_)
                return fail();
            return Event::Done;
        }
        if (buffer_[at_] != '<') {
            const char* from = buffer_.data() + at_;
            const char* lt = static_cast<const char*>(std::memchr(from, '<', end_ - at_));
            std::size_t n = lt ? static_cast<std::size_t>(lt - from) : end_ - at_;
            // A reference split over two reads is decoded once it is whole.
            if (!lt) {
                // With no "<" in sight the text may go on in the next read. Of "a&am" the "a" is
                // decoded now and "&am" waits for more bytes.
                const std::string_view piece(from, n);
                const std::size_t amp = piece.rfind('&');
                if (amp != std::string_view::npos && piece.find(';', amp) == std::string_view::npos) {
                    n = amp;
                    if (n == 0) {
                        // The cut reference is at the front. Over 16 bytes without a semicolon is
                        // already more than Decode accepts, so waiting on is pointless.
                        if (end_ - at_ > 16 || !More())
                            return fail();
                        continue;
                    }
                }
                if (n > 0 && piece[n - 1] == '\r')  // a "\r\n" may be split as well
                    --n;
                if (n == 0) {
                    if (!More())
                        return fail();
                    continue;
                }
            }
            // Text outside the root is dropped, so blanks before and after it give no event.
            if (depth_ > 0 && !AppendText(std::string_view(from, n)))
                return fail();
            at_ += n;
            continue;
        }
        // Markup: make sure its opening is in the buffer.
        while (end_ - at_ < 9 && More()) {
        }
        const std::string_view head(buffer_.data() + at_, end_ - at_);
        if (head.starts_with("<!--")) {
            if (!Skip("-->"))
                return fail();
            continue;
        }
        if (head.starts_with("<![CDATA[")) {
            at_ += 9;
            const std::size_t textStart = text_.size();
            std::size_t from = at_;
            for (;;) {
                const std::string_view window(buffer_.data() + from, end_ - from);
                const std::size_t found = window.find("]]>");
                if (found != std::string_view::npos) {
                    // CDATA doesn't go through Decode, so "&amp;" in it stays five characters.
                    text_.append(window.substr(0, found));
                    at_ = from + found + 3;
                    break;
                }
                const std::size_t keep = std::min<std::size_t>(window.size(), 2);
                text_.append(window.substr(0, window.size() - keep));
                at_ = end_ - keep;
                if (text_.size() - textStart > kMaxTextBytes || !More())
                    return fail();
                from = at_;
            }
            if (text_.size() > kMaxTextBytes)
                return fail();
            continue;
        }
        if (head.starts_with("<?")) {
            if (!Skip("?>"))
                return fail();
            continue;
        }
        // Has to come after the tests for comments and CDATA, whose openings start with "<!" too.
        if (head.starts_with("<!"))
            return fail();  // a document type, never in a workbook
        // The tag is not consumed: at_ stays on its "<" and the next call parses it. Giving the
        // text out no earlier than this joins what stands around a comment: "a", a comment and "b"
        // make one Text "ab".
        if (!text_.empty())
            return Event::Text;
        std::size_t end = 0;
        if (!FindTagEnd(end))
            return fail();
        if (buffer_[at_ + 1] == '/') {
            if (!ParseEnd(end))
                return fail();
            return Event::End;
        }
        if (depth_ == 0 && sawRoot_)
            return fail();
        if (!ParseStart(end))
            return fail();
        sawRoot_ = true;
        return Event::Start;
    }
}

// Copies unchanged runs whole; from is the start of the run not yet written. For "a<b", "a" goes
// out at i = 1, then "&lt;", from becomes 2 and the last append adds "b". Attributes have to be
// written in double quotes, since a single quote isn't escaped.
void AppendEscaped(std::string& out, std::string_view text, bool attribute)
{
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* replacement = nullptr;
        switch (text[i]) {
            case '&':
                replacement = "&amp;";
                break;
            case '<':
                replacement = "&lt;";
                break;
            case '>':
                replacement = "&gt;";
                break;
            case '"':
                replacement = attribute ? "&quot;" : nullptr;
                break;
            // Read back raw in an attribute, a line end or a tab would become a space, as in
            // Decode. A "\r" would be changed in texts as well, so it is escaped in both.
            case '\n':
                replacement = attribute ? "&#10;" : nullptr;
                break;
            case '\r':
                replacement = "&#13;";
                break;
            case '\t':
                replacement = attribute ? "&#9;" : nullptr;
                break;
            default:
                break;
        }
        if (replacement) {
            out.append(text.data() + from, i - from);
            out += replacement;
            from = i + 1;
        }
    }
    out.append(text.data() + from, text.size() - from);
}

}  // namespace jq::xls
