#include "RichTextDefaults.h"

#include <cstdio>
#include <string_view>

#include "Cp932.h"

namespace jq {

namespace {

// RTF text of a UTF-8 text: every code page 932 byte from 0x80 on, and both
// bytes of a double-byte character (whose second byte may be \ { or }), as
// \'hh; the three RTF specials escaped.
std::string RtfText(std::string_view utf8)
{
    const std::string bytes = ToCp932(utf8);
    std::string out;
    auto hex = [&out](unsigned char b) {
        char buf[5];
        std::snprintf(buf, sizeof buf, "\\'%02x", b);
        out += buf;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (IsCp932LeadByte(b) && i + 1 < bytes.size()) {
            hex(b);
            hex(static_cast<unsigned char>(bytes[++i]));
        } else if (b >= 0x80) {
            hex(b);
        } else {
            if (b == '\\' || b == '{' || b == '}')
                out += '\\';
            out += static_cast<char>(b);
        }
    }
    return out;
}

// Document head with the two fonts: f0 ＭＳ 明朝, f1 ＭＳ Ｐゴシック; Japanese
// as the default language.
std::string RtfHead()
{
    return "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041\\deflangfe1041"
           "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset128 " +
           RtfText("ＭＳ 明朝") +
           ";}"
           "{\\f1\\fswiss\\fprq2\\fcharset128 " +
           RtfText("ＭＳ Ｐゴシック") +
           ";}}\r\n"
           "\\viewkind4\\uc1\\pard\\lang1041\\f0\\fs22 ";
}

}  // namespace

const std::string& DefaultConditionsRtf()
{
    static const std::string rtf = RtfHead() + RtfText("20日締切　翌々月５日払　　保留金率　　　　％") + "\\par\r\n" +
                                   RtfText("現金払　　　　　％　　　　でんさい　　　　％　　サイト　　　日") +
                                   "\\par\r\n\\f1\\fs20\\par\r\n}\r\n";
    return rtf;
}

const std::string& DefaultContentsRtf()
{
    static const std::string rtf =
        RtfHead() + RtfText("別紙内訳書の通り。") + "\\par\r\n" + RtfText("別紙の通り。") + "\\par\r\n}\r\n";
    return rtf;
}

}  // namespace jq
