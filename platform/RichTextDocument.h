#pragma once
// Our rich text on a QTextDocument, for the memo editors and the printed
// covers: runs become character formats, paragraphs blocks, bullets a disc
// list. Indents and tab stops are in points on the Qt side, which is what
// the 72 dpi report layout measures in.

#include <QString>
#include <QTextDocument>

#include <string>
#include <string_view>

#include "RichText.h"

namespace jq {

// Replaces the document's content with the text.
void ToTextDocument(const RichText& text, QTextDocument& doc);
// The document's content, with the font table it was filled with.
RichText FromTextDocument(const QTextDocument& doc);

// RTF straight to and from a document; a refused RTF leaves the document
// as it was and gives the reason.
bool RtfToTextDocument(std::string_view rtf, QTextDocument& doc, QString* error = nullptr);
std::string TextDocumentToRtf(const QTextDocument& doc);

}  // namespace jq
