/*
 * Parses RTF in a single forward pass into fonts and paragraphs. The loop in Read handles braces
 * and plain bytes itself and hands backslashes to ControlWord, which passes words and symbols on.
 * Text gathers as code page 932 bytes until Flush converts it, and Append then files it by the
 * current destination, as a font name or a run. Anything that changes the format, the destination
 * or the group has to come after the pending bytes are flushed, or they would land under the wrong
 * state. Fonts and colours are looked up when text is appended, so their tables must precede the
 * text.
 */
#include "RtfReader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "Cp932.h"

namespace jq {

namespace {

constexpr std::size_t kMaxWordLength = 32;
constexpr std::size_t kMaxDigits = 10;

// Destinations whose text is not part of the document.
constexpr std::string_view kSkippedDestinations[] = {"annotation", "atnauthor",    "atndate",
                                                     "atnid",      "author",       "buptim",
                                                     "comment",    "creatim",      "datastore",
                                                     "doccomm",    "docvar",       "falt",
                                                     "filetbl",    "fldinst",      "footer",
                                                     "footerf",    "footerl",      "footerr",
                                                     "footnote",   "ftncn",        "ftnsep",
                                                     "ftnsepc",    "header",       "headerf",
                                                     "headerl",    "headerr",      "info",
                                                     "keywords",   "latentstyles", "listoverridetable",
                                                     "listtable",  "listtext",     "nonshppict",
                                                     "object",     "operator",     "panose",
                                                     "pict",       "pntext",       "pntxta",
                                                     "pntxtb",     "printim",      "private",
                                                     "revtbl",     "rsidtbl",      "stylesheet",
                                                     "subject",    "themedata",    "colorschememapping",
                                                     "title",      "txe",          "xe",
                                                     "tc",         "xmlnstbl",     "generator",
                                                     "mmathPr",    "userprops",    "wgrffmtfilter",
                                                     "bkmkstart",  "bkmkend",      "objdata"};

constexpr std::string_view kUnderlineWords[] = {"uld",       "uldash",   "uldashd",   "uldashdd",  "uldb", "ulhwave",
                                                "ulldash",   "ulth",     "ulthd",     "ulthdash",  "ulw",  "ulwave",
                                                "ulthldash", "uldbwave", "ulthdashd", "ulthdashdd"};

enum class Dest : uint8_t { Text, FontTable, ColorTable, Numbering, Skip };

// Character state as the RTF gives it, with font and colour still as table numbers; Resolve turns
// them into a name and an RGB value.
struct CharState {
    int font = -1;  // -1: the default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0;
};

// What an opening brace saves and a closing brace restores. A nested group starts with a copy, so
// it inherits the destination too: everything inside a skipped group is skipped.
struct GroupState {
    CharState ch;
    RichLayout para;
    int skipCount = 1;  // \ucN: characters of fallback after each \uN
    Dest dest = Dest::Text;
};

bool IsTrailByte(unsigned char b)
{
    // The range takes in 0x5C, 0x7B and 0x7D, the backslash and both braces, which is why Read
    // tests for those separately.
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

bool Contains(const auto& list, std::string_view word)
{
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

std::string Utf8(char32_t cp)
{
    // AppendCode is the caller, and Unicode has paired or replaced surrogates before that, so none
    // is encoded here. U+3042 takes the three-byte branch and gives E3 81 82.
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Good for one Read: position, group stack and tables are never reset. It keeps a view of the
// input and a reference to the result, so both must outlive it, and an error can leave the result
// half filled.
class Reader {
public:
    Reader(std::string_view in, RichText& out) : in_(in), out_(out) {}

    // An empty text when the RTF was read, otherwise what is wrong with it.
    std::string Read()
    {
        if (in_.size() > kRtfMaxBytes)
            return "RTF が大きすぎます。";
        if (!in_.starts_with("{\\rtf"))
            return "RTF ではありません。";
        while (pos_ < in_.size()) {
            const auto c = static_cast<unsigned char>(in_[pos_]);
            // A raw trail byte after a lead byte belongs to the character;
            // braces are never taken, so groups stay whole.
            if (leadPending_ && IsTrailByte(c) && c != '{' && c != '}' && (c != '\\' || LiteralTrailBackslash())) {
                ++pos_;
                TextByte(c);
                continue;
            }
            if (c == '{') {
                Flush();
                // Bounds the saved states, so deeply nested input ends in an error instead of
                // growing the stack without limit.
                if (stack_.size() >= kRtfMaxDepth)
                    return "RTF の入れ子が深すぎます。";
                stack_.push_back(st_);
                groupStart_ = true;
                starred_ = false;
                // Fallback characters are not counted across a brace: opening or closing a group
                // ends the skipping.
                skipFallback_ = 0;
                ++pos_;
                continue;
            }
            if (c == '}') {
                // Must run before EndGroup restores the outer state, so that the last text of the
                // group still gets the group's own format.
                Flush();
                if (stack_.empty())
                    return "RTF の括弧の対応が取れていません。";
                ++pos_;
                // The first brace pushed the initial state, so a size of one means the document's
                // own group is closing. Reading stops here, and whatever follows is ignored.
                if (stack_.size() == 1) {
                    Finish();
                    return {};
                }
                EndGroup();
                continue;
            }
            if (c == '\\') {
                if (std::string error = ControlWord(); !error.empty())
                    return error;
                continue;
            }
            ++pos_;
            // Bare line ends only wrap the RTF source. They are dropped before the fallback count,
            // so they do not use it up.
            if (c == '\r' || c == '\n')
                continue;
            if (skipFallback_ > 0) {
                --skipFallback_;
                continue;
            }
            if (c == '\t' || c >= 0x20)
                TextByte(c);
        }
        return "RTF が途中で切れています。";
    }

private:
    // After a lead byte, whether the backslash at pos_ is the raw trail byte
    // 0x5C rather than the start of an escape. Writers give the trail as
    // \'5c, as \\ or raw; the number of backslashes before the next \'hh
    // tells the last two apart, and before a word the raw byte is taken.
    bool LiteralTrailBackslash() const
    {
        std::size_t end = pos_;
        while (end < in_.size() && in_[end] == '\\')
            ++end;
        const std::size_t run = end - pos_;
        if (end < in_.size() && in_[end] == '\'')
            return run % 2 == 0;
        return run % 2 == 1 || (end < in_.size() && std::isalpha(static_cast<unsigned char>(in_[end])));
    }

    std::string ControlWord()
    {
        if (pos_ + 1 >= in_.size())
            return "RTF が途中で切れています。";
        const char n = in_[pos_ + 1];
        const bool atGroupStart = groupStart_;
        groupStart_ = false;
        if (n == '\'') {
            // The escape is four characters long, so pos_ + 4 may equal the size but not pass it.
            // The length is tested before the digits are read, and the digits before std::stoi,
            // which throws when it finds none.
            if (pos_ + 4 > in_.size() || !std::isxdigit(static_cast<unsigned char>(in_[pos_ + 2])) ||
                !std::isxdigit(static_cast<unsigned char>(in_[pos_ + 3])))
                return "RTF の \\' の後に 16 進数の 2 桁がありません。";
            const auto byte = static_cast<unsigned char>(std::stoi(std::string(in_.substr(pos_ + 2, 2)), nullptr, 16));
            pos_ += 4;
            if (skipFallback_ > 0)
                --skipFallback_;
            else
                TextByte(byte);
            return {};
        }
        if (!std::isalpha(static_cast<unsigned char>(n))) {
            pos_ += 2;
            if (skipFallback_ > 0) {
                --skipFallback_;
                return {};
            }
            Symbol(n, atGroupStart);
            return {};
        }
        std::size_t end = pos_ + 1;
        while (end < in_.size() && std::isalpha(static_cast<unsigned char>(in_[end])))
            ++end;
        if (end - pos_ - 1 > kMaxWordLength)
            return "RTF の制御語が長すぎます。";
        const std::string word(in_.substr(pos_ + 1, end - pos_ - 1));
        const bool negative = end < in_.size() && in_[end] == '-';
        std::size_t digits = end + (negative ? 1 : 0);
        int64_t value = 0;
        bool hasParam = false;
        while (digits < in_.size() && std::isdigit(static_cast<unsigned char>(in_[digits]))) {
            hasParam = true;
            value = value * 10 + (in_[digits] - '0');
            // The distance from end includes a minus sign, so up to 10 digits pass after one and
            // up to 11 without. Either fits int64_t, and the clamp below brings it into int range:
            // 9999999999 becomes 2147483647.
            if (++digits - end > kMaxDigits + 1)
                return "RTF の制御語の数値が長すぎます。";
        }
        if (negative && !hasParam)
            digits = end;  // a lone "-" is text
        end = digits;
        // One space after a word belongs to the word and is swallowed; a second one is text.
        if (end < in_.size() && in_[end] == ' ')
            ++end;
        pos_ = end;
        value = std::clamp<int64_t>(negative ? -value : value, std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max());
        const int param = static_cast<int>(value);
        // Handled ahead of the destination and fallback tests, because the raw bytes may hold
        // braces or backslashes and must be jumped over even in a skipped group. The whole block
        // counts as one fallback character.
        if (word == "bin") {
            // Binary data of the given length follows: skipped unread.
            if (param < 0 || static_cast<std::size_t>(param) > in_.size() - pos_)
                return "RTF のバイナリデータが途中で切れています。";
            pos_ += static_cast<std::size_t>(param);
            if (skipFallback_ > 0)
                --skipFallback_;
            return {};
        }
        // A whole control word also counts as one fallback character and then has no effect,
        // whatever it is.
        if (skipFallback_ > 0) {
            --skipFallback_;
            return {};
        }
        Word(word, hasParam, param, atGroupStart);
        return {};
    }

    void Symbol(char c, bool atGroupStart)
    {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                TextByte(static_cast<unsigned char>(c));
                break;
            case '*':
                // The star counts only as the first thing in a group; elsewhere it is ignored.
                starred_ = atGroupStart;
                groupStart_ = atGroupStart;  // the destination word follows
                break;
            case '~':
                AppendCode(0xA0);
                break;
            case '_':
                TextByte('-');
                break;
            case '\r':
            case '\n':
                // A backslash before a line end means the same as \par.
                Word("par", false, 0, false);
                break;
            default:
                break;  // optional hyphen, index marks
        }
    }

    void Word(const std::string& word, bool hasParam, int param, bool atGroupStart)
    {
        // The order of the tests below matters: a skipped group reacts to nothing, a starred or
        // skipped destination is settled next, then the numbering and colour tables take their own
        // words, and only then come text and formatting.
        const bool starred = starred_ && atGroupStart;
        starred_ = false;
        if (st_.dest == Dest::Skip)
            return;
        if (starred) {
            Flush();
            // Of the starred destinations only \pn is looked into, and only from document text;
            // the others are skipped up to their closing brace.
            st_.dest = word == "pn" && st_.dest == Dest::Text ? Dest::Numbering : Dest::Skip;
            return;
        }
        if (Contains(kSkippedDestinations, word)) {
            Flush();
            st_.dest = Dest::Skip;
            return;
        }
        if (word == "pn" && st_.dest == Dest::Text) {
            st_.dest = Dest::Numbering;
            return;
        }
        switch (st_.dest) {
            case Dest::Numbering:
                if (word == "pnlvlblt" || word == "pnlvlbody")
                    numberingBullet_ = true;
                return;
            case Dest::ColorTable:
                if (word == "red" || word == "green" || word == "blue") {
                    const int shift = word == "red" ? 16 : word == "green" ? 8 : 0;
                    // Replaces one component and keeps the other two, starting from 0 when the
                    // entry is still -1. \red0\green128\blue255 ends as 0x0080FF.
                    color_ = (std::max(color_, 0) & ~(0xFF << shift)) | (std::clamp(param, 0, 255) << shift);
                }
                return;
            default:
                break;
        }
        if (TextWord(word, param))
            return;
        if (st_.dest == Dest::FontTable) {
            FontTableWord(word, param);
            return;
        }
        if (word == "fonttbl") {
            Flush();
            st_.dest = Dest::FontTable;
            return;
        }
        if (word == "colortbl") {
            Flush();
            st_.dest = Dest::ColorTable;
            colors_.clear();
            color_ = -1;
            return;
        }
        if (word == "deff") {
            // Only the number is kept, as the font table may not have been read yet; Resolve looks
            // it up when needed.
            deff_ = param;
            return;
        }
        // Page, section and table row ends become plain paragraph ends. With \cell giving a tab, a
        // row of cells a and b becomes one paragraph "a", tab, "b", tab.
        if (word == "par" || word == "page" || word == "sect" || word == "row") {
            EndParagraph();
            return;
        }
        // Text gathered so far was written under the old format, so it is filed before any word
        // below changes the state.
        Flush();
        CharState& ch = st_.ch;
        RichLayout& para = st_.para;
        // A switch without a number turns on: \b and \b1 set bold, \b0 clears it.
        const bool on = !hasParam || param != 0;
        if (word == "plain")
            ch = CharState{};
        else if (word == "f")
            ch.font = param;
        else if (word == "fs")
            ch.halfPoints = hasParam ? std::clamp(param, kRichMinHalfPoints, kRichMaxHalfPoints) : 24;
        else if (word == "b")
            ch.bold = on;
        else if (word == "i")
            ch.italic = on;
        else if (word == "ul")
            ch.underline = on;
        else if (word == "ulnone")
            ch.underline = false;
        else if (Contains(kUnderlineWords, word))
            ch.underline = on;
        else if (word == "cf")
            ch.color = param;
        else if (word == "pard")
            para = RichLayout{};
        else if (word == "ql" || word == "qr" || word == "qc" || word == "qj")
            para.align = word == "ql"   ? RichAlign::Left
                         : word == "qr" ? RichAlign::Right
                         : word == "qc" ? RichAlign::Center
                                        : RichAlign::Justify;
        else if (word == "fi")
            para.firstIndent = std::clamp(param, -kRichMaxTwips, kRichMaxTwips);
        else if (word == "li")
            para.leftIndent = std::clamp(param, -kRichMaxTwips, kRichMaxTwips);
        else if (word == "ri")
            para.rightIndent = std::clamp(param, -kRichMaxTwips, kRichMaxTwips);
        else if (word == "tx" && para.tabs.size() < kRichMaxTabs)
            para.tabs.push_back(std::clamp(param, 0, kRichMaxTwips));
        else if (word == "ls")
            para.bullet = true;
    }

    // The words that stand for text, in the document and in font names.
    bool TextWord(const std::string& word, int param)
    {
        if (word == "u")
            Unicode(param);
        else if (word == "uc")
            st_.skipCount = std::clamp(param, 0, 255);
        else if (word == "tab" || word == "cell")
            TextByte('\t');
        else if (word == "line")
            TextByte('\n');
        else if (const char32_t special = Special(word))
            AppendCode(special);
        else
            return false;
        return true;
    }

    static char32_t Special(std::string_view word)
    {
        static const std::pair<std::string_view, char32_t> kSpecials[] = {
            {"emdash", 0x2014},    {"endash", 0x2013},    {"bullet", 0x2022},  {"lquote", 0x2018}, {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}};
        for (const auto& [name, cp] : kSpecials)
            if (name == word)
                return cp;
        return 0;
    }

    void FontTableWord(const std::string& word, int param)
    {
        if (word == "f") {
            // Bytes still waiting belong to the previous font's name and must reach it before the
            // new entry becomes the last one.
            Flush();
            out_.fonts.emplace_back();
            // If a font number is given twice, emplace keeps the first entry for lookups, though
            // both stay in the table.
            fontIndex_.emplace(param, out_.fonts.size() - 1);
            fontNameDone_ = false;
        } else if (out_.fonts.empty()) {
            return;
        } else if (word == "fcharset") {
            out_.fonts.back().charset = std::clamp(param, 0, 255);
        } else if (word == "fprq") {
            out_.fonts.back().pitch = std::clamp(param, 0, 2);
        } else if (word.size() > 1 && word[0] == 'f' &&
                   Contains(std::initializer_list<std::string_view>{"nil", "roman", "swiss", "modern", "script",
                                                                    "decor", "tech", "bidi"},
                            std::string_view(word).substr(1))) {
            out_.fonts.back().family = word.substr(1);
        }
    }

    void TextByte(unsigned char b)
    {
        if (st_.dest == Dest::ColorTable && b == ';') {
            // Each semicolon closes an entry, and one without components stays -1. A table
            // starting with a lone semicolon therefore has the automatic colour at 0, and \cf1
            // means the first colour spelled out.
            colors_.push_back(color_);
            color_ = -1;
            return;
        }
        if (st_.dest == Dest::FontTable && b == ';') {
            // Flush comes before the flag, since Append drops name text once the flag is set. Text
            // after the semicolon is then ignored until the next \f.
            Flush();
            fontNameDone_ = true;
            return;
        }
        if (st_.dest != Dest::Text && st_.dest != Dest::FontTable)
            return;
        bytes_ += static_cast<char>(b);
        // A byte that follows a lead byte completes the pair and is never a lead itself, even when
        // its value lies in the lead range.
        leadPending_ = !leadPending_ && IsCp932LeadByte(b);
    }

    void Unicode(int param)
    {
        // Flushed only when bytes wait: Flush would also turn a stored high surrogate into "?",
        // and the low half may be arriving now.
        if (!bytes_.empty())
            Flush();
        const int64_t unit = param < 0 ? int64_t{param} + 0x10000 : param;
        // Set before the checks, so the fallback is skipped even when the code itself is bad and a
        // "?" stands for it.
        skipFallback_ = st_.skipCount;
        if (unit < 0 || unit > 0xFFFF) {
            DropSurrogate();
            Append("?");
            return;
        }
        if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate_) {
            // For example, 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            const char32_t cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
            // Cleared before AppendCode, whose Flush would otherwise write a "?" ahead of the
            // finished character.
            highSurrogate_ = 0;
            AppendCode(cp);
            return;
        }
        DropSurrogate();
        if (unit >= 0xD800 && unit < 0xDC00)
            highSurrogate_ = static_cast<char32_t>(unit);
        else if (unit >= 0xDC00 && unit < 0xE000)
            Append("?");
        else
            AppendCode(static_cast<char32_t>(unit));
    }

    // A character as the document keeps it: one code page 932 holds is
    // written back as its code, so it reads back in the form that code gives.
    void AppendCode(char32_t cp)
    {
        // Bytes gathered earlier stand before this character and must be appended first.
        Flush();
        if (cp == kRichObjectMark)
            return;
        std::string utf8 = Utf8(cp);
        if (cp >= 0x80) {
            const std::string cp932 = ToCp932(utf8);
            // A result of "?" is taken to mean the code page has no such character, and the UTF-8
            // made from the code itself is kept.
            if (cp932 != "?")
                utf8 = FromCp932(cp932);
        }
        Append(utf8);
    }

    void DropSurrogate()
    {
        if (highSurrogate_) {
            highSurrogate_ = 0;
            Append("?");
        }
    }

    void Flush()
    {
        // A waiting surrogate was read before any bytes gathered since, so its "?" goes in ahead
        // of them.
        DropSurrogate();
        leadPending_ = false;
        if (bytes_.empty())
            return;
        const std::string utf8 = FromCp932(bytes_);
        bytes_.clear();
        Append(utf8);
    }

    void Append(const std::string& utf8)
    {
        if (utf8.empty())
            return;
        if (st_.dest == Dest::FontTable) {
            if (!out_.fonts.empty() && !fontNameDone_)
                out_.fonts.back().name += utf8;
            return;
        }
        if (st_.dest != Dest::Text)
            return;
        const RichCharFormat format = Resolve(st_.ch);
        // Text of the same format joins the last run, so format words that change nothing in the
        // end do not split a run.
        if (!paragraph_.runs.empty() && paragraph_.runs.back().format == format)
            paragraph_.runs.back().text += utf8;
        else
            paragraph_.runs.push_back(RichRun{utf8, format});
    }

    RichCharFormat Resolve(const CharState& ch) const
    {
        RichCharFormat f;
        const auto font = fontIndex_.find(ch.font >= 0 ? ch.font : deff_);
        // A font number missing from the table leaves the name empty and the charset 0.
        if (font != fontIndex_.end()) {
            f.fontName = out_.fonts[font->second].name;
            f.charset = out_.fonts[font->second].charset;
        }
        f.halfPoints = ch.halfPoints;
        f.bold = ch.bold;
        f.italic = ch.italic;
        f.underline = ch.underline;
        // Index 0 and numbers beyond the table give -1, the automatic colour.
        f.color = ch.color > 0 && static_cast<std::size_t>(ch.color) < colors_.size() ? colors_[ch.color] : -1;
        return f;
    }

    void EndParagraph()
    {
        // The waiting bytes still belong to this paragraph, so they go in before it is closed.
        Flush();
        paragraph_.mark = Resolve(st_.ch);
        // Assigns the layout part alone and leaves the runs in place. The state keeps its layout,
        // so following paragraphs have it too until \pard or the end of the group.
        static_cast<RichLayout&>(paragraph_) = st_.para;
        out_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = RichParagraph{};
    }

    void EndGroup()
    {
        // True only when the outermost numbering group closes, as groups nested in it inherit the
        // destination. The bullet found inside must be set after the outer state is back, or
        // restoring it would wipe the bullet out.
        const bool numbering = st_.dest == Dest::Numbering && stack_.back().dest != Dest::Numbering;
        st_ = std::move(stack_.back());
        stack_.pop_back();
        skipFallback_ = 0;
        if (numbering) {
            st_.para.bullet = st_.para.bullet || numberingBullet_;
            numberingBullet_ = false;
        }
    }

    // Text after the last paragraph mark is a paragraph of its own.
    void Finish()
    {
        // The closing brace has already flushed the text into runs. Input ending in \par adds no
        // further empty paragraph, while "a\par b" gives two.
        if (!paragraph_.runs.empty())
            EndParagraph();
    }

    std::string_view in_;
    RichText& out_;
    std::size_t pos_ = 0;
    GroupState st_;
    std::vector<GroupState> stack_;
    // Set by an opening brace and cleared by the next escape, so that a star or a starred word
    // counts only at the head of its group.
    bool groupStart_ = false;
    bool starred_ = false;
    std::string bytes_;  // code page 932 text not yet converted
    bool leadPending_ = false;
    int skipFallback_ = 0;
    char32_t highSurrogate_ = 0;
    // From the number in \fN to the place in the font list, since the file's numbers need not be
    // consecutive.
    std::map<int, std::size_t> fontIndex_;
    bool fontNameDone_ = false;
    int deff_ = 0;
    std::vector<int32_t> colors_;
    int32_t color_ = -1;
    bool numberingBullet_ = false;
    // The paragraph being built; it is kept outside the group state, so a closing brace does not
    // cut it off.
    RichParagraph paragraph_;
};

}  // namespace

bool ReadRtf(std::string_view rtf, RichText& out, std::string& error)
{
    out = RichText{};
    error = Reader(rtf, out).Read();
    if (error.empty())
        return true;
    // On an error the caller gets an empty text, not the part read up to that point.
    out = RichText{};
    return false;
}

}  // namespace jq
