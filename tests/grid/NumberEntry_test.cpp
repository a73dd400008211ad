// Figures typed with Mozc on: the number box and the grids' number cells
// keep the input method off however they are reached or made editable, so
// "-1000" arrives as typed and never as "ー1000".

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <map>

#include "GridTestSupport.h"
#include "NumberBoxWays.h"
#include "NumberEntry.h"
#include "TCellGrid.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TNumEdit.h"
#include "TVRGrid.h"

namespace jq {
namespace {

using Width = test::ComposingInputMethod::Width;

// Types "-1000" through a composing input method into a number box, a sheet and a cell grid, and
// reads back what each one stored; a second test checks the marking of Qt's own boxes without
// typing. The fixture puts the three entries in one active window, because the input method and
// the keys follow the focus. The sheet's texts live in sheetTexts, filled and read through its two
// edit events, while the number box and the cell grid are asked for their own values.
class NumberEntryInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 300);
        auto* box = new QVBoxLayout(&window);
        numEdit = new TNumEdit(&window);
        sheet = new TVRGrid(&window);
        cells = new TCellGrid(&window);
        // The casts give the braced list one element type; without them the three different
        // pointer types could not be deduced.
        for (QWidget* w : {static_cast<QWidget*>(numEdit), static_cast<QWidget*>(sheet), static_cast<QWidget*>(cells)})
            box->addWidget(w);
        sheet->SetColumnCount(4);
        sheet->SetRowCount(4);
        sheet->Columns()->GetItem(2)->SetDataType(dtDouble);
        sheet->OnGetEditText = [this](TVRGrid*, int c, int r, QString& v) { v = sheetTexts[{c, r}]; };
        // The event can also come while the editor is still open. Those calls are passed over, so
        // sheetTexts changes at a commit and not at each typed character.
        sheet->OnSetEditText = [this](TVRGrid* sender, int c, int r, const QString& v) {
            if (!sender->EditorMode())
                sheetTexts[{c, r}] = v;
        };
        cells->SetDatType(2, 2, TDatType::dtDouble);
        cells->SetDatType(3, 2, TDatType::dtInt);
        window.show();
        window.activateWindow();
        // A fatal failure in SetUp makes gtest skip the test body, so no test types into a window
        // without the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Declared before window because members are built in this order and a QWidget needs the
    // application object to exist.
    QApplication& app = test::TestApp();
    QWidget window;
    // The window owns these three as their parent and deletes them with itself.
    TNumEdit* numEdit = nullptr;
    TVRGrid* sheet = nullptr;
    TCellGrid* cells = nullptr;
    std::map<std::pair<int, int>, QString> sheetTexts;
};

TEST_F(NumberEntryInput, AMinusTypedWithMozcOnStaysAMinusHoweverTheEntryIsReached)
{
    // One place to type a number. stored gives the value back as text, so one comparison serves
    // all four; QString::number turns the decimal -1000.0 into "-1000" as well.
    struct Entry {
        const char* name;
        TVRGrid* grid;  // null: the number box
        QPoint cell;
        std::function<QString()> stored;
    };
    const Entry entries[] = {
        {"number box", nullptr, {}, [this] { return numEdit->text(); }},
        {"sheet number column", sheet, {2, 1}, [this] { return sheetTexts[{2, 1}]; }},
        {"cell grid decimal cell", cells, {2, 2}, [this] { return QString::number(cells->GetDatDbl(2, 2)); }},
        {"cell grid whole-number cell", cells, {3, 2}, [this] { return QString::number(cells->GetDatInt(3, 2)); }},
    };
    // The focus widget is looked up at each key, so Return reaches the cell's editor if that has
    // the focus by then.
    auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    auto focusOn = [this](const Entry& e) {
        if (e.grid)
            e.grid->SetSelection({e.cell.x(), e.cell.y(), e.cell.x(), e.cell.y()});
        test::FocusEntry(e.grid ? static_cast<QWidget*>(e.grid) : numEdit);
    };
    for (const Entry& e : entries) {
        QWidget* widget = e.grid ? static_cast<QWidget*>(e.grid) : numEdit;
        // A grid is clicked on its viewport in the middle of the cell, the number box on the
        // widget itself.
        auto click = [&e, widget] {
            if (e.grid)
                QTest::mouseClick(e.grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  e.grid->CellRect(e.cell.x(), e.cell.y()).center());
            else
                QTest::mouseClick(widget, Qt::LeftButton);
        };
        // Every way of reaching the entry is tried with both widths, so one way gives eight runs
        // over the four entries.
        for (const test::EntryWay& way : test::NumberEntryWays(widget, click)) {
            for (const Width width : {Width::LongVowelMark, Width::FullWidth}) {
                SCOPED_TRACE(std::string(e.name) + ", " + way.name + (width == Width::FullWidth ? ", full width" : ""));
                numEdit->clear();
                focusOn(e);
                test::ComposingInputMethod im;
                test::Reach(way, widget, [&] { focusOn(e); });
                EXPECT_FALSE(test::ComposingInputMethod::Accepting()) << "the input method is on";
                // Selecting everything lets the typed text replace what the editor holds. If the
                // focus is not on a line edit, the cast gives null and the step is skipped.
                if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                    edit->selectAll();
                im.TypeWithInputMethodOn(QStringLiteral("-1000"), width);
                // A grid cell is stored at the commit, so it needs Return; the number box is read
                // straight from its text.
                if (e.grid)
                    key(Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(e.stored(), QStringLiteral("-1000"));
            }
        }
    }
}

// Spin and date boxes: Qt's own line edit inside would tell the input
// method it is on; a marked box says off, also after it is made editable.
TEST(NumberEntry, MarkedBoxesAnswerOffAndStayOff)
{
    test::TestApp();
    QWidget window;
    auto* box = new QVBoxLayout(&window);
    auto* plain = new QLineEdit(&window);
    auto* spin = new QSpinBox(&window);
    auto* date = new QDateEdit(&window);
    auto* edit = new QLineEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(spin), static_cast<QWidget*>(date),
                       static_cast<QWidget*>(edit)})
        box->addWidget(w);
    // plain stays unmarked as the counter-check: it must answer on, or the "off" answers of the
    // others would prove nothing.
    for (QWidget* w : {static_cast<QWidget*>(spin), static_cast<QWidget*>(date), static_cast<QWidget*>(edit)})
        MarkNumberEntry(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        QWidget* widget;
        bool accepting;
    } cases[] = {{plain, true}, {spin, false}, {date, false}, {edit, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widget->metaObject()->className());
        c.widget->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(test::ComposingInputMethod::Accepting(), c.accepting);
        // Qt sets a line edit's input method attribute anew in setReadOnly, so this round trip
        // would switch an ordinary one back on.
        edit->setReadOnly(true);
        edit->setReadOnly(false);
        c.widget->setEnabled(false);
        c.widget->setEnabled(true);
        // Disabling a widget takes the focus from it, so it has to be given back before asking
        // again.
        c.widget->setFocus();
        EXPECT_EQ(test::ComposingInputMethod::Accepting(), c.accepting) << "after being made editable";
    }
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(IsNumberEntry(spin));
    // Asks outright for on; the mark has to win over the request.
    SetInputMethodOn(spin, true);
    EXPECT_FALSE(spin->testAttribute(Qt::WA_InputMethodEnabled)) << "a number entry is never switched on";
}

}  // namespace
}  // namespace jq
