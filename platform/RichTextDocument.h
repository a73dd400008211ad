#pragma once
// Our rich text on a QTextDocument, for the memo editors and the printed
// covers: runs become character formats, paragraphs blocks, bullets a disc
// list. Indents and tab stops are points times unitsPerPoint on the Qt
// side: 1 for the 72 dpi report layout, the screen's pixels per point for an
// editor, so that a paragraph shows indented as it prints.

#include <QString>
#include <QTextDocument>

#include <string>
#include <string_view>

#include "RichText.h"

namespace jq {

// Replaces the document's content with the text.
void ToTextDocument(const RichText& text, QTextDocument& doc, double unitsPerPoint = 1);
// The document's content, with the font table it was filled with.
RichText FromTextDocument(const QTextDocument& doc, double unitsPerPoint = 1);

// RTF straight to and from a document; a refused RTF leaves the document
// as it was and gives the reason.
bool RtfToTextDocument(std::string_view rtf, QTextDocument& doc, QString* error = nullptr, double unitsPerPoint = 1);
std::string TextDocumentToRtf(const QTextDocument& doc, double unitsPerPoint = 1);

}  // namespace jq
