// The new-document wizard: its pages, a new job with its start month, tax
// rate and template, the next change contract in place, and what leaves
// the open job as it was (cancel, a template that cannot be read).

#include <QDoubleSpinBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <string>

#include "DocTestSupport.h"
#include "DocumentWindowFactory.h"
#include "PrivateMessageEvent.h"
#include "ProgramWindowContext.h"
#include "ShellTestSupport.h"
#include "TFileNewDialog.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TWindowServices.h"

namespace jq {
namespace {

// Drives the main form through its menu actions while wizardRunner_ stands in for the user at the
// modal wizard. A test sets templatePath_ and wizardAnswer_ first, then triggers the command, then
// reads what the form holds and what the wizard had offered.
class FileNewWizardTest : public test::MainFormFixture {
protected:
    void SetUp() override
    {
        // A fixed day makes the month the wizard opens on predictable: 17 April 2024 has to give
        // year 2024 and month 4.
        services_->today = [] { return TYearMonth(2024, 4, 17); };
        // Real documents are needed here, since the tests look at rows, months and numbers through
        // Data().
        documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
        // The answers: the month, the tax rate, a template; then OK.
        wizardRunner_ = [this](QDialog& shown) {
            // A cast to a reference throws when another dialog is shown, so a wrong dialog fails
            // the test instead of being answered.
            auto& wizard = dynamic_cast<TFileNewDialog&>(shown);
            // What the wizard offers is read before any answer is entered, as the answers could
            // change it.
            offeredChangeContract_ = wizard.kindButton(TFileNewDialog::kChangeContract)->isChecked();
            offeredNumber_ = wizard.changeNumberSpin()->value();
            wizard.yearSpin()->setValue(2025);
            wizard.monthSpin()->setValue(7);
            wizard.taxEdit()->setValue(8);
            // With an empty path the template button is left alone. Otherwise chooseTemplate has
            // to be replaced before the click, because the click is what asks for the file.
            if (!templatePath_.isEmpty()) {
                wizard.chooseTemplate = [this] { return templatePath_; };
                wizard.templateButton()->click();
            }
            // The answers are entered even when this is Rejected, so the cancel test also shows
            // that entered values are dropped.
            return wizardAnswer_;
        };
    }
    // Destroys the form while services_ and the other members still exist.
    void TearDown() override { form_.reset(); }

    // Asks the form each time, because a command can put another job in place. A node or data
    // pointer taken before a trigger should not be used after it.
    TJQData* Data() const { return form_->Document()->Data(); }
    int WindowCount() const { return static_cast<int>(form_->MdiArea()->subWindowList().size()); }
    // A billed job under a name in the test's folder, shown in a window.
    void OpenBilledJob()
    {
        form_ = MakeForm();
        // The filled job is change contract number 1, which is why the wizard is later expected to
        // offer 2.
        test::FillChangeContract(*Data());
        Data()->SetMode(DocumentMode::Bill);
        // Only the name is set and nothing is written to disk. The name matters, since the next
        // change contract's name is built from it.
        Data()->SetFileName(FilePath("A.Jq6").toStdString());
        Data()->Recompute();
        AddWindow(*form_, DocumentWindowKind::Billing, "bill");
    }
    // The modified mark travels as a posted message, so it shows only once the queue has been
    // delivered.
    void MarkModified()
    {
        PostPrivateMessage(UM_MODIFIED);
        test::DeliverPosted();
        // A failed ASSERT leaves this helper only; the calling test would still run on.
        ASSERT_TRUE(form_->IsModified());
    }

    test::ProgramServicesForTest services_;
    std::unique_ptr<TMainForm> form_;
    // The dialog result the runner hands back; set it before triggering the command.
    int wizardAnswer_ = QDialog::Accepted;
    // Empty means that no template is picked.
    QString templatePath_;
    // These two start at values the change contract test does not expect (true and 2), so a wizard
    // that is not shown cannot pass for one that offered them.
    bool offeredChangeContract_ = false;
    int offeredNumber_ = 0;
};

TEST_F(FileNewWizardTest, PagesFollowTheButtonsAndTheChosenKind)
{
    // The pages run start month, kind, template, tax, ready. "NNNB" reaches the tax page with its
    // third click and returns to the template page; with a change contract "NNB" goes kind, tax
    // and back to kind.
    struct Case {
        const char* clicks;  // N next, B back
        bool changeContract;
        int page;
        bool backEnabled, nextEnabled;
    } cases[] = {
        {"", false, TFileNewDialog::kStartMonthPage, false, true},
        {"N", false, TFileNewDialog::kKindPage, true, true},
        {"NN", false, TFileNewDialog::kTemplatePage, true, true},
        {"NNNN", false, TFileNewDialog::kReadyPage, true, false},
        {"NNNNN", false, TFileNewDialog::kReadyPage, true, false},
        {"NNNB", false, TFileNewDialog::kTemplatePage, true, true},
        {"NB", false, TFileNewDialog::kStartMonthPage, false, true},
        {"BB", false, TFileNewDialog::kStartMonthPage, false, true},
        // A change contract passes the template page by, both ways.
        {"NN", true, TFileNewDialog::kTaxPage, true, true},
        {"NNB", true, TFileNewDialog::kKindPage, true, true},
        {"NNN", true, TFileNewDialog::kReadyPage, true, false},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh wizard, as page and kind would carry over from the case before.
        TFileNewDialog wizard;
        // The kind is chosen while the start month page is still current, so every click in the
        // case already follows the chosen path.
        if (c.changeContract)
            wizard.kindButton(TFileNewDialog::kChangeContract)->click();
        // The change number can be edited only for a change contract.
        EXPECT_EQ(wizard.changeNumberSpin()->isEnabled(), c.changeContract);
        for (const char* click = c.clicks; *click; ++click) {
            QPushButton* button = *click == 'N' ? wizard.nextButton() : wizard.backButton();
            // A disabled button is passed over: the fifth click of "NNNNN" does nothing on the
            // ready page, and neither click of "BB" leaves the start month.
            if (button->isEnabled())
                button->click();
        }
        EXPECT_EQ(wizard.CurrentPage(), c.page) << c.clicks << " change contract " << c.changeContract;
        EXPECT_EQ(wizard.backButton()->isEnabled(), c.backEnabled) << c.clicks;
        EXPECT_EQ(wizard.nextButton()->isEnabled(), c.nextEnabled) << c.clicks;
    }
}

// Enter goes on to the next page also where the page change left the
// focus on the template button: only a click picks a template.
TEST_F(FileNewWizardTest, EnterOnTheTemplatePageGoesOn)
{
    TFileNewDialog wizard;
    bool asked = false;
    // Returns an empty name, as when no file is picked, and notes that it was asked at all.
    wizard.chooseTemplate = [&asked] {
        asked = true;
        return QString();
    };
    // The dialog is shown so that focus and the Enter key are handled as they are for a user.
    wizard.show();
    wizard.nextButton()->click();
    wizard.nextButton()->click();
    ASSERT_EQ(wizard.CurrentPage(), TFileNewDialog::kTemplatePage);
    // Sets the focus explicitly, so the test does not depend on where the page change happened to
    // leave it.
    wizard.templateButton()->setFocus();
    QTest::keyClick(wizard.templateButton(), Qt::Key_Return);
    EXPECT_FALSE(asked);
    EXPECT_EQ(wizard.CurrentPage(), TFileNewDialog::kTaxPage);
}

// The era changed on 1 May 2019, so two neighbouring months of one year need different era names
// and year numbers. A rule that looked at the year alone would get one of them wrong.
TEST_F(FileNewWizardTest, TheMonthIsShownInItsEra)
{
    TFileNewDialog wizard;
    wizard.yearSpin()->setValue(2019);
    wizard.monthSpin()->setValue(5);
    EXPECT_EQ(wizard.monthLabel()->text(), QStringLiteral("令和 1年5月"));
    wizard.monthSpin()->setValue(4);
    EXPECT_EQ(wizard.monthLabel()->text(), QStringLiteral("平成 31年4月"));
}

TEST_F(FileNewWizardTest, ANewJobTakesTheMonthAndTaxRateOfTheWizard)
{
    form_ = MakeForm();
    bool opensOnThisMonth = false;
    // Replaces the fixture's runner to look at the opening state first. It captures locals by
    // reference, which holds because the wizard runs within the trigger below.
    wizardRunner_ = [&](QDialog& shown) {
        auto& wizard = dynamic_cast<TFileNewDialog&>(shown);
        opensOnThisMonth = wizard.yearSpin()->value() == 2024 && wizard.monthSpin()->value() == 4 &&
                           wizard.CurrentPage() == TFileNewDialog::kStartMonthPage;
        wizard.yearSpin()->setValue(2025);
        wizard.monthSpin()->setValue(7);
        wizard.taxEdit()->setValue(8);
        return int(QDialog::Accepted);
    };
    form_->Action(CommandId::FileNew)->trigger();
    EXPECT_TRUE(opensOnThisMonth);
    // A new job has a bare placeholder name, not a path in a folder.
    EXPECT_EQ(form_->Document()->FileName(), QStringLiteral("無題.Jq6"));
    EXPECT_EQ(Data()->StartMonth, TYearMonth(2025, 7));
    EXPECT_DOUBLE_EQ(Data()->TaxRate, 8);
    EXPECT_EQ(Data()->GetMode(), DocumentMode::Estimate);
    EXPECT_EQ(Data()->GetChangeNumber(), 0);
    // Without a template the job still starts with a root row and a first child under it.
    EXPECT_EQ(Data()->GetRoot()->NameText(), "工事費");
    EXPECT_EQ(Data()->GetRoot()->ChildNode(0)->NameText(), "直接工事費");
    // A plain new job counts as unmodified, unlike a change contract, which carries rows that are
    // in no file yet.
    EXPECT_FALSE(form_->IsModified());
    // Exactly one window was asked for, and in estimate mode.
    EXPECT_EQ(windowModes_, std::vector<DocumentMode>{DocumentMode::Estimate});
}

TEST_F(FileNewWizardTest, AChangeContractOfABilledJob)
{
    OpenBilledJob();
    TNodeBase* direct = Data()->GetRoot()->ChildNode(0);
    // The cumulative amount up to the last month index is the whole progress billed so far.
    const double formworkProgress = direct->ChildNode(0)->CumulativeAmount(kMonthCount - 1);
    // Index 0 is the current contract's value and index 1 the previous one's.
    const double formworkAmount = direct->ChildNode(0)->Amount(0);
    // Guards the checks further down: if the progress were zero or equal to the contract amount, a
    // mix-up of the two values would go unnoticed.
    ASSERT_GT(formworkProgress, 0);
    ASSERT_NE(formworkProgress, formworkAmount);
    const std::string before = test::RecordBytes(*Data()->GetRoot());
    // The user's last edit: replayed on the new contract it would mix the two.
    Data()->RecordEdit(direct->ChildNode(1));

    form_->Action(CommandId::FileNewChangeContract)->trigger();

    EXPECT_TRUE(offeredChangeContract_);
    EXPECT_EQ(offeredNumber_, 2);
    EXPECT_EQ(form_->Document()->FileName(), FilePath("Aの契約変更.Jq6"));
    EXPECT_EQ(Data()->GetChangeNumber(), 2);
    EXPECT_EQ(Data()->GetMode(), DocumentMode::Estimate);
    EXPECT_EQ(Data()->StartMonth, TYearMonth(2025, 7));
    EXPECT_DOUBLE_EQ(Data()->TaxRate, 8);
    // The row is looked up again, since the pointers taken above belong to the job before the
    // change.
    const TNodeBase& formwork = *Data()->GetRoot()->ChildNode(0)->ChildNode(0);
    EXPECT_DOUBLE_EQ(formwork.Amount(1), formworkAmount) << "the former contract is the previous value";
    EXPECT_DOUBLE_EQ(formwork.Amount(0), formworkProgress) << "the progress is the current value";
    EXPECT_DOUBLE_EQ(formwork.MonthAmount(0), formworkProgress) << "and the carry-over";
    // Month 0 holds the carry-over, so the months that must be empty start at 1.
    for (int m = 1; m < kMonthCount; ++m)
        ASSERT_EQ(formwork.MonthAmount(m), 0) << "month " << m;
    // A job no file holds yet, in an estimate window of its own.
    EXPECT_TRUE(form_->IsModified());
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(windowModes_, std::vector<DocumentMode>{DocumentMode::Estimate});
}

// The job the wizard leaves has nothing to undo: rows put back alone would
// mix the change contract's number, months and carry-over with the former
// contract's rows, and a new job has no edit of its own yet.
TEST_F(FileNewWizardTest, NothingIsLeftToUndoAfterTheWizard)
{
    // Real document windows are needed, because the undo command is run through the active window
    // below.
    windowFactory_ = [this](DocumentMode mode) { return CreateDocumentWindow(Data(), mode, ProgramWindowContext()); };
    for (const CommandId command : {CommandId::FileNewChangeContract, CommandId::FileNew}) {
        SCOPED_TRACE(FindCommandItem(command).name);
        OpenBilledJob();
        TNodeBase* formwork = Data()->GetRoot()->ChildNode(0)->ChildNode(0);
        // The user's last edit before the wizard.
        Data()->RecordEdit(formwork);
        formwork->SetMonthAmount(3, 1);
        form_->Action(command)->trigger();
        // Messages posted by the command are delivered first, so that the checks see the settled
        // state.
        test::DeliverPosted();
        ASSERT_NE(form_->ActiveDocumentWindow(), nullptr);

        // The undo action's state and caption are brought up to date before they are read.
        form_->UpdateMenuState();
        EXPECT_FALSE(form_->Action(CommandId::EditUndo)->isEnabled());
        EXPECT_EQ(form_->Action(CommandId::EditUndo)->text(), QStringLiteral("元に戻す(&U) "));
        const std::string rows = test::RecordBytes(*Data()->GetRoot());
        const int changeNumber = Data()->GetChangeNumber();
        const QString name = form_->Document()->FileName();
        // An undo asked all the same changes nothing.
        form_->ActiveDocumentWindow()->Run(CommandId::EditUndo);
        EXPECT_FALSE(Data()->Undo());
        test::DeliverPosted();
        // Compared inside EXPECT_TRUE, so a mismatch prints the message and not the raw record
        // bytes.
        EXPECT_TRUE(test::RecordBytes(*Data()->GetRoot()) == rows) << "the rows are as the wizard left them";
        EXPECT_EQ(Data()->GetChangeNumber(), changeNumber);
        EXPECT_EQ(Data()->GetMode(), DocumentMode::Estimate);
        EXPECT_EQ(form_->Document()->FileName(), name);
        // The next round needs a form and records of its own.
        form_.reset();
        ClearRecords();
    }
}

TEST_F(FileNewWizardTest, ACancelledWizardLeavesTheJobAsItWas)
{
    for (const CommandId command : {CommandId::FileNew, CommandId::FileNewChangeContract}) {
        OpenBilledJob();
        // Only a modified job brings up the save prompt, so this makes the test pass through the
        // prompt and then the cancelled wizard.
        MarkModified();
        answer_ = QMessageBox::No;  // the save prompt: go on without saving
        wizardAnswer_ = QDialog::Rejected;
        // The pointer is kept to show that the very same document object stays open, not an equal
        // copy.
        const JobDocument* job = form_->Document();
        const std::string before = test::RecordBytes(*Data()->GetRoot());
        form_->Action(command)->trigger();
        EXPECT_EQ(form_->Document(), job);
        EXPECT_EQ(form_->Document()->FileName(), FilePath("A.Jq6"));
        EXPECT_EQ(Data()->GetChangeNumber(), 1);
        EXPECT_EQ(test::RecordBytes(*Data()->GetRoot()), before);
        EXPECT_TRUE(form_->IsModified()) << "nothing was saved";
        EXPECT_EQ(WindowCount(), 1) << "the window stays";
        form_.reset();
    }
}

TEST_F(FileNewWizardTest, ATemplateGivesItsRowsWithoutTheirProgress)
{
    {
        // The inner scope ends the reference job before the wizard reads its file.
        TJQData reference(FilePath("template.JQ6").toStdString());
        test::FillChangeContract(reference);
        // Saved as a billed job, so that the template has a mode and progress which the new job
        // must not take over.
        reference.SetMode(DocumentMode::Bill);
        reference.Recompute();
        ASSERT_TRUE(reference.Save());
    }
    templatePath_ = FilePath("template.JQ6");
    form_ = MakeForm();
    form_->Action(CommandId::FileNew)->trigger();
    EXPECT_EQ(form_->Document()->FileName(), QStringLiteral("無題.Jq6"));
    const TNodeBase& formwork = *Data()->GetRoot()->ChildNode(0)->ChildNode(0);
    EXPECT_EQ(formwork.NameText(), "型枠");
    // Both contract values come along, the current 12000 and the previous 10000; only the month
    // amounts are dropped, month 0 included.
    EXPECT_DOUBLE_EQ(formwork.Amount(0), 12000);
    EXPECT_DOUBLE_EQ(formwork.Amount(1), 10000);
    for (int m = 0; m < kMonthCount; ++m)
        ASSERT_EQ(formwork.MonthAmount(m), 0) << "month " << m;
    EXPECT_EQ(Data()->GetMode(), DocumentMode::Estimate);
    EXPECT_EQ(Data()->GetChangeNumber(), 0);
    // The month comes from the wizard's answer and not from the template.
    EXPECT_EQ(Data()->StartMonth, TYearMonth(2025, 7));
    // No save prompt and no message appeared, as the job being replaced was unmodified.
    EXPECT_TRUE(questions_.empty());
}

TEST_F(FileNewWizardTest, ATemplateThatCannotBeReadKeepsTheOpenJob)
{
    struct Case {
        const char* file;
        QMessageBox::Icon icon;
        const char* caption;
    } cases[] = {
        {"broken.JQ6", QMessageBox::Critical, "読込エラー"},
        {"broken.xls", QMessageBox::NoIcon, "建築仕様EXCEのインポート"},
        {"missing.jq6", QMessageBox::Critical, "読込エラー"},
    };
    // Two files exist with unreadable contents, while missing.jq6 is deliberately not written.
    Write(FilePath("broken.JQ6"), QStringLiteral("not a job"));
    Write(FilePath("broken.xls"), QStringLiteral("not a workbook"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Empties the recorded questions, so that the count of two below belongs to this round
        // alone.
        ClearRecords();
        OpenBilledJob();
        MarkModified();
        answer_ = QMessageBox::No;
        templatePath_ = FilePath(QString::fromUtf8(c.file));
        const JobDocument* job = form_->Document();
        form_->Action(CommandId::FileNew)->trigger();
        // Has to be an ASSERT, because the next checks index the second question.
        ASSERT_EQ(questions_.size(), 2u) << "the save prompt, then the reason";
        EXPECT_EQ(questions_[1].icon, c.icon);
        EXPECT_EQ(questions_[1].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(form_->Document(), job);
        EXPECT_EQ(form_->Document()->FileName(), FilePath("A.Jq6"));
        EXPECT_TRUE(form_->IsModified());
        EXPECT_EQ(WindowCount(), 1);
        form_.reset();
    }
}

TEST_F(FileNewWizardTest, AWorkbookTemplateIsImported)
{
    // A 建築積算仕様 page: the title row, then items of two sheet rows.
    const std::string path = FilePath("spec.xlsx").toStdString();
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    const char* headings[] = {"名称", "仕様", "単位", "数量", "単価", "金額", "備考"};
    // The headings go to row 0 from the second column on, so name, unit, quantity and price lie in
    // columns 1, 3, 4 and 5.
    for (int i = 0; i < 7; ++i)
        worksheet_write_string(sheet, 0, lxw_col_t(1 + i), headings[i], nullptr);
    worksheet_write_string(sheet, 1, 1, "型枠", nullptr);
    worksheet_write_string(sheet, 1, 3, "m2", nullptr);
    // The amount column stays empty, so 36000 below can come only from 12 × 3000. The second item
    // adds 7 × 100 = 700, which makes the root 36700.
    worksheet_write_number(sheet, 1, 4, 12, nullptr);
    worksheet_write_number(sheet, 1, 5, 3000, nullptr);
    // The second item starts at row 3, because each item takes two sheet rows and row 2 belongs to
    // the first.
    worksheet_write_string(sheet, 3, 1, "鉄筋", nullptr);
    worksheet_write_number(sheet, 3, 4, 7, nullptr);
    worksheet_write_number(sheet, 3, 5, 100, nullptr);
    // Closing writes the workbook to disk, so it has to come before the import.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    templatePath_ = QString::fromStdString(path);
    form_ = MakeForm();
    form_->Action(CommandId::FileNew)->trigger();
    EXPECT_TRUE(questions_.empty());
    const TNodeBase& root = *Data()->GetRoot();
    // An ASSERT, so that the children are not indexed when the import gave fewer rows.
    ASSERT_EQ(root.Count(), 3);
    EXPECT_EQ(root.ChildNode(0)->NameText(), "型枠");
    EXPECT_EQ(root.ChildNode(0)->UnitText(), "m2");
    EXPECT_DOUBLE_EQ(root.ChildNode(0)->Amount(0), 36000);
    EXPECT_EQ(root.ChildNode(1)->NameText(), "鉄筋");
    EXPECT_DOUBLE_EQ(root.Amount(0), 36700);
    EXPECT_EQ(Data()->StartMonth, TYearMonth(2025, 7));
}

}  // namespace
}  // namespace jq
