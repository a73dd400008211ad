// Typed figures through every number entry as a user types them: a text
// holding letters is refused with its message and changes nothing, the
// accounts' minus marks read as a minus, separators, spaces and yen marks
// are passed over, and a blank entry counts as 0.

#include <gtest/gtest.h>

#include <QApplication>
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
    {"12m2", std::nullopt}, {"abc", std::nullopt},  {"3本", std::nullopt}, {"△1000", -1000},
    {"▲250", -250},         {"１，２３４円", 1234}, {"¥5,000", 5000},      {"", 0},
    {" 42 ", 42},
};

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
    // The caption of the box a refusal shows.
    virtual QString RefusalCaption() const = 0;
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
        Row()->SetQuantity(1e6);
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

// The invoice wizard's ②消費税 field, a TNumEdit, typed key by key over
// what it shows.
struct WizardTax : Entry {
    WizardTax()
    {
        test::App();
        context.services = recorded.Make();
        doc->SetMode(DocumentMode::Bill);
        doc->SetMonthTax(2, kBefore);
        doc->Recompute();
        dialog = std::make_unique<TSyogenDialog>(*doc, context);
        dialog->SetMonth(2);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        recorded.Reset();
    }
    // Ended as the wizard ends: hidden first, so the field loses the focus
    // while the dialog is whole.
    ~WizardTax() override { dialog->hide(); }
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
    QString RefusalCaption() const override { return QString(); }
    double Blank() const override { return kBefore; }

    test::FormatGuard formats{SuryoFormat, MSuryoFormat, "#,##0"};
    std::unique_ptr<TJQData> doc = test::MakeDocument();
    std::unique_ptr<TSyogenDialog> dialog;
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

TEST(TypedNumbers, EveryNumberEntryRefusesLettersAndReadsTheAccountsMinus)
{
    const EntryKind kinds[] = {
        Make<EstimateQuantity>("estimate quantity"),      Make<BillingMonthQuantity>("billing month quantity"),
        Make<BillingMonthAmount>("billing month amount"), Make<CatalogueQuantity>("catalogue 数量"),
        Make<CataloguePrice>("catalogue 単価"),           Make<WizardTax>("wizard ②消費税"),
    };
    for (const EntryKind& kind : kinds) {
        for (const Typed& typed : kTyped) {
            SCOPED_TRACE(std::string(kind.name) + ": \"" + typed.text + "\"");
            const std::unique_ptr<Entry> entry = kind.make();
            entry->Type(QString::fromUtf8(typed.text));
            const std::vector<test::ShownBox>& boxes = entry->recorded.boxes;
            if (typed.value) {
                const double expected = *typed.text ? *typed.value : entry->Blank();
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
            }
        }
    }
}

}  // namespace
}  // namespace jq
