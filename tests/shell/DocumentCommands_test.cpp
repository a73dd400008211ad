// File New, Open, Save, Save As, the recent files and the command-line
// open of the main window, with the file and message dialogs answered by
// the test and the document's files real files in a temporary folder.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "AppSettings.h"
#include "DocumentFiles.h"
#include "FileDialogColumns.h"
#include "RecentFiles.h"
#include "ShellTestSupport.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"
#include "Tables.h"

namespace jq {
namespace {

using test::Log;

// Checks that the file commands keep four things in step: the document's name, its modified flag,
// the files on disk and the recent list. The command tests first set the scripted answers
// (openAnswer_, saveAnswer_, answer_) and failures (setup_), then make a form, trigger an action
// and read what the fixture recorded in log_, questions_, savesProposed_ and windowModes_. Those
// records add up within a test, so a loop over cases has to clear what it compares. Posted
// messages take effect in DeliverPosted, which must run before their result is checked. Plain
// tests without the fixture cover the name rules, the dialog filters and the list arithmetic.
constexpr char kWriteError[] =
    "書き込むことができませんでした。\nディスクの容量が十分か、\n書込み禁止でないか確認してください";

// A test that leaves openAnswer_ or saveAnswer_ unset gets a cancelled file dialog; several tests
// below rely on that to see what a command does before a name is chosen.
class DocumentCommandsTest : public test::MainFormFixture {
protected:
    // Sets the flag through the posted message instead of a setter, so the message has to be
    // delivered before the check. Post takes no form: the argument serves only the assertion. A
    // failed ASSERT here leaves this helper, not the calling test.
    void MarkModified(TMainForm& form)
    {
        Post(UM_MODIFIED, 1);
        test::DeliverPosted();
        ASSERT_TRUE(form.IsModified());
    }

    // A form whose document is named path, saved nowhere yet.
    std::unique_ptr<TMainForm> FormWithDocumentAt(const QString& path)
    {
        // Only the name is set and no file appears. As the name has a folder and is not a
        // backup's, File Save writes straight to it without going through Save As.
        auto form = MakeForm();
        Doc(*form).SetFileName(path);
        return form;
    }

    // Values go to keys 1, 2, 3 and so on, so the position in the list is the slot number. An
    // empty string makes a gap. Keys beyond the given values are left as they were.
    static void SetHistory(const QStringList& values)
    {
        // The settings object lives only for this call, so the values are written out when it is
        // destroyed, before a form reads them.
        auto settings = OpenAppSettings();
        settings->beginGroup(QLatin1String(kHistoryGroup));
        for (int i = 0; i < values.size(); ++i)
            settings->setValue(QString::number(i + 1), values.at(i));
    }
};

TEST(DocumentFilesTest, KindsAndNames)
{
    // The extension is compared without regard to case, and an unknown or absent one counts as
    // current data. Only the last suffix of the file name is replaced: "a.b.xls" gives
    // "a.b.jq6_bak", while the dot in the folder "/d.x" is no suffix. A backup's own backup name
    // is itself, in lower case.
    const struct {
        const char* path;
        DocumentFileKind kind;
        const char* backup;
    } kCases[] = {
        {"/d/a.jq3", DocumentFileKind::DosEdition, "/d/a.jq6_bak"},
        {"/d/a.JQ5", DocumentFileKind::Version1, "/d/a.jq6_bak"},
        {"/d/a.Jq6_BAK", DocumentFileKind::Backup, "/d/a.jq6_bak"},
        {"/d/a.JQ6", DocumentFileKind::Data, "/d/a.jq6_bak"},
        {"/d.x/noext", DocumentFileKind::Data, "/d.x/noext.jq6_bak"},
        {"/d/a.b.xls", DocumentFileKind::Data, "/d/a.b.jq6_bak"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(FileKindOf(c.path), c.kind) << c.path;
        EXPECT_EQ(BackupNameOf(c.path), c.backup) << c.path;
    }
    // Untitled means the bare name, with or without the extension. The same name inside a folder
    // is a real file and must be saved without asking.
    EXPECT_TRUE(IsUntitled("無題"));
    EXPECT_TRUE(IsUntitled("無題.Jq6"));
    EXPECT_FALSE(IsUntitled("/home/u/無題.Jq6"));
    // Each job filter must carry its pattern in both cases, since on a case-sensitive file system
    // "*.JQ6" alone would hide job.jq6.
    for (const QString& filter : OpenDialogFilters() + SaveDialogFilters()) {
        if (filter.contains("JQ")) {
            EXPECT_TRUE(filter.contains("*.jq") && filter.contains("*.JQ")) << filter.toStdString();
        }
    }
}

// The open and save dialogs as the main window makes them: each filter's
// name as the user knows it, its patterns shown once; the job's own name
// proposed as it is, not in the filter's case ("job.JQ6" beside job.jq6).
TEST(DocumentFilesTest, OpenAndSaveDialogsShowEachFilterOnce)
{
    // This test has no fixture to make the application, and Qt widgets cannot be built without
    // one.
    test::EnsureQtApplication();
    QTemporaryDir folder;
    const auto open =
        MakeFileDialog(nullptr, FileDialogKind::Open, QString(), QString(), OpenDialogFilters(), QStringLiteral("JQ6"));
    const auto save =
        MakeFileDialog(nullptr, FileDialogKind::Save, QString(), folder.filePath(QStringLiteral("job.jq6")));
    // No filters are passed to the save dialog above; they are in place after this call. The
    // proposed name is read afterwards, so a change of its extension made by choosing a filter
    // would show.
    SetUpSaveDialog(*save);
    auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("job.jq6"));
    const struct {
        QFileDialog& dialog;
        QStringList shown;
    } kCases[] = {
        {*open,
         {"RErazo ver3(*.JQ6)", "JQﾊﾞｯｸｱｯﾌﾟ(*.JQ6_bak)", "RErazo ver1(*.JQ5)", "DOS版 JQ (*.JQ3)",
          "すべてのﾌｧｲﾙ (*.*)"}},
        {*save, {"RUrezeRazivad uza3(*.JQ6)", "すべてのﾌｧｲﾙ (*.*)"}},
    };
    for (const auto& c : kCases) {
        auto* types = c.dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QStringList items;
        for (int i = 0; i < types->count(); ++i)
            items << types->itemText(i);
        // Comparing the whole list catches an entry that is missing, doubled or out of order, as
        // well as patterns appended a second time to a filter's name.
        EXPECT_EQ(items, c.shown) << items.join(QStringLiteral(" | ")).toStdString();
    }
}

// Each case starts from a modified document with one window, so it shows both what a successful
// open replaces and what a failed one must leave alone.
TEST_F(DocumentCommandsTest, OpenReadsEachKindByItsExtension)
{
    const struct {
        const char* file;
        bool readable;
        Log calls;
        const char* nameAfter;  // relative to the folder; "無題" when the old document stays
        const char* caption;    // of the one message, "" for none
    } kCases[] = {
        {"old.jq3", true, {"import"}, "old.JQ6", "読込結果"},
        {"v1.JQ5", true, {"load", "convert"}, "v1.JQ6", "JQ2.0"},
        {"job.jq6_bak", true, {"load"}, "job.jq6_bak", ""},
        {"job.JQ6", true, {"load"}, "job.JQ6", ""},
        {"broken.jq3", false, {"import"}, "無題", "読込エラー"},
        {"broken.JQ6", false, {"load"}, "無題", "読込エラー"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        ClearRecords();
        const QString path = FilePath(c.file);
        // A path listed here makes the test document's reading fail; other paths read successfully
        // even though no file was written for them.
        setup_.unreadable = c.readable ? std::set<QString>{} : std::set<QString>{path};
        openAnswer_ = path;
        auto form = MakeForm();
        AddWindow(*form, DocumentWindowKind::Estimate, "before");
        MarkModified(*form);
        answer_ = QMessageBox::No;  // drop the changes
        // Cleared after the form was made and modified, so that only the calls and messages of the
        // open itself are counted.
        log_.clear();
        questions_.clear();

        form->Action(CommandId::FileOpen)->trigger();

        // Other calls, such as the recomputation, are left out here; the command-line tests below
        // compare the full log.
        Log calls;
        for (const std::string& entry : log_) {
            if (entry == "import" || entry == "load" || entry == "convert")
                calls.push_back(entry);
        }
        EXPECT_EQ(calls, c.calls);
        // The untitled name has no folder, while the other expected names lie in the test's
        // folder. Converted kinds take the extension "JQ6" (v1.JQ5 becomes v1.JQ6); a backup keeps
        // its own name.
        const QString expectedName = QString::fromUtf8(c.nameAfter) == "無題" ? "無題" : FilePath(c.nameAfter);
        EXPECT_EQ(form->Document()->FileName(), expectedName);
        ASSERT_EQ(questions_.size(), std::string(c.caption).empty() ? 1u : 2u) << "the save prompt, then the note";
        EXPECT_EQ(questions_[0].caption, "ZOvazozi");
        if (!std::string(c.caption).empty()) {
            EXPECT_EQ(questions_[1].caption, QString::fromUtf8(c.caption));
        }
        // One window either way: after a success it is the new one, the old having been closed;
        // after a failure it is still "before". windowModes_ tells them apart, as it counts only
        // windows made by the factory.
        ASSERT_EQ(form->MdiArea()->subWindowList().size(), 1);
        if (c.readable) {
            EXPECT_EQ(windowModes_.size(), 1u);
            EXPECT_TRUE(form->MdiArea()->subWindowList().first()->isMaximized());
            EXPECT_FALSE(form->IsModified());
        } else {
            // The open document stays, with its window and its changes.
            EXPECT_TRUE(windowModes_.empty());
            // Answering No to the save prompt does not clear the flag by itself. It falls only
            // when the new document has really taken over, so a failed open loses nothing.
            EXPECT_TRUE(form->IsModified());
        }
    }
    // The last message belongs to the last case, broken.JQ6. The DOS reader has its own text,
    // checked in the next test.
    EXPECT_EQ(questions_.back().text, "ファイルのエラーにより読み込むことができませんでした。");
}

TEST_F(DocumentCommandsTest, UnreadableDosFileShowsTheReadersText)
{
    const QString path = FilePath("old.JQ3");
    setup_.unreadable = {path};
    openAnswer_ = path;
    auto form = MakeForm();
    form->Action(CommandId::FileOpen)->trigger();
    // The document was not modified, so no save prompt comes first and the error is the only
    // message.
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, "DOS版のデータではありません");
    EXPECT_EQ(questions_[0].icon, QMessageBox::Critical);
}

TEST_F(DocumentCommandsTest, CancelledOpenChangesNothing)
{
    auto form = MakeForm();
    AddWindow(*form, DocumentWindowKind::Estimate, "kept");
    form->Action(CommandId::FileOpen)->trigger();
    EXPECT_EQ(form->Document()->FileName(), "無題");
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(questions_.empty());
}

TEST_F(DocumentCommandsTest, SavingTwiceLeavesTheFileAndTheBackup)
{
    const QString path = FilePath("東棟.jq6");
    auto form = FormWithDocumentAt(path);
    Doc(*form).content = "first";
    MarkModified(*form);
    form->Action(CommandId::FileSave)->trigger();
    EXPECT_FALSE(form->IsModified());
    EXPECT_FALSE(QFileInfo::exists(FilePath("東棟.jq6_bak"))) << "nothing to back up the first time";

    // The content changes without the modified flag, so this also shows that saving writes an
    // unmodified document. The backup is taken from the file on disk: "first" moves to jq6_bak and
    // "second" becomes the file.
    Doc(*form).content = "second";
    form->Action(CommandId::LargeFileSave)->trigger();
    EXPECT_EQ(Read(path), "second");
    EXPECT_EQ(Read(FilePath("東棟.jq6_bak")), "first");
    EXPECT_TRUE(questions_.empty());
    EXPECT_EQ(RecentFiles::Value(1), path);
    EXPECT_TRUE(form->windowTitle().endsWith("東棟.jq6")) << form->windowTitle().toStdString();
}

// The backup comes before the write, and a failure in either must leave the old file readable, the
// flag set and the recent list unchanged.
TEST_F(DocumentCommandsTest, FailedSaveKeepsThePreviousFileAndModified)
{
    const struct {
        const char* why;
        bool backupBlocked, writeFails;
        const char* backupAfter;
    } kCases[] = {
        // A folder of that name with a file in it cannot be replaced.
        {"backup cannot be made", true, false, "<none>"},
        {"write fails", false, true, "old"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        // This removes the folder itself, so it is made again at once. Without it the blocked
        // backup of the first case would also stop the second.
        QDir(folder_.Path()).removeRecursively();
        QDir().mkpath(folder_.Path());
        questions_.clear();
        log_.clear();
        const QString path = FilePath("job.jq6");
        Write(path, "old");
        if (c.backupBlocked) {
            QDir().mkpath(FilePath("job.jq6_bak"));
            Write(FilePath("job.jq6_bak/inside"), "x");
        }
        setup_.saveFails = c.writeFails;
        auto form = FormWithDocumentAt(path);
        Doc(*form).content = "new";
        MarkModified(*form);

        form->Action(CommandId::FileSave)->trigger();

        EXPECT_EQ(Read(path), "old");
        EXPECT_EQ(Read(FilePath("job.jq6_bak")), c.backupAfter);
        EXPECT_TRUE(form->IsModified());
        EXPECT_EQ(form->StatusPanelText(1), "変更");
        ASSERT_EQ(questions_.size(), 1u);
        EXPECT_EQ(questions_[0].text, QString::fromUtf8(kWriteError));
        EXPECT_EQ(questions_[0].icon, QMessageBox::Critical);
        EXPECT_EQ(RecentFiles::Value(1), "");
        if (c.backupBlocked) {
            // The log proves the order: with no backup possible, the document's save is not even
            // called.
            EXPECT_EQ(std::count(log_.begin(), log_.end(), "save"), 0) << "nothing written without a backup";
        }
    }
}

// The new name is taken over only after a successful write. Otherwise the next Save would go to a
// file that was never written.
TEST_F(DocumentCommandsTest, FailedSaveAsKeepsTheOldName)
{
    setup_.saveFails = true;
    saveAnswer_ = FilePath("new.jq6");
    auto form = FormWithDocumentAt(FilePath("old.jq6"));
    MarkModified(*form);
    form->Action(CommandId::FileSaveAs)->trigger();
    EXPECT_EQ(form->Document()->FileName(), FilePath("old.jq6"));
    EXPECT_TRUE(form->IsModified());
}

TEST_F(DocumentCommandsTest, SaveGoesThroughSaveAsWhereTheNameIsNoFileOfItsOwn)
{
    Write(FilePath("conv.JQ6"), "existing current file");
    // The backup case shows that the name changes before the dialog opens: job.jq6_bak becomes
    // job.jq6 and stays so after Cancel. A later Save therefore cannot overwrite the backup.
    const struct {
        const char* name;       // the document's name ("" for the start-up document)
        const char* proposed;   // what Save As proposes
        const char* nameAfter;  // after the dialog was cancelled
    } kCases[] = {
        {"", "無題", "無題"},
        {"無題.Jq6", "無題.Jq6", "無題.Jq6"},
        {"job.jq6_bak", "job.jq6", "job.jq6"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        savesProposed_.clear();
        auto form = MakeForm();
        // Cases with "job" in the name stand for files in the test's folder; the untitled names
        // are used bare, without a folder.
        const bool inFolder = std::string(c.name).find("job") != std::string::npos;
        if (*c.name)
            Doc(*form).SetFileName(inFolder ? FilePath(c.name) : QString::fromUtf8(c.name));
        MarkModified(*form);
        form->Action(CommandId::FileSave)->trigger();
        ASSERT_EQ(savesProposed_.size(), 1u);
        EXPECT_EQ(savesProposed_[0], inFolder ? FilePath(c.proposed) : QString::fromUtf8(c.proposed));
        EXPECT_EQ(form->Document()->FileName(), inFolder ? FilePath(c.nameAfter) : QString::fromUtf8(c.nameAfter));
        EXPECT_TRUE(form->IsModified());
        // A bare name is relative, so a save without the dialog would have landed in the process's
        // working folder.
        EXPECT_FALSE(QFileInfo::exists("無題")) << "nothing written into the working folder";
    }
}

TEST_F(DocumentCommandsTest, ConvertedFileNeverReplacesACurrentFileUnasked)
{
    Write(FilePath("a.JQ5"), "version 1");
    Write(FilePath("b.JQ5"), "version 1");
    Write(FilePath("a.JQ6"), "a current file");
    for (const char* file : {"a.JQ5", "b.JQ5"}) {
        SCOPED_TRACE(file);
        savesProposed_.clear();
        openAnswer_ = FilePath(file);
        auto form = MakeForm();
        form->Action(CommandId::FileOpen)->trigger();
        form->Action(CommandId::FileSave)->trigger();
        // The file that was opened is left as it was, whether or not the save went through.
        EXPECT_EQ(Read(FilePath(file)), "version 1");
    }
    // The list is cleared on each pass, so it speaks for b.JQ5 alone. Its converted name was free,
    // and the loaded text "version 1" went straight into b.JQ6.
    EXPECT_EQ(savesProposed_, std::vector<QString>{}) << "b.JQ6 did not exist: written at once";
    EXPECT_EQ(Read(FilePath("a.JQ6")), "a current file");
    EXPECT_EQ(Read(FilePath("b.JQ6")), "version 1");
}

TEST_F(DocumentCommandsTest, ConvertedFileWithACurrentNamesakeAsksForAName)
{
    Write(FilePath("a.JQ5"), "version 1");
    Write(FilePath("a.JQ6"), "a current file");
    openAnswer_ = FilePath("a.JQ5");
    auto form = MakeForm();
    form->Action(CommandId::FileOpen)->trigger();
    form->Action(CommandId::FileSave)->trigger();
    // Opening a.JQ5 renames the document to a.JQ6, which already exists, so Save asks through Save
    // As and proposes that same name. The dialog is cancelled here, so the existing file keeps its
    // text.
    EXPECT_EQ(savesProposed_, std::vector<QString>{FilePath("a.JQ6")});
    EXPECT_EQ(Read(FilePath("a.JQ6")), "a current file");
}

TEST_F(DocumentCommandsTest, NewClearsModifiedOnlyWhenItReplacesTheDocument)
{
    const struct {
        QMessageBox::StandardButton answer;
        bool replaced;
    } kCases[] = {{QMessageBox::Cancel, false}, {QMessageBox::No, true}};
    for (const auto& c : kCases) {
        windowModes_.clear();
        answer_ = c.answer;
        auto form = FormWithDocumentAt(FilePath("kept.jq6"));
        MarkModified(*form);
        form->Action(CommandId::FileNew)->trigger();
        // Cancel keeps the name, the flag and the windows. No gives a clean document with one new
        // window, named "無題.Jq6", unlike the start-up document's plain "無題".
        EXPECT_EQ(form->IsModified(), !c.replaced) << c.answer;
        EXPECT_EQ(form->Document()->FileName(), c.replaced ? "無題.Jq6" : FilePath("kept.jq6"));
        EXPECT_EQ(windowModes_.size(), c.replaced ? 1u : 0u);
    }
}

TEST_F(DocumentCommandsTest, CommandLineReadsOlderFormatsAndSurvivesMissingFiles)
{
    const QString v1 = FilePath("v1.jq5");
    auto form = MakeForm({v1});
    // The form only takes the argument when it is made; the file is opened when this message is
    // delivered, so the checks must wait for that.
    PostPrivateMessage(UM_OPEN_COMMANDLINE);
    test::DeliverPosted();
    EXPECT_EQ(log_, (Log{"load", "convert", "recompute"}));
    EXPECT_EQ(form->Document()->FileName(), FilePath("v1.JQ6"));
    EXPECT_FALSE(form->IsModified());
    // The namesake appears after the file was opened, so the check for it has to happen at the
    // save and not at the conversion.
    Write(FilePath("v1.JQ6"), "a current file");
    form->Action(CommandId::FileSave)->trigger();
    EXPECT_EQ(savesProposed_, std::vector<QString>{FilePath("v1.JQ6")}) << "the namesake is not replaced unasked";
    EXPECT_EQ(Read(FilePath("v1.JQ6")), "a current file");

    const QString missing = FilePath("なし.jq6");
    // The file does not exist, but the test document would still read it unless told to fail.
    setup_.unreadable = {missing};
    questions_.clear();
    auto second = MakeForm({missing});
    PostPrivateMessage(UM_OPEN_COMMANDLINE);
    test::DeliverPosted();
    ASSERT_EQ(questions_.size(), 1u);
    // This text names the path, unlike the general one of File Open, and the start-up document
    // stays in place.
    EXPECT_EQ(questions_[0].text, missing + " を読み込むことができませんでした。");
    EXPECT_EQ(second->Document()->FileName(), "無題");
}

TEST_F(DocumentCommandsTest, CommandLineOpensEachKindByItsExtension)
{
    const struct {
        const char* file;
        bool readable;
        Log calls;
        const char* nameAfter;  // relative to the folder; "無題" when the start-up document stays
        const char* caption;    // of the one message, "" for none
        const char* text;       // its text, "" when only the caption matters
    } kCases[] = {
        {"old.jq3", true, {"import", "recompute"}, "old.JQ6", "読込結果", ""},
        {"old.JQ3", false, {"import"}, "無題", "読込エラー", "DOS版のデータではありません"},
        {"job.jq6_bak", true, {"load", "recompute"}, "job.jq6_bak", "", ""},
        {"job.Jq6", true, {"load", "recompute"}, "job.Jq6", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        ClearRecords();
        const QString path = FilePath(c.file);
        setup_.unreadable = c.readable ? std::set<QString>{} : std::set<QString>{path};
        auto form = MakeForm({path});
        PostPrivateMessage(UM_OPEN_COMMANDLINE);
        test::DeliverPosted();

        // The whole log is compared: a recomputation follows a successful read, and a failed one
        // stops after "import". The DOS import needs no separate conversion.
        EXPECT_EQ(log_, c.calls);
        const QString expectedName = QString::fromUtf8(c.nameAfter) == "無題" ? "無題" : FilePath(c.nameAfter);
        EXPECT_EQ(form->Document()->FileName(), expectedName);
        EXPECT_EQ(windowModes_.size(), c.readable ? 1u : 0u);
        EXPECT_FALSE(form->IsModified());
        if (*c.caption) {
            ASSERT_EQ(questions_.size(), 1u);
            EXPECT_EQ(questions_[0].caption, QString::fromUtf8(c.caption));
            if (*c.text) {
                EXPECT_EQ(questions_[0].text, QString::fromUtf8(c.text));
            }
        } else {
            EXPECT_TRUE(questions_.empty());
        }
    }
}

TEST_F(DocumentCommandsTest, SavedJobReopensFromTheRecentFilesWithTheSameTotals)
{
    // Uses the real job document, so that the totals pass through a real file. It must be set
    // before MakeForm, and the cast in the next line holds only because of it.
    documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
    auto data = [](TMainForm& form) { return static_cast<TJQDataDocument*>(form.Document())->Data(); };
    auto totals = [&](TMainForm& form) {
        const TNodeBase* root = data(form)->GetRoot();
        return std::vector<double>{root->Amount(0), root->Amount(1), root->MonthAmount(1)};
    };
    const QString path = FilePath("job.jq6");
    auto form = MakeForm();
    TNodeBase* direct = data(*form)->GetRoot()->ChildNode(0);
    TNodeBase* item = direct->InsertChild(CreateNodeByType(kNode), 0);
    item->SetQuantity(3.0);
    item->SetUnitPrice(1500.0);
    item->SetPrevQuantity(2.0);
    item->SetPrevUnitPrice(1500.0);
    item->SetMonthQuantity(1, 1.0);
    // The amounts are checked only after this: 3 × 1500 = 4500, 2 × 1500 = 3000 and, for month 1,
    // 1 × 1500 = 1500.
    data(*form)->Recompute();
    const std::vector<double> saved = totals(*form);
    ASSERT_EQ(saved, (std::vector<double>{4500.0, 3000.0, 1500.0}));

    // The start-up document goes through Save As; the second save leaves a backup.
    saveAnswer_ = path;
    MarkModified(*form);
    form->Action(CommandId::FileSave)->trigger();
    ASSERT_EQ(form->Document()->FileName(), path);
    EXPECT_FALSE(form->IsModified());
    MarkModified(*form);
    form->Action(CommandId::FileSave)->trigger();
    EXPECT_FALSE(form->IsModified());
    EXPECT_TRUE(questions_.empty());
    // Reads the backup directly, without the form. It holds the state of the first save, so its
    // total must be 4500 once it is recomputed.
    TJQData backup(BackupNameOf(path).toStdString());
    ASSERT_TRUE(backup.Load());
    backup.Recompute();
    EXPECT_EQ(backup.GetRoot()->Amount(0), saved[0]);

    form->Action(CommandId::FileNew)->trigger();
    // Makes sure the old totals are gone, so that equal totals after reopening can only have come
    // from the file.
    ASSERT_NE(totals(*form), saved);
    // The entries are read only after the menu has announced that it will open, as when the user
    // opens it.
    emit test::MenuHolding(*form, CommandId::RecentFileList)->aboutToShow();
    const QList<QAction*> entries = form->ListEntries(CommandId::RecentFileList);
    ASSERT_FALSE(entries.isEmpty());
    entries[0]->trigger();
    EXPECT_EQ(form->Document()->FileName(), path);
    EXPECT_EQ(totals(*form), saved);
    EXPECT_TRUE(questions_.empty());
}

TEST(RecentFilesTest, ListAfterSaving)
{
    // The result is the saved path, then the stored ones in their order without gaps, repeats or
    // the saved path itself, cut to five. With A to E stored, saving F gives F, A, B, C, D and
    // drops E; saving E only moves it to the front. Short results are not padded.
    const struct {
        const char* what;
        QStringList stored;
        QString saved;
        QStringList after;
    } kCases[] = {
        {"saved file moves to the head", {"A", "C", "B", "", ""}, "C", {"C", "A", "B"}},
        {"repeats are dropped", {"A", "B", "A", "B", "C"}, "D", {"D", "A", "B", "C"}},
        {"a sixth entry pushes the oldest out", {"A", "B", "C", "D", "E"}, "F", {"F", "A", "B", "C", "D"}},
        {"gaps close", {"A", "", "B", "", "C"}, "D", {"D", "A", "B", "C"}},
        {"the saved path last in the list", {"A", "B", "C", "D", "E"}, "E", {"E", "A", "B", "C", "D"}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(RecentFiles::AfterSaving(c.stored, c.saved), c.after) << c.what;
}

TEST_F(DocumentCommandsTest, SavingRewritesTheStoredListWithoutStrayValues)
{
    SetHistory({"A", "", "B", "", "A", "stale sixth"});
    auto form = FormWithDocumentAt(FilePath("c.jq6"));
    form->Action(CommandId::FileSave)->trigger();
    // The stored form always has five slots: the new path, A and B, then two empty ones. The
    // second A is dropped as a repeat.
    EXPECT_EQ(RecentFiles::Stored(), (QStringList{FilePath("c.jq6"), "A", "B", "", ""}));
    auto settings = OpenAppSettings();
    // The sixth key lies outside the five slots, so overwriting those alone would leave it behind;
    // saving must remove it.
    EXPECT_FALSE(settings->contains(QStringLiteral("History/6")));
}

TEST_F(DocumentCommandsTest, RecentFileEntriesShowTheFileNameWhole)
{
    // What a menu shows of an entry's text: "&&" is an "&", a lone "&"
    // marks the access key and is not shown.
    const auto shown = [](const QString& text) {
        QString visible;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The index moves only when an "&" is found, so the character after it is taken as it
            // stands: "R&&D" shows as "R&D" and "&A" as "A". An "&" at the very end shows nothing.
            if (text.at(i) == QLatin1Char('&') && ++i == text.size())
                break;
            visible += text.at(i);
        }
        return visible;
    };
    const QString longName = QStringLiteral("東京都千代田区丸の内二丁目東棟改修工事見積り第三回変更.jq6");
    const struct {
        const char* what;
        QString path;
        QString fileName;
    } kCases[] = {
        {"a short path as it is", "/j/a.jq6", "/j/a.jq6"},
        {"long folders give way", "/home/user/工事/2024年度/見積り/横浜支店/東棟.jq6", "東棟.jq6"},
        {"a long file name stays whole", "/home/user/工事/2024年度/" + longName, longName},
        {"an ampersand is shown", "/j/R&D棟.jq6", "/j/R&D棟.jq6"},
    };
    QStringList paths;
    for (const auto& c : kCases)
        paths << c.path;
    SetHistory(paths);
    auto form = MakeForm();
    form->findChild<QMenu*>("FileItem")->aboutToShow();
    const QList<QAction*> entries = form->ListEntries(CommandId::RecentFileList);
    ASSERT_EQ(entries.size(), std::size(kCases));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const auto& c = kCases[i];
        const QString text = shown(entries[i]->text());
        // For the short cases fileName is the full path, so only the unshortened text can match. A
        // long path may lose its folders, but the file name must follow a slash, complete.
        EXPECT_TRUE(text == c.fileName || text.endsWith("/" + c.fileName)) << c.what << ": " << text.toStdString();
        // A text that differs from the path must show by its leading "/.../" that folders were
        // left out.
        if (text != c.path) {
            EXPECT_TRUE(text.startsWith("/.../")) << c.what << ": " << text.toStdString();
        }
    }
}

TEST_F(DocumentCommandsTest, RecentFileEntriesOpenTheValueTheyShow)
{
    const QString first = FilePath("first.jq6");
    const QString third = FilePath("third.jq6");
    Write(first, "1");
    Write(third, "3");
    // The empty second slot gives no menu entry, so the second entry stands for slot 3. Opening by
    // the entry's position instead of its value would hit the gap.
    SetHistory({first, "", third});
    auto form = MakeForm();
    emit test::MenuHolding(*form, CommandId::RecentFileList)->aboutToShow();
    const QList<QAction*> entries = form->ListEntries(CommandId::RecentFileList);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1]->toolTip(), third);

    entries[1]->trigger();
    EXPECT_EQ(form->Document()->FileName(), third);
    EXPECT_FALSE(form->IsModified());
    ASSERT_EQ(form->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(form->MdiArea()->subWindowList().first()->isMaximized());

    QFile::remove(first);
    // OpenHistoryFile counts slots from 1. Slot 1 still holds the first path, so opening the third
    // file did not reorder the stored list.
    EXPECT_FALSE(form->OpenHistoryFile(1));
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, first + "は存在しません。\n\r読み込むことはできませんでした。");
    EXPECT_EQ(form->Document()->FileName(), third) << "the open document stays";
    EXPECT_FALSE(form->OpenHistoryFile(2)) << "a gap opens nothing";
}

}  // namespace
}  // namespace jq
