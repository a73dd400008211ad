#pragma once
// The frame the breakdown reports share: the flat row list the report
// keeps, a row cursor moved by NeedData, a new page before each table's
// first row and before a row with a page-break mark, the row's texts taken
// from the sheet columns the form's fields print, formatting by the row's
// kind and a sheet caption set at each page start.

#include <QString>
#include <vector>

#include "SheetDefinition.h"
#include "TNodeBase.h"
#include "TQuickRep.h"

namespace jq {

class TJQData;

// Texts of the model in the GUI's strings.
inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A field of the detail band and the sheet column whose text it prints.
struct PrintedField {
    TQRLabel* field = nullptr;
    int column = -1;  // kNoColumn: the field prints nothing
};
inline constexpr int kNoColumn = -1;
// The column when an option prints it, else none.
inline int ColumnIf(bool printed, int column)
{
    return printed ? column : kNoColumn;
}

// Row kinds by their printed formatting.
bool IsTotalKind(const TNodeBase& row);
bool IsTitleKind(const TNodeBase& row);

// The sheet caption of the breakdown forms: label + "　" + the table's name,
// empty for a table without a label; null keeps the caption as it was.
void SetSheetCaption(TQRLabel& caption, const TNodeBase* table);

class TBreakdownReport : public TQuickRep {
public:
    using TQuickRep::TQuickRep;

    // Every row printed, table by table; the document must outlive the
    // report, the list is the report's own.
    TPNodeBaseArray Rows;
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
    // The sheet the detail fields read, in which context, and which column
    // each field prints; a field left out keeps its caption.
    void PrintColumns(const sheets::SheetDefinition& sheet, const sheets::SheetContext& ctx,
                      std::vector<PrintedField> fields);
    // The estimate sheet read by an estimate form: the item texts every one
    // of them prints (the name in MeisyoDraw), then its figures.
    void PrintEstimateColumns(TQRLabel* code, TQRLabel* spec, TQRLabel* unit, TQRLabel* remarks,
                              std::vector<PrintedField> figures);
    // Formats the detail band for one row, its texts already in place.
    virtual void FillRow(const TNodeBase& row) = 0;

    // Shared parts of the forms: positions in millimetres from the paper's
    // top-left corner; header captions bold and centred in their box.
    TQRLabel* HeaderLabel(const QString& name, const QString& caption, double x1, double x2, double y,
                          double size = 10);
    TQRShape* HeaderLine(double x1, double x2, double y);
    TQRDrawText* Field(const QString& name, double x1, double x2, double y, double height, Qt::Alignment align,
                       double size);
    // A number cell that sizes itself to its text and keeps its right edge,
    // within its column from left to right.
    TQRDrawText* NumberField(const QString& name, double left, double right, double y, double height, double size);
    // A figure too wide for its column wraps within it from the top of the
    // row, so that it crosses neither the column's rules nor the ruled line
    // under its row.
    void KeepInRow(TQRLabel& figure);
    TQRLabel* PageLabel(const QString& name, const QString& caption, double x1, double x2, double y,
                        Qt::Alignment align, const QFont& font);
    void PageRule(double x, double y1, double y2);
    // Two lines 0.4 mm apart in a 1.06 mm strip.
    void DoubleRule(const QString& name, double left, double top, double height);
    void RowRuling(double left, double top, double width, double height);

    TQRDrawText* MeisyoDraw = nullptr;

private:
    // The room a wrapped figure has in every row of a page.
    double FigureRoom() const;

    const TNodeBase* captionRow_ = nullptr;
    std::vector<TQRLabel*> rowFigures_;
    double rulingTop_ = -1;
    double rulingStep_ = 0;
    const sheets::SheetDefinition* sheet_ = nullptr;
    sheets::SheetContext ctx_;
    std::vector<PrintedField> fields_;
};

}  // namespace jq
