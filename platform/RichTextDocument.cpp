/*
 * Turns RichText into the blocks, text fragments and disc lists of a QTextDocument and back again.
 * Filling goes from paragraph to block and from run to inserted text, with the ToQt overloads
 * converting the formats; reading walks blocks and fragments through the FromQt overloads. What Qt
 * has no field for travels as properties: the character set on the character format, the font
 * table on the document. Both directions need the same unitsPerPoint, or indents and tab stops
 * come back scaled.
 */
#include "RichTextDocument.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QVariantList>

#include <cmath>

#include "RtfReader.h"
#include "RtfWriter.h"

namespace jq {

namespace {

// The character set a font was named with, which Qt has no place for.
constexpr int kCharsetProperty = QTextFormat::UserProperty + 0x1210;
// The font table read with the text, so that writing back keeps it.
constexpr const char* kFontTableProperty = "jqRichFonts";
// Shift-JIS, for fonts chosen in the editor.
constexpr int kJapaneseCharset = 128;

// A twip is a twentieth of a point: 720 twips are 36 points.
double Points(int twips)
{
    return twips / 20.0;
}
// Rounds to the nearest twip, so that floating-point noise from Points and the unit scaling does
// not shift a value: 35.9999 points still give 720.
int Twips(double points)
{
    return static_cast<int>(std::lround(points * 20.0));
}

QString ToQt(const std::string& utf8)
{
    QString s = QString::fromStdString(utf8);
    // Qt starts a new block at these; inside a paragraph they are line breaks.
    for (QChar& c : s)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
            c = QChar::LineSeparator;
    return s;
}

std::string FromQt(QString s)
{
    s.replace(QChar::LineSeparator, u'\n');
    // Qt keeps this character where an inline object such as an image stands. A fragment of
    // nothing else becomes empty here, and FromTextDocument then skips it.
    s.remove(QChar::ObjectReplacementCharacter);
    return s.toStdString();
}

QTextCharFormat ToQt(const RichCharFormat& f)
{
    QTextCharFormat q;
    q.setFontFamilies(QStringList{QString::fromStdString(f.fontName)});
    q.setFontPointSize(f.halfPoints / 2.0);
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    q.setFontUnderline(f.underline);
    // A negative colour sets no foreground at all, so the text is drawn in the default colour;
    // FromQt in turn reads a colour only where a brush was set.
    if (f.color >= 0)
        q.setForeground(QColor::fromRgb(static_cast<QRgb>(f.color)));
    q.setProperty(kCharsetProperty, f.charset);
    return q;
}

RichCharFormat FromQt(const QTextCharFormat& q, const QTextDocument& doc)
{
    RichCharFormat f;
    const QStringList families = q.fontFamilies().toStringList();
    // Text without a font family of its own, such as text typed into an empty document, takes the
    // document's default font, as does the size below.
    f.fontName = (families.isEmpty() || families.front().isEmpty() ? doc.defaultFont().family() : families.front())
                     .toStdString();
    f.charset = q.hasProperty(kCharsetProperty) ? q.intProperty(kCharsetProperty) : kJapaneseCharset;
    const double points = q.fontPointSize() > 0 ? q.fontPointSize() : doc.defaultFont().pointSizeF();
    // Sizes are whole half points: 10.5 points become 21.
    f.halfPoints = std::clamp(static_cast<int>(std::lround(points * 2)), kRichMinHalfPoints, kRichMaxHalfPoints);
    f.bold = q.fontWeight() >= QFont::DemiBold;
    f.italic = q.fontItalic();
    f.underline = q.fontUnderline();
    // The mask drops the alpha byte, so opaque 0xFF112233 is kept as 0x112233 and never turns
    // negative.
    if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush)
        f.color = static_cast<int32_t>(q.foreground().color().rgb() & 0xFFFFFF);
    return f;
}

QTextBlockFormat ToQt(const RichParagraph& p, double unitsPerPoint)
{
    // With unitsPerPoint 2, an indent of 720 twips is 36 points and so 72 units.
    const auto units = [unitsPerPoint](int twips) { return Points(twips) * unitsPerPoint; };
    QTextBlockFormat q;
    constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    // The table's order must follow the numeric values of RichAlign; the mask keeps the index
    // within its four entries.
    q.setAlignment(kAlign[static_cast<int>(p.align) & 3]);
    q.setTextIndent(units(p.firstIndent));
    q.setLeftMargin(units(p.leftIndent));
    q.setRightMargin(units(p.rightIndent));
    QList<QTextOption::Tab> tabs;
    for (int tab : p.tabs)
        tabs.append(QTextOption::Tab(units(tab), QTextOption::LeftTab));
    q.setTabPositions(tabs);
    return q;
}

void FromQt(const QTextBlockFormat& q, RichParagraph& p, double unitsPerPoint)
{
    // The mask takes away the vertical flags, and an alignment with none of the three flags tested
    // below reads as left.
    const Qt::Alignment align = q.alignment() & Qt::AlignHorizontal_Mask;
    p.align = align & Qt::AlignRight     ? RichAlign::Right
              : align & Qt::AlignHCenter ? RichAlign::Center
              : align & Qt::AlignJustify ? RichAlign::Justify
                                         : RichAlign::Left;
    // Undoes the scaling of ToQt, so unitsPerPoint must not be zero. The clamp bounds margins that
    // were set in Qt rather than read from our text.
    auto twips = [unitsPerPoint](double units) {
        return std::clamp(Twips(units / unitsPerPoint), -kRichMaxTwips, kRichMaxTwips);
    };
    p.firstIndent = twips(q.textIndent());
    p.leftIndent = twips(q.leftMargin());
    p.rightIndent = twips(q.rightMargin());
    // Just the position of a tab survives, not its type; negative positions become 0 and tabs past
    // kRichMaxTabs are dropped.
    for (const QTextOption::Tab& tab : q.tabPositions())
        if (p.tabs.size() < kRichMaxTabs)
            p.tabs.push_back(std::clamp(twips(tab.position), 0, kRichMaxTwips));
}

}  // namespace

void ToTextDocument(const RichText& text, QTextDocument& doc, double unitsPerPoint)
{
    doc.clear();
    // Each font is stored as name, character set, family and pitch; FromTextDocument picks them
    // out by these positions, so both must change together.
    QVariantList fonts;
    for (const RichFont& f : text.fonts)
        fonts.append(QVariant(
            QVariantList{QString::fromStdString(f.name), f.charset, QString::fromStdString(f.family), f.pitch}));
    doc.setProperty(kFontTableProperty, fonts);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    QTextList* list = nullptr;
    for (std::size_t i = 0; i < text.paragraphs.size(); ++i) {
        const RichParagraph& p = text.paragraphs[i];
        // A cleared document still has one empty block. The first paragraph formats that block,
        // since inserting one would leave a blank line on top.
        if (i == 0) {
            cursor.setBlockFormat(ToQt(p, unitsPerPoint));
            cursor.setBlockCharFormat(ToQt(p.mark));
        } else {
            cursor.insertBlock(ToQt(p, unitsPerPoint), ToQt(p.mark));
        }
        // Neighbouring bulleted paragraphs share one list and a plain paragraph ends it: bullet,
        // bullet, plain, bullet makes two lists.
        if (!p.bullet)
            list = nullptr;
        else if (list)
            list->add(cursor.block());
        else
            list = cursor.createList(QTextListFormat::ListDisc);
        for (const RichRun& run : p.runs)
            cursor.insertText(ToQt(run.text), ToQt(run.format));
    }
    cursor.endEditBlock();
}

RichText FromTextDocument(const QTextDocument& doc, double unitsPerPoint)
{
    RichText text;
    for (const QVariant& entry : doc.property(kFontTableProperty).toList()) {
        const QVariantList f = entry.toList();
        // Entries without the four fields are skipped, and a document that was never filled from
        // RichText gives an empty font table.
        if (f.size() == 4)
            text.fonts.push_back(
                RichFont{f[0].toString().toStdString(), f[1].toInt(), f[2].toString().toStdString(), f[3].toInt()});
    }
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        RichParagraph p;
        FromQt(block.blockFormat(), p, unitsPerPoint);
        // Membership of any list counts as a bullet, whatever the list's style.
        p.bullet = block.textList() != nullptr;
        p.mark = FromQt(block.charFormat(), doc);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            RichRun run{FromQt(fragment.text()), FromQt(fragment.charFormat(), doc)};
            if (run.text.empty())
                continue;
            // Qt starts a new fragment at differences that RichCharFormat may not hold. Neighbours
            // that compare equal are joined again, so "ab" and "cd" in one format give the single
            // run "abcd".
            if (!p.runs.empty() && p.runs.back().format == run.format)
                p.runs.back().text += run.text;
            else
                p.runs.push_back(std::move(run));
        }
        // An empty block is kept as a paragraph without runs, so blank lines survive.
        text.paragraphs.push_back(std::move(p));
    }
    return text;
}

bool RtfToTextDocument(std::string_view rtf, QTextDocument& doc, QString* error, double unitsPerPoint)
{
    RichText text;
    std::string why;
    // Reads into a local text first, because ToTextDocument begins by clearing the document.
    if (!ReadRtf(rtf, text, why)) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    ToTextDocument(text, doc, unitsPerPoint);
    return true;
}

std::string TextDocumentToRtf(const QTextDocument& doc, double unitsPerPoint)
{
    return WriteRtf(FromTextDocument(doc, unitsPerPoint));
}

}  // namespace jq
