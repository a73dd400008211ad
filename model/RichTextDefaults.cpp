#include "RichTextDefaults.h"

#include <initializer_list>

#include "RichText.h"
#include "RtfWriter.h"

namespace jq {

namespace {

// ＭＳ 明朝 11 pt, the memos' body text.
RichCharFormat Mincho11()
{
    RichCharFormat f;
    f.fontName = "ＭＳ 明朝";
    f.charset = 128;
    f.halfPoints = 22;
    return f;
}

// A memo of the given lines in ＭＳ 明朝 11 pt; both fonts in the table, with
// Japanese as the default language.
RichText Memo(std::initializer_list<const char*> lines)
{
    RichText text;
    text.fonts = {RichFont{"ＭＳ 明朝", 128, "modern", 1}, RichFont{"ＭＳ Ｐゴシック", 128, "swiss", 2}};
    for (const char* line : lines) {
        RichParagraph p;
        p.runs.push_back(RichRun{line, Mincho11()});
        p.mark = Mincho11();
        text.paragraphs.push_back(std::move(p));
    }
    return text;
}

}  // namespace

const std::string& DefaultConditionsRtf()
{
    static const std::string rtf = [] {
        RichText text = Memo({"20日締切　翌々月５日払　　保留金率　　　　％",
                              "現金払　　　　　％　　　　でんさい　　　　％　　サイト　　　日"});
        RichParagraph empty;
        empty.mark = Mincho11();
        empty.mark.fontName = "ＭＳ Ｐゴシック";
        empty.mark.halfPoints = 20;
        text.paragraphs.push_back(empty);
        return WriteRtf(text);
    }();
    return rtf;
}

const std::string& DefaultContentsRtf()
{
    static const std::string rtf = WriteRtf(Memo({"別紙内訳書の通り。", "別紙の通り。"}));
    return rtf;
}

}  // namespace jq
