#include "Cp932.h"

#include <cerrno>
#include <iconv.h>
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

}  // namespace

bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string ToCp932(std::string_view utf8)
{
    return ToCp932Converter().Run(utf8, Utf8SequenceLength);
}

std::string FromCp932(std::string_view cp932)
{
    return FromCp932Converter().Run(cp932, Cp932SequenceLength);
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
