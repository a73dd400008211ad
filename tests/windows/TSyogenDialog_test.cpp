// The invoice cover wizard: what it loads and stores, how typed money and
// the retention rate are read, the code table, and the values its pages and
// grids write into the document at once.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "Cp932.h"
#include "DateTime.h"
#include "DrawnTexts.h"
#include "FigureFit.h"
#include "NodeFixtures.h"
#include "NumberBoxWays.h"
#include "NumberEntry.h"
#include "RichTextEditor.h"
#include "TNumEdit.h"
#include "TSyogenDialog.h"
#include "TVRGrid.h"
#include "Values.h"
#include "WindowCaption.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

using test::App;

// Checks the invoice cover wizard in three layers: the plain functions that load, store and parse
// its fields, the code table read through a path shared by all wizards, and the dialog itself with
// its edits, grids, boxes and printing. The dialog tests work on month 2 of a billed job and look
// for results in the document, since commits write there at once. A figure set directly in the
// document needs Recompute and then LoadFromDocument before the wizard shows it. Recorded services
// stand in for the boxes and reports, so most tests run without waiting on a modal window.
double Date(int y, unsigned m, unsigned d)
{
    // The result is a whole number of days. Adding 0.75 to it gives 18:00 on the same day, which
    // the contract date case uses.
    return ToDateTime(std::chrono::year{y} / m / d);
}

// A job in bill mode from April 2024 with progress in months 1 to 3.
std::unique_ptr<TJQData> BilledJob()
{
    auto doc = test::MakeDocument();
    doc->StartMonth = TYearMonth(2024, 4, 1);
    doc->SetMode(DocumentMode::Bill);
    TNodeBase* item = doc->GetRoot()->ChildNode(0)->ChildNode(0);
    for (int m = 1; m <= 3; ++m)
        item->SetMonthQuantity(m, 2);
    // Only quantities were written so far; Recompute turns them into the amounts that the
    // retention test multiplies by its rate.
    doc->Recompute();
    return doc;
}

// A job at 10 % tax and retention whose contract (with its tax), months,
// sums and account items run to the given number of digits.
std::unique_ptr<TJQData> JobOfDigits(int digits)
{
    auto doc = test::MakeDocument();
    doc->StartMonth = TYearMonth(2024, 4, 1);
    doc->SetMode(DocumentMode::Bill);
    doc->SetTaxRate(10);
    // 型枠 at 1,000 a unit: 8 and digits - 1 zeros.
    const double quantity = 8 * std::pow(10.0, digits - 4);
    TNodeBase* item = doc->GetRoot()->ChildNode(0)->ChildNode(0);
    item->SetQuantity(quantity);
    item->SetPrevQuantity(quantity);
    item->SetMonthQuantity(1, quantity * 0.3);
    item->SetMonthQuantity(2, quantity * 0.4);
    // The retention is a share of the month's amount, so the amounts must be worked out before the
    // loop below asks for it. With 9 digits months 1 and 2 come to 240,000,000 and 320,000,000.
    doc->Recompute();
    for (int m = 1; m <= 2; ++m) {
        doc->ComputeMonthTax(m);
        doc->ComputeRetention(m, 10);
    }
    // The two account items are 3 and 2 times this. For 9 digits their sum is 500,000,000, so the
    // total row has no more digits than the items.
    const double amount = std::pow(10.0, digits - 1);
    doc->Kanjyos[2].Amount[0] = 3 * amount;
    doc->Kanjyos[2].Amount[1] = 2 * amount;
    doc->Recompute();
    return doc;
}

TEST(SyogenMappings, LoadTakesTheBillsCompanyBlockOrTheEstimatesAddress)
{
    struct Case {
        const char *billAddress, *address, *shown;
    } cases[] = {
        {"", "{\\rtf1 estimate}", "{\\rtf1 estimate}"},
        {"{\\rtf1 bill}", "{\\rtf1 estimate}", "{\\rtf1 bill}"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        TJQData job("a.jq6");
        job.BillAddress = c.billAddress;
        job.Address = c.address;
        EXPECT_EQ(LoadCoverFields(job, 2).companyRtf, c.shown) << c.billAddress;
    }
    TJQData job("a.jq6");
    job.BillNumberTexts[0] = "first";
    job.BillNumberTexts[59] = "last";
    EXPECT_EQ(LoadCoverFields(job, -4).billNumber, "first") << "months below 0 are the carry-over column";
    EXPECT_EQ(LoadCoverFields(job, 75).billNumber, "last") << "months past 59 are the last column";
    EXPECT_EQ(ClampBillingMonth(-1), 0);
    EXPECT_EQ(ClampBillingMonth(60), 59);
    EXPECT_EQ(ClampBillingMonth(7), 7);
}

TEST(SyogenMappings, OkKeepsTheStartDateAndStoresBlankDatesAsZero)
{
    struct Case {
        const char* name;
        double startDate;
        bool blank;
        double picker;
        double contractDate;
    } cases[] = {
        {"a date", Date(2024, 4, 1), false, Date(2024, 5, 1), Date(2024, 5, 1)},
        {"blank contract date", Date(2024, 4, 1), true, Date(2024, 5, 1), 0},
        {"blank start date stays blank", 0, false, Date(2024, 5, 1), Date(2024, 5, 1)},
        {"the picker's time of day is dropped", 0, false, Date(2024, 5, 1) + 0.75, Date(2024, 5, 1)},
    };
    for (const Case& c : cases) {
        TJQData job("a.jq6");
        job.StartDate = c.startDate;
        // The fields are loaded from the job first, so that storing them back changes nothing but
        // the contract date set on the next line.
        SyogenCoverFields fields = LoadCoverFields(job, 2);
        // A blank date gives 0 whatever the picker holds. Otherwise only the day counts, so May 1
        // at 18:00 is stored as May 1.
        fields.contractDate = ContractDateOnOk(c.blank, c.picker);
        StoreCoverFields(job, 2, fields);
        EXPECT_EQ(job.ContractDate, c.contractDate) << c.name;
        EXPECT_EQ(job.StartDate, c.startDate) << c.name << ": OK never writes the construction start date";
    }
}

TEST(SyogenMappings, OkStoresEveryTextAndTheBillSequenceOutsideTheCarryOverColumn)
{
    TJQData job("a.jq6");
    // The month starts with bill number 3 and the fields carry 5, so a store that skipped the
    // number would show in the comparison.
    job.SetMonthIndex(3, 3);
    SyogenCoverFields f;
    f.billNumber = "No.3";
    f.constructionCode = "K-1";
    f.workSite = "湾岸";
    f.billSequence = 5;
    f.constructionName = "倉庫新築工事 €";  // € has no code page 932 character
    f.tradeCode = "T-1";
    f.orderNumber = "A-1";
    f.registrationNumber = "T123";
    f.companyRtf = "{\\rtf1 x}";
    StoreCoverFields(job, 3, f);
    // Everything must come back as it was stored, apart from the one character that the job's
    // encoding turns into a question mark.
    SyogenCoverFields expected = f;
    expected.constructionName = "倉庫新築工事 ?";
    EXPECT_EQ(LoadCoverFields(job, 3), expected);
    EXPECT_EQ(job.BillAddress, "{\\rtf1 x}");

    // The number offered is 7 above the present one, so it cannot match by chance if it were
    // written to column 0.
    const int32_t before = job.GetMonthIndex(0);
    f.billSequence = before + 7;
    StoreCoverFields(job, 0, f);
    EXPECT_EQ(job.GetMonthIndex(0), before) << "the carry-over column keeps its bill number";
}

TEST(SyogenMappings, TypedMoneyAndRetentionRates)
{
    // nullopt means the text is no money. Halves round away from zero, so 12.5 gives 13 and -12.5
    // gives -13. Commas count only between groups of three digits: 1,234,567 is read and 12,5 is
    // refused. A yen mark or 円 may stand around a figure, △ is a minus, and 1e400 is refused
    // because it is beyond a double.
    struct Money {
        const char* text;
        std::optional<double> value;
    } money[] = {
        {"1,234", 1234},        {"12.5", 13},          {"-500", -500},         {"１２，３４５", 12345},
        {"－12.5", -13},        {"", std::nullopt},    {"abc", std::nullopt},  {"1e400", std::nullopt},
        {"12m2", std::nullopt}, {"3本", std::nullopt}, {"△1000", -1000},       {"¥5,000円", 5000},
        {"12,5", std::nullopt}, {"¥", std::nullopt},   {"1,234,567", 1234567},
    };
    for (const Money& m : money)
        EXPECT_EQ(TypedMoney(QString::fromUtf8(m.text)), m.value) << m.text;
    // A blank field is no figure but no refusal either; a lone yen mark is.
    EXPECT_EQ(MoneyRefusal(" "), "");
    EXPECT_EQ(MoneyRefusal("¥"), QString::fromUtf8(kNotNumberMessage));

    // There are two refusals: one for text that is no number and one for a number outside 1 to 12,
    // both ends allowed. So 12 passes, while 12.5 and 0.5 are numbers but get the second message.
    struct Rate {
        const char* text;
        const char* refusal;
        double rate;
    } rates[] = {
        {"10", "", 10},
        {" 5.5 ", "", 5.5},
        {"1", "", 1},
        {"12", "", 12},
        {"abc", "入力値が不正です。", 0},
        {"1,5", "入力値が不正です。", 0},
        {"1 0", "入力値が不正です。", 0},
        {"5円", "入力値が不正です。", 0},
        {"", "入力値が不正です。", 0},
        {"0.5", "保留金の率の入力がおそらく不正です。", 0},
        {"12.5", "保留金の率の入力がおそらく不正です。", 0},
        // Full-width digits, point, minus and spaces read as the others do.
        {"１０", "", 10},
        {"１０．５", "", 10.5},
        {"　８　", "", 8},
        {"１２．５", "保留金の率の入力がおそらく不正です。", 0},
        {"－５", "保留金の率の入力がおそらく不正です。", 0},
        {"ー５", "入力値が不正です。", 0},  // the input method's long-vowel mark is no minus
        {"１０％", "入力値が不正です。", 0},
        {"1e1", "", 10},
    };
    for (const Rate& r : rates) {
        // The rate comes back through this argument. A number that was read but refused, such as
        // 12.5, must not turn up in it.
        double rate = 0;
        EXPECT_EQ(RetentionRateRefusal(QString::fromUtf8(r.text), rate), QString::fromUtf8(r.refusal)) << r.text;
        EXPECT_EQ(rate, r.rate) << r.text;
    }
    // The era, a blank and the year, as the month button writes them.
    EXPECT_EQ(EraDateText(QDate(2024, 3, 19)), "令和 6年3月19日");
    EXPECT_EQ(EraDateText(QDate(2024, 5, 1)), "令和 6年5月1日");
    // This is the last day of 平成, year 2019 - 1988 = 31; 令和 begins the day after. The next line
    // takes the first day of 平成, in a month that had begun under the era before.
    EXPECT_EQ(EraDateText(QDate(2019, 4, 30)), "平成 31年4月30日");
    EXPECT_EQ(EraDateText(QDate(1989, 1, 8)), "平成 1年1月8日") << "the era of the day, not of its month";
}

// ---- the code table ----

class CodeTableTest : public ::testing::Test {
protected:
    // The path is static and outlives the fixture, while the temporary folder it points into does
    // not. Resetting it keeps later tests from looking for a removed file.
    void TearDown() override { TSyogenDialog::SetCodeTablePath(QString()); }
    void Write(const std::string& utf8)
    {
        QFile file(dir.filePath("codes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = ToCp932(utf8);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // The path is set while the file is still open. The file is closed, and its last bytes
        // written out, when Write returns, so names may be looked up only after that.
        TSyogenDialog::SetCodeTablePath(file.fileName());
    }
    QTemporaryDir dir;
};

TEST_F(CodeTableTest, NamesComeFromTheirSectionsOrStayAsTheyWere)
{
    // One byte per letter, so the length of the name that comes back counts bytes: 600 go in and
    // 499 are kept.
    const std::string longName(600, 'x');
    Write("[貸方勘定科目]\r\n5100=外注費\r\n9999=" + longName + "\r\n[負担先]\r\n01=本社\r\n");
    // account chooses the section to search, and current is the name shown so far, which comes
    // back when that section lacks the code. 5100 is found as an account but not as a bearer,
    // where 前 stays.
    struct Case {
        bool account;
        const char *code, *current, *expected;
    } cases[] = {
        {true, "5100", "前", "外注費"}, {true, "01", "前", "前"},  // a bearer code is no account
        {false, "01", "前", "本社"},    {false, "5100", "前", "前"}, {true, "7777", "", ""},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromUtf8(c.code), current = QString::fromUtf8(c.current);
        EXPECT_EQ(
            c.account ? TSyogenDialog::ReadKamokuName(code, current) : TSyogenDialog::ReadFutansakiName(code, current),
            QString::fromUtf8(c.expected))
            << c.code;
    }
    EXPECT_EQ(TSyogenDialog::ReadKamokuName("9999", "").size(), 499) << "names are cut at 499 bytes";

    TSyogenDialog::SetCodeTablePath(dir.filePath("missing.txt"));
    EXPECT_EQ(TSyogenDialog::ReadKamokuName("5100", "前"), "前");
    // A folder in place of the file cannot be read.
    TSyogenDialog::SetCodeTablePath(dir.path());
    EXPECT_EQ(TSyogenDialog::ReadKamokuName("5100", "前"), "前");

    // The table the program ships names the common accounts.
    TSyogenDialog::SetCodeTablePath(QStringLiteral(JQ_SOURCE_DIR "/resources/") + TSyogenDialog::kCodeTableName);
    EXPECT_EQ(TSyogenDialog::ReadKamokuName("5100", ""), "外注費");
    EXPECT_EQ(TSyogenDialog::ReadFutansakiName("10", ""), "作業所");
}

// ---- the wizard ----

class SyogenDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        services = recorded.Make();
        // Plays the rate's input box: no answer stands for Cancel, and an answer is handed back as
        // if typed and accepted. The count shows that the box was asked for at all.
        services.inputFigure = [this](QWidget*, const QString&, const QString&, QString& text) {
            ++inputAsked;
            if (!inputAnswer)
                return false;
            text = *inputAnswer;
            return true;
        };
        // The construction name is copied at the moment of output. Reading it after the click
        // could not tell whether the texts were stored before or after the report was made.
        services.outputReport = [this](QWidget*, const TJQData&, const PrintRequest& request, bool preview) {
            outputs.push_back({request, preview, doc->ConstructionName});
        };
        // This copies the services. A test that changes one later must assign them to the context
        // again, and the dialog then uses the new ones.
        context.services = services;
        doc = BilledJob();
        dialog = std::make_unique<TSyogenDialog>(*doc, context);
        // Month 2 lies inside the billed months 1 to 3. The tests read the document at index 2
        // because of this line.
        dialog->SetMonth(2);
    }
    // The dialog works on the job behind doc, so it has to go first. Tests that exchange the job
    // keep the same order: reset the dialog, replace doc, build a new dialog.
    void TearDown() override { dialog.reset(); }

    struct Output {
        PrintRequest request;
        bool preview;
        std::string nameThen;
    };
    // The amounts in the program's format.
    test::FormatGuard modelFormats{SuryoFormat, MSuryoFormat, "#,##0"};
    test::RecordedServices recorded;
    TWindowServices services;
    test::TestWindowContext context;
    std::optional<QString> inputAnswer;
    int inputAsked = 0;
    std::vector<Output> outputs;
    std::unique_ptr<TJQData> doc;
    std::unique_ptr<TSyogenDialog> dialog;
};

TEST_F(SyogenDialogTest, MonthsStayWithinTheColumnsAndTheButtonsFollowThePage)
{
    dialog->SetMonth(70);
    EXPECT_EQ(dialog->GetMonth(), 59);
    dialog->monthAfterButton()->click();
    EXPECT_EQ(dialog->GetMonth(), 59);
    dialog->SetMonth(-3);
    EXPECT_EQ(dialog->GetMonth(), 0);
    dialog->monthBeforeButton()->click();
    EXPECT_EQ(dialog->GetMonth(), 0);
    EXPECT_EQ(dialog->monthButton()->text(), "繰り越し");
    // One step up from the carry-over column is month 1, the job's start month, April 2024.
    dialog->monthAfterButton()->click();
    EXPECT_EQ(dialog->monthButton()->text(), "令和 6年4月");

    dialog->show();
    EXPECT_EQ(dialog->pageControl()->currentIndex(), 0);
    EXPECT_FALSE(dialog->preButton()->isEnabled());
    // Five steps lead from page 0 to page 5, where the next button must be disabled because no
    // page follows.
    for (int i = 0; i < 5; ++i)
        dialog->nextButton()->click();
    EXPECT_EQ(dialog->pageControl()->currentIndex(), 5);
    EXPECT_FALSE(dialog->nextButton()->isEnabled());
    EXPECT_TRUE(dialog->preButton()->isEnabled());
}

TEST_F(SyogenDialogTest, TaxAndRetentionAreWrittenAtOnceRoundedToTheYen)
{
    dialog->taxEdit()->setText("1,234.5");
    // setText does not emit editingFinished as leaving the field would, so the signal that commits
    // the value is sent by hand.
    emit dialog->taxEdit()->editingFinished();
    EXPECT_EQ(doc->MonthTax[2], 1235);
    dialog->retentionEdit()->setText("－500");
    emit dialog->retentionEdit()->editingFinished();
    EXPECT_EQ(doc->Withheld[2], -500);
    dialog->taxEdit()->setText("abc");
    emit dialog->taxEdit()->editingFinished();
    EXPECT_EQ(doc->MonthTax[2], 1235) << "no number changes nothing";
    EXPECT_EQ(dialog->taxEdit()->text(), "1235") << "and the stored tax shows again";

    // The contract grid's cells take money as the fields do.
    TVRGrid* grid = dialog->contractGrid();
    // The arguments are column, row and text. In column 2 row 6 is the retention; in column 3 row
    // 6 is the release and row 9 the month's tax.
    dialog->ContractCellCommit(2, 6, "12.5");
    EXPECT_EQ(doc->Withheld[2], 13);
    dialog->ContractCellCommit(3, 6, "７００");
    EXPECT_EQ(doc->Released[2], 700);
    dialog->ContractCellCommit(3, 9, "99.5");
    EXPECT_EQ(doc->MonthTax[2], 100);
    // The last argument asks for the text an editor starts with. The display form has a label
    // before the figure, which would not read back as money.
    EXPECT_EQ(dialog->ContractCellText(3, 6, false), "別解除=700");
    EXPECT_EQ(dialog->ContractCellText(3, 6, true), "700");
    EXPECT_EQ(dialog->ContractCellText(0, 10, true), "書");
    // Cutting the three cells sets them to 0.
    grid->SetSelection({2, 6, 3, 9});
    dialog->CutCells(grid);
    EXPECT_EQ(doc->Withheld[2], 0);
    EXPECT_EQ(doc->Released[2], 0);
    EXPECT_EQ(doc->MonthTax[2], 0);
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
}

// Every number entry of the wizard takes "-1000" typed with Mozc on as
// -1000 (the input method stays off there), however it is reached: a
// release of retention is typed with a minus.
TEST_F(SyogenDialogTest, NumberEntriesKeepTheMinusHoweverReached)
{
    using Width = test::ComposingInputMethod::Width;
    using Figure = std::function<double()>;
    using Set = std::function<void(double)>;
    TJQData& job = *doc;
    struct Entry {
        const char* name;
        QWidget* widget;
        QPoint cell;  // for a grid: the cell typed into
        Set set;      // null: a box whose figure cannot be -1000
        Figure stored;
    };
    // The setters write to the document and not through the wizard, so each run starts from a
    // known figure. The last three boxes have none: for them the test ends once the input method
    // is seen to be off.
    const Entry entries[] = {
        {"②消費税", dialog->taxEdit(), {}, [&](double v) { job.SetMonthTax(2, v); }, [&] { return job.MonthTax[2]; }},
        {"③保留金", dialog->retentionEdit(), {}, [&](double v) { job.SetWithheld(2, v); },
         [&] { return job.Withheld[2]; }},
        {"保留金 今回", dialog->contractGrid(), {2, 6}, [&](double v) { job.SetWithheld(2, v); },
         [&] { return job.Withheld[2]; }},
        {"別解除", dialog->contractGrid(), {3, 6}, [&](double v) { job.SetReleased(2, v); },
         [&] { return job.Released[2]; }},
        {"請求額 今回 消費税", dialog->contractGrid(), {3, 9}, [&](double v) { job.SetMonthTax(2, v); },
         [&] { return job.MonthTax[2]; }},
        {"勘定科目 金額", dialog->accountGrid(), {7, 1}, [&](double v) { job.Kanjyos[2].Amount[0] = v; },
         [&] { return job.Kanjyos[2].Amount[0]; }},
        {"消費税率", dialog->taxRateEdit(), {}, nullptr, nullptr},
        {"第 n 回", dialog->billSequenceEdit(), {}, nullptr, nullptr},
        {"契約年月日", dialog->contractDatePicker(), {}, nullptr, nullptr},
    };
    auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    auto focusOn = [](const Entry& e) {
        auto* grid = qobject_cast<TVRGrid*>(e.widget);
        if (grid)
            grid->SetSelection({e.cell.x(), e.cell.y(), e.cell.x(), e.cell.y()});
        test::FocusEntry(e.widget);
        // Opened again, the wizard starts on a cell of its own.
        if (grid)
            grid->SetSelection({e.cell.x(), e.cell.y(), e.cell.x(), e.cell.y()});
    };
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    for (const Entry& e : entries) {
        // The cell's place is worked out at the moment of the click, since the grid may have
        // scrolled or been shown again by then. Clicks on a grid go to its viewport, where the
        // cells are.
        auto click = [&e] {
            auto* grid = qobject_cast<TVRGrid*>(e.widget);
            QWidget* target = grid ? grid->viewport() : e.widget;
            const QPoint at = grid ? grid->CellRect(e.cell.x(), e.cell.y()).center() : e.widget->rect().center();
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        };
        // Escape ends the wizard: the user opens it again.
        for (const test::EntryWay& way : test::NumberEntryWays(e.widget, click)) {
            // The two ways an input method could deliver the keys. A minus that arrived as the
            // long-vowel mark would be refused as no number, which is why the entries must keep
            // the input method off.
            for (const Width width : {Width::LongVowelMark, Width::FullWidth}) {
                SCOPED_TRACE(std::string(e.name) + ", " + way.name + (width == Width::FullWidth ? ", full width" : ""));
                if (e.set) {
                    // Starting from 1 again each time keeps the -1000 of the run before from
                    // passing for a fresh result.
                    e.set(1);
                    job.Recompute();
                    dialog->LoadFromDocument();
                }
                focusOn(e);
                test::ComposingInputMethod im;
                test::Reach(way, e.widget, [&] { focusOn(e); });
                EXPECT_FALSE(test::ComposingInputMethod::Accepting()) << "the input method is on";
                if (!e.set)
                    continue;
                // Typed over what the box or the open editor shows.
                if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                    edit->selectAll();
                // The keys are sent as if the user had left the input method on. Only an entry
                // that turns it off gets plain -1000, and Return then commits it.
                im.TypeWithInputMethodOn(QStringLiteral("-1000"), width);
                key(Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(e.stored(), -1000);
            }
        }
    }
}

TEST_F(SyogenDialogTest, RetentionRateBoxCancelledRefusedOrTaken)
{
    const double before = doc->Withheld[2];
    inputAnswer.reset();
    dialog->retentionButton()->click();
    EXPECT_EQ(inputAsked, 1);
    EXPECT_EQ(doc->Withheld[2], before) << "Cancel computes nothing";
    EXPECT_TRUE(recorded.boxes.empty());

    // 15 is a number but above the highest rate of 12, so one box is shown and nothing is
    // computed.
    inputAnswer = "15";
    dialog->retentionButton()->click();
    EXPECT_EQ(doc->Withheld[2], before);
    ASSERT_EQ(recorded.boxes.size(), 1u);
    EXPECT_EQ(recorded.boxes[0].text, "保留金の率の入力がおそらく不正です。");

    inputAnswer = "10";
    dialog->retentionButton()->click();
    // This makes sure the retention was not at the expected value already, so the next line proves
    // that the button computed it.
    EXPECT_NE(doc->Withheld[2], before);
    EXPECT_EQ(doc->Withheld[2], RoundHalfAway(doc->GetRoot()->MonthAmount(2) * 0.1));
}

// The rate's input box and the box refusing the rate, as the program shows
// them: each with a caption of its own or the program's, never the
// settings' application name, and wide enough for it.
TEST_F(SyogenDialogTest, RetentionRateBoxesCarryTheProgramsCaptions)
{
    const TWindowServices defaults;
    services.inputFigure = defaults.inputFigure;
    services.messageBox = defaults.messageBox;
    context.services = services;
    for (const char* typed : {"abc", "15"}) {
        SCOPED_TRACE(typed);
        QStringList captions;
        std::function<void()> answer;
        // The button's click blocks in the box it opens, so the answers come from timers running
        // in that box's event loop. Each run looks again after 10 ms until a modal window is
        // visible, then notes its caption and answers it.
        answer = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) {
                QTimer::singleShot(10, answer);
                return;
            }
            captions << modal->windowTitle();
            EXPECT_GE(modal->width(), CaptionRoom(modal->windowTitle())) << modal->windowTitle().toStdString();
            if (auto* input = qobject_cast<QInputDialog*>(modal)) {
                auto* field = input->findChild<QLineEdit*>();
                EXPECT_TRUE(field && IsNumberEntry(field)) << "the rate's field keeps the input method on";
                input->setTextValue(QString::fromLatin1(typed));
                input->accept();
                // Accepting the rate leads to the refusal box, so one more look is planned before
                // this box closes. The message box plans none, which ends the chain. The lambda is
                // used by reference, and it stays alive because click returns only after the last
                // box is gone.
                QTimer::singleShot(10, answer);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->buttons().first()->click();
            }
        };
        QTimer::singleShot(0, answer);
        dialog->retentionButton()->click();
        EXPECT_EQ(captions, (QStringList{"保留金の率(%)の入力", "RErazo"}));
    }
}

TEST_F(SyogenDialogTest, AccountGridNamesCodesAndRoundsAmounts)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("codes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = ToCp932("[貸方勘定科目]\r\n5100=外注費\r\n[負担先]\r\n01=本社\r\n");
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // The lookups follow in this same function, so the file has to be closed here for its bytes to
    // be on disk.
    file.close();
    TSyogenDialog::SetCodeTablePath(file.fileName());
    dialog->AccountCellCommit(2, 1, "5100");
    dialog->AccountCellCommit(4, 1, "01");
    dialog->AccountCellCommit(6, 1, "5月分");
    dialog->AccountCellCommit(7, 1, "1,234.5");
    dialog->AccountCellCommit(7, 2, "abc");
    // Row 7 is the total below the six items, and grid row r belongs to item r - 1. The checks
    // below find its label and sum as they should be after this commit.
    dialog->AccountCellCommit(3, 7, "合計には入らない");
    // Names are looked up when a code is committed, so the table can be let go before the results
    // are checked.
    TSyogenDialog::SetCodeTablePath(QString());
    const TKanjyoNode& table = doc->Kanjyos[2];
    EXPECT_EQ(table.AccountName[0], "外注費");
    EXPECT_EQ(table.BearerName[0], "本社");
    EXPECT_EQ(table.Description[0], "5月分");
    EXPECT_EQ(table.Amount[0], 1235);
    EXPECT_EQ(table.Amount[1], 0) << "a text still no number leaves the amount";
    EXPECT_EQ(dialog->AccountCellText(7, 1, false), "1,235");
    // The editor's text has no separators, while the cell shows 1,235.
    EXPECT_EQ(dialog->AccountCellText(7, 1, true), "1235");
    EXPECT_EQ(dialog->AccountCellText(7, 7, false), "1,235");
    EXPECT_EQ(dialog->AccountCellText(6, 7, false), "　　合計");

    // One copied row pasted into three selected rows fills all three.
    QApplication::clipboard()->setText("11\t5100");
    // Columns 1 to 2 and rows 2 to 4 are selected. The single copied row is repeated over them and
    // lands in items 1 to 3.
    dialog->accountGrid()->SetSelection({1, 2, 2, 4});
    dialog->PasteCells(dialog->accountGrid());
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(table.WorkTypeCode[r], "11") << r;
        EXPECT_EQ(table.AccountCode[r], "5100") << r;
    }
}

TEST_F(SyogenDialogTest, OkPreviewAndPrintWriteTheTextsFirstLabelsWriteNoFile)
{
    // With no start date in the job, a date written from the picker would be easy to see at the
    // end.
    doc->StartDate = 0;
    dialog->show();
    dialog->constructionNameEdit()->setText("倉庫新築工事");
    dialog->billNumberEdit()->setText("No.2");
    dialog->contractDateBlank()->click();
    EXPECT_TRUE(dialog->contractDateLabel()->text().isEmpty());
    EXPECT_FALSE(dialog->contractDatePicker()->isEnabled());
    // The tick goes out as the last member of the print request, true for the preview and false
    // for the print after it is cleared.
    dialog->blankFormCheck()->setChecked(true);
    dialog->previewButton()->click();
    dialog->blankFormCheck()->setChecked(false);
    dialog->printButton()->click();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].request, (PrintRequest{PrintForm::InvoiceCover, 2, {}, true}));
    EXPECT_TRUE(outputs[0].preview);
    EXPECT_EQ(outputs[0].nameThen, "倉庫新築工事") << "the texts are written before the report is made";
    EXPECT_EQ(outputs[1].request, (PrintRequest{PrintForm::InvoiceCover, 2, {}, false}));
    EXPECT_FALSE(outputs[1].preview);
    EXPECT_EQ(doc->BillNumberTexts[2], "No.2");
    EXPECT_EQ(doc->ContractDate, 0);
    EXPECT_EQ(doc->StartDate, 0) << "a blank start date is not replaced by the picker's date";

    // Clicking the captions writes nothing into the current folder.
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // A file written under a bare name would land in this empty folder. The old folder is set
    // again before the check, so the process does not stay in one that is about to be removed.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // Labels on other pages are not visible and the loop skips them, so this page is brought to
    // the front before the clicks.
    dialog->pageControl()->setCurrentIndex(4);
    QTest::mouseClick(dialog->densaiLabel(), Qt::LeftButton);
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisible())
            QTest::mouseClick(label, Qt::LeftButton);
    QDir::setCurrent(previous);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(SyogenDialogTest, LoadShowsTheEstimatesAddressUntilTheBillHasItsOwn)
{
    doc->Address = "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 IPAGothic;}}\\f0\\fs22 estimate address\\par}";
    dialog->LoadFromDocument();
    EXPECT_TRUE(dialog->companyEditor()->toPlainText().contains("estimate address"));
    // OK writes the editor's content as the bill's own block. The estimate's address, shown only
    // as a fallback, becomes part of the bill from here on.
    dialog->okButton()->click();
    EXPECT_FALSE(doc->BillAddress.empty());
    EXPECT_NE(doc->BillAddress.find("estimate address"), std::string::npos);

    // A block the editor refuses is kept by OK unless typed over.
    doc->BillAddress = "not rich text";
    dialog->LoadFromDocument();
    // The editor could not take the block and nothing was typed, so OK must not replace the stored
    // text with the editor's content. After typing, the next OK does replace it.
    dialog->okButton()->click();
    EXPECT_EQ(doc->BillAddress, "not rich text");
    dialog->LoadFromDocument();
    dialog->companyEditor()->insertPlainText("typed over");
    dialog->okButton()->click();
    EXPECT_NE(doc->BillAddress.find("typed over"), std::string::npos);
}

// The contract and account grids as a user types into them: Escape ends an
// edit with the cell's own figure, F2 on an empty amount starts empty, and a
// refused text says why in the sheet windows' "入力エラー" box while the cell
// keeps its figure.
TEST_F(SyogenDialogTest, GridCellsTakeWhatIsTypedAfterEscapeAndF2OrSayWhyNot)
{
    TJQData& job = *doc;
    TKanjyoNode& table = job.Kanjyos[2];
    const QString notNumber = QString::fromUtf8(kNotNumberMessage);
    const QString tooLarge = QString::fromUtf8(kTooLargeMessage);
    const QString huge = QStringLiteral("2") + QString(101, u'0');  // beyond any figure
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Keys go to whatever has the focus at that moment: the grid at first, and the cell's
        // editor once typing has opened it.
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    };
    auto type = [](const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); };
    // The 9 opens an editor and Escape drops it. If the 9 or the closed editor lingered, the minus
    // would follow it or get lost, and the cell would not end at -1000.
    const auto escapeThenMinus = [&] {
        type("9");
        key(Qt::Key_Escape);
        type("-1000");
        key(Qt::Key_Return);
    };
    const auto typed = [&](const QString& text) {
        return [&, text] {
            type(text);
            key(Qt::Key_Return);
        };
    };
    struct Cell {
        TVRGrid* grid;
        QPoint at;
        std::function<void(double)> set;  // the figure the cell holds first
        std::function<QString()> stored;
    };
    const Cell withheld{dialog->contractGrid(),
                        {2, 6},
                        [&](double v) { job.SetWithheld(2, v); },
                        [&] { return QString::number(job.Withheld[2]); }};
    const Cell released{dialog->contractGrid(),
                        {3, 6},
                        [&](double v) { job.SetReleased(2, v); },
                        [&] { return QString::number(job.Released[2]); }};
    const Cell tax{dialog->contractGrid(),
                   {3, 9},
                   [&](double v) { job.SetMonthTax(2, v); },
                   [&] { return QString::number(job.MonthTax[2]); }};
    const Cell amount{dialog->accountGrid(),
                      {7, 1},
                      [&](double v) { table.Amount[0] = v; },
                      [&] { return QString::number(table.Amount[0]); }};
    // This cell holds text, so its setter ignores the figure. Here -1000 is stored as typed, in
    // place of 5月分.
    const Cell description{dialog->accountGrid(),
                           {6, 1},
                           [&](double) { table.Description[0] = "5月分"; },
                           [&] { return QString::fromStdString(table.Description[0]); }};
    // The case only refers to its cell, which works because the cells above live as long as the
    // table.
    struct Case {
        const char* name;
        const Cell& cell;
        double before;
        std::function<void()> keys;
        QString stored;
        QString told;  // the "入力エラー" box's text; empty: none
    };
    const Case cases[] = {
        {"保留金 今回: 9, Escape, -1000", withheld, 1, escapeThenMinus, "-1000", {}},
        {"別解除: 9, Escape, -1000", released, 1, escapeThenMinus, "-1000", {}},
        {"請求額 今回 消費税: 9, Escape, -1000", tax, 1, escapeThenMinus, "-1000", {}},
        {"勘定科目 金額: 9, Escape, -1000", amount, 1, escapeThenMinus, "-1000", {}},
        {"摘要: 9, Escape, -1000", description, 0, escapeThenMinus, "-1000", {}},
        {"empty 金額: F2, -3000",
         amount,
         0,
         [&] {
             // The amount is 0 and shows as empty, so the editor starts empty and -3000 is read as
             // typed. With a 0 in it the text would be 0-3000.
             key(Qt::Key_F2);
             type("-3000");
             key(Qt::Key_Return);
         },
         "-3000",
         {}},
        {"保留金 今回 refuses 1-2", withheld, 5, typed("1-2"), "5", notNumber},
        {"請求額 今回 消費税 refuses a figure too large", tax, 5, typed(huge), "5", tooLarge},
        {"勘定科目 金額 refuses 1-2", amount, 5, typed("1-2"), "5", notNumber},
        {"F2 on 勘定科目 金額 and a refused text", amount, 5,
         [&] {
             // Here the editor opens on the 5 and the keys are added behind it. The text becomes
             // 5-3000, which is no number, so the cell stays at 5 and the box says why.
             key(Qt::Key_F2);
             type("-3000");
             key(Qt::Key_Return);
         },
         "5", notNumber},
        {"a paste of refused texts into three amounts is refused without a box",
         amount,
         5,
         [&] {
             QApplication::clipboard()->setText("1-2");
             // Three amounts are selected and each refuses 1-2. The first is read back, and no box
             // may appear, unlike for the same text typed into one cell.
             dialog->accountGrid()->SetSelection({7, 1, 7, 3});
             key(Qt::Key_V, Qt::ControlModifier);
         },
         "5",
         {}},
    };
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVRGrid* grid = c.cell.grid;
        // The figure goes into the document first, then through Recompute and LoadFromDocument, so
        // that the grid and any editor opened on it start from it.
        c.cell.set(c.before);
        job.Recompute();
        dialog->LoadFromDocument();
        grid->SetSelection({c.cell.at.x(), c.cell.at.y(), c.cell.at.x(), c.cell.at.y()});
        test::FocusEntry(grid);
        // Cleared after the focus has moved, so that the boxes counted below come from the keys
        // alone.
        recorded.boxes.clear();
        c.keys();
        QApplication::processEvents();
        EXPECT_EQ(c.cell.stored(), c.stored);
        EXPECT_FALSE(grid->EditorMode());
        EXPECT_TRUE(dialog->isVisible()) << "Escape in an editor leaves the wizard open";
        if (c.told.isEmpty()) {
            EXPECT_TRUE(recorded.boxes.empty()) << recorded.boxes.front().text.toStdString();
        } else {
            EXPECT_EQ(recorded.boxes.size(), 1u);
            for (const test::ShownBox& box : recorded.boxes) {
                EXPECT_EQ(box.text, c.told);
                EXPECT_EQ(box.caption, "入力エラー");
                EXPECT_EQ(box.icon, QMessageBox::Critical);
            }
        }
    }
}

// A paste into the grids' figure cells goes as in the sheets: the cells
// that read their text take it, the others keep their figures, and no box
// tells of them, except once of a figure too large.
TEST_F(SyogenDialogTest, PastesFillTheCellsThatReadTheirTextsAndRefuseTheOthersWithoutABox)
{
    TJQData& job = *doc;
    TKanjyoNode& table = job.Kanjyos[2];
    // 保留金 今回, 別解除 and 請求額 今回 消費税; the six account amounts.
    const auto contract = [&] {
        // The three figures go into one string, so a case also shows which cells were left alone:
        // 100 5 5 means only the retention changed.
        return QStringLiteral("%1 %2 %3").arg(job.Withheld[2]).arg(job.Released[2]).arg(job.MonthTax[2]);
    };
    const auto amounts = [&] {
        QStringList figures;
        for (const double amount : table.Amount)
            figures << QString::number(amount);
        return figures.join(u' ');
    };
    struct Case {
        const char* name;
        TVRGrid* grid;
        TGridRect selection;
        const char* clipboard;
        std::function<QString()> figures;
        const char* after;
        bool toldTooLarge;
    };
    // A paste into one selected cell spreads right by tabs and down by line breaks. In the second
    // case four lines fall on rows 6 to 9: abc is refused, two blanks meet rows without a figure,
    // and 300 reaches the tax. In the last one 1e101 and abc both leave 5 behind, but only the
    // first is told of, and 800 after them is still taken.
    const Case cases[] = {
        {"one row over 保留金 and 別解除", dialog->contractGrid(), {2, 6, 2, 6}, "100\t12,5", contract, "100 5 5"},
        {"a column down from 別解除 to the tax",
         dialog->contractGrid(),
         {3, 6, 3, 6},
         "abc\n\n\n300",
         contract,
         "5 5 300"},
        {"a column of amounts",
         dialog->accountGrid(),
         {7, 1, 7, 1},
         "1,000\n12,5\nabc\n3本\n2,500",
         amounts,
         "1000 5 5 5 2500 5"},
        {"one refused amount into three rows", dialog->accountGrid(), {7, 1, 7, 3}, "3本", amounts, "5 5 5 5 5 5"},
        {"one amount into three rows", dialog->accountGrid(), {7, 2, 7, 4}, "¥700", amounts, "5 700 700 700 5 5"},
        {"a figure too large among others",
         dialog->accountGrid(),
         {7, 1, 7, 1},
         "700\n1e101\nabc\n800",
         amounts,
         "700 5 5 800 5 5",
         true},
    };
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job.SetWithheld(2, 5);
        job.SetReleased(2, 5);
        job.SetMonthTax(2, 5);
        // All six amounts start at 5, a value no clipboard text holds, so a 5 in the result means
        // the cell was not written.
        table.Amount.fill(5);
        job.Recompute();
        dialog->LoadFromDocument();
        test::FocusEntry(c.grid);
        c.grid->SetSelection(c.selection);
        recorded.boxes.clear();
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.figures(), c.after);
        if (!c.toldTooLarge) {
            EXPECT_TRUE(recorded.boxes.empty()) << recorded.boxes.front().text.toStdString();
            continue;
        }
        ASSERT_EQ(recorded.boxes.size(), 1u);
        EXPECT_EQ(recorded.boxes[0].text, QString::fromUtf8(kTooLargeMessage));
        EXPECT_EQ(recorded.boxes[0].caption, "入力エラー");
    }
}

// The wizard's three grids, with their figure cells and what each cell shows.
struct WizardGrid {
    const char* name;
    TVRGrid* grid;
    // Tells which cells hold figures. Those have to show whole, while other texts may be cut.
    std::function<bool(int col, int row)> figure;
    std::function<QString(int col, int row)> text;
};

std::vector<WizardGrid> WizardGrids(const TSyogenDialog& dialog)
{
    // The functions keep a reference to the dialog, so the list must be made anew after the dialog
    // is replaced. The order matters as well: the widening test picks its grids by index, 0 to 2
    // as listed here.
    return {
        {"確認画面", dialog.progressGrid(), [](int col, int) { return col > 0; },
         [&dialog](int col, int row) { return dialog.ProgressCellText(col, row); }},
        {"契約", dialog.contractGrid(), [](int col, int row) { return col > 1 || (col == 1 && row == 1); },
         [&dialog](int col, int row) { return dialog.ContractCellText(col, row, false); }},
        {"勘定科目", dialog.accountGrid(), [](int col, int) { return col == 7; },
         [&dialog](int col, int row) { return dialog.AccountCellText(col, row, false); }},
    };
}

// The texts a cell draws, each with whether it showed whole, read with the
// cell scrolled wholly into view.
std::vector<std::pair<QString, bool>> CellInView(TVRGrid& grid, int col, int row)
{
    test::FocusEntry(&grid);
    const QRect client = grid.viewport()->rect();
    // Scrolling is done only when needed, and only for cells outside the fixed columns and rows,
    // which do not scroll.
    if (!client.contains(grid.CellRect(col, row))) {
        if (col >= grid.FixedCols())
            grid.SetLeftCol(col);
        if (row >= grid.FixedRows())
            grid.SetTopRow(row);
    }
    // The rectangle is asked for again because scrolling has moved the cell.
    const QRect cell = grid.CellRect(col, row);
    EXPECT_TRUE(client.contains(cell)) << "cell " << col << ", " << row << " out of view";
    return test::RegionPieces(*grid.viewport(), cell);
}

QString Joined(const std::vector<std::pair<QString, bool>>& pieces)
{
    QString joined;
    for (const auto& piece : pieces)
        joined += piece.first;
    return joined;
}

// Drags the column's right edge in the title row by that many pixels.
void DragHeaderEdge(TVRGrid& grid, int col, int by)
{
    test::FocusEntry(&grid);
    if (!grid.viewport()->rect().contains(grid.CellRect(col, 0)) && col >= grid.FixedCols())
        grid.SetLeftCol(col);
    const QRect title = grid.CellRect(col, 0);
    ASSERT_FALSE(title.isEmpty());
    // QRect's right() is the last pixel inside the cell, so one more is the border to the next
    // column, where a drag changes the width.
    const QPoint edge(title.right() + 1, title.center().y());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(grid.viewport(), edge + QPoint(by, 0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, edge + QPoint(by, 0));
}

// The wizard's figures are a month's bill: at its opening size every
// figure of a job of nine or twelve digits shows whole in its grid, never
// as the overflow mark.
TEST_F(SyogenDialogTest, GridsOpenWithEveryFigureOfABillOfTwelveDigitsWhole)
{
    const QString mark = FigureOverflowText();
    for (const int digits : {9, 12}) {
        // The dialog refers to the old job and must be gone before doc is replaced.
        dialog.reset();
        doc = JobOfDigits(digits);
        dialog = std::make_unique<TSyogenDialog>(*doc, context);
        dialog->SetMonth(2);
        dialog->show();
        // Confirms that the job is as long as meant, counting a comma after every three digits: 9
        // digits make 11 characters, as in 880,000,000, and 12 digits make 15.
        ASSERT_EQ(doc->GetTotalWithTaxText().size(), static_cast<std::size_t>(digits + (digits - 1) / 3));
        for (const WizardGrid& g : WizardGrids(*dialog)) {
            for (int row = 0; row < g.grid->RowCount(); ++row) {
                for (int col = 0; col < g.grid->ColCount(); ++col) {
                    SCOPED_TRACE(::testing::Message() << digits << " digits, " << g.name << " " << col << ", " << row);
                    const auto pieces = CellInView(*g.grid, col, row);
                    for (const auto& [text, whole] : pieces)
                        EXPECT_NE(text, mark);
                    // The overflow mark is ruled out for every cell above. Only figure cells below
                    // the title rows must also show their full text uncut.
                    if (row < g.grid->FixedRows() || !g.figure(col, row))
                        continue;
                    EXPECT_EQ(Joined(pieces), g.text(col, row));
                    for (const auto& [text, whole] : pieces)
                        EXPECT_TRUE(whole) << text.toStdString();
                }
            }
        }
    }
}

// Every column of the three grids is widened by dragging its edge in the
// title row, as in the sheet windows; a figure too wide for its column
// then shows whole.
TEST_F(SyogenDialogTest, GridColumnsWidenByDraggingTheirHeaderEdge)
{
    dialog.reset();
    doc = JobOfDigits(12);
    dialog = std::make_unique<TSyogenDialog>(*doc, context);
    dialog->SetMonth(2);
    dialog->show();
    const std::vector<WizardGrid> grids = WizardGrids(*dialog);

    // Figures of fourteen digits typed after the wizard opened.
    dialog->ContractCellCommit(3, 9, "12345678901234");
    dialog->ContractCellCommit(2, 6, "12345678901234");
    dialog->AccountCellCommit(7, 1, "12345678901234");
    // The first number is the index in the list of grids. In the confirmation grid a month stands
    // in row 1 + month, hence 1 + 2.
    const struct {
        std::size_t grid;
        int col, row;
    } cells[] = {
        {0, 2, 1 + 2},  // the month's tax with its rate
        {0, 5, 1 + 2},  // the cumulated tax
        {0, 3, 1 + 2},  // the month's retention with its rate
        {1, 2, 6},      // the month's retention
        {2, 7, 1},
    };
    for (const auto& cell : cells) {
        const WizardGrid& g = grids[cell.grid];
        SCOPED_TRACE(::testing::Message() << g.name << " " << cell.col << ", " << cell.row);
        const QString figure = g.text(cell.col, cell.row);
        // Fourteen digits with four commas, 12,345,678,901,234, are 18 characters; a rate beside
        // the figure makes it longer.
        ASSERT_GE(figure.size(), 18);
        // The figure must be too wide at first, or the drag would prove nothing.
        ASSERT_EQ(Joined(CellInView(*g.grid, cell.col, cell.row)), FigureOverflowText());
        const int needed = g.grid->fontMetrics().horizontalAdvance(figure) + 10;
        // The drag covers the difference between the wanted width and the present one. The wanted
        // width is the text's own plus 10 pixels for the cell's margins.
        DragHeaderEdge(*g.grid, cell.col, needed - g.grid->ColWidths(cell.col));
        EXPECT_EQ(CellInView(*g.grid, cell.col, cell.row), (std::vector<std::pair<QString, bool>>{{figure, true}}));
    }

    // Each column, a figure's or a text's.
    for (const WizardGrid& g : grids) {
        for (int col = 0; col < g.grid->ColCount(); ++col) {
            SCOPED_TRACE(::testing::Message() << g.name << " column " << col);
            // Some columns were widened just before, so each is measured against its present width
            // and not its opening one.
            const int before = g.grid->ColWidths(col);
            DragHeaderEdge(*g.grid, col, 20);
            EXPECT_EQ(g.grid->ColWidths(col), before + 20);
        }
    }
}

// Page ②'s confirmation grid is a display: no key, F2, Enter, double click
// or paste opens an editor on it or changes a figure.
TEST_F(SyogenDialogTest, ConfirmationGridOpensNoEditor)
{
    TVRGrid* grid = dialog->progressGrid();
    // Both figures are noted before any attempt, and each attempt is compared with these same
    // values.
    const double tax = doc->MonthTax[2];
    const double withheld = doc->Withheld[2];
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    };
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"typing", [] { QTest::keyClicks(QApplication::focusWidget(), "5"); }},
        {"Backspace", [&] { key(Qt::Key_Backspace); }},
        {"F2", [&] { key(Qt::Key_F2); }},
        {"Enter", [&] { key(Qt::Key_Return); }},
        {"a double click, then typing",
         [grid] {
             const QPoint at = grid->CellRect(grid->Col(), grid->Row()).center();
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
             QTest::keyClicks(QApplication::focusWidget(), "5");
         }},
        {"Ctrl+V",
         [&] {
             // A 5 would be a valid figure in the other grids, so its refusal here comes from the
             // grid and not from the text.
             QApplication::clipboard()->setText("5");
             key(Qt::Key_V, Qt::ControlModifier);
         }},
    };
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    // Columns 2 and 3 show the month's tax and retention, the two figures that the other pages let
    // the user change.
    for (const int col : {2, 3}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.name) + " in column " + std::to_string(col));
            grid->SetSelection({col, 1 + 2, col, 1 + 2});
            test::FocusEntry(grid);
            way.act();
            QApplication::processEvents();
            EXPECT_FALSE(grid->EditorMode());
            EXPECT_FALSE(grid->InplaceEditor()->isVisible());
            // Enter would close an editor and commit what it holds.
            key(Qt::Key_Return);
            EXPECT_EQ(doc->MonthTax[2], tax);
            EXPECT_EQ(doc->Withheld[2], withheld);
        }
    }
}

}  // namespace
}  // namespace jq
