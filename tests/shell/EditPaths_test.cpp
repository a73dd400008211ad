// Every way a user changes a job, driven as the user drives it (keys, menu
// commands, dialogs answered as they come up), over the real main window,
// document and windows. After each: whether 元に戻す is offered and its
// caption, the modified mark, and every open window showing what a window
// opened afresh on the same table shows; where undo is offered, undoing
// brings every window back to what it showed before.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BillingSheet.h"
#include "CatalogueDatabase.h"
#include "DocTestSupport.h"
#include "DocumentWindowFactory.h"
#include "EstimateCoverCommand.h"
#include "EstimateSheet.h"
#include "ModalAnswer.h"
#include "SettingsStore.h"
#include "StartUp.h"
#include "ShellTestSupport.h"
#include "THyoushiDialog.h"
#include "TDataBaseDialog.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"
#include "TModeChangeDialog.h"
#include "TMultiEditDialog.h"
#include "TNodeTypeDialog.h"
#include "TNodeBase.h"
#include "TPasteSpecialDialog.h"
#include "RichTextEditor.h"
#include "TRitchEditDialog.h"
#include "TSyogenDialog.h"
#include "TNumEdit.h"
#include "TVRGrid.h"
#include "TWindowServices.h"
#include "WindowTexts.h"
#include "SmallCatalogue.h"

namespace jq {
namespace {

namespace est = sheets::estimate;
namespace bill = sheets::billing;

// The undo item's caption with nothing to undo.
const QString kNoUndo = QStringLiteral("元に戻す(&U) ");

// A modal box nobody expected stays up no longer than this many polls of
// the guard before it is closed and reported, so a row that shows one fails
// instead of waiting for ever.
constexpr int kPollsBeforeClosing = 40;

class EditPathsTest : public test::MainFormFixture {
protected:
    void SetUp() override
    {
        documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
        windowFactory_ = [this](DocumentMode mode) {
            return CreateDocumentWindow(Data(), mode, ProgramWindowContext());
        };
        savedServices_ = WindowServices();
        guard_.setInterval(25);
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) {
                polls_ = 0;
                return;
            }
            if (++polls_ < kPollsBeforeClosing)
                return;
            polls_ = 0;
            QString text = modal->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                text += QStringLiteral(": ") + box->text();
            unexpected_.push_back(text.toStdString());
            modal->close();
        });
        guard_.start();
    }
    void TearDown() override
    {
        form_.reset();
        catalogue_.reset();
        SetWindowServices(savedServices_);
        QGuiApplication::clipboard()->clear();
    }

    // The job in a file of the test's folder, opened as the user opens it:
    // a change contract (previous and current values) billed from last
    // month, in the given mode; its window goes into the first sheet, and
    // each of the other commands opens a window on the root and one it
    // takes into the first sheet.
    void Open(DocumentMode mode, const std::vector<CommandId>& others)
    {
        const QString path = FilePath("job.jq6");
        {
            TJQData job(path.toStdString());
            test::FillChangeContract(job);
            TNodeBase* lump = job.GetRoot()->ChildNode(0)->ChildNode(2);
            lump->SetMonthAmount(1, 1000.0);
            const QDate lastMonth = QDate::currentDate().addMonths(-1);
            job.SetStartMonth(TYearMonth(lastMonth.year(), lastMonth.month()));
            job.SetMode(mode);
            job.Recompute();
            ASSERT_TRUE(job.Save());
        }
        openAnswer_ = path;
        form_ = MakeForm();
        // The program's own wiring of the pickers and editors it opens.
        settings_ = CreateStartUpForms(*form_).settings;
        // What an earlier row switched in the settings is put back.
        settings_->Save(UserSettings{});
        form_->Action(CommandId::FileOpen)->trigger();
        test::DeliverPosted();
        QMdiSubWindow* first = form_->MdiArea()->activeSubWindow();
        ASSERT_NE(first, nullptr);
        OpenRowTable(first->widget(), 0);
        for (CommandId id : others) {
            for (const bool intoSheet : {false, true}) {
                Command(id);
                test::DeliverPosted();
                if (intoSheet)
                    OpenRowTable(form_->MdiArea()->activeSubWindow()->widget(), 0);
            }
        }
        form_->MdiArea()->setActiveSubWindow(first);
        test::DeliverPosted();
        ClearRecords();
    }

    TJQData* Data() const { return static_cast<TJQDataDocument*>(form_->Document())->Data(); }
    static TVRGrid* GridOf(QWidget* window) { return window->findChild<TVRGrid*>(); }
    TVRGrid* Grid() const { return GridOf(form_->MdiArea()->activeSubWindow()->widget()); }

    // Runs a main-window command as its menu item does, once it is offered.
    void Command(CommandId id)
    {
        form_->UpdateMenuState();
        ASSERT_TRUE(form_->Action(id)->isEnabled()) << FindCommandItem(id).name;
        form_->Action(id)->trigger();
    }

    // Double-clicks a cell of the row: a row with a table of its own opens
    // it.
    void OpenRowTable(QWidget* window, int row)
    {
        test::ShowAtReadSize(window);
        TVRGrid* grid = GridOf(window);
        const int col = grid->LeftCol();
        const QRect cell = grid->CellRect(col, row + grid->FixedRows());
        ASSERT_FALSE(cell.isEmpty());
        const std::string shown = test::WindowTexts(window);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        test::DeliverPosted();
        ASSERT_NE(test::WindowTexts(window), shown) << "the row's table opened";
        tablePaths_[window].push_back(row);
    }

    // Clicks a data cell of the window's sheet.
    static void ClickCell(QWidget* window, int col, int row)
    {
        test::ShowAtReadSize(window);
        TVRGrid* grid = GridOf(window);
        const QRect cell = grid->CellRect(col, row + grid->FixedRows());
        ASSERT_FALSE(cell.isEmpty()) << col << ", " << row;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        test::DeliverPosted();
    }
    QWidget* ActiveWindow() const { return form_->MdiArea()->activeSubWindow()->widget(); }
    void SelectCell(int col, int row)
    {
        Grid()->setFocus();
        ClickCell(ActiveWindow(), col, row);
    }
    // Clicks the first row, then drags over the row numbers from it to the
    // last.
    void SelectRows(int first, int last)
    {
        TVRGrid* grid = Grid();
        SelectCell(grid->FixedCols(), first);
        const QPoint from = grid->CellRect(0, first + grid->FixedRows()).center();
        const QPoint to = grid->CellRect(0, last + grid->FixedRows()).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(grid->viewport(), to);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
        test::DeliverPosted();
    }

    // Types the text into the cell, its editor left open.
    void TypeLeavingOpen(int col, int row, const QString& text)
    {
        SelectCell(col, row);
        QTest::keyClicks(Grid(), text);
        ASSERT_TRUE(Grid()->EditorMode());
    }
    // Types the text into the cell and commits it with Enter.
    void Type(int col, int row, const QString& text)
    {
        TypeLeavingOpen(col, row, text);
        if (HasFatalFailure())
            return;
        QTest::keyClick(Grid()->InplaceEditor(), Qt::Key_Return);
        ASSERT_FALSE(Grid()->EditorMode());
    }

    // The open windows, oldest first.
    std::vector<QWidget*> Windows() const
    {
        std::vector<QWidget*> windows;
        for (QMdiSubWindow* sub : form_->MdiArea()->subWindowList(QMdiArea::CreationOrder))
            windows.push_back(sub->widget());
        return windows;
    }
    std::vector<std::string> AllTexts() const
    {
        std::vector<std::string> texts;
        for (QWidget* window : Windows())
            texts.push_back(test::WindowTexts(window, test::FiguresPanel::LeftOut));
        return texts;
    }

    // Each open window shows what a window of its kind, opened afresh by its
    // command and taken to the same table, shows.
    void ExpectEveryWindowFresh(const char* when)
    {
        QMdiSubWindow* active = form_->MdiArea()->activeSubWindow();
        for (QWidget* window : Windows()) {
            auto* shown = dynamic_cast<TBaseFormInterface*>(window);
            ASSERT_NE(shown, nullptr);
            const CommandId opens = shown->Kind() == DocumentWindowKind::Estimate  ? CommandId::NewEstimateWindow
                                    : shown->Kind() == DocumentWindowKind::Billing ? CommandId::NewBillingWindow
                                                                                   : CommandId::NewMonthlyWindow;
            Command(opens);
            test::DeliverPosted();
            QMdiSubWindow* fresh = form_->MdiArea()->activeSubWindow();
            ASSERT_NE(fresh->widget(), window);
            for (int row : tablePaths_[window])
                OpenRowTable(fresh->widget(), row);
            tablePaths_.erase(fresh->widget());
            // The fresh window's figures panel on the row the window's own
            // stands on.
            const TVRGrid* grid = GridOf(window);
            if (grid->Row() >= grid->FixedRows())
                ClickCell(fresh->widget(), std::max(grid->Col(), GridOf(fresh->widget())->LeftCol()),
                          grid->Row() - grid->FixedRows());
            EXPECT_EQ(test::WindowTexts(window), test::WindowTexts(fresh->widget()))
                << when << ": window " << window->windowTitle().toStdString();
            fresh->close();
            delete fresh;
            test::DeliverPosted();
        }
        if (active)
            form_->MdiArea()->setActiveSubWindow(active);
        test::DeliverPosted();
    }

    // The catalogue's dialog over a small catalogue of the test's own.
    void UseCatalogue()
    {
        const QString path = FilePath("jq.db");
        ASSERT_TRUE(test::WriteCatalogue(path, {{.type1 = QStringLiteral("仮設"),
                                                 .type2 = QStringLiteral("足場"),
                                                 .name = QStringLiteral("枠組足場"),
                                                 .tani = QStringLiteral("m2"),
                                                 .suryo = 1,
                                                 .tanka = 1200 * kPriceScale}}));
        catalogue_ = std::make_unique<TDataBaseDialog>(ProgramWindowContext(), nullptr, path);
        TWindowServices services = WindowServices();
        services.catalogue = [this](QWidget*, const WindowContext&) -> TDataBaseDialog& { return *catalogue_; };
        SetWindowServices(services);
    }

    TWindowServices savedServices_;
    std::unique_ptr<TDataBaseDialog> catalogue_;
    SettingsStore* settings_ = nullptr;
    std::unique_ptr<TMainForm> form_;
    // The rows double-clicked in each window from the root to its table.
    std::map<QWidget*, std::vector<int>> tablePaths_;
    QTimer guard_;
    int polls_ = 0;
    std::vector<std::string> unexpected_;
};

// Answers the next modal dialog of type D once it is up.
template <class D>
std::unique_ptr<test::ModalAnswer> Answer(std::function<void(D&)> answer)
{
    return std::make_unique<test::ModalAnswer>(10, [answer = std::move(answer)](QWidget& modal) {
        auto* dialog = dynamic_cast<D*>(&modal);
        if (!dialog)
            return false;
        answer(*dialog);
        return true;
    });
}

// Presses the button of the next message box.
std::unique_ptr<test::ModalAnswer> Press(QMessageBox::StandardButton button)
{
    return Answer<QMessageBox>([button](QMessageBox& box) { box.button(button)->click(); });
}

using Edit = std::function<void()>;

// The edit, with the dialog of type D answered when it comes up.
template <class D>
Edit Answering(std::function<void(D&)> answer, Edit edit)
{
    return [answer, edit] {
        const auto answered = Answer<D>(answer);
        edit();
        EXPECT_TRUE(answered->Answered()) << "the dialog came up";
    };
}

// A cover dialog's write-back: the edit opens the dialog, writes into it
// and presses OK; the check opens it again and finds what OK took, then
// cancels.
struct CoverEdit {
    Edit edit, check;
};

template <class D>
CoverEdit CoverRoundTrip(Edit open, std::function<void(D&)> write, std::function<QString(D&)> read)
{
    auto written = std::make_shared<QString>();
    Edit edit = Answering<D>(
        [=](D& d) {
            const QString shown = read(d);
            write(d);
            *written = read(d);
            EXPECT_NE(*written, shown) << "the dialog took the change";
            d.okButton()->click();
        },
        open);
    Edit check = Answering<D>(
        [=](D& d) {
            EXPECT_EQ(read(d), *written) << "opened again, the dialog shows what OK took";
            d.reject();
        },
        open);
    return {edit, check};
}

TEST_F(EditPathsTest, EveryEditLeavesUndoTheMarkAndEveryWindowAsAFreshWindowShowsThem)
{
    const auto typeInto = [this](int col, int row, const char* text) -> Edit {
        return [=, this] { Type(col, row, QString::fromUtf8(text)); };
    };
    const auto typeOpen = [this](int col, int row, const char* text) -> Edit {
        return [=, this] { TypeLeavingOpen(col, row, QString::fromUtf8(text)); };
    };
    const auto rowCommand = [this](int first, int last, CommandId id) -> Edit {
        return [=, this] {
            SelectRows(first, last);
            Command(id);
        };
    };
    const auto paste = [this](int col, int row, const char* text) -> Edit {
        return [=, this] {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
            SelectCell(col, row);
            Command(CommandId::EditPaste);
        };
    };
    // The edit, with the box it shows answered by the button.
    const auto answeringBox = [](QMessageBox::StandardButton button, Edit edit) -> Edit {
        return [button, edit] {
            const auto pressed = Press(button);
            edit();
            EXPECT_TRUE(pressed->Answered()) << "the box was shown";
        };
    };
    const auto confirmed = [&](Edit edit) { return answeringBox(QMessageBox::Yes, edit); };
    const auto noted = [&](Edit edit) { return answeringBox(QMessageBox::Ok, edit); };
    const auto command = [this](CommandId id) -> Edit { return [=, this] { Command(id); }; };
    // The edit with the main window's questions answered so.
    const auto answering = [this](QMessageBox::StandardButton answer, Edit edit) -> Edit {
        return [=, this] {
            answer_ = answer;
            edit();
            EXPECT_FALSE(questions_.empty()) << "the main window asked";
            answer_ = QMessageBox::No;
        };
    };
    const auto copyRows = [this](int first, int last, int at) -> Edit {
        return [=, this] {
            SelectRows(first, last);
            Command(CommandId::EditCopy);
            SelectRows(at, at);
        };
    };
    // One step, then the next once what the first posted has run, as the
    // event loop runs between two things a user does.
    const auto then = [](Edit first, Edit second) -> Edit {
        return [first, second] {
            first();
            test::DeliverPosted();
            second();
        };
    };
    // A change of the settings, as the settings dialog saves it.
    const auto setting = [this](std::function<void(UserSettings&)> change) -> Edit {
        return [=, this] {
            UserSettings value = settings_->Value();
            change(value);
            settings_->Save(value);
        };
    };
    const auto undoOff = [&](Edit edit) {
        return then(setting([](UserSettings& value) { value.noUndo = true; }), edit);
    };
    // The catalogue's insert: the first record of all into the table at
    // the current row.
    const auto fromCatalogue = [this](int row) -> Edit {
        return [=, this] {
            UseCatalogue();
            SelectCell(est::kName, row);
            const auto inserted = Answer<TDataBaseDialog>([](TDataBaseDialog& d) {
                d.Grid->selectRow(0);
                d.InsertBtnClick();
                d.reject();
            });
            Command(CommandId::InsertFromCatalogue);
            EXPECT_TRUE(inserted->Answered()) << "the catalogue came up";
        };
    };
    // The rows copied and pasted at a row by 形式を選択して貼り付け, in the
    // form the radio button chooses.
    const auto pasteSpecial = [&](int first, int last, int at, QRadioButton* (TPasteSpecialDialog::*form)() const) {
        return then(copyRows(first, last, at), Answering<TPasteSpecialDialog>(
                                                   [form](TPasteSpecialDialog& d) {
                                                       (d.*form)()->setChecked(true);
                                                       d.okButton()->click();
                                                   },
                                                   command(CommandId::EditPasteSpecial)));
    };
    // The edit in the second window, on the root.
    const auto onRoot = [this](Edit edit) -> Edit {
        return [=, this] {
            form_->MdiArea()->setActiveSubWindow(form_->MdiArea()->subWindowList(QMdiArea::CreationOrder).at(1));
            edit();
        };
    };
    // The edit, then the second window made active: undo runs there.
    const auto thenToRoot = [&](Edit edit) { return then(edit, onRoot([] {})); };
    // The first sheet renamed in the tree of tables: its menu's 名前の変更,
    // the name typed over and Enter.
    const auto renameInTree = [this](const char* text) -> Edit {
        return [=, this] {
            QWidget* window = form_->MdiArea()->activeSubWindow()->widget();
            QTreeWidget* tree = nullptr;
            for (auto* candidate : window->findChildren<QTreeWidget*>())
                if (candidate->columnCount() == 1)
                    tree = candidate;
            ASSERT_NE(tree, nullptr);
            QTreeWidgetItem* sheet = tree->topLevelItem(0)->child(0);
            const QPoint at = tree->visualItemRect(sheet).center();
            QContextMenuEvent menuKey(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
            QApplication::sendEvent(tree->viewport(), &menuKey);
            QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* rename = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QStringLiteral("名前の変更")))
                    rename = action;
            ASSERT_NE(rename, nullptr);
            menu->close();
            rename->trigger();
            auto* editor = tree->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromUtf8(text));
            QTest::keyClick(editor, Qt::Key_Return);
        };
    };
    const auto select = [this](int col, int row) -> Edit { return [=, this] { SelectCell(col, row); }; };
    const CoverEdit estimateCover = CoverRoundTrip<THyoushiDialog>(
        command(CommandId::EditCover), [](THyoushiDialog& d) { d.workNameEdit()->setText("Warehouse"); },
        [](THyoushiDialog& d) { return d.workNameEdit()->text(); });
    const CoverEdit estimateAddress = CoverRoundTrip<THyoushiDialog>(
        command(CommandId::EditCover), [](THyoushiDialog& d) { d.addressEditor()->insertPlainText("Tokyo office"); },
        [](THyoushiDialog& d) { return d.addressEditor()->toPlainText(); });
    // The command takes the free cover's template from beside the program;
    // the test's program has it elsewhere.
    const CoverEdit richTextCover = CoverRoundTrip<TRitchEditDialog>(
        [this] { EditEstimateCover(*form_, 0, QStringLiteral(JQ_COVER_TEMPLATE_DIR)); },
        [](TRitchEditDialog& d) { d.editor()->insertPlainText("Dear client"); },
        [](TRitchEditDialog& d) { return d.editor()->toPlainText(); });
    const CoverEdit invoiceCover = CoverRoundTrip<TSyogenDialog>(
        command(CommandId::EditCover), [](TSyogenDialog& d) { d.constructionNameEdit()->setText("Warehouse"); },
        [](TSyogenDialog& d) { return d.constructionNameEdit()->text(); });
    const CoverEdit billAddress = CoverRoundTrip<TSyogenDialog>(
        command(CommandId::EditCover), [](TSyogenDialog& d) { d.companyEditor()->insertPlainText("Osaka branch"); },
        [](TSyogenDialog& d) { return d.companyEditor()->toPlainText(); });
    const CoverEdit invoiceTax = CoverRoundTrip<TSyogenDialog>(
        command(CommandId::EditCover), [](TSyogenDialog& d) { d.taxButton()->click(); },
        [](TSyogenDialog& d) { return d.taxEdit()->text(); });
    const std::vector<CommandId> estimateOnRoot = {CommandId::NewEstimateWindow};
    const std::vector<CommandId> billOnRoot = {CommandId::NewBillingWindow, CommandId::NewMonthlyWindow};
    const QString edited = QStringLiteral("元に戻す(&U)  -編集");
    const QString changed = QStringLiteral("元に戻す(&U)  -変更");
    const QString inserted = QStringLiteral("元に戻す(&U)  -行の挿入");
    const QString deleted = QStringLiteral("元に戻す(&U)  -行の削除");
    const QString kindChanged = QStringLiteral("元に戻す(&U)  -種類の変更");
    const struct Case {
        const char* name;
        DocumentMode mode;
        std::vector<CommandId> others;  // windows opened on the root and the sheet besides the one edited
        Edit edit;
        QString undo;  // the undo item's caption; kNoUndo: not offered
        bool modified;
        bool shows = true;  // some window shows what changed
        Edit check = {};    // what else the user sees of the edit
    } kCases[] = {
        {"typing a name", DocumentMode::Estimate, estimateOnRoot, typeInto(est::kName, 0, "Wall"), edited, true},
        {"typing a quantity", DocumentMode::Estimate, estimateOnRoot, noted(typeInto(est::kQuantity, 0, "15")), edited,
         true},
        {"typing a month amount", DocumentMode::Bill, billOnRoot, typeInto(bill::kMonthAmount, 2, "500"), edited, true},
        {"typing left open, then a command", DocumentMode::Estimate, estimateOnRoot,
         then(typeOpen(est::kName, 1, "Rebar"),
              Answering<THyoushiDialog>([](THyoushiDialog& d) { d.reject(); }, command(CommandId::EditCover))),
         edited, true},
        {"typing left open, then another window", DocumentMode::Estimate, estimateOnRoot,
         thenToRoot(typeOpen(est::kName, 1, "Rebar")), edited, true},
        {"typing left open, then saved", DocumentMode::Estimate, estimateOnRoot,
         then(typeOpen(est::kName, 1, "Rebar"), command(CommandId::FileSave)), edited, false},
        {"typing what the cell holds", DocumentMode::Estimate, estimateOnRoot, typeInto(est::kQuantity, 0, "12.0"),
         kNoUndo, false, false},
        {"paste", DocumentMode::Estimate, estimateOnRoot, paste(est::kQuantity, 1, "7"), changed, true},
        {"insert an item", DocumentMode::Estimate, estimateOnRoot, rowCommand(1, 1, CommandId::InsertItem), inserted,
         true},
        {"paste special as text", DocumentMode::Estimate, estimateOnRoot,
         pasteSpecial(0, 0, 2, &TPasteSpecialDialog::textRadio), changed, true},
        {"paste special of rows", DocumentMode::Estimate, estimateOnRoot,
         pasteSpecial(0, 1, 2, &TPasteSpecialDialog::jqRadio), inserted, true},
        {"cut", DocumentMode::Estimate, estimateOnRoot, then(select(est::kQuantity, 1), command(CommandId::EditCut)),
         changed, true},
        {"clear", DocumentMode::Estimate, estimateOnRoot, then(select(est::kName, 2), command(CommandId::EditClear)),
         changed, true},
        {"two-line edit", DocumentMode::Estimate, estimateOnRoot,
         then(select(est::kName, 2), Answering<TMultiEditDialog>(
                                         [](TMultiEditDialog& d) {
                                             d.memo()->setPlainText("Scaffold\nNorth");
                                             d.okButton()->click();
                                         },
                                         command(CommandId::EditTwoLines))),
         edited, true},
        {"insert a lump sum", DocumentMode::Estimate, estimateOnRoot, rowCommand(0, 0, CommandId::InsertLumpSum),
         inserted, true},
        {"insert an expense row", DocumentMode::Estimate, estimateOnRoot, rowCommand(3, 3, CommandId::InsertExpense),
         inserted, true},
        {"insert a subtotal", DocumentMode::Estimate, estimateOnRoot, rowCommand(2, 2, CommandId::InsertSubtotal),
         inserted, true},
        {"insert a running total", DocumentMode::Estimate, estimateOnRoot,
         rowCommand(3, 3, CommandId::InsertRunningTotal), inserted, true},
        {"insert a blank row", DocumentMode::Estimate, estimateOnRoot, rowCommand(1, 1, CommandId::InsertBlank),
         inserted, true},
        {"insert a title", DocumentMode::Estimate, estimateOnRoot, rowCommand(0, 0, CommandId::InsertTitle), inserted,
         true},
        {"insert a title and subtotal", DocumentMode::Estimate, estimateOnRoot,
         rowCommand(0, 1, CommandId::InsertTitleAndSubtotal), inserted, true},
        {"insert a breakdown table", DocumentMode::Estimate, estimateOnRoot,
         rowCommand(1, 1, CommandId::InsertBreakdown), inserted, true},
        {"insert a row of the picked kind", DocumentMode::Estimate, estimateOnRoot,
         then(select(est::kName, 1), Answering<TNodeTypeDialog>(
                                         [](TNodeTypeDialog& d) {
                                             d.Button(kIssikiNode)->click();
                                             d.reject();
                                         },
                                         command(CommandId::InsertByDialog))),
         inserted, true},
        {"delete rows", DocumentMode::Estimate, estimateOnRoot, confirmed(rowCommand(0, 1, CommandId::DeleteRows)),
         deleted, true},
        {"item made a lump sum", DocumentMode::Estimate, estimateOnRoot,
         confirmed(rowCommand(0, 0, CommandId::ChangeToLumpSum)), kindChanged, true},
        {"lump sum made a title", DocumentMode::Estimate, estimateOnRoot,
         confirmed(rowCommand(2, 2, CommandId::ChangeToTitle)), kindChanged, true},
        {"kind picked in the dialog", DocumentMode::Estimate, estimateOnRoot,
         then(select(est::kName, 2), Answering<TNodeTypeDialog>(
                                         [](TNodeTypeDialog& d) {
                                             d.Button(kNode)->click();
                                             d.reject();
                                         },
                                         confirmed(command(CommandId::ChangeKindByDialog)))),
         kindChanged, true},
        {"copy to the revised values", DocumentMode::Estimate, estimateOnRoot, rowCommand(0, 1, CommandId::CopyToRight),
         changed, true},
        {"copy to the estimate values", DocumentMode::Estimate, estimateOnRoot, rowCommand(0, 2, CommandId::CopyToLeft),
         changed, true},
        {"insert from the catalogue", DocumentMode::Estimate, estimateOnRoot, fromCatalogue(1), inserted, true},
        {"typing with undo off", DocumentMode::Estimate, estimateOnRoot, undoOff(typeInto(est::kName, 2, "Site")),
         kNoUndo, true},
        {"insert with undo off", DocumentMode::Estimate, estimateOnRoot,
         undoOff(rowCommand(1, 1, CommandId::InsertItem)), kNoUndo, true},
        {"insert a table on the root", DocumentMode::Estimate, estimateOnRoot,
         onRoot(rowCommand(1, 1, CommandId::InsertBreakdown)), inserted, true},
        {"typing a table's name on the root", DocumentMode::Estimate, estimateOnRoot,
         onRoot(typeInto(est::kName, 0, "Structure")), edited, true},
        {"typing, undone in another window", DocumentMode::Estimate, estimateOnRoot,
         thenToRoot(typeInto(est::kName, 1, "Rebar")), edited, true},
        {"insert, undone in another window", DocumentMode::Estimate, estimateOnRoot,
         thenToRoot(rowCommand(0, 0, CommandId::InsertItem)), inserted, true},
        {"renaming a table in the tree", DocumentMode::Estimate, estimateOnRoot, renameInTree("Foundations"), kNoUndo,
         true},
        {"typing a month quantity", DocumentMode::Bill, billOnRoot, typeInto(bill::kMonthQuantity, 1, "0.5"), edited,
         true},
        {"paste in the billing window", DocumentMode::Bill, billOnRoot, paste(bill::kMonthQuantity, 0, "2"), changed,
         true},
        {"estimate cover", DocumentMode::Estimate, estimateOnRoot,
         then(setting([](UserSettings& value) { value.mitsumoriStyle = 1; }), estimateCover.edit), kNoUndo, true, false,
         estimateCover.check},
        {"estimate address", DocumentMode::Estimate, estimateOnRoot,
         then(setting([](UserSettings& value) { value.mitsumoriStyle = 1; }), estimateAddress.edit), kNoUndo, true,
         false, estimateAddress.check},
        {"rich text cover", DocumentMode::Estimate, estimateOnRoot, richTextCover.edit, kNoUndo, true, false,
         richTextCover.check},
        {"invoice cover", DocumentMode::Bill, billOnRoot, invoiceCover.edit, kNoUndo, true, false, invoiceCover.check},
        {"bill address", DocumentMode::Bill, billOnRoot, billAddress.edit, kNoUndo, true, false, billAddress.check},
        {"invoice wizard's tax", DocumentMode::Bill, billOnRoot, invoiceTax.edit, kNoUndo, true, false,
         invoiceTax.check},
        // An edit before each of these: its undo must not outlive the job
        // or the mode it was made in.
        {"to bill mode", DocumentMode::Estimate, estimateOnRoot,
         then(typeInto(est::kName, 1, "Rebar"),
              Answering<TModeChangeDialog>([](TModeChangeDialog& d) { d.toDekidakaButton()->click(); },
                                           command(CommandId::ChangeMode))),
         kNoUndo, true},
        {"to estimate mode", DocumentMode::Bill, billOnRoot,
         then(typeInto(bill::kMonthAmount, 2, "700"),
              Answering<TModeChangeDialog>([](TModeChangeDialog& d) { d.toMitsumoriButton()->click(); },
                                           command(CommandId::ChangeMode))),
         kNoUndo, true},
        // Saved first: the command asks only its own question.
        {"change-only estimate", DocumentMode::Estimate, estimateOnRoot,
         then(then(typeInto(est::kName, 1, "Rebar"), command(CommandId::FileSave)),
              answering(QMessageBox::Yes, command(CommandId::ChangeOnlyEstimate))),
         kNoUndo, true},
        // The save prompt answered No: the typed value is given up.
        {"change contract", DocumentMode::Bill, billOnRoot,
         then(typeInto(bill::kMonthAmount, 2, "700"),
              answering(QMessageBox::No, command(CommandId::FileNewChangeContract))),
         kNoUndo, true},
        {"new job", DocumentMode::Estimate, estimateOnRoot,
         then(typeInto(est::kName, 1, "Rebar"), answering(QMessageBox::No, command(CommandId::FileNew))), kNoUndo,
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Open(c.mode, c.others);
        const std::vector<std::string> before = AllTexts();
        c.edit();
        test::DeliverPosted();
        form_->UpdateMenuState();
        QAction* undo = form_->Action(CommandId::EditUndo);
        EXPECT_EQ(undo->text(), c.undo);
        EXPECT_EQ(undo->isEnabled(), c.undo != kNoUndo);
        EXPECT_EQ(form_->IsModified(), c.modified);
        EXPECT_EQ(AllTexts() != before, c.shows) << "whether a window shows the edit";
        ExpectEveryWindowFresh("after the edit");
        if (undo->isEnabled()) {
            Command(CommandId::EditUndo);
            test::DeliverPosted();
            ExpectEveryWindowFresh("after undo");
            const std::vector<std::string> undone = AllTexts();
            EXPECT_EQ(undone.size(), before.size()) << "undone, the same windows are open";
            for (size_t i = 0; i < std::min(undone.size(), before.size()); ++i)
                EXPECT_EQ(undone[i], before[i]) << "undone, window " << i << " shows what it showed before";
            form_->UpdateMenuState();
            EXPECT_EQ(undo->text(), kNoUndo) << "one level: the edit was all there was to undo";
            EXPECT_FALSE(undo->isEnabled());
            EXPECT_TRUE(form_->IsModified()) << "undone is a change too";
        }
        if (c.check)
            c.check();
        EXPECT_EQ(unexpected_, std::vector<std::string>{}) << "boxes nobody answered";
        unexpected_.clear();
        form_.reset();
        catalogue_.reset();
        tablePaths_.clear();
    }
}

}  // namespace
}  // namespace jq
