// Typed figures through every number entry as a user types them: a text
// holding letters, a comma that separates no group of three digits or a
// space inside the figure is refused with its message and changes nothing;
// the accounts' minus marks read as a minus, group separators, spaces and
// yen marks around the figure are passed over, and a blank entry counts
// as 0. Pasted into the sheets' number cells, the same texts are refused
// without a box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <optional>

#include "BillingSheet.h"
#include "CatalogueDatabase.h"
#include "NodeFixtures.h"
#include "NumberBoxWays.h"
#include "SmallCatalogue.h"
#include "TDataBaseDialog.h"
#include "TDekidakaForm.h"
#include "TMitsumoriForm.h"
#include "TNode.h"
#include "TNumEdit.h"
#include "TSyogenDialog.h"
#include "TVRGrid.h"
#include "Values.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

struct Typed {
    const char* text;
    std::optional<double> value;  // none: refused
};

const Typed kTyped[] = {
    {"12m2", std::nullopt},
    {"abc", std::nullopt},
    {"3本", std::nullopt},
    {"12,5", std::nullopt},
    {"1,5", std::nullopt},
    {"1,2,3", std::nullopt},
    {"1.000,50", std::nullopt},
    {"12,34,567", std::nullopt},
    {"1,0000", std::nullopt},
    {"12 34", std::nullopt},
    {"5円5", std::nullopt},
    {"1 e 5", std::nullopt},
    {"¥", std::nullopt},
    {"円", std::nullopt},
    {",", std::nullopt},
    {"△1000", -1000},
    {"▲250", -250},
    {"１，２３４円", 1234},
    {"¥5,000", 5000},
    {"1,234,567", 1234567},
    {"1,234.5", 1234.5},
    {"12,345円", 12345},
    {"¥ 5,000", 5000},
    {"-1,000", -1000},
    {"１２，３４５", 12345},
    {"△1,000", -1000},
    {"", 0},
    {"  ", 0},
    {" 42 ", 42},
};

bool Blank(const char* text)
{
    return QString::fromUtf8(text).trimmed().isEmpty();
}

constexpr double kBefore = 7;

// One key per character, as a keyboard sends it; a character beyond ASCII
// comes as the text of an unknown key. Each key goes where the focus is by
// then (a grid hands the keys to its open editor).
void TypeKeys(const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const char latin = c.toLatin1();
        if (latin > 0 && c.unicode() < 0x80)
            QTest::keyClick(focus, latin);
        else
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Key(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Over what the open editor shows: F2 has opened it with the stored text.
void ReplaceInEditor(const QString& text)
{
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor opened";
    editor->selectAll();
    if (text.isEmpty())
        Key(Qt::Key_Delete);
    else
        TypeKeys(text);
}

// A number entry made afresh for one typed text: the figure it stores
// stands at kBefore until the text is typed.
struct Entry {
    virtual ~Entry() = default;
    virtual void Type(const QString& text) = 0;
    virtual double Stored() const = 0;
    // No undo entry and no change to save (a document's entries).
    virtual bool Untouched() const { return true; }
    // The caption and icon of the box a refusal shows.
    virtual QString RefusalCaption() const = 0;
    virtual QMessageBox::Icon RefusalIcon() const { return QMessageBox::Critical; }
    // What a figure that reads stores (the wizard rounds money to the yen).
    virtual double Read(double typed) const { return typed; }
    // What a blank text stores: 0, or for the wizard's fields the figure
    // they had, put back.
    virtual double Blank() const { return 0; }

    test::RecordedServices recorded;
    test::TestWindowContext context;
};

template <class Form>
struct SheetEntry : Entry {
    SheetEntry(int col, int row) : col(col), row(row) {}
    void Open()
    {
        test::App();
        context.services = services;
        form = std::make_unique<Form>(doc.get(), context);
        form->resize(1400, 700);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->OpenTable(doc->GetRoot()->ChildNode(0));
        form->RefreshView();
        form->grid()->setFocus();
        doc->SetModified(false);
        recorded.Reset();
    }
    void Type(const QString& text) override
    {
        form->grid()->SetSelection({col, row + 1, col, row + 1});
        Key(Qt::Key_F2);
        ReplaceInEditor(text);
        Key(Qt::Key_Down);
        EXPECT_FALSE(form->grid()->EditorMode());
    }
    // The text on the clipboard, pasted with the cell selected.
    void Paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        form->grid()->SetSelection({col, row + 1, col, row + 1});
        form->Paste();
    }
    bool Untouched() const override { return doc->UndoKind == kUndoNone && !doc->IsModified(); }
    QString RefusalCaption() const override { return QStringLiteral("入力エラー"); }
    TNodeBase* Row() const { return doc->GetRoot()->ChildNode(0)->ChildNode(row); }

    int col, row;
    TWindowServices services = recorded.Make();
    std::unique_ptr<TJQData> doc = test::MakeDocument();
    std::unique_ptr<Form> form;
};

// 改定明細 数量 of 型枠.
struct EstimateQuantity : SheetEntry<TMitsumoriForm> {
    EstimateQuantity() : SheetEntry(9, 0)
    {
        Row()->SetQuantity(kBefore);
        recorded.Watch(*doc);
        Open();
    }
    double Stored() const override { return Row()->Quantity(); }
};

// The billing window on June 2020 (month column 3), the contract far
// beyond any figure typed.
struct BillingEntry : SheetEntry<TDekidakaForm> {
    BillingEntry(int col, bool amount) : SheetEntry(col, 0), amount(amount)
    {
        services.today = [] { return TYearMonth(2020, 6, 17); };
        doc->SetMode(DocumentMode::Bill);
        doc->SetStartMonth(TYearMonth(2020, 4));
        Row()->SetQuantity(1e9);
        if (amount)
            Row()->SetMonthAmount(3, kBefore);
        else
            Row()->SetMonthQuantity(3, kBefore);
        doc->Recompute();
        recorded.Watch(*doc);
        Open();
    }
    double Stored() const override
    {
        return amount ? Row()->MonthAmount(3) : static_cast<const TNode*>(Row())->MonthQuantity(3);
    }
    bool amount;
};

struct BillingMonthQuantity : BillingEntry {
    BillingMonthQuantity() : BillingEntry(sheets::billing::kMonthQuantity, false) {}
};
struct BillingMonthAmount : BillingEntry {
    BillingMonthAmount() : BillingEntry(sheets::billing::kMonthAmount, true) {}
    double Read(double typed) const override { return RoundHalfAway(typed); }
};

// A record's 数量 or 単価 typed into the catalogue dialog's grid.
struct CatalogueCell : Entry {
    explicit CatalogueCell(int col) : col(col)
    {
        test::App();
        context.services = recorded.Make();
        const QString path = dir.filePath(QStringLiteral("jq.db"));
        EXPECT_TRUE(test::WriteCatalogue(path, {{.type1 = QStringLiteral("仮設"),
                                                 .type2 = QStringLiteral("足場"),
                                                 .name = QStringLiteral("枠組足場"),
                                                 .suryo = kBefore,
                                                 .tanka = static_cast<PriceUnits>(kBefore) * kPriceScale}}));
        dialog = std::make_unique<TDataBaseDialog>(context, nullptr, path);
        EXPECT_TRUE(dialog->OpenCatalogue());
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QTreeWidgetItem* all = dialog->View->topLevelItem(0);
        dialog->View->setCurrentItem(all);
        dialog->ViewClick(all);
        recorded.Reset();
    }
    void Type(const QString& text) override
    {
        dialog->Grid->setCurrentIndex(dialog->RecordModel()->index(0, col));
        dialog->Grid->setFocus();
        QApplication::processEvents();
        Key(Qt::Key_F2);
        ReplaceInEditor(text);
        Key(Qt::Key_Return);
        QApplication::processEvents();
    }
    double Stored() const override
    {
        // What the catalogue holds, not only what the grid shows.
        const std::optional<CatalogueRecord> record = dialog->Database().Record(dialog->RecordModel()->RecordAt(0)->id);
        if (!record)
            return -1;
        return col == CatalogueRecordModel::ColSuryo ? record->suryo : PriceToDouble(record->tanka);
    }
    QString RefusalCaption() const override { return QStringLiteral("データベースエラー"); }
    QMessageBox::Icon RefusalIcon() const override { return QMessageBox::Warning; }

    int col;
    QTemporaryDir dir;
    std::unique_ptr<TDataBaseDialog> dialog;
};

struct CatalogueQuantity : CatalogueCell {
    CatalogueQuantity() : CatalogueCell(CatalogueRecordModel::ColSuryo) {}
};
struct CataloguePrice : CatalogueCell {
    CataloguePrice() : CatalogueCell(CatalogueRecordModel::ColTanka) {}
};

// The invoice wizard on month 2, one of its money entries at kBefore.
struct WizardEntry : Entry {
    WizardEntry()
    {
        test::App();
        context.services = recorded.Make();
        doc->SetMode(DocumentMode::Bill);
    }
    void Open()
    {
        doc->Recompute();
        dialog = std::make_unique<TSyogenDialog>(*doc, context);
        dialog->SetMonth(2);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        recorded.Reset();
    }
    // Ended as the wizard ends: hidden first, so the field loses the focus
    // while the dialog is whole.
    ~WizardEntry() override { dialog->hide(); }
    QString RefusalCaption() const override { return QStringLiteral("入力エラー"); }
    double Read(double typed) const override { return RoundHalfAway(typed); }

    test::FormatGuard formats{SuryoFormat, MSuryoFormat, "#,##0"};
    std::unique_ptr<TJQData> doc = test::MakeDocument();
    std::unique_ptr<TSyogenDialog> dialog;
};

// The ②消費税 field, a TNumEdit, typed key by key over what it shows.
struct WizardTax : WizardEntry {
    WizardTax()
    {
        doc->SetMonthTax(2, kBefore);
        Open();
    }
    void Type(const QString& text) override
    {
        TNumEdit* field = dialog->taxEdit();
        field->setFocus();
        field->selectAll();
        Key(Qt::Key_Delete);
        TypeKeys(text);
        EXPECT_EQ(field->text(), text);
        Key(Qt::Key_Return);
        QApplication::processEvents();
    }
    double Stored() const override { return doc->MonthTax[2]; }
    double Blank() const override { return kBefore; }
};

// A money cell of the wizard's grids, typed over what F2 opens it with.
struct WizardCell : WizardEntry {
    WizardCell(TVRGrid* (TSyogenDialog::*grid)() const, QPoint cell) : grid(grid), cell(cell) {}
    void Type(const QString& text) override
    {
        TVRGrid* g = (dialog.get()->*grid)();
        g->SetSelection({cell.x(), cell.y(), cell.x(), cell.y()});
        test::FocusEntry(g);
        Key(Qt::Key_F2);
        ReplaceInEditor(text);
        Key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(g->EditorMode());
    }
    TVRGrid* (TSyogenDialog::*grid)() const;
    QPoint cell;
};

// 保留金 今回 of the contract grid.
struct WizardWithheld : WizardCell {
    WizardWithheld() : WizardCell(&TSyogenDialog::contractGrid, {2, 6})
    {
        doc->SetWithheld(2, kBefore);
        Open();
    }
    double Stored() const override { return doc->Withheld[2]; }
};

// 金額 of the account grid's first line.
struct WizardAccountAmount : WizardCell {
    WizardAccountAmount() : WizardCell(&TSyogenDialog::accountGrid, {7, 1})
    {
        doc->Kanjyos[2].Amount[0] = kBefore;
        Open();
    }
    double Stored() const override { return doc->Kanjyos[2].Amount[0]; }
};

struct EntryKind {
    const char* name;
    std::function<std::unique_ptr<Entry>()> make;
};

template <class Kind>
EntryKind Make(const char* name)
{
    return {name, [] { return std::make_unique<Kind>(); }};
}

// Every number entry a user types a figure into.
const EntryKind kKinds[] = {
    Make<EstimateQuantity>("estimate quantity"),      Make<BillingMonthQuantity>("billing month quantity"),
    Make<BillingMonthAmount>("billing month amount"), Make<CatalogueQuantity>("catalogue 数量"),
    Make<CataloguePrice>("catalogue 単価"),           Make<WizardTax>("wizard ②消費税"),
    Make<WizardWithheld>("wizard 保留金 今回"),       Make<WizardAccountAmount>("wizard 勘定科目 金額"),
};

TEST(TypedNumbers, EveryNumberEntryRefusesWhatIsNoPlainFigureAndReadsTheAccountsMinus)
{
    for (const EntryKind& kind : kKinds) {
        for (const Typed& typed : kTyped) {
            SCOPED_TRACE(std::string(kind.name) + ": \"" + typed.text + "\"");
            const std::unique_ptr<Entry> entry = kind.make();
            entry->Type(QString::fromUtf8(typed.text));
            const std::vector<test::ShownBox>& boxes = entry->recorded.boxes;
            if (typed.value) {
                const double expected = Blank(typed.text) ? entry->Blank() : entry->Read(*typed.value);
                EXPECT_EQ(entry->Stored(), expected);
                EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text.toStdString());
                continue;
            }
            EXPECT_EQ(entry->Stored(), kBefore) << "a refused text changes nothing";
            EXPECT_TRUE(entry->Untouched()) << "a refused text leaves nothing to undo or save";
            EXPECT_EQ(boxes.size(), 1u) << "refused without a word";
            if (!boxes.empty()) {
                EXPECT_EQ(boxes[0].text.toStdString(), kNotNumberMessage);
                EXPECT_EQ(boxes[0].caption, entry->RefusalCaption());
                EXPECT_EQ(boxes[0].icon, entry->RefusalIcon());
            }
        }
    }
}

// A figure beyond what the entry can hold is refused as too large, the
// same words in every entry, never as a text that is no figure.
TEST(TypedNumbers, EveryNumberEntryTellsAFigureTooLargeToHold)
{
    const QString tooLarge[] = {QStringLiteral("1e400"), QStringLiteral("-1e400"), QStringLiteral("2") + QString(400, u'0')};
    for (const EntryKind& kind : kKinds) {
        for (const QString& typed : tooLarge) {
            SCOPED_TRACE(std::string(kind.name) + ": " + typed.left(12).toStdString());
            const std::unique_ptr<Entry> entry = kind.make();
            entry->Type(typed);
            const std::vector<test::ShownBox>& boxes = entry->recorded.boxes;
            EXPECT_EQ(entry->Stored(), kBefore);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text.toStdString(), kTooLargeMessage);
            EXPECT_EQ(boxes[0].caption, entry->RefusalCaption());
        }
    }
    // A price beyond what the catalogue's money type holds, though a
    // quantity may be that large.
    CataloguePrice price;
    price.Type(QStringLiteral("1e15"));
    ASSERT_EQ(price.recorded.boxes.size(), 1u);
    EXPECT_EQ(price.recorded.boxes[0].text.toStdString(), kTooLargeMessage);
    EXPECT_EQ(price.Stored(), kBefore);
}

// A paste goes on past a cell it cannot fill and tells nothing of it.
template <class Kind>
void PasteEveryText(const char* name)
{
    for (const Typed& typed : kTyped) {
        if (!*typed.text)
            continue;  // an empty clipboard pastes nothing
        SCOPED_TRACE(std::string(name) + ": \"" + typed.text + "\"");
        Kind entry;
        entry.Paste(QString::fromUtf8(typed.text));
        EXPECT_EQ(entry.Stored(), typed.value ? entry.Read(*typed.value) : kBefore);
        EXPECT_TRUE(entry.recorded.boxes.empty()) << entry.recorded.boxes.front().text.toStdString();
    }
}

TEST(TypedNumbers, PastesIntoNumberCellsRefuseTheSameTextsWithoutABox)
{
    PasteEveryText<EstimateQuantity>("estimate quantity");
    PasteEveryText<BillingMonthQuantity>("billing month quantity");
    PasteEveryText<BillingMonthAmount>("billing month amount");
}

}  // namespace
}  // namespace jq
