/*
 * Joins run texts into paragraph texts, and those into one plain text, each paragraph closed by a
 * newline.
 */
#include "RichText.h"

namespace jq {

std::string RichParagraph::Text() const
{
    std::string text;
    for (const RichRun& run : runs)
        text += run.text;
    return text;
}

std::string RichText::PlainText() const
{
    std::string text;
    for (const RichParagraph& p : paragraphs)
        text += p.Text() + '\n';
    return text;
}

}  // namespace jq
