// The export commands as the user runs them: the file dialog, the export
// chosen by the document and the settings, the messages, the document
// held still while the export lets the window repaint, and an export
// registered from outside run the same way.

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWidget>

#include <optional>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExportCommands.h"
#include "ExcelConv.h"
#include "FakeDesktopOpener.h"
#include "FileDialogChecks.h"
#include "QtTranslations.h"
#include "ShellOpen.h"
#include "PrivateMessageEvent.h"
#include "EstimateSheet.h"
#include "QtTestEnvironment.h"
#include "ShellTestSupport.h"
#include "SmallFileSystem.h"
#include "TJQData.h"
#include "XlsKit.h"

namespace jq {
namespace {

// One call of the message hook, kept so that tests can check the order and wording of what the
// user was told.
struct Shown {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
};

// Runs the export commands against an environment whose dialogs are replaced by hooks. A test sets
// the answers beforehand and afterwards reads what was asked, shown and opened.
class ExportCommandsTest : public ::testing::Test {
protected:
    ExportCommandsTest() : doc_("job.jq6")
    {
        // The exports read worked-out figures, so the empty job is recomputed once before a test
        // uses it.
        doc_.Recompute();
        environment_.window = &window_;
        environment_.document = &doc_;
        environment_.templateFolder = QStringLiteral(JQ_TEMPLATE_DIR);
        // An empty path stands for a cancelled dialog, and answerPath_ starts empty. A test that
        // wants a file has to set it first.
        environment_.saveFileName = [this](const QString& filter, const QString& suffix, const QString&) {
            filters_.push_back(filter + "|" + suffix);
            return answerPath_;
        };
        // Gives the same answer to every message, whether it is the question after an export or a
        // failure notice.
        environment_.messageBox = [this](QMessageBox::Icon icon, const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons) {
            shown_.push_back({icon, caption, text});
            return openAnswer_;
        };
        environment_.openFile = [this](const QString& path) {
            opened_.push_back(path);
            return true;
        };
    }

    QString Cell(const QString& path, const char* cell)
    {
        xls::Book book;
        // A workbook that cannot be read leaves the text empty, so the caller's comparison fails
        // as well as this check.
        EXPECT_TRUE(book.Read(path.toStdString()));
        std::string text;
        book.GetStr(cell, text);
        return QString::fromStdString(text);
    }

    // Declared first because members are initialised in this order: the QWidget below cannot be
    // constructed before the application exists.
    bool application_ = (test::EnsureQtApplication(), true);
    TJQData doc_;
    QWidget window_;
    QTemporaryDir folder_;
    ExportEnvironment environment_;
    QString answerPath_;
    // No by default, so a test has to choose Yes before a workbook is handed on for opening.
    QMessageBox::StandardButton openAnswer_ = QMessageBox::No;
    std::vector<QString> filters_;
    std::vector<Shown> shown_;
    std::vector<QString> opened_;
};

TEST_F(ExportCommandsTest, CancelledDialogWritesAndShowsNothing)
{
    EXPECT_FALSE(RunExportCommand(CommandId::ExportEstimateWorkbook, environment_));
    // The dialog must have been asked once. Otherwise a command that stopped before it would look
    // the same as a cancelled one.
    EXPECT_EQ(filters_.size(), 1u);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(ExportCommandsTest, EstimateFormFollowsChangeNumberAndPrintStyle)
{
    struct Case {
        int changeNumber;
        int style;
        const char* cell;
        const char* text;
    };
    // The change number decides first: with 2, K3 names the second change whatever the style. Only
    // with 0 does the style matter, and it shows in where the unit heading stands: G4 for style 1,
    // H4 for style 0.
    const Case cases[] = {
        {0, 1, "G4", "単位"}, {0, 0, "H4", "単位"}, {2, 1, "K3", "変更契約(第2回)"}, {2, 0, "K3", "変更契約(第2回)"}};
    for (const Case& c : cases) {
        doc_.SetChangeNumber(c.changeNumber);
        environment_.settings.mitsumoriStyle = c.style;
        // Each case writes its own file, such as estimate01.xlsx or estimate20.xlsx, so a cell
        // cannot be read from an earlier case's workbook.
        answerPath_ = folder_.filePath(QStringLiteral("estimate%1%2.xlsx").arg(c.changeNumber).arg(c.style));
        ASSERT_TRUE(RunExportCommand(CommandId::ExportEstimateWorkbook, environment_));
        EXPECT_EQ(Cell(answerPath_, c.cell), QString::fromUtf8(c.text)) << c.changeNumber << " " << c.style;
    }
    EXPECT_EQ(shown_.back().caption, QString::fromUtf8(kExportDoneCaption));
    EXPECT_EQ(shown_.back().text, QString::fromUtf8(kExportDoneText));
    EXPECT_EQ(shown_.back().icon, QMessageBox::Question);
    EXPECT_TRUE(opened_.empty());  // answered No
}

TEST_F(ExportCommandsTest, BillUsesTheActiveMonthAndYesOpensTheFile)
{
    // The month comes from the request, as the active window would give it, and the caption in O2
    // shows that month 3 reached the writer.
    environment_.request = {PrintForm::Bill, 3};
    openAnswer_ = QMessageBox::Yes;
    answerPath_ = folder_.filePath(QStringLiteral("bill.xlsx"));
    ASSERT_TRUE(RunExportCommand(CommandId::ExportBillWorkbook, environment_));
    EXPECT_EQ(Cell(answerPath_, "O2"), QString::fromStdString(doc_.MonthCaption(3)));
    // Checked before the second export, because the answer is still Yes then.
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], answerPath_);
    answerPath_ = folder_.filePath(QStringLiteral("BCS.CSV"));
    ASSERT_TRUE(RunExportCommand(CommandId::ExportBcsCsv, environment_));
    EXPECT_TRUE(QFile::exists(answerPath_));
    EXPECT_TRUE(filters_.back().endsWith(QStringLiteral("|CSV")));
}

TEST_F(ExportCommandsTest, AWorkbookNothingOpensIsReported)
{
    openAnswer_ = QMessageBox::Yes;
    environment_.openFile = [this](const QString& path) {
        opened_.push_back(path);
        return false;
    };
    answerPath_ = folder_.filePath(QStringLiteral("見積.xlsx"));
    // The command still succeeds: the workbook has been written, and only opening it failed.
    ASSERT_TRUE(RunExportCommand(CommandId::ExportEstimateWorkbook, environment_));
    ASSERT_EQ(opened_.size(), 1u);
    ASSERT_EQ(shown_.size(), 2u) << "the question, then the failure";
    EXPECT_EQ(shown_[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(shown_[1].text.contains(answerPath_)) << shown_[1].text.toStdString();
}

// The export's own file dialog, as the command shows it.
TEST_F(ExportCommandsTest, TheFileDialogShowsJapaneseTypesAndWholeColumns)
{
    InstallQtTranslations(*qApp);
    // Without the hook the command shows its own dialog, which is what this test looks at.
    environment_.saveFileName = nullptr;
    bool checked = false;
    // The dialog blocks the command in its own event loop, so the checks are queued beforehand and
    // run inside that loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // With no file dialog there is nothing to check or close, and checked stays false, which
        // fails the test at the end.
        if (!dialog)
            return;
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(kExportDialogTitle));
        test::ExpectWholeJapaneseColumns(*dialog);
        checked = true;
        // Ends the dialog; without it the command would not return. The title check above is an
        // EXPECT for that reason, since an ASSERT would leave the lambda before this call.
        dialog->reject();
    });
    EXPECT_FALSE(RunExportCommand(CommandId::ExportEstimateWorkbook, environment_));
    EXPECT_TRUE(checked) << "no file dialog";
    EXPECT_TRUE(shown_.empty());
}

// Yes to the question hands the workbook to the desktop; when nothing there
// opens it, the user is told so, with the file's name.
TEST_F(ExportCommandsTest, YesWithNothingOnTheDesktopToOpenItIsReported)
{
    openAnswer_ = QMessageBox::Yes;
    // With no hook the command goes to the desktop's opener, which the fake below replaces. The
    // space in the file name shows that the path arrives as one argument.
    environment_.openFile = nullptr;
    answerPath_ = folder_.filePath(QStringLiteral("見積 書.xlsx"));
    // Status 0 means the desktop opened the file, so only the question appears. Status 3 adds the
    // warning as a second message.
    for (int status : {0, 3}) {
        test::FakeDesktopOpener desktop(status);
        shown_.clear();
        ASSERT_TRUE(RunExportCommand(CommandId::ExportEstimateWorkbook, environment_));
        EXPECT_EQ(desktop.Opened(), QStringList{answerPath_});
        if (status == 0) {
            EXPECT_EQ(shown_.size(), 1u) << "only the question";
            continue;
        }
        ASSERT_EQ(shown_.size(), 2u) << "the question, then the failure";
        EXPECT_EQ(shown_[1].icon, QMessageBox::Warning);
        EXPECT_EQ(shown_[1].text, ShellOpenFailureText(answerPath_));
    }
    // A desktop slow to find nothing: the failure comes when it does.
    test::FakeDesktopOpener slow(3, 2.5);
    shown_.clear();
    ASSERT_TRUE(RunExportCommand(CommandId::ExportEstimateWorkbook, environment_));
    // The command does not wait for a slow desktop: on return only the question has been shown.
    EXPECT_EQ(shown_.size(), 1u);
    // Keeps the event loop running for up to 8 seconds, since the late failure can only be
    // delivered from there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_.size() == 2u; }, 8000)) << "the late failure was not told";
    EXPECT_EQ(shown_[1].text, ShellOpenFailureText(answerPath_));
}

TEST_F(ExportCommandsTest, OutputsFollowLinksAndKeepProtectedOrUnwritableFiles)
{
    const QByteArray old("the earlier export\n");
    // True only when the number of bytes written equals the length given, so a short write stops
    // the test during its setup.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    auto read = [](const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as empty, which cannot equal the earlier content, so
        // a lost file fails the comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Takes one workbook and the CSV, so that the rules for the output file are checked for both
    // kinds of writer.
    for (CommandId command : {CommandId::ExportEstimateWorkbook, CommandId::ExportBcsCsv}) {
        const QString suffix = command == CommandId::ExportBcsCsv ? "csv" : "xlsx";
        {  // A file without write permission is refused, the administrator's too.
            answerPath_ = folder_.filePath("protected." + suffix);
            ASSERT_TRUE(write(answerPath_, old));
            ASSERT_TRUE(QFile::setPermissions(answerPath_, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            shown_.clear();
            EXPECT_FALSE(RunExportCommand(command, environment_)) << suffix.toStdString();
            EXPECT_EQ(read(answerPath_), old) << suffix.toStdString();
            ASSERT_FALSE(shown_.empty());
            // Only the start is compared, because the reason for the failure follows it.
            EXPECT_TRUE(shown_.back().text.startsWith(QString::fromUtf8(kExportFailedText)));
        }
        {  // A link stays a link; the file it names is written.
            const QString target = folder_.filePath("target." + suffix);
            answerPath_ = folder_.filePath("link." + suffix);
            ASSERT_TRUE(write(target, old));
            ASSERT_TRUE(QFile::link(target, answerPath_));
            EXPECT_TRUE(RunExportCommand(command, environment_)) << suffix.toStdString();
            // Replacing the link by a new file would also give a readable export, so the link
            // itself is checked along with its target.
            EXPECT_TRUE(QFileInfo(answerPath_).isSymLink());
            EXPECT_NE(read(target), old) << "the named file has the export";
        }
        test::SmallFileSystem disk;
        // Where the small disk cannot be mounted, only the full disk part is skipped for this
        // command; the two parts above have already run.
        if (!disk.Mounted())
            continue;
        {  // A full disk: the old file stays and nothing is left beside it.
            answerPath_ = disk.FilePath("full." + suffix);
            ASSERT_TRUE(write(answerPath_, old));
            // Filled only after the old file is in place, so that the shortage meets the export
            // and not the setup.
            ASSERT_TRUE(disk.Fill(2 * 1024));
            EXPECT_FALSE(RunExportCommand(command, environment_)) << suffix.toStdString();
            EXPECT_EQ(read(answerPath_), old);
            // The exact list, with the filler first, also rules out a temporary file left by the
            // failed write.
            EXPECT_EQ(disk.Entries(), QStringList({"filler", "full." + suffix}));
        }
    }
}

TEST_F(ExportCommandsTest, FailureIsReportedAndLeavesTheOldFile)
{
    answerPath_ = folder_.filePath(QStringLiteral("monthly.xlsx"));
    ASSERT_TRUE(test::WriteAll(answerPath_, "earlier"));
    // A missing template folder makes the export fail after the output path has been chosen, with
    // the earlier file already there.
    environment_.templateFolder = folder_.filePath(QStringLiteral("no-such-folder"));
    EXPECT_FALSE(RunExportCommand(CommandId::ExportMonthlyWorkbook, environment_));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].text.startsWith(QString::fromUtf8(kExportFailedText))) << shown_[0].text.toStdString();
    // Longer than the fixed text means that a reason was added to it.
    EXPECT_GT(shown_[0].text.size(), QString::fromUtf8(kExportFailedText).size());
    EXPECT_EQ(test::ReadAll(answerPath_), QByteArray("earlier"));
    EXPECT_TRUE(opened_.empty());
}

// Records, while the export runs, whether the window takes input and
// whether it could be closed.
class ProgressWatcher : public QObject {
public:
    explicit ProgressWatcher(QWidget& window) : window_(window) {}
    std::vector<std::pair<int, int>> positions;
    bool enabledDuring = false;
    bool closedDuring = false;

protected:
    bool event(QEvent* event) override
    {
        // Handles only the progress message and passes other events on to QObject.
        if (event->type() != UM_PROGRESS)
            return QObject::event(event);
        auto* message = static_cast<PrivateMessageEvent*>(event);
        positions.emplace_back(message->WParam(), message->LParam());
        // A second value of zero marks the closing message, when the window may take input again,
        // so the window is tested only while that value is not zero.
        if (message->LParam() != 0) {
            // Once true, the flag stays true, so a single moment of accepted input during the
            // export is enough to fail the test.
            enabledDuring = enabledDuring || window_.isEnabled();
            // Tries to close the window in the middle of the export. A close that was accepted
            // hides the window, which the next line detects.
            window_.close();
            closedDuring = closedDuring || !window_.isVisible();
        }
        return true;
    }

private:
    QWidget& window_;
};

TEST_F(ExportCommandsTest, DocumentIsHeldStillWhileTheExportRuns)
{
    // The window has to be visible first, or the watcher would take a hidden window for one that
    // was closed.
    window_.show();
    ProgressWatcher watcher(window_);
    SetPrivateMessageReceiver(&watcher);
    answerPath_ = folder_.filePath(QStringLiteral("held.xlsx"));
    ASSERT_TRUE(RunExportCommand(CommandId::ExportEstimateWorkbook, environment_));
    // Delivers progress messages still in the queue before the receiver is removed; the final one
    // might otherwise be lost.
    QCoreApplication::sendPostedEvents(&watcher);
    SetPrivateMessageReceiver(nullptr);
    // At least one message during the run and the closing one are needed. With none, the two flags
    // would be false without anything having been tested.
    ASSERT_GE(watcher.positions.size(), 2u);
    EXPECT_EQ(watcher.positions.back(), std::make_pair(0, 0));  // the progress bar hidden at the end
    EXPECT_FALSE(watcher.enabledDuring);
    EXPECT_FALSE(watcher.closedDuring);
    EXPECT_TRUE(window_.isEnabled());
}

// A stand-in export: what its writer was handed, and a file it writes from
// the estimate sheet's values in the settings' number format.
struct StandIn {
    // Static because the registered functions are given no object. An optional allows a test to
    // see whether the writer ran at all.
    static inline std::optional<ExportJob> job;
    static inline std::string failure;

    static std::string Template(const TJQData& document, const UserSettings& settings)
    {
        return "stand-in-" + std::to_string(settings.mitsumoriStyle) + "-" + std::to_string(document.GetChangeNumber());
    }
    static void Write(const ExportJob& handed)
    {
        // Uses emplace because the job refers to its document, and a class with a reference member
        // cannot be assigned by default. It is recorded before the failure below, so a failing run
        // is recorded too.
        job.emplace(handed);
        if (!failure.empty())
            throw std::runtime_error(failure);
        const TNodeBase& root = *handed.document.GetRoot();
        // The last child of the root is its total row.
        const TNodeBase& total = *root.ChildNode(root.Count() - 1);
        sheets::SheetContext ctx;
        ctx.data = &handed.document;
        ctx.formats.money = handed.settings.moneyFormat;
        const sheets::CellValue amount = sheets::EstimateSheet().Value(sheets::estimate::kAmount, total, 0, ctx);
        // QSaveFile writes beside the target and replaces it on commit, so a failure before that
        // leaves the earlier file as it was.
        QSaveFile file(QString::fromStdString(handed.output));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write");
        file.write(QByteArray::number(amount.number) + " " + QByteArray::fromStdString(amount.format));
        if (!file.commit())
            throw std::runtime_error("cannot write");
    }
    // Registered while it lives, so no other test sees it.
    StandIn()
    {
        // The static members outlive each instance, so what an earlier test left there is cleared
        // before registering.
        job.reset();
        failure.clear();
        RegisterExportFormat({CommandId::Export, "テキスト (*.txt)", "txt", Template, Write});
    }
    ~StandIn() { UnregisterExportFormat(CommandId::Export); }
};

TEST_F(ExportCommandsTest, RegisteredExportRunsThroughTheCommandPath)
{
    {
        // Lives only within this block, so the checks after it run with the registration already
        // removed.
        StandIn standIn;
        // Four exports are registered without this one, and a new one goes to the end.
        ASSERT_EQ(ExportFormats().size(), 5u);
        EXPECT_EQ(ExportFormats().back().command, CommandId::Export);
        doc_.SetChangeNumber(2);
        environment_.settings.mitsumoriStyle = 0;
        environment_.settings.moneyFormat = "#,##0.00";
        environment_.request = {PrintForm::Bill, 7};
        answerPath_ = folder_.filePath(QStringLiteral("out.txt"));
        ASSERT_TRUE(RunExportCommand(CommandId::Export, environment_));
        EXPECT_EQ(filters_.back(), QStringLiteral("テキスト (*.txt)|txt"));
        ASSERT_TRUE(StandIn::job.has_value());
        // Compares addresses: the writer gets the document itself and not a copy of it.
        EXPECT_EQ(&StandIn::job->document, &doc_);
        EXPECT_EQ(StandIn::job->request, environment_.request);
        EXPECT_EQ(StandIn::job->settings.mitsumoriStyle, 0);
        EXPECT_EQ(StandIn::job->templateName, "stand-in-0-2");
        EXPECT_EQ(StandIn::job->templateFolder, environment_.templateFolder.toStdString());
        EXPECT_EQ(StandIn::job->output, answerPath_.toStdString());
        // The job has no rows, so its total is 0, followed by the format taken from the settings.
        // The default format would give another text.
        EXPECT_EQ(test::ReadAll(answerPath_), QByteArray("0 #,##0.00"));
        EXPECT_EQ(shown_.back().text, QString::fromUtf8(kExportDoneText));

        // The writer's failure is the user's message; the earlier file stays.
        StandIn::failure = "書けません";
        // Runs with the same path as the successful export above, so there is an earlier file that
        // the failure must leave alone.
        EXPECT_FALSE(RunExportCommand(CommandId::Export, environment_));
        EXPECT_EQ(shown_.back().text, QString::fromUtf8(kExportFailedText) + QStringLiteral("書けません"));
        EXPECT_EQ(test::ReadAll(answerPath_), QByteArray("0 #,##0.00"));
    }
    // Gone with its registration: no dialog, nothing written.
    const std::size_t asked = filters_.size();
    EXPECT_FALSE(RunExportCommand(CommandId::Export, environment_));
    // An unchanged count shows that the command stopped before asking for a file name.
    EXPECT_EQ(filters_.size(), asked);
    EXPECT_EQ(ExportFormats().size(), 4u);
}

class ExportHandlersTest : public test::MainFormFixture {};

TEST_F(ExportHandlersTest, MainWindowGetsAHandlerForEveryRegisteredExport)
{
    StandIn standIn;
    auto form = MakeForm();
    std::vector<CommandId> ids;
    // A handler is tested as a truth value, so an empty function fails here without being run.
    for (const auto& [id, run] : ExportHandlers(*form)) {
        ids.push_back(id);
        EXPECT_TRUE(run) << static_cast<int>(id);
    }
    const std::vector<CommandId> expected = {CommandId::ExportEstimateWorkbook, CommandId::ExportBillWorkbook,
                                             CommandId::ExportMonthlyWorkbook, CommandId::ExportBcsCsv,
                                             CommandId::Export};
    EXPECT_EQ(ids, expected);
    // The active window's request and the settings handed in reach the export.
    UserSettings settings;
    settings.mitsumoriStyle = 0;
    // The billing window has to be open before the environment is built, as the print request is
    // taken from the active window at that moment.
    AddWindow(*form, DocumentWindowKind::Billing, "bill");
    const ExportEnvironment environment = MainWindowExportEnvironment(*form, settings);
    EXPECT_EQ(environment.settings, settings);
    EXPECT_EQ(environment.request, form->ActiveDocumentWindow()->RequestedPrint());
    EXPECT_EQ(environment.window, form.get());
}

}  // namespace
}  // namespace jq
