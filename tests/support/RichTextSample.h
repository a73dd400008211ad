#pragma once
// A rich text with every feature the RTF and the editor carry: fonts of two
// charsets, sizes, bold, italic, underline, colours, alignments, indents,
// tab stops, neighbouring and separate bullets, tabs and line breaks, text
// with 0x5C trail bytes and characters code page 932 cannot hold, and an
// empty paragraph whose mark has a format of its own.

#include <vector>

#include "RichText.h"

namespace jq::test {

inline RichText RichTextSample()
{
    const RichCharFormat plain{"ＭＳ 明朝", 128, 22};
    const RichCharFormat fancy{"Arial", 0, 31, true, true, true, 0x123456};
    RichCharFormat red = plain;
    red.color = 0xFF0000;
    RichParagraph bullet;
    bullet.align = RichAlign::Center;
    bullet.firstIndent = -200;
    bullet.leftIndent = 410;
    bullet.rightIndent = 60;
    bullet.tabs = {720, 2000};
    bullet.bullet = true;
    bullet.runs = {{"表ソ能 {\\} ", plain}, {"bold\ttab\nline", fancy}, {"€😀 ～", red}};
    bullet.mark = fancy;
    RichParagraph next = bullet;
    next.runs = {{" lead space", plain}};
    RichParagraph empty;
    empty.align = RichAlign::Justify;
    empty.mark = red;
    RichParagraph right = bullet;
    right.align = RichAlign::Right;
    RichText text;
    text.paragraphs = {bullet, next, empty, right};
    return text;
}

// Texts whose paragraphs are empty, alone or beside others, bulleted or not:
// what a box holds after everything in it was deleted and the bullet set.
struct RichTextCase {
    const char* name;
    RichText text;
};
inline std::vector<RichTextCase> EmptyParagraphTexts()
{
    const RichCharFormat plain{"ＭＳ 明朝", 128, 22};
    const auto paragraph = [&](bool bullet, const char* text) {
        RichParagraph p;
        p.bullet = bullet;
        p.mark = plain;
        if (*text)
            p.runs = {{text, plain}};
        return p;
    };
    const auto text = [](std::vector<RichParagraph> paragraphs) {
        RichText t;
        t.paragraphs = std::move(paragraphs);
        return t;
    };
    return {
        {"one empty paragraph", text({paragraph(false, "")})},
        {"one empty bullet", text({paragraph(true, "")})},
        {"two empty bullets", text({paragraph(true, ""), paragraph(true, "")})},
        {"empty bullet after text", text({paragraph(false, "a"), paragraph(true, "")})},
        {"empty bullet before a bullet", text({paragraph(true, ""), paragraph(true, "b")})},
        {"empty bullet between paragraphs", text({paragraph(false, "a"), paragraph(true, ""), paragraph(false, "c")})},
    };
}

}  // namespace jq::test
