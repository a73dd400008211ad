/*
 * Turns a RichText into one RTF string in two passes. Building a Writer collects the fonts and
 * colours used by the runs and paragraph marks, so that each has its table number before any
 * output; Write then puts out the header, the tables and the paragraphs. Character formats go out
 * as differences from the one last written, which the Writer remembers, so runs must be written in
 * document order. A TextWriter shares the output string and tracks whether a control word still
 * needs a space to end it.
 */
#include "RtfWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include "Cp932.h"

namespace jq {

namespace {

constexpr std::string_view kFamilies[] = {"nil", "roman", "swiss", "modern", "script", "decor", "tech", "bidi"};

void AppendHex(std::string& out, unsigned char b)
{
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\'%02x", b);
    out += buf;
}

// One code point from the head of a UTF-8 text and its length; a broken
// sequence gives "?" for its first byte.
std::pair<char32_t, std::size_t> NextCodePoint(std::string_view s)
{
    // The text must not be empty, since its first byte is read at once; the loop in Text sees to
    // that.
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80)
        return {b0, 1};
    const std::size_t len = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (len == 0 || s.size() < len)
        return {U'?', 1};
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t cp = b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return {U'?', 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point for each length, indexed by len. It refuses overlong forms: E0 80 AF
    // decodes to 0x2F, below 0x800, and gives "?". Surrogate halves are refused as well.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
        return {U'?', 1};
    return {cp, len};
}

void AppendUnicode(std::string& out, char32_t unit)
{
    // RTF numbers are signed 16-bit: units from 0x8000 are written negative.
    out += "\\u" + std::to_string(unit >= 0x8000 ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit)) + "?";
}

// Writes the characters of a text; `spaced` is true when a control word
// stands before them and a space must end it.
class TextWriter {
public:
    explicit TextWriter(std::string& out) : out_(out) {}
    void ControlWord(std::string_view word)
    {
        out_ += word;
        spaced_ = true;
    }
    void Raw(std::string_view text)
    {
        out_ += text;
        spaced_ = false;
    }
    bool Pending() const { return spaced_; }
    void Text(std::string_view utf8)
    {
        while (!utf8.empty()) {
            const auto [cp, len] = NextCodePoint(utf8);
            const std::string_view one = utf8.substr(0, len);
            utf8.remove_prefix(len);
            if (cp == kRichObjectMark)
                continue;
            if (cp == U'\t' || cp == U'\n') {
                ControlWord(cp == U'\t' ? "\\tab" : "\\line");
                continue;
            }
            // A reader swallows one space after a control word, so this one is not text; a text
            // that itself begins with a space gets two.
            if (spaced_)
                out_ += ' ';
            spaced_ = false;
            if (cp < 0x80) {
                if (cp < 0x20 || cp == 0x7F) {
                    AppendHex(out_, static_cast<unsigned char>(cp));
                    continue;
                }
                if (cp == '\\' || cp == '{' || cp == '}')
                    out_ += '\\';
                out_ += static_cast<char>(cp);
                continue;
            }
            const std::string bytes = cp == U'?' ? std::string("?") : ToCp932(one);
            if (bytes == "?") {
                if (cp > 0xFFFF) {
                    AppendUnicode(out_, 0xD800 + ((cp - 0x10000) >> 10));
                    AppendUnicode(out_, 0xDC00 + ((cp - 0x10000) & 0x3FF));
                } else {
                    AppendUnicode(out_, cp);
                }
                continue;
            }
            for (char b : bytes)
                AppendHex(out_, static_cast<unsigned char>(b));
        }
    }

private:
    std::string& out_;
    bool spaced_ = false;
};

// Our font table entries drop ";", which would end the name early.
std::string FontTableName(std::string name)
{
    std::erase(name, ';');
    return name;
}

int Clamp(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

class Writer {
public:
    explicit Writer(const RichText& text) : text_(text), fonts_(text.fonts)
    {
        // A font is known by name and charset together. For a duplicate, emplace keeps the first
        // index; the later entry is still written to the table, so that indexes and \fN numbers
        // agree.
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            fontIndex_.emplace(std::make_pair(fonts_[i].name, fonts_[i].charset), static_cast<int>(i));
        for (const RichParagraph& p : text.paragraphs) {
            for (const RichRun& run : p.runs)
                Register(run.format);
            Register(p.mark);
        }
    }

    // Call once per Writer: the remembered format is not reset, so a second call could leave out
    // the font and size of the first run.
    std::string Write()
    {
        out_ = "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041\\deflangfe1041{\\fonttbl";
        TextWriter w(out_);
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            const RichFont& f = fonts_[i];
            const bool known = std::find(std::begin(kFamilies), std::end(kFamilies), f.family) != std::end(kFamilies);
            out_ += "{\\f" + std::to_string(i) + "\\f" + (known ? f.family : std::string("nil"));
            if (f.pitch != 0)
                out_ += "\\fprq" + std::to_string(f.pitch);
            w.ControlWord("\\fcharset" + std::to_string(f.charset));
            w.Text(FontTableName(f.name));
            // A name that wrote no characters leaves \fcharset still waiting for its space.
            if (w.Pending())
                out_ += ' ';
            w.Raw(";}");
        }
        out_ += "}\r\n";
        if (!colors_.empty()) {
            // The empty entry before the first ";" is colour 0, the reader's default, which is why
            // collected colours count from 1.
            out_ += "{\\colortbl ;";
            for (int32_t c : colors_)
                out_ += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
                        "\\blue" + std::to_string(c & 0xFF) + ";";
            out_ += "}\r\n";
        }
        const RichParagraph* previous = nullptr;
        for (const RichParagraph& p : text_.paragraphs) {
            // Paragraph settings carry over \par, so a paragraph laid out like the one before
            // writes none. Otherwise \pard first resets them all.
            if (!previous)
                w.ControlWord("\\viewkind4\\uc1\\pard" + Layout(p) + "\\lang1041");
            else if (!p.SameLayout(*previous))
                w.ControlWord("\\pard" + Layout(p));
            // Plain-text bullet for readers that do not know \pn. It is repeated for each bulleted
            // paragraph, even when the layout itself is not written again.
            if (p.bullet)
                w.Raw("{\\pntext\\'81\\'45\\tab}");
            for (const RichRun& run : p.runs) {
                Change(w, run.format);
                w.Text(run.text);
            }
            // The mark's format goes before \par, so even an empty paragraph keeps its font and
            // size.
            Change(w, p.mark);
            w.Raw("\\par\r\n");
            previous = &p;
        }
        out_ += "}\r\n";
        return std::move(out_);
    }

private:
    void Register(const RichCharFormat& f)
    {
        const auto key = std::make_pair(f.fontName, f.charset);
        if (fontIndex_.emplace(key, static_cast<int>(fonts_.size())).second)
            fonts_.push_back(RichFont{f.fontName, f.charset, "nil", 0});
        // A negative colour means the default and gets no entry. The size is read before
        // push_back, so the first colour gets number 1.
        if (f.color >= 0 && colorIndex_.emplace(f.color & 0xFFFFFF, static_cast<int>(colors_.size()) + 1).second)
            colors_.push_back(f.color & 0xFFFFFF);
    }

    static std::string Layout(const RichParagraph& p)
    {
        std::string s;
        constexpr const char* kAlign[] = {"", "\\qr", "\\qc", "\\qj"};
        // The mask keeps the index inside the four entries. Left is empty because \pard already
        // sets it.
        s += kAlign[static_cast<int>(p.align) & 3];
        auto twips = [&s](const char* word, int value) {
            if (value != 0)
                s += word + std::to_string(Clamp(value, -kRichMaxTwips, kRichMaxTwips));
        };
        twips("\\fi", p.firstIndent);
        twips("\\li", p.leftIndent);
        twips("\\ri", p.rightIndent);
        if (p.bullet)
            s += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'81\\'45}}";
        for (std::size_t i = 0; i < p.tabs.size() && i < kRichMaxTabs; ++i)
            s += "\\tx" + std::to_string(Clamp(p.tabs[i], 0, kRichMaxTwips));
        return s;
    }

    // The control words that turn the current character format into f.
    void Change(TextWriter& w, const RichCharFormat& f)
    {
        std::string s;
        // at() throws for an unregistered key; the constructor has registered every run and mark
        // format, so the lookups here succeed.
        const int font = fontIndex_.at(std::make_pair(f.fontName, f.charset));
        if (font != font_)
            s += "\\f" + std::to_string(font);
        // The clamped size is both compared and remembered, so two out-of-range sizes that clamp
        // alike cause no change.
        const int size = Clamp(f.halfPoints, kRichMinHalfPoints, kRichMaxHalfPoints);
        if (size != halfPoints_)
            s += "\\fs" + std::to_string(size);
        const int color = f.color >= 0 ? colorIndex_.at(f.color & 0xFFFFFF) : 0;
        if (color != color_)
            s += "\\cf" + std::to_string(color);
        auto flag = [&s](bool on, bool was, const char* set, const char* clear) {
            if (on != was)
                s += on ? set : clear;
        };
        flag(f.bold, bold_, "\\b", "\\b0");
        flag(f.italic, italic_, "\\i", "\\i0");
        flag(f.underline, underline_, "\\ul", "\\ulnone");
        font_ = font;
        halfPoints_ = size;
        color_ = color;
        bold_ = f.bold;
        italic_ = f.italic;
        underline_ = f.underline;
        // An empty word must not reach ControlWord: it would still ask for a space, and runs "ab"
        // and "cd" of one format would come out as "ab cd".
        if (!s.empty())
            w.ControlWord(s);
    }

    const RichText& text_;
    std::vector<RichFont> fonts_;
    std::map<std::pair<std::string, int>, int> fontIndex_;
    std::vector<int32_t> colors_;
    std::map<int32_t, int> colorIndex_;
    std::string out_;
    // The character format the reader holds at this point; the first run
    // always names its font and size.
    int font_ = -1;
    int halfPoints_ = -1;
    // Zero and false match the state a reader starts in, so plain text in the default colour needs
    // no words for them.
    int color_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
};

}  // namespace

std::string WriteRtf(const RichText& text)
{
    return Writer(text).Write();
}

}  // namespace jq
