#include "Cp932.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace jq {
namespace {

// One iconv descriptor per direction for the life of the program; the model
// runs on one thread, and iconv is reset before every conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between UTF-8 and CP932");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts what it can; at a character it cannot, it writes "?" and skips
    // `skip(in, left)` input bytes.
    template <typename Skip>
    std::string Run(std::string_view text, Skip skip)
    {
        // Plain ASCII is the same in both encodings (codes, units, numbers,
        // empty texts): no call into iconv for it.
        unsigned char any = 0;
        for (char c : text)
            any |= static_cast<unsigned char>(c);
        if (any < 0x80)
            return std::string(text);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(text.size() * 2 + 4);
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char buffer[256];
        while (inLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t rc = iconv(cd_, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, dst - buffer);
            if (rc != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: an unconvertible or incomplete character.
            out.push_back('?');
            size_t n = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
            in += n;
            inLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

size_t Utf8SequenceLength(const unsigned char* p, size_t left)
{
    unsigned char c = p[0];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (n > left)
        return left;
    for (size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return i;
    return n;
}

size_t Cp932SequenceLength(const unsigned char* p, size_t left)
{
    return (IsCp932LeadByte(p[0]) && left >= 2) ? 2 : 1;
}

Converter& ToCp932Converter()
{
    static Converter c("CP932", "UTF-8");
    return c;
}

Converter& FromCp932Converter()
{
    static Converter c("UTF-8", "CP932");
    return c;
}

// Characters met before, in both directions, so that the texts of a large
// job (names, units, remarks) convert without a call into iconv per text.
// Each entry is what iconv gives for that one character alone; the
// encoding is stateless, so a text converts to the same bytes either way.
// Anything else (an unmappable or broken character, a character outside
// the first plane) sends the whole text through iconv.
class CharacterCache {
public:
    static constexpr uint32_t kUnknown = 0, kSlow = 0xFFFFFFFF;

    // A CP932 code (one byte 0x80..0xFF, or lead << 8 | trail) as UTF-8:
    // the bytes in the low three bytes, their count in the top one.
    uint32_t Decoded(uint32_t code, std::string_view bytes)
    {
        uint32_t& entry = decoded_[code];
        if (entry == kUnknown) {
            const std::string utf8 = FromCp932Converter().Run(bytes, Cp932SequenceLength);
            entry = kSlow;
            if (!utf8.empty() && utf8.size() <= 3 && utf8 != "?") {
                entry = uint32_t(utf8.size()) << 24;
                for (std::size_t i = 0; i < utf8.size(); ++i)
                    entry |= uint32_t(static_cast<unsigned char>(utf8[i])) << (8 * i);
            }
        }
        return entry;
    }

    // A character of the first plane as its CP932 code (below 0x100 for one
    // byte); kSlow16 when iconv cannot hold it alone.
    static constexpr uint16_t kUnknown16 = 0, kSlow16 = 0xFFFF;
    uint16_t Encoded(uint32_t codePoint, std::string_view utf8)
    {
        uint16_t& entry = encoded_[codePoint];
        if (entry == kUnknown16) {
            const std::string bytes = ToCp932Converter().Run(utf8, Utf8SequenceLength);
            entry = kSlow16;
            if (bytes.size() == 1 && bytes != "?" && bytes[0] != 0)
                entry = static_cast<unsigned char>(bytes[0]);
            else if (bytes.size() == 2 && IsCp932LeadByte(static_cast<unsigned char>(bytes[0])))
                entry = uint16_t(static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]));
        }
        return entry;
    }

private:
    std::unique_ptr<uint32_t[]> decoded_ = std::make_unique<uint32_t[]>(0x10000);
    std::unique_ptr<uint16_t[]> encoded_ = std::make_unique<uint16_t[]>(0x10000);
};

CharacterCache& Cache()
{
    static CharacterCache cache;
    return cache;
}

// Strict UTF-8 of the first plane: the code point and its length, or 0 for
// anything else (four-byte sequences, overlong forms, surrogates, breaks).
std::size_t DecodeUtf8(const unsigned char* p, std::size_t left, uint32_t& codePoint)
{
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF && left >= 2 && (p[1] & 0xC0) == 0x80) {
        codePoint = uint32_t(c & 0x1F) << 6 | (p[1] & 0x3F);
        return 2;
    }
    if ((c & 0xF0) == 0xE0 && left >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        codePoint = uint32_t(c & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        if (codePoint >= 0x800 && (codePoint < 0xD800 || codePoint > 0xDFFF))
            return 3;
    }
    return 0;
}

bool FastToCp932(std::string_view utf8, std::string& out)
{
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        if (p[i] < 0x80) {
            out.push_back(static_cast<char>(p[i++]));
            continue;
        }
        uint32_t codePoint = 0;
        const std::size_t n = DecodeUtf8(p + i, utf8.size() - i, codePoint);
        if (n == 0)
            return false;
        const uint16_t code = Cache().Encoded(codePoint, utf8.substr(i, n));
        if (code == CharacterCache::kSlow16)
            return false;
        if (code >= 0x100)
            out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
        i += n;
    }
    return true;
}

bool FastFromCp932(std::string_view cp932, std::string& out)
{
    out.reserve(cp932.size() * 3 / 2);
    const auto* p = reinterpret_cast<const unsigned char*>(cp932.data());
    for (std::size_t i = 0; i < cp932.size();) {
        if (p[i] < 0x80) {
            out.push_back(static_cast<char>(p[i++]));
            continue;
        }
        const bool pair = IsCp932LeadByte(p[i]);
        if (pair && i + 1 >= cp932.size())
            return false;
        const std::size_t n = pair ? 2 : 1;
        const uint32_t code = pair ? uint32_t(p[i]) << 8 | p[i + 1] : p[i];
        const uint32_t entry = Cache().Decoded(code, cp932.substr(i, n));
        if (entry == CharacterCache::kSlow)
            return false;
        for (uint32_t k = 0; k < entry >> 24; ++k)
            out.push_back(static_cast<char>((entry >> (8 * k)) & 0xFF));
        i += n;
    }
    return true;
}

}  // namespace

namespace detail {

std::string ToCp932ThroughIconv(std::string_view utf8)
{
    return ToCp932Converter().Run(utf8, Utf8SequenceLength);
}

std::string FromCp932ThroughIconv(std::string_view cp932)
{
    return FromCp932Converter().Run(cp932, Cp932SequenceLength);
}

}  // namespace detail

bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string ToCp932(std::string_view utf8)
{
    std::string out;
    return FastToCp932(utf8, out) ? out : detail::ToCp932ThroughIconv(utf8);
}

std::string FromCp932(std::string_view cp932)
{
    std::string out;
    return FastFromCp932(cp932, out) ? out : detail::FromCp932ThroughIconv(cp932);
}

std::size_t Cp932Length(std::string_view utf8)
{
    return ToCp932(utf8).size();
}

std::string_view CutCp932Bytes(std::string_view cp932, std::size_t maxBytes)
{
    std::size_t i = 0;
    while (i < cp932.size()) {
        std::size_t n = (IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size()) ? 2 : 1;
        if (i + n > maxBytes)
            break;
        i += n;
    }
    return cp932.substr(0, i);
}

std::string CutToCp932Length(std::string_view utf8, std::size_t maxBytes)
{
    std::string bytes = ToCp932(utf8);
    if (bytes.size() <= maxBytes)
        return Cp932Safe(utf8);
    return FromCp932(CutCp932Bytes(bytes, maxBytes));
}

std::string Cp932Safe(std::string_view utf8)
{
    return FromCp932(ToCp932(utf8));
}

}  // namespace jq
