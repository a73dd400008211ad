#pragma once
// The frame the breakdown reports share: a flat row list handed over
// before printing, a row cursor moved by NeedData, a new page before each
// table's first row and before a row with a page-break mark, formatting by
// the row's kind, remarks with the sheet reference and a sheet caption set
// at each page start.

#include <QString>

#include "TNodeBase.h"
#include "TQuickRep.h"

namespace jq {

class TJQData;

// Row texts of the model in the GUI's strings.
inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Remarks, and for a table a space and its label + "参照".
QString RemarksWithSheet(const TNodeBase& row);

// The name with its spec after a half-width space, in brackets.
QString NameWithSpec(const TNodeBase& row);

// Row kinds by their printed formatting.
bool IsTotalKind(const TNodeBase& row);
bool IsTitleKind(const TNodeBase& row);

// The sheet caption of the breakdown forms: label + "　" + the table's name,
// empty for a table without a label; null keeps the caption as it was.
void SetSheetCaption(TQRLabel& caption, const TNodeBase* table);

class TBreakdownReport : public TQuickRep {
public:
    using TQuickRep::TQuickRep;

    const TPNodeBaseArray* Rows = nullptr;
    int32_t RowIndex = 0;
    double NameLeft = 0;

    // The row that the current page continues or opens: its table gives the
    // page's captions. (Taking the next row instead would caption a page
    // that a full page spilled onto with the following table.)
    const TNodeBase* CaptionRow() const { return captionRow_; }
    // Its table, or null.
    const TNodeBase* CaptionTable() const;

protected:
    void BeforePrint() override;
    void NeedData(bool& moreData) override;
    // Fills the detail band for one row.
    virtual void FillRow(const TNodeBase& row) = 0;

    // Shared parts of the forms: positions in millimetres from the paper's
    // top-left corner; header captions bold and centred in their box.
    TQRLabel* HeaderLabel(const QString& name, const QString& caption, double x1, double x2, double y,
                          double size = 10);
    TQRShape* HeaderLine(double x1, double x2, double y);
    TQRDrawText* Field(const QString& name, double x1, double x2, double y, double height, Qt::Alignment align,
                       double size);
    // A number cell that sizes itself to its text and keeps its right edge.
    TQRDrawText* NumberField(const QString& name, double right, double y, double height, double size,
                             double width = 20);
    TQRLabel* PageLabel(const QString& name, const QString& caption, double x1, double x2, double y,
                        Qt::Alignment align, const QFont& font);
    void PageRule(double x, double y1, double y2);
    // Two lines 0.4 mm apart in a 1.06 mm strip.
    void DoubleRule(const QString& name, double left, double top, double height);
    void RowRuling(double left, double top, double width, double height);

    TQRDrawText* MeisyoDraw = nullptr;

private:
    const TNodeBase* captionRow_ = nullptr;
};

}  // namespace jq
