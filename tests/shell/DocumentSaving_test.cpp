// Save and Open of real data files at the edges of the file system: what a
// crash leaves, write-protected files, symbolic links, long names, paths
// that are no files, and jobs too large to be read back.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <thread>

#include "DocumentFiles.h"
#include "FileDialogChecks.h"
#include "FileDialogColumns.h"
#include "FileIO.h"
#include "QtTranslations.h"
#include "ShellTestSupport.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"

namespace jq {
namespace {

// Each test drives a real main form over a job in a folder of its own. FormAt names the document
// and stamps a version into one text field, Save raises the modified mark, runs the File Save
// command and reports whether the mark was cleared, and VersionIn reads the file back through a
// separate data object. A refusal is therefore judged from several sides: the mark, the message
// recorded in questions_, the content on disk and the names left in the folder. The form keeps its
// job between saves, so a test stamps the next version and saves again to bring the backup into
// play.
constexpr char kWriteError[] =
    "書き込むことができませんでした。\nディスクの容量が十分か、\n書込み禁止でないか確認してください";

class DocumentSavingTest : public test::MainFormFixture {
protected:
    void SetUp() override
    {
        // Real documents, so that saves reach the disk. The unchecked cast in Data() relies on
        // every document coming from this factory.
        documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
        ASSERT_TRUE(QDir().mkpath(Jobs()));
    }

    QString Jobs() const { return QDir(folder_.Path()).filePath(QStringLiteral("jobs")); }
    QString JobPath(const QString& name) const { return QDir(Jobs()).filePath(name); }
    static std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }
    static TJQData& Data(TMainForm& form) { return *static_cast<TJQDataDocument*>(form.Document())->Data(); }

    // Every name in the jobs folder, hidden ones too.
    QStringList Listing() const
    {
        // QDir::System is needed for FIFOs and dangling links, which Qt leaves out otherwise.
        // Sorting by name lets tests compare the result with a literal list: "job.jq6" comes
        // before "job.jq6_bak", being its prefix.
        QStringList names =
            QDir(Jobs()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        return names;
    }

    // A form whose document is named path, with one detail row to tell
    // versions apart by its name.
    std::unique_ptr<TMainForm> FormAt(const QString& path, const std::string& version)
    {
        auto form = MakeForm();
        form->Document()->SetFileName(path);
        Stamp(*form, version);
        return form;
    }
    static void Stamp(TMainForm& form, const std::string& version) { Data(form).Signature = version; }

    // File Save after an edit; true when the document is no longer modified.
    bool Save(TMainForm& form)
    {
        // Stamp only assigns a field, so the mark has to be raised here. It must be delivered
        // before the command runs: on a form still unmodified, a save that did nothing would count
        // as a success.
        PostPrivateMessage(UM_MODIFIED);
        test::DeliverPosted();
        form.Action(CommandId::FileSave)->trigger();
        return !form.IsModified();
    }

    static std::string VersionIn(const QString& path)
    {
        // Read from disk by an object of its own, so what the form holds in memory cannot hide a
        // bad file. The text for a failed load equals no version stamped here, so comparing with a
        // version fails too.
        TJQData doc(Native(path));
        return doc.Load() ? doc.Signature : "<unreadable>";
    }
};

// Two saves set the scene: the file holds v2 and its backup v1, two names. The first two cases add
// a stray name, making three; the last replaces the backup by a second link to the file, so two
// remain.
TEST_F(DocumentSavingTest, ACrashLeavesAtMostOneStrayFileWhichTheNextSaveRemoves)
{
    const QString path = JobPath(QStringLiteral("job.jq6"));
    const QString backup = BackupNameOf(path);
    const struct {
        const char* crash;
        std::function<void()> leave;
        int namesLeft;
    } kCases[] = {
        {"killed between writing the temporary file and renaming it",
         [&] { ASSERT_TRUE(test::WriteAll(QString::fromStdString(ReplacingTempName(Native(path))), "half")); }, 3},
        {"killed while making the backup's second name",
         [&] { ASSERT_EQ(::link(Native(path).c_str(), ReplacingTempName(Native(backup)).c_str()), 0); }, 3},
        {"file and backup are one file after a refused save",
         [&] {
             // link() fails when the new name already exists, so the old backup has to go first.
             QFile::remove(backup);
             ASSERT_EQ(::link(Native(path).c_str(), Native(backup).c_str()), 0);
         },
         2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.crash);
        // A fresh folder for each case; a stray name from the case before would spoil the counts.
        QDir(Jobs()).removeRecursively();
        QDir().mkpath(Jobs());
        auto form = FormAt(path, "v1");
        ASSERT_TRUE(Save(*form));
        Stamp(*form, "v2");
        ASSERT_TRUE(Save(*form));
        c.leave();
        // An ASSERT inside leave() ends only that lambda, not the test. This count stops the case
        // if the crash was not really staged.
        ASSERT_EQ(Listing().size(), c.namesLeft);

        Stamp(*form, "v3");
        ASSERT_TRUE(Save(*form));
        EXPECT_EQ(Listing(), (QStringList{QStringLiteral("job.jq6"), QStringLiteral("job.jq6_bak")}));
        EXPECT_EQ(VersionIn(path), "v3");
        EXPECT_NE(VersionIn(backup), "<unreadable>");
        // Once more: nothing piles up across saves.
        Stamp(*form, "v4");
        ASSERT_TRUE(Save(*form));
        EXPECT_EQ(Listing().size(), 2);
        EXPECT_EQ(VersionIn(backup), "v3");
        EXPECT_TRUE(questions_.empty());
    }
}

TEST_F(DocumentSavingTest, AWriteProtectedFileIsRefusedAndStaysAsItWas)
{
    // No write permission bit at all: protected for the administrator too,
    // whom the system itself would let write.
    const QString path = JobPath(QStringLiteral("job.jq6"));
    auto form = FormAt(path, "v1");
    ASSERT_TRUE(Save(*form));
    // Renaming over a file needs write permission on its folder, not on the file, so the system
    // would let a replacement through. The refusal has to come from looking at the file's mode.
    ASSERT_EQ(::chmod(Native(path).c_str(), 0444), 0);
    const QByteArray before = test::ReadAll(path);

    Stamp(*form, "v2");
    EXPECT_FALSE(Save(*form)) << "Modified stays set";
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, QString::fromUtf8(kWriteError));
    EXPECT_EQ(test::ReadAll(path), before);
    struct stat info {};
    ASSERT_EQ(::stat(Native(path).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(Listing(), QStringList{QStringLiteral("job.jq6")}) << "no backup, no temporary file";
}

TEST_F(DocumentSavingTest, ASymbolicLinkStaysAndTheFileItNamesIsWritten)
{
    // The second target lies in this folder, so its link dangles only for want of the file.
    ASSERT_TRUE(QDir().mkpath(JobPath(QStringLiteral("real"))));
    const struct {
        const char* what;
        const char* linkTarget;  // relative to the jobs folder
    } kCases[] = {
        {"dangling link beside", "real.jq6"},
        {"dangling link into a folder", "real/inside.jq6"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const QString link = JobPath(QStringLiteral("link.jq6"));
        // Removes the link itself, not what it names; symlink() fails if the name is still taken.
        QFile::remove(link);
        QFile::remove(BackupNameOf(link));
        // A relative target is resolved from the link's own folder, not from the working
        // directory.
        ASSERT_EQ(::symlink(c.linkTarget, Native(link).c_str()), 0);
        auto form = FormAt(link, "v1");
        ASSERT_TRUE(Save(*form));
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link is kept";
        const QString target = JobPath(QString::fromUtf8(c.linkTarget));
        EXPECT_TRUE(QFileInfo(target).isFile());
        EXPECT_EQ(VersionIn(target), "v1");

        Stamp(*form, "v2");
        ASSERT_TRUE(Save(*form));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(VersionIn(link), "v2");
        // The backup is named after the link and lies beside it, even when the file written is in
        // another folder.
        EXPECT_EQ(VersionIn(BackupNameOf(link)), "v1");
        QFile::remove(target);
    }
}

TEST_F(DocumentSavingTest, ANameOfTwoHundredFiftyBytesSavesWithItsBackup)
{
    // 82 characters of three bytes and ".jq6": 250 bytes; the backup's name
    // has 254, the longest a name may have is 255.
    const QString name = QString(82, QChar(0x3042)) + QStringLiteral(".jq6");
    ASSERT_EQ(name.toUtf8().size(), 250);
    const QString path = JobPath(name);
    auto form = FormAt(path, "v1");
    ASSERT_TRUE(Save(*form));
    Stamp(*form, "v2");
    ASSERT_TRUE(Save(*form));
    EXPECT_TRUE(questions_.empty());
    EXPECT_EQ(Listing(), (QStringList{name, BackupNameOf(name)}));
    EXPECT_EQ(VersionIn(path), "v2");
    EXPECT_EQ(VersionIn(BackupNameOf(path)), "v1");
}

TEST_F(DocumentSavingTest, ANameTooLongForItsBackupIsRefusedWithThatReason)
{
    // The backup's name is four bytes longer; past 255 it cannot be made.
    for (const int bytes : {252, 253, 255}) {
        SCOPED_TRACE(bytes);
        // One byte per letter, so the name has exactly the wanted length. With 252 bytes the
        // backup would need 256, one too many; 251 would be the longest name that still leaves
        // room.
        const QString name = QString(bytes - 4, QLatin1Char('a')) + QStringLiteral(".jq6");
        const QString path = JobPath(name);
        auto form = FormAt(path, "v1");
        ASSERT_TRUE(Save(*form)) << "a new file needs no backup";
        questions_.clear();
        Stamp(*form, "v2");
        EXPECT_FALSE(Save(*form)) << "Modified stays set";
        ASSERT_EQ(questions_.size(), 1u);
        EXPECT_EQ(questions_[0].text, QString::fromUtf8(kBackupNameTooLongText));
        EXPECT_EQ(VersionIn(path), "v1");
        EXPECT_EQ(Listing(), QStringList{name});
        ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(DocumentSavingTest, SaveAsAppendsTheExtensionThatMatchesTheFileBesideIt)
{
    const QString existing = JobPath(QStringLiteral("job1.jq6"));
    auto form = FormAt(existing, "v1");
    ASSERT_TRUE(Save(*form));

    QFileDialog dialog(nullptr, QString(), Jobs());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetUpSaveDialog(dialog);
    dialog.selectFile(QStringLiteral("job1"));
    QString asked;
    // Set before accept(), which does not return while the question is up; the timer then fires in
    // the box's own event loop. If no box appears, asked stays empty and the test fails instead of
    // hanging.
    QTimer::singleShot(0, &dialog, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->done(QMessageBox::Yes);
        }
    });
    // accept() is protected in QFileDialog but public in QDialog; the virtual call still reaches
    // the file dialog's own version.
    static_cast<QDialog&>(dialog).accept();  // as its save button does
    EXPECT_FALSE(asked.isEmpty()) << "no question before overwriting job1.jq6";
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    EXPECT_EQ(dialog.selectedFiles().first(), existing);
}

TEST_F(DocumentSavingTest, AJobTooLargeToReadBackIsRefusedWithItsOwnMessage)
{
    const QString path = JobPath(QStringLiteral("job.jq6"));
    auto form = FormAt(path, "v1");
    ASSERT_TRUE(Save(*form));
    Stamp(*form, "v2");
    ASSERT_TRUE(Save(*form));
    const QByteArray file = test::ReadAll(path), backup = test::ReadAll(BackupNameOf(path));

    // This one field already fills the whole limit, so anything else written with it takes the
    // file past it.
    Data(*form).Address.assign(TJQData::kMaxFileBytes, 'x');
    // Twice: the second refusal must not turn the backup into this job.
    for (int attempt = 0; attempt < 2; ++attempt) {
        questions_.clear();
        EXPECT_FALSE(Save(*form)) << "Modified stays set";
        ASSERT_EQ(questions_.size(), 1u);
        EXPECT_EQ(questions_[0].text, QString::fromUtf8(TJQData::kTooLargeMessage));
        EXPECT_EQ(test::ReadAll(path), file);
        EXPECT_EQ(test::ReadAll(BackupNameOf(path)), backup);
        EXPECT_EQ(Listing().size(), 2);
    }
}

// Runs read here with a watchdog: should it block on the FIFO, the watchdog
// opens and closes a writer so that it ends, and the test fails instead of
// hanging.
template <typename Read>
auto Unblocked(const QString& fifo, Read read)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::atomic<bool> blocked = false;
    std::thread watchdog([&] {
        if (finished.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
            return;
        // Set before the writer is opened, since opening it is what lets the blocked read go on.
        blocked = true;
        // Without O_NONBLOCK the watchdog would itself wait for a reader; with it, the open fails
        // at once when nobody is reading.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    auto result = read();
    // Wakes the watchdog at once, so a run that does not block never waits the 30 seconds. The
    // join must follow before blocked is read and before the locals the thread refers to go away.
    done.set_value();
    watchdog.join();
    EXPECT_FALSE(blocked) << fifo.toStdString() << " blocked";
    return result;
}

TEST_F(DocumentSavingTest, APathThatIsNoFileIsRefusedAtOnceWithItsReason)
{
    const QString fifo = JobPath(QStringLiteral("pipe.jq6"));
    const QString dosFifo = JobPath(QStringLiteral("pipe.jq3"));
    ASSERT_EQ(::mkfifo(Native(fifo).c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(Native(dosFifo).c_str(), 0644), 0);
    const struct {
        QString path;
        const char* reason;
    } kCases[] = {
        {fifo, "名前付きパイプ（FIFO）です"},
        {dosFifo, "名前付きパイプ（FIFO）です"},
        {Jobs(), "フォルダーです"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path.toStdString());
        ClearRecords();
        auto form = MakeForm();
        openAnswer_ = c.path;
        // Unblocked stores what the callable returns, so the lambda has to return a value, here an
        // unused 0.
        Unblocked(c.path, [&] {
            form->Action(CommandId::FileOpen)->trigger();
            return 0;
        });
        ASSERT_EQ(questions_.size(), 1u);
        EXPECT_TRUE(questions_[0].text.contains(QString::fromUtf8(c.reason))) << questions_[0].text.toStdString();
        EXPECT_FALSE(questions_[0].text.contains(QStringLiteral("Is a directory")));
        EXPECT_TRUE(windowModes_.empty());
    }

    // Saving over a FIFO is refused too, and the FIFO stays.
    auto form = FormAt(fifo, "v1");
    questions_.clear();
    EXPECT_FALSE(Unblocked(fifo, [&] { return Save(*form); }));
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, QString::fromUtf8(kWriteError));
    struct stat info {};
    // A save that renamed a new file over the path would leave a regular file here, which the type
    // check below would show.
    ASSERT_EQ(::lstat(Native(fifo).c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
}  // namespace jq

namespace jq {
namespace {

using FileDialogsTest = test::MainFormFixture;

// Open and Save As show the program's own dialogs, each as the shared
// builder makes them.
TEST_F(FileDialogsTest, OpenAndSaveAsUseTheProgramsDialogs)
{
    InstallQtTranslations(*qApp);
    realFileDialogs_ = true;
    auto form = MakeForm({FilePath(QStringLiteral("job.jq6"))});
    for (CommandId command : {CommandId::FileOpen, CommandId::FileSaveAs}) {
        SCOPED_TRACE(FindCommandItem(command).name);
        bool checked = false;
        // Queued before the command is triggered, because the trigger returns only once the dialog
        // is closed; reject() below closes it. If no dialog comes up, checked stays false.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ProgramFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "not the program's file dialog";
            test::ExpectWholeJapaneseColumns(*dialog);
            checked = true;
            dialog->reject();
        });
        form->Action(command)->trigger();
        EXPECT_TRUE(checked);
    }
}

}  // namespace
}  // namespace jq
