// The widest figures a job can hold, in every sheet window (at the root
// and in a table) and every dialog that shows figures: each figure painted
// shows whole or as the overflow mark, never the digits that happen to fit,
// whatever kind of cell, label, bar or list holds it.

#include <QAbstractItemView>
#include <QRegularExpression>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "CatalogueDatabase.h"
#include "DrawnTexts.h"
#include "NodeFixtures.h"
#include "SmallCatalogue.h"
#include "TDataBaseDialog.h"
#include "TDekidakaForm.h"
#include "FigureFit.h"
#include "THyoushiDialog.h"
#include "TMitsumoriForm.h"
#include "TMonthChangeDlg.h"
#include "TSyogenDialog.h"
#include "TTukibetsuForm.h"
#include "TVRcopyDialog.h"
#include "Values.h"
#include "WideJob.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

using test::WideJob;

// A text as the program shows a figure: digits with separators and point,
// a sign or △ ▲, ¥ or 円, %, brackets; "別解除=" before one, a rate in
// brackets after it ("1,000(10%)") and a unit ("1.5 m2") count too.
bool FigureLike(const QString& text)
{
    static const QRegularExpression figure(
        QStringLiteral("^(?:[^=\\s]+=)?\\s*[(]?[-−△▲]?[¥￥]?[-−△▲]?[0-9][0-9,.]*(?:[eE][-+]?[0-9]+)?(?:円|%)?[)]?"
                       "(?:[(][0-9.%\\s]*[)])?(?: +(?:m2|t|式|m?))?\\s*$"));
    return figure.match(text).hasMatch();
}

struct Reading {
    QStringList cut;    // "widget: figure" for each figure shown in part
    QStringList whole;  // the figures shown whole
    int marks = 0;      // overflow marks drawn
};

// Each widget of the window painted alone at its own size, so that a
// figure running past a widget's edge or its cell's clip is caught.
void Read(QWidget* window, Reading& reading)
{
    for (const test::PaintedPiece& piece : test::PaintedPieces(window)) {
        // An elided figure is a part of it too.
        const QString elided = QString(piece.text).remove(QChar(0x2026));
        if (piece.text.contains(FigureOverflowText().left(8)))
            ++reading.marks;
        else if (!FigureLike(elided))
            continue;
        else if (piece.whole && elided == piece.text)
            reading.whole << piece.text;
        else
            reading.cut << QString::fromLatin1(piece.widget->metaObject()->className()) + QStringLiteral(": ") +
                               piece.text;
    }
}

// The number formats a user may choose: the program's, and grouped ones
// with the accounts' minus marks and a yen mark.
struct Formats {
    const char* name;
    const char* suryo;
    const char* mSuryo;
    const char* money;
};
const Formats kFormats[] = {
    {"program's formats", "0.000", "0.0", "#,##0.0"},
    {"grouped, △ ▲ and ¥", "#,##0.000;△#,##0.000", "#,##0.0;▲#,##0.0", "¥#,##0;△¥#,##0"},
};

class WideFigures : public ::testing::Test {
protected:
    void SetUp() override { test::App(); }

    // Reads the window under each format; each must show at least one wide
    // figure, whole or as the mark, and none in part.
    void Check(const std::string& name, DocumentMode mode,
               const std::function<void(QWidget*&, TJQData&, test::TestWindowContext&, Reading&)>& open)
    {
        for (const Formats& f : kFormats) {
            SCOPED_TRACE(name + ", " + f.name);
            test::FormatGuard formats(f.suryo, f.mSuryo, f.money);
            test::TestWindowContext context;
            context.services = recorded.Make();
            context.services.today = [] { return TYearMonth(2026, 6, 17); };  // month 2
            std::unique_ptr<TJQData> doc = WideJob(mode);
            Reading reading;
            QWidget* window = nullptr;
            open(window, *doc, context, reading);
            std::unique_ptr<QWidget> owned(window);
            EXPECT_TRUE(reading.cut.isEmpty()) << reading.cut.join(QLatin1Char('\n')).toStdString();
            bool wide = reading.marks > 0;
            for (const QString& figure : reading.whole)
                wide |= figure.count(QRegularExpression(QStringLiteral("[0-9]"))) >= 13;
            EXPECT_TRUE(wide) << "no wide figure shown: " << reading.whole.join(QLatin1Char(' ')).toStdString();
        }
    }

    test::RecordedServices recorded;
};

// The root and 直接工事費 of a sheet window, each with its panel filled
// for its first rows.
template <class Form>
void ReadSheetTables(Form& form, TJQData& doc, Reading& reading, const std::function<void(Form&)>& before)
{
    for (TNodeBase* table : {doc.GetRoot(), doc.GetRoot()->ChildNode(0)}) {
        form.OpenTable(table);
        form.RefreshView();
        if (before)
            before(form);
        for (int row = 1; row <= 3 && row < form.grid()->RowCount(); ++row) {
            form.grid()->SetRow(row);
            if constexpr (requires { form.MarkInfoDirty(); })
                form.MarkInfoDirty();
            form.UpdateInfoPanel();
            QCoreApplication::sendPostedEvents();
            Read(&form, reading);
        }
    }
}

// A sheet window of the size a maximised window has on a 1366 × 768
// screen, read at the default zoom and three steps in (the estimate's
// panel zooms too).
template <class Form>
void ReadSheetWindow(QWidget*& window, TJQData& doc, test::TestWindowContext& context, Reading& reading,
                     const std::function<void(Form&)>& before = {})
{
    auto* form = new Form(&doc, context);
    window = form;
    form->resize(1340, 640);
    form->show();
    for (int zoom = 0; zoom < 4; ++zoom) {
        if (zoom > 0)
            form->ZoomIn();
        ReadSheetTables(*form, doc, reading, before);
    }
}

TEST_F(WideFigures, ShowWholeOrAsTheMarkInEverySheetWindow)
{
    Check("estimate", DocumentMode::Estimate,
          [](QWidget*& w, TJQData& d, auto& c, Reading& r) { ReadSheetWindow<TMitsumoriForm>(w, d, c, r); });
    Check("billing", DocumentMode::Bill, [](QWidget*& w, TJQData& d, auto& c, Reading& r) {
        ReadSheetWindow<TDekidakaForm>(w, d, c, r, [&r](TDekidakaForm& form) {
            for (int month : {0, 1, 2}) {
                form.SetMonth(month);
                Read(&form, r);
            }
        });
    });
    for (int kind = 0; kind < sheets::monthly::kValueKindCount; ++kind) {
        const auto valueKind = static_cast<sheets::monthly::ValueKind>(kind);
        Check(std::string("monthly ") + sheets::monthly::ValueKindName(valueKind), DocumentMode::Bill,
              [valueKind](QWidget*& w, TJQData& d, auto& c, Reading& r) {
                  ReadSheetWindow<TTukibetsuForm>(w, d, c, r,
                                                  [valueKind](TTukibetsuForm& form) { form.SetValueKind(valueKind); });
              });
    }
}

TEST_F(WideFigures, ShowWholeOrAsTheMarkInEveryDialog)
{
    // The invoice cover wizard: its progress, contract and account grids,
    // each page as the wizard shows it.
    for (int page : {1, 2, 4}) {
        Check("invoice wizard page " + std::to_string(page), DocumentMode::Bill,
              [page](QWidget*& w, TJQData& d, auto& c, Reading& r) {
                  auto* dialog = new TSyogenDialog(d, c);
                  w = dialog;
                  dialog->SetMonth(2);
                  dialog->show();
                  dialog->pageControl()->setCurrentIndex(page);
                  QCoreApplication::sendPostedEvents();
                  Read(dialog->pageControl()->currentWidget(), r);
              });
    }
    Check("estimate cover", DocumentMode::Estimate, [](QWidget*& w, TJQData& d, auto& c, Reading& r) {
        auto* dialog = new THyoushiDialog(d, c);
        w = dialog;
        dialog->LoadFromDocument();
        dialog->show();
        Read(dialog, r);
    });
    Check("month chooser", DocumentMode::Bill, [](QWidget*& w, TJQData& d, auto&, Reading& r) {
        auto* dialog = new TMonthChangeDlg;
        w = dialog;
        dialog->Fill(d, 2);
        dialog->show();
        Read(dialog, r);
    });
    Check("extraction list", DocumentMode::Bill, [](QWidget*& w, TJQData& d, auto&, Reading& r) {
        auto* dialog = new TVRcopyDialog;
        w = dialog;
        TNodeBase* direct = d.GetRoot()->ChildNode(0);
        dialog->AddRows(&d, {direct->ChildNode(0), direct->ChildNode(1), direct->ChildNode(2)}, 2);
        Read(dialog, r);
    });
    Check("catalogue", DocumentMode::Estimate, [](QWidget*&, TJQData& d, auto& c, Reading& r) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jq.db"));
        // The widest a record holds: its amount still in 64 bits of
        // ten-thousandths of a yen.
        ASSERT_TRUE(test::WriteCatalogue(path, {{.type1 = QStringLiteral("鉄筋"),
                                                 .type2 = QStringLiteral("加工"),
                                                 .name = QStringLiteral("異形鉄筋"),
                                                 .tani = QStringLiteral("t"),
                                                 .suryo = 99999999.9999,
                                                 .tanka = 922 * kPriceScale}}));
        TDataBaseDialog dialog(c, nullptr, path);
        QTimer::singleShot(0, &dialog, [&] {
            dialog.Grid->selectRow(0);
            QCoreApplication::sendPostedEvents();
            Read(&dialog, r);
            dialog.reject();
        });
        dialog.ExecuteInsert(&d, d.GetRoot()->ChildNode(0), 0);
    });
}

}  // namespace
}  // namespace jq
