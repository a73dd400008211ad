// The rows and sections that hold figures, each said with its row or
// section: narrowed until nothing fits, a figure place shows the overflow
// mark and a text place its text, cut, however much the text looks like a
// figure.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "CatalogueDatabase.h"
#include "DrawnTexts.h"
#include "FigureFit.h"
#include "SmallCatalogue.h"
#include "TDataBaseDialog.h"
#include "TMitsumoriForm.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

// Whether a part of a widget shows the overflow mark; fails when it shows
// nothing at all.
bool ShowsTheMark(QWidget& widget, const QRect& part)
{
    // Each piece pairs a painted text with whether it showed whole; only the text matters here.
    const auto pieces = test::RegionPieces(widget, part);
    // An expectation rather than an assertion, since the function returns a value. With no pieces
    // the test is marked failed and the answer is false.
    EXPECT_FALSE(pieces.empty()) << "nothing shown";
    return std::any_of(pieces.begin(), pieces.end(),
                       [](const auto& piece) { return piece.first.startsWith(FigureOverflowText().left(8)); });
}

class FigureRowsAndSections : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App();
        context.services = recorded.Make();
    }

    // Declared before context, whose services are made from it, so it also outlives them.
    test::RecordedServices recorded;
    test::TestWindowContext context;
};

TEST_F(FigureRowsAndSections, TheCataloguesRecordViewHoldsFiguresInItsQuantityPriceAndAmountRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jq.db"));
    // The same digits fill the name, spec, unit and reference. A view that judged by the look of
    // the text would mark those rows too and fail the final list.
    const QString digits = QStringLiteral("1234567890123");
    ASSERT_TRUE(test::WriteCatalogue(path, {{.type1 = QStringLiteral("仮設工事の足場"),
                                             .type2 = QStringLiteral("枠組足場の組立て"),
                                             .name = digits,
                                             .kikaku = digits,
                                             .tani = digits,
                                             .suryo = 123456,
                                             .tanka = 123456 * kPriceScale,
                                             .sansyo = digits}}));
    TDataBaseDialog dialog(context, nullptr, path);
    ASSERT_TRUE(dialog.OpenCatalogue());
    dialog.show();
    // The order matters: the category fills the grid, and the record view then shows the row
    // selected in it.
    dialog.SelectCategory(&dialog.Categories().Root());
    dialog.Grid->selectRow(0);
    QTreeWidget* view = dialog.cxDBVerticalGrid1;
    // A stretched last section would take up the free width and undo the 40 pixels set next.
    view->header()->setStretchLastSection(false);
    view->setColumnWidth(1, 40);
    QApplication::processEvents();

    QStringList figures;
    for (int row = 0; row < view->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = view->topLevelItem(row);
        SCOPED_TRACE(item->text(0).toStdString());
        // An empty value paints nothing, which ShowsTheMark would report as a failure of its own,
        // so each row must have one.
        ASSERT_FALSE(item->text(1).isEmpty());
        // The item's rectangle spans all columns; cutting it to column 1 keeps the row's label out
        // of the check.
        const QRect value = view->visualItemRect(item).intersected(
            QRect(view->header()->sectionViewportPosition(1), 0, view->columnWidth(1), view->viewport()->height()));
        if (ShowsTheMark(*view->viewport(), value))
            figures << item->text(0);
    }
    // The joined labels check both which rows hold figures and their order from top to bottom.
    EXPECT_EQ(figures.join(QLatin1Char(' ')).toStdString(), "数量 単価 金額");
}

TEST_F(FigureRowsAndSections, TheEstimatesTotalsBarHoldsFiguresInItsAmountSectionsOnly)
{
    std::unique_ptr<TJQData> doc = test::MakeDocument();
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    // The table's name is made to look like an amount, yet its section must show cut text and not
    // the mark.
    direct->SetName("1,234,567,890");
    TMitsumoriForm form(doc.get(), context);
    form.resize(1400, 700);
    form.show();
    form.OpenTable(direct);
    form.RefreshView();
    QCoreApplication::sendPostedEvents();
    // The expected figures come from the document rather than the bar, so the bar is not checked
    // against itself.
    const QStringList amounts = {QString::fromStdString(direct->PrevAmountText()),
                                 QString::fromStdString(direct->AmountText()),
                                 QString::fromStdString(direct->AmountDiffText())};

    QHeaderView* totals = form.gridFooter();
    int shown = 0;
    // Every section is narrowed before any is checked, because each resize moves the sections
    // after it.
    for (int section = 0; section < totals->count(); ++section)
        totals->resizeSection(section, 24);
    for (int section = 0; section < totals->count(); ++section) {
        const QString text = form.FooterText(section);
        if (text.isEmpty())
            continue;
        SCOPED_TRACE(text.toStdString());
        const QRect part(totals->sectionViewportPosition(section), 0, totals->sectionSize(section), totals->height());
        // This works both ways: an amount without the mark fails, and so does the name
        // "1,234,567,890" with it.
        EXPECT_EQ(ShowsTheMark(*totals->viewport(), part), amounts.contains(text));
        ++shown;
    }
    // One name and three amounts make 4; without this count, a bar with empty sections would be
    // skipped throughout and pass.
    EXPECT_EQ(shown, 4) << "the table's name and its three amounts";
}

}  // namespace
}  // namespace jq
