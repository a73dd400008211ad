// The export commands as the user runs them: the file dialog, the export
// chosen by the document and the settings, the messages, and the document
// held still while the export lets the window repaint.

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExportCommands.h"
#include "ExcelConv.h"
#include "PrivateMessageEvent.h"
#include "QtTestEnvironment.h"
#include "TJQData.h"
#include "XlsKit.h"

namespace jq {
namespace {

struct Shown {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
};

class ExportCommandsTest : public ::testing::Test {
protected:
    ExportCommandsTest() : doc_("job.jq6")
    {
        doc_.Recompute();
        environment_.window = &window_;
        environment_.document = &doc_;
        environment_.templateFolder = QStringLiteral(JQ_TEMPLATE_DIR);
        environment_.saveFileName = [this](const QString& filter, const QString& suffix, const QString&) {
            filters_.push_back(filter + "|" + suffix);
            return answerPath_;
        };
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
        EXPECT_TRUE(book.Read(path.toStdString()));
        std::string text;
        book.GetStr(cell, text);
        return QString::fromStdString(text);
    }

    bool application_ = (test::EnsureQtApplication(), true);
    TJQData doc_;
    QWidget window_;
    QTemporaryDir folder_;
    ExportEnvironment environment_;
    QString answerPath_;
    QMessageBox::StandardButton openAnswer_ = QMessageBox::No;
    std::vector<QString> filters_;
    std::vector<Shown> shown_;
    std::vector<QString> opened_;
};

TEST_F(ExportCommandsTest, CancelledDialogWritesAndShowsNothing)
{
    EXPECT_FALSE(RunExportCommand(ExportCommand::Estimate, environment_));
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
    const Case cases[] = {
        {0, 1, "G4", "単位"}, {0, 0, "H4", "単位"}, {2, 1, "K3", "変更契約(第2回)"}, {2, 0, "K3", "変更契約(第2回)"}};
    for (const Case& c : cases) {
        doc_.SetChangeNumber(c.changeNumber);
        environment_.mitsumoriStyle = c.style;
        answerPath_ = folder_.filePath(QStringLiteral("estimate%1%2.xlsx").arg(c.changeNumber).arg(c.style));
        ASSERT_TRUE(RunExportCommand(ExportCommand::Estimate, environment_));
        EXPECT_EQ(Cell(answerPath_, c.cell), QString::fromUtf8(c.text)) << c.changeNumber << " " << c.style;
    }
    EXPECT_EQ(shown_.back().caption, QString::fromUtf8(kExportDoneCaption));
    EXPECT_EQ(shown_.back().text, QString::fromUtf8(kExportDoneText));
    EXPECT_EQ(shown_.back().icon, QMessageBox::Question);
    EXPECT_TRUE(opened_.empty());  // answered No
}

TEST_F(ExportCommandsTest, BillUsesTheActiveMonthAndYesOpensTheFile)
{
    environment_.month = 3;
    openAnswer_ = QMessageBox::Yes;
    answerPath_ = folder_.filePath(QStringLiteral("bill.xlsx"));
    ASSERT_TRUE(RunExportCommand(ExportCommand::Bill, environment_));
    EXPECT_EQ(Cell(answerPath_, "O2"), QString::fromStdString(doc_.MonthCaption(3)));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], answerPath_);
    answerPath_ = folder_.filePath(QStringLiteral("BCS.CSV"));
    ASSERT_TRUE(RunExportCommand(ExportCommand::BcsCsv, environment_));
    EXPECT_TRUE(QFile::exists(answerPath_));
    EXPECT_TRUE(filters_.back().endsWith(QStringLiteral("|CSV")));
}

TEST_F(ExportCommandsTest, FailureIsReportedAndLeavesTheOldFile)
{
    answerPath_ = folder_.filePath(QStringLiteral("monthly.xlsx"));
    ASSERT_TRUE(test::WriteAll(answerPath_, "earlier"));
    environment_.templateFolder = folder_.filePath(QStringLiteral("no-such-folder"));
    EXPECT_FALSE(RunExportCommand(ExportCommand::Monthly, environment_));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].text.startsWith(QString::fromUtf8(kExportFailedText))) << shown_[0].text.toStdString();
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
        if (event->type() != UM_PROGRESS)
            return QObject::event(event);
        auto* message = static_cast<PrivateMessageEvent*>(event);
        positions.emplace_back(message->WParam(), message->LParam());
        if (message->LParam() != 0) {
            enabledDuring = enabledDuring || window_.isEnabled();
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
    window_.show();
    ProgressWatcher watcher(window_);
    SetPrivateMessageReceiver(&watcher);
    answerPath_ = folder_.filePath(QStringLiteral("held.xlsx"));
    ASSERT_TRUE(RunExportCommand(ExportCommand::Estimate, environment_));
    QCoreApplication::sendPostedEvents(&watcher);
    SetPrivateMessageReceiver(nullptr);
    ASSERT_GE(watcher.positions.size(), 2u);
    EXPECT_EQ(watcher.positions.back(), std::make_pair(0, 0));  // the progress bar hidden at the end
    EXPECT_FALSE(watcher.enabledDuring);
    EXPECT_FALSE(watcher.closedDuring);
    EXPECT_TRUE(window_.isEnabled());
}

}  // namespace
}  // namespace jq
