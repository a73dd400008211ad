#pragma once
// A small rich text: what the cover memos and company blocks hold, between
// their RTF in the data file and the editor on screen. Texts are UTF-8;
// lengths are in twips (1/20 point), font sizes in half points.

#include <cstdint>
#include <string>
#include <vector>

namespace jq {

enum class RichAlign : uint8_t { Left, Right, Center, Justify };

// A font table entry; family is the RTF family word without "f" ("nil",
// "roman", "swiss", "modern", "script", "decor", "tech", "bidi").
struct RichFont {
    std::string name;
    int charset = 0;
    std::string family = "nil";
    int pitch = 0;
    bool operator==(const RichFont&) const = default;
};

struct RichCharFormat {
    std::string fontName;
    int charset = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t color = -1;  // 0xRRGGBB, or -1 for the automatic colour
    bool operator==(const RichCharFormat&) const = default;
};

// Text may hold '\t' for a tab and '\n' for a line break inside the paragraph.
struct RichRun {
    std::string text;
    RichCharFormat format;
    bool operator==(const RichRun&) const = default;
};

// What a paragraph mark carries besides its character format.
struct RichLayout {
    RichAlign align = RichAlign::Left;
    int firstIndent = 0;
    int leftIndent = 0;
    int rightIndent = 0;
    bool bullet = false;
    std::vector<int> tabs;
    bool operator==(const RichLayout&) const = default;
};

struct RichParagraph : RichLayout {
    std::vector<RichRun> runs;
    RichCharFormat mark;  // the format of the paragraph's end, which an empty paragraph shows
    bool operator==(const RichParagraph&) const = default;
    bool SameLayout(const RichLayout& other) const { return static_cast<const RichLayout&>(*this) == other; }
    std::string Text() const;
};

struct RichText {
    std::vector<RichFont> fonts;  // kept so that what was read is written with the same table
    std::vector<RichParagraph> paragraphs;
    // The paragraphs' texts, each ended by '\n'.
    std::string PlainText() const;
};

// Bounds both ends keep to, so that no value read grows without limit.
inline constexpr int kRichMaxTwips = 31680;  // 22 inches
inline constexpr int kRichMinHalfPoints = 2;
inline constexpr int kRichMaxHalfPoints = 3276;
inline constexpr std::size_t kRichMaxTabs = 64;

// The object replacement character: the editor's document holds it for each
// embedded object, which it drops when read back. A rich text never holds
// one; the RTF reader and writer skip it, so a text shows what it saves.
inline constexpr char32_t kRichObjectMark = 0xFFFC;

}  // namespace jq
