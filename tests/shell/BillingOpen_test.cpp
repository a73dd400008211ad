// A job stored in bill mode opens in its billing window, on today's month
// column, with the figures worked out; the window menu's arrangements over
// its sheet windows leave every window within reach of its title bar, and
// windows tiled side by side show every figure whole or as the mark.

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "BillingSheet.h"
#include "DocumentWindowFactory.h"
#include "ProgramWindowContext.h"
#include "ScreenFigures.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "TBaseForm.h"
#include "TDekidakaForm.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"
#include "TNodeBase.h"
#include "TWindowServices.h"
#include "Values.h"
#include "WideJob.h"
#include "WidgetPictures.h"

namespace jq {
namespace {

class BillingOpenTest : public test::JobFormFixture {
protected:
    void SetUp() override
    {
        JobFormFixture::SetUp();
        services_->today = [] { return TYearMonth(2024, 6, 3); };
    }

    // A billed job opened as the user opens it, in its billing window.
    std::unique_ptr<TMainForm> OpenBilledJob(QSize size)
    {
        TJQData job("billed.jq6");
        TNodeBase* item = job.GetRoot()->ChildNode(0)->InsertChild(CreateNodeByType(kNode), 0);
        item->SetQuantity(10.0);
        item->SetUnitPrice(2500.0);
        job.SetMode(DocumentMode::Bill);
        return OpenJob(size, job);
    }

    // A job saved and opened as the user opens it, in the window of its mode.
    std::unique_ptr<TMainForm> OpenJob(QSize size, TJQData& job)
    {
        const QString path = FilePath("job.jq6");
        job.SetFileName(path.toStdString());
        EXPECT_TRUE(job.Save());
        openAnswer_ = path;
        auto form = MakeForm();
        form_ = form.get();
        form->SetSettings(&settings_, nullptr);
        form->resize(size);
        form->Action(CommandId::FileOpen)->trigger();
        test::DeliverPosted();
        return form;
    }

    // The part of each window's title bar that no window in front of it
    // covers, by window title.
    static std::vector<std::pair<QString, QRegion>> UncoveredTitleBars(const QMdiArea& area)
    {
        const QList<QMdiSubWindow*> stack = area.subWindowList(QMdiArea::StackingOrder);
        std::vector<std::pair<QString, QRegion>> bars;
        for (qsizetype i = 0; i < stack.size(); ++i) {
            const QMdiSubWindow* sub = stack.at(i);
            QStyleOptionTitleBar option;
            option.initFrom(sub);
            const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
            QRegion uncovered(QRect(sub->geometry().topLeft(), QSize(sub->width(), height)));
            uncovered &= area.viewport()->rect();
            for (qsizetype above = i + 1; above < stack.size(); ++above)
                uncovered -= stack.at(above)->geometry();
            bars.emplace_back(sub->windowTitle(), uncovered);
        }
        return bars;
    }

    test::ProgramServicesForTest services_;
};

TEST_F(BillingOpenTest, CommandLineOpenOfABillModeJobShowsItsBillingWindow)
{
    const QString path = FilePath("billed.jq6");
    {
        TJQData job(path.toStdString());
        job.SetStartMonth(TYearMonth(2024, 4));
        TNodeBase* item = job.GetRoot()->ChildNode(0)->InsertChild(CreateNodeByType(kNode), 0);
        item->SetQuantity(10.0);
        item->SetUnitPrice(2500.0);
        item->SetMonthQuantity(3, 4.0);
        job.SetMode(DocumentMode::Bill);
        ASSERT_TRUE(job.Save());
    }
    auto form = MakeForm({path});
    form_ = form.get();
    form->SetSettings(&settings_, nullptr);
    PostPrivateMessage(UM_OPEN_COMMANDLINE);
    test::DeliverPosted();
    ASSERT_EQ(form->Document()->FileName(), path);
    auto* billing = dynamic_cast<TDekidakaForm*>(form->ActiveDocumentWindow());
    ASSERT_NE(billing, nullptr) << "a job in bill mode opens in the billing window";
    EXPECT_EQ(billing->GetMonth(), 3) << "June is the third month from April";
    billing->OpenTable(static_cast<TJQDataDocument*>(form->Document())->Data()->GetRoot()->ChildNode(0));
    billing->RefreshView();
    const QString billed = QString::fromStdString(FormatFloat(MoneyFormat, 10000.0));
    EXPECT_EQ(billing->DrawnText(sheets::billing::kCumulativeAmount, 1), billed);
    EXPECT_EQ(billing->DrawnText(sheets::billing::kCumulativeAmount, 2), billed) << "the table's total, worked out";
    EXPECT_FALSE(form->IsModified());
}

TEST_F(BillingOpenTest, CascadeLeavesEveryTitleBarInSight)
{
    const struct {
        int monthlyWindows;
        int active;  // in the order the windows were opened
    } kCases[] = {{1, 0}, {2, 2}, {2, 1}, {6, 0}};
    for (const QSize size : {QSize(898, 735), QSize(1366, 738), QSize(1920, 1050)}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + ", " +
                         std::to_string(c.monthlyWindows) + " monthly, active " + std::to_string(c.active));
            auto form = OpenBilledJob(size);
            QMdiArea& area = *form->MdiArea();
            for (int i = 0; i < c.monthlyWindows; ++i) {
                form->Action(CommandId::NewMonthlyWindow)->trigger();
                test::DeliverPosted();
            }
            const QList<QMdiSubWindow*> opened = area.subWindowList(QMdiArea::CreationOrder);
            ASSERT_EQ(opened.size(), c.monthlyWindows + 1);
            area.setActiveSubWindow(opened.at(c.active));
            form->UpdateMenuState();
            ASSERT_TRUE(form->Action(CommandId::WindowCascade)->isEnabled());

            form->Action(CommandId::WindowCascade)->trigger();
            test::DeliverPosted();
            for (const auto& [title, uncovered] : UncoveredTitleBars(area)) {
                // Enough of the bar to see whose it is and take hold of it.
                EXPECT_GE(uncovered.boundingRect().width(), 100) << title.toStdString();
                EXPECT_GE(uncovered.boundingRect().height(), 10) << title.toStdString();
            }
            EXPECT_EQ(area.activeSubWindow(), opened.at(c.active));
            EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last(), opened.at(c.active)) << "the active in front";
            for (const QMdiSubWindow* sub : opened)
                EXPECT_FALSE(sub->isMaximized()) << sub->windowTitle().toStdString();
        }
    }
}

// Billing windows tiled three and four side by side in a main window of
// 1366 × 768, with figures of 14 digits: no figure place of any window is
// cut off by its window, every figure of a figures panel and a money box
// shows on the screen whole or as the mark, and a panel's scroll bar is in
// view; the sheet's name over the tree is cut short instead. The estimate
// and monthly windows likewise.
TEST_F(BillingOpenTest, WindowsTiledSideBySideShowEveryFigureWholeOrTheMark)
{
    const struct {
        const char* name;
        DocumentMode mode;
        CommandId another;
        const char* tableName = nullptr;  // the table's own, when none
    } kCases[] = {
        {"billing", DocumentMode::Bill, CommandId::NewBillingWindow},
        {"estimate", DocumentMode::Estimate, CommandId::NewEstimateWindow},
        {"billing and monthly", DocumentMode::Bill, CommandId::NewMonthlyWindow},
        {"billing, a long table name", DocumentMode::Bill, CommandId::NewBillingWindow,
         "工事費（躯体・仕上げ・設備を含む本体工事一式）"},
        {"estimate, a long table name", DocumentMode::Estimate, CommandId::NewEstimateWindow,
         "工事費（躯体・仕上げ・設備を含む本体工事一式）"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TJQData> job = test::FourteenDigitJob(c.mode);
        job->SetStartMonth(TYearMonth(2024, 5));  // today's is the month of the retention and the account
        if (c.tableName)
            job->GetRoot()->SetName(c.tableName);
        auto form = OpenJob(QSize(1366, 768), *job);
        QMdiArea& area = *form->MdiArea();
        for (const int count : {3, 4}) {
            SCOPED_TRACE(count);
            while (area.subWindowList().size() < count) {
                form->Action(c.another)->trigger();
                test::DeliverPosted();
            }
            form->Action(CommandId::WindowTileSideBySide)->trigger();
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            test::KeepScreenshot(*form, QStringLiteral("tiled_%1_%2").arg(QString::fromUtf8(c.name)).arg(count));
            const QImage screen = test::ScreenOf(*form);
            ASSERT_EQ(screen.size(), form->size());

            for (QMdiSubWindow* sub : area.subWindowList()) {
                auto* window = qobject_cast<TBaseForm*>(sub->widget());
                ASSERT_NE(window, nullptr);
                SCOPED_TRACE(window->windowTitle().toStdString());
                ASSERT_LT(sub->width(), 1366 / 3);
                QList<QWidget*> places = {window->infoPanel()};
                for (QWidget* w : window->findChildren<QWidget*>())
                    if (w->inherits("jq::TVRGrid") || w->inherits("jq::TFigureHeader") ||
                        w->inherits("jq::TFigureLabel"))
                        places << w;
                test::ScreenFigures read;
                // Every control of the bar over the sheet (the month's
                // arrows among them) is in view.
                for (QWidget* control :
                     window->topText()->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                    if (control->isVisibleTo(window) && test::InsideItsWindow(*control) != control->rect())
                        read.wrong << QString::fromLatin1(control->metaObject()->className()) +
                                          QStringLiteral(" of the bar cut off by its window");
                for (QWidget* place : places) {
                    if (!place->isVisibleTo(window) || place->size().isEmpty())
                        continue;
                    if (test::InsideItsWindow(*place) != place->rect())
                        read.wrong << QString::fromLatin1(place->metaObject()->className()) +
                                          QStringLiteral(" cut off by its window");
                    if (auto* label = qobject_cast<QLabel*>(place))
                        test::ReadScreenFigures(*label, {{label->rect(), label->text()}}, screen, read);
                }
                QTreeWidget* panel = window->infoPanel();
                if (panel->isVisibleTo(window)) {
                    const std::vector<test::FigureCell> cells = test::FigureCells(*panel, 1);
                    ASSERT_FALSE(cells.empty()) << "the panel shows no figures";
                    test::ReadScreenFigures(*panel->viewport(), cells, screen, read);
                    EXPECT_GT(read.figures + read.marks, 0) << "no figure of the panel shown";
                    QScrollBar* bar = panel->verticalScrollBar();
                    if (bar->isVisibleTo(window)) {
                        const QRect onScreen(bar->mapTo(form.get(), QPoint(0, 0)), bar->size());
                        EXPECT_TRUE(screen.copy(onScreen) ==
                                    bar->grab().toImage().convertToFormat(QImage::Format_RGB32))
                            << "the panel's scroll bar is out of view";
                    }
                }
                EXPECT_TRUE(read.wrong.isEmpty()) << read.wrong.join(QLatin1Char('\n')).toStdString();

                // The sheet's name over the tree gives way to the figures:
                // its start and "…" where it does not fit, or nothing.
                QLabel* caption = window->sheetCaption();
                QString shown;  // its ellipsis may come in a face of its own
                bool whole = true;
                for (const test::PlacedPiece& piece : test::PlacedPieces(*caption)) {
                    shown += piece.text;
                    whole &= piece.whole;
                }
                const QString name = caption->text().trimmed();
                const QString start = QString(shown).remove(QChar(0x2026)).trimmed();
                EXPECT_TRUE(whole && name.startsWith(start) &&
                            (shown.isEmpty() || start == name || shown.endsWith(QChar(0x2026))))
                    << caption->text().toStdString() << " shown as " << shown.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace jq
