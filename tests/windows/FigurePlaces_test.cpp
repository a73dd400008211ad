// Which places hold figures is said where they are made, never read off
// the text: codes, specs, units and names that look like figures show as
// texts in every sheet window and dialog, and the figures of a job show
// whole wherever their place is in view, also where the window's edge cuts
// it, and as the overflow mark only where it is too narrow.

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "BillingSheet.h"
#include "CatalogueDatabase.h"
#include "DocTestSupport.h"
#include "DrawnTexts.h"
#include "EstimateSheet.h"
#include "FigureFit.h"
#include "MonthlySheet.h"
#include "SmallCatalogue.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TDataBaseDialog.h"
#include "TDekidakaForm.h"
#include "TMitsumoriForm.h"
#include "TSyogenDialog.h"
#include "TTukibetsuForm.h"
#include "TVRcopyDialog.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

// Texts of text places that read like figures, each wider than its place
// (the name column narrowed as a user may).
struct LikeFigure {
    const char* field;
    const char* text;
};
const LikeFigure kLikeFigures[] = {
    {"規格", "12345678901234567890123"},
    {"単位", "1,234,567"},
    {"単位", "12345678"},
    {"ｺｰﾄﾞ", "1.10.2"},
    {"名称", "(1) 仮設工事"},
    {"名称", "2024,12,01"},
    {"名称", "厚=12 mm"},
    {"名称", "100 V"},
};
constexpr int kNarrowName = 40;

QString Spaceless(QString text)
{
    return text.remove(QLatin1Char(' ')).remove(QChar(0x3000));
}

// The priced job with one row more per text, each billed in month 0.
std::unique_ptr<TJQData> LikeFiguresJob(DocumentMode mode)
{
    auto doc = test::MakeDocument();
    doc->SetStartMonth(TYearMonth(2026, 4));
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    for (const LikeFigure& like : kLikeFigures) {
        TNodeBase* row = test::AddRow(*direct, kNode, "足場");
        const std::string_view field = like.field;
        if (field == "規格")
            row->SetSpec(like.text);
        else if (field == "単位")
            row->SetUnit(like.text);
        else if (field == "ｺｰﾄﾞ")
            row->SetCode(like.text);
        else
            row->SetName(like.text);
        row->SetQuantity(12);
        row->SetPrevQuantity(12);
        row->SetUnitPrice(100);
        row->SetPrevUnitPrice(100);
    }
    doc->SetMode(mode);
    if (mode == DocumentMode::Bill)
        for (int i = 0; i < direct->Count(); ++i)
            direct->ChildNode(i)->SetMonthQuantity(0, 1);
    doc->Recompute();
    return doc;
}

// The overflow marks a window paints, by the class of what painted them;
// the texts it paints whole and the figure-like ones it elides.
struct Painted {
    QStringList marks;
    QStringList whole;
    QStringList elided;
};

Painted Paint(QWidget* window, const std::function<bool(const QWidget*)>& inside = {})
{
    Painted painted;
    for (const test::PaintedPiece& piece : test::PaintedPieces(window)) {
        if (inside && !inside(piece.widget))
            continue;
        const QString owner = QString::fromLatin1(piece.widget->metaObject()->className());
        if (piece.text.contains(FigureOverflowText().left(8)))
            painted.marks << owner;
        else if (piece.text.contains(QChar(0x2026)) && piece.text.contains(QRegularExpression(QStringLiteral("[0-9]"))))
            painted.elided << owner + QStringLiteral(": ") + piece.text;
        else
            painted.whole << Spaceless(piece.text);
    }
    return painted;
}

// Whether a painted text is the start of each text, clipped or wrapped.
void ExpectShownAsTexts(const Painted& painted, const QStringList& texts)
{
    for (const QString& text : texts) {
        const QString full = Spaceless(text);
        const bool shown = std::any_of(painted.whole.begin(), painted.whole.end(), [&](const QString& piece) {
            return !piece.isEmpty() && (full.startsWith(piece) || piece.startsWith(full));
        });
        EXPECT_TRUE(shown) << text.toStdString() << " is not shown as a text";
    }
}

QStringList LikeFigureTexts(const std::vector<std::string_view>& fields)
{
    QStringList texts;
    for (const LikeFigure& like : kLikeFigures)
        if (std::find(fields.begin(), fields.end(), like.field) != fields.end())
            texts << QString::fromUtf8(like.text);
    return texts;
}

// The texts one cell of a grid paints, each with whether it showed whole
// in the part of the cell in view.
std::vector<std::pair<QString, bool>> CellPieces(TVRGrid* grid, int col, int row)
{
    return test::RegionPieces(*grid->viewport(), grid->CellRect(col, row));
}

bool IsMark(const QString& text)
{
    return text.startsWith(FigureOverflowText().left(8));
}

// The column a sheet window shows under a title, by the window's grid.
int ColumnTitled(TVRGrid* grid, const char* title)
{
    for (int col = 0; col < grid->ColCount(); ++col)
        if (grid->Columns()->GetItem(col)->Title() == QString::fromUtf8(title))
            return col;
    return -1;
}

template <class Form>
std::unique_ptr<Form> OpenSheet(TJQData& doc, test::TestWindowContext& context, QSize size)
{
    auto form = std::make_unique<Form>(&doc, context);
    form->resize(size);
    form->show();
    form->OpenTable(doc.GetRoot()->ChildNode(0));
    form->RefreshView();
    QCoreApplication::sendPostedEvents();
    return form;
}

// A sheet window opened on the job's first table, and its grid.
struct Opened {
    std::unique_ptr<QWidget> window;
    TVRGrid* grid;
};
using Opener = std::function<Opened(TJQData&, test::TestWindowContext&)>;

template <class Form>
Opener SheetOpener(const std::function<void(Form&)>& then = {})
{
    return [then](TJQData& doc, test::TestWindowContext& context) {
        std::unique_ptr<Form> form = OpenSheet<Form>(doc, context, QSize(1340, 640));
        if (then)
            then(*form);
        TVRGrid* grid = form->grid();
        return Opened{std::move(form), grid};
    };
}

// Each sheet window: the sheet it shows, the fields of the rows it shows
// and its totals bar, if any.
struct SheetWindow {
    const char* name;
    DocumentMode mode;
    Opener open;
    const sheets::SheetDefinition& sheet;
    std::vector<std::string_view> fields;
    std::function<QHeaderView*(QWidget*)> totals;
};

std::vector<SheetWindow> SheetWindows()
{
    return {
        {"estimate",
         DocumentMode::Estimate,
         SheetOpener<TMitsumoriForm>(),
         sheets::EstimateSheet(),
         {"規格", "単位", "ｺｰﾄﾞ", "名称"},
         [](QWidget* w) { return static_cast<TMitsumoriForm*>(w)->gridFooter(); }},
        // The contract columns start out of view.
        {"billing",
         DocumentMode::Bill,
         SheetOpener<TDekidakaForm>([](TDekidakaForm& form) { form.grid()->SetLeftCol(sheets::billing::kSpec); }),
         sheets::BillingSheet(),
         {"規格", "単位", "名称"},
         nullptr},
        {"monthly",
         DocumentMode::Bill,
         SheetOpener<TTukibetsuForm>(),
         sheets::MonthlySheet(sheets::monthly::ValueKind::MonthAmount),
         {"規格", "単位", "名称"},
         nullptr},
    };
}

class FigurePlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App();
        context.services = recorded.Make();
        context.services.today = [] { return TYearMonth(2026, 4, 17); };  // month 0
    }

    test::RecordedServices recorded;
    test::TestWindowContext context;
};

TEST_F(FigurePlaces, TextsLikeFiguresShowAsTextsInEverySheetWindow)
{
    for (const SheetWindow& w : SheetWindows()) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<TJQData> doc = LikeFiguresJob(w.mode);
        const Opened opened = w.open(*doc, context);
        TVRGrid* grid = opened.grid;
        const int name = ColumnTitled(grid, "名称");
        ASSERT_GE(name, 0);
        grid->SetColWidths(name, kNarrowName);
        if (const int code = ColumnTitled(grid, "ｺｰﾄﾞ"); code >= 0)
            ASSERT_LT(QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("1.10.2")),
                      grid->ColWidths(code) + 20);
        QCoreApplication::sendPostedEvents();
        // Every cell of a text column in view.
        Painted painted;
        for (int col = 0; col < grid->ColCount(); ++col) {
            if (w.sheet.At(col)->numeric)
                continue;
            for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
                const QRect cell = grid->CellRect(col, row);
                if (cell.isEmpty() || cell.left() >= grid->viewport()->width() ||
                    cell.top() >= grid->viewport()->height())
                    continue;
                for (const auto& [text, whole] : CellPieces(grid, col, row)) {
                    if (IsMark(text))
                        painted.marks << QStringLiteral("column %1 row %2").arg(col).arg(row);
                    else
                        painted.whole << Spaceless(text);
                }
            }
        }
        EXPECT_TRUE(painted.marks.isEmpty()) << painted.marks.join(QLatin1Char(' ')).toStdString();
        ExpectShownAsTexts(painted, LikeFigureTexts(w.fields));
    }
}

// The figures panel holds figures, a quantity with its unit too: a unit
// that starts with a digit makes it no less a figure, shown whole or as
// the mark, never elided.
TEST_F(FigurePlaces, APanelsQuantityWithItsUnitShowsWholeOrTheMark)
{
    std::unique_ptr<TJQData> doc = LikeFiguresJob(DocumentMode::Estimate);
    auto form = OpenSheet<TMitsumoriForm>(*doc, context, QSize(1340, 640));
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    for (int i = 0; i < direct->Count(); ++i) {
        if (direct->ChildNode(i)->UnitText() != "1,234,567")
            continue;
        direct->ChildNode(i)->SetQuantity(12345678);
        form->grid()->SetRow(i + form->grid()->FixedRows());
        form->UpdateInfoPanel();
        QCoreApplication::sendPostedEvents();
        const QString quantity = QStringLiteral("12345678.000 1,234,567");
        ASSERT_GT(form->infoPanel()->fontMetrics().horizontalAdvance(quantity), form->infoPanel()->columnWidth(1) - 8);
        const Painted painted = Paint(form.get(), [&](const QWidget* w) { return w == form->infoPanel(); });
        EXPECT_TRUE(painted.elided.isEmpty()) << painted.elided.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(painted.marks.isEmpty()) << "the quantity with its unit is too wide for the panel";
        return;
    }
    FAIL() << "no row of unit 1,234,567";
}

TEST_F(FigurePlaces, TextsLikeFiguresShowAsTextsInTheDialogs)
{
    std::unique_ptr<TJQData> doc = LikeFiguresJob(DocumentMode::Bill);
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);

    // The invoice wizard's account lines: work-type and account codes and
    // the description are texts.
    TKanjyoNode& account = doc->Kanjyos[0];
    account.WorkTypeCode[0] = "123456789012";
    account.AccountCode[0] = "1234567890";
    account.BearerCode[0] = "1.10.2.3.4.5";
    account.Description[0] = "1,234,567,890,123,456";
    account.Amount[0] = 1000;
    {
        SCOPED_TRACE("invoice wizard");
        TSyogenDialog dialog(*doc, context);
        dialog.SetMonth(0);
        dialog.show();
        dialog.pageControl()->setCurrentIndex(4);
        QCoreApplication::sendPostedEvents();
        const Painted painted = Paint(dialog.pageControl()->currentWidget());
        EXPECT_TRUE(painted.marks.isEmpty()) << painted.marks.join(QLatin1Char(' ')).toStdString();
        ExpectShownAsTexts(painted, {QStringLiteral("123456789012"), QStringLiteral("1234567890"),
                                     QStringLiteral("1.10.2.3.4.5"), QStringLiteral("1,234,567,890,123,456")});
    }
    {
        SCOPED_TRACE("extraction list");
        TVRcopyDialog dialog;
        std::vector<TNodeBase*> rows;
        for (int i = 0; i < direct->Count(); ++i)
            rows.push_back(direct->ChildNode(i));
        direct->ChildNode(3)->SetCode("1.10.2.3.4.5.6.7.8");
        dialog.AddRows(doc.get(), rows, 0);
        dialog.show();
        QCoreApplication::sendPostedEvents();
        const Painted painted = Paint(&dialog);
        EXPECT_TRUE(painted.marks.isEmpty()) << painted.marks.join(QLatin1Char(' ')).toStdString();
        ExpectShownAsTexts(painted, {QStringLiteral("1.10.2.3.4.5.6.7.8"), QStringLiteral("2024,12,01")});
    }
    {
        SCOPED_TRACE("catalogue");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jq.db"));
        const QStringList texts = {QStringLiteral("(1) 仮設工事の足場の組立て"),
                                   QStringLiteral("12345678901234567890123"), QStringLiteral("1,234,567")};
        ASSERT_TRUE(test::WriteCatalogue(path, {{.type1 = QStringLiteral("仮設"),
                                                 .name = texts[0],
                                                 .kikaku = texts[1],
                                                 .tani = texts[2],
                                                 .suryo = 1,
                                                 .tanka = 100 * kPriceScale}}));
        TDataBaseDialog dialog(context, nullptr, path);
        Painted painted;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.Grid->selectRow(0);
            // Narrowed as a user may: the grid's texts no longer fit.
            for (int col = 0; col < dialog.Grid->model()->columnCount(); ++col)
                dialog.Grid->setColumnWidth(col, 36);
            QCoreApplication::sendPostedEvents();
            painted = Paint(&dialog);
            dialog.reject();
        });
        dialog.ExecuteInsert(doc.get(), direct, 0);
        EXPECT_TRUE(painted.marks.isEmpty()) << painted.marks.join(QLatin1Char(' ')).toStdString();
    }
}

// Where the window's edge cuts a figure's cell or a total's section, the
// figure stands whole in the part in view where it fits there, and the
// mark stands only where it does not: as the window is narrowed step by
// step, every figure cell and total cut by the edge is checked against
// the figure it shows when the window is wide enough for all.
TEST_F(FigurePlaces, FiguresCutByTheWindowsEdgeShowWholeWhereTheyFit)
{
    for (const SheetWindow& w : SheetWindows()) {
        SCOPED_TRACE(w.name);
        auto doc = test::MakeDocument();
        doc->SetStartMonth(TYearMonth(2026, 4));
        doc->SetMode(w.mode);
        if (w.mode == DocumentMode::Bill)
            doc->GetRoot()->ChildNode(0)->ChildNode(0)->SetMonthQuantity(0, 1);
        doc->Recompute();
        const Opened opened = w.open(*doc, context);
        QWidget* form = opened.window.get();
        TVRGrid* grid = opened.grid;
        QFont bold = grid->font();
        bold.setBold(true);
        const QFontMetrics widest(bold);

        // Every figure as the window shows it with room for all.
        form->resize(9000, 640);
        QCoreApplication::sendPostedEvents();
        std::map<std::pair<int, int>, QString> figures;
        for (int col = grid->LeftCol(); col < grid->ColCount(); ++col)
            for (int row = grid->TopRow(); row < grid->RowCount() && !grid->CellRect(col, row).isEmpty(); ++row)
                if (w.sheet.At(col)->numeric)
                    for (const auto& [text, whole] : CellPieces(grid, col, row))
                        figures[{col, row}] = text;

        int cells = 0;
        int sections = 0;
        for (int width = 1340; width >= 600; width -= 17) {
            SCOPED_TRACE(width);
            form->resize(width, 640);
            QCoreApplication::sendPostedEvents();
            const int edge = grid->viewport()->width();
            for (const auto& [at, figure] : figures) {
                const auto [col, row] = at;
                const QRect cell = grid->CellRect(col, row);
                if (cell.isEmpty() || cell.left() >= edge || cell.left() + cell.width() <= edge ||
                    cell.top() >= grid->viewport()->height())
                    continue;
                SCOPED_TRACE(::testing::Message()
                             << "column " << col << ", row " << row << ": " << figure.toStdString());
                const auto pieces = CellPieces(grid, col, row);
                const bool fits = edge - cell.left() - 6 >= widest.horizontalAdvance(figure);
                if (pieces.empty() && !fits)
                    continue;  // a sliver in view, too narrow for the mark too
                ASSERT_EQ(pieces.size(), 1u);
                if (fits) {
                    EXPECT_EQ(pieces[0], std::make_pair(figure, true)) << "the figure fits in the part in view";
                    ++cells;
                } else if (!IsMark(pieces[0].first)) {
                    EXPECT_EQ(pieces[0], std::make_pair(figure, true));
                }
            }
            QHeaderView* totals = w.totals ? w.totals(form) : nullptr;
            for (int section = 0; totals && section < totals->count(); ++section) {
                const QString figure = totals->model()->headerData(section, Qt::Horizontal).toString();
                const int left = totals->sectionViewportPosition(section);
                const QRect shown =
                    QRect(left, 0, totals->sectionSize(section), totals->height()) & totals->viewport()->rect();
                if (section < 2 || section > 4 || shown.isEmpty() || figure.isEmpty())
                    continue;
                SCOPED_TRACE(::testing::Message() << "total " << section << ": " << figure.toStdString());
                const auto pieces = test::RegionPieces(*totals->viewport(), shown);
                const int margin = totals->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, totals);
                if (shown.width() < totals->sectionSize(section) &&
                    shown.width() - 2 * margin < DigitWidth(QFontMetrics(totals->font()))) {
                    EXPECT_TRUE(pieces.empty()) << "a sliver of a total in view, too narrow for a digit";
                    continue;
                }
                ASSERT_EQ(pieces.size(), 1u);
                if (shown.width() - 2 * margin >= QFontMetrics(totals->font()).horizontalAdvance(figure)) {
                    EXPECT_EQ(pieces[0], std::make_pair(figure, true)) << "the total fits in the part in view";
                    sections += shown.width() < totals->sectionSize(section);
                } else {
                    EXPECT_TRUE(IsMark(pieces[0].first));
                }
            }
        }
        EXPECT_GT(cells, 0) << "no figure cut by the edge was shown";
        if (w.totals)
            EXPECT_GT(sections, 0) << "no total cut by the edge was shown";
    }
}

}  // namespace
}  // namespace jq
