// Every dialog and window of the program at its opening size on a
// 1366 × 768 screen and on a larger one: it fits the screen, shows every
// control and text whole, and can be resized when it holds a list, grid or
// text. And every read-only text of each takes no input-method text.
//
// The screens: this program runs on Qt's offscreen platform with the
// screens of layout-screen.json ("offscreen:configfile=<file>", read when
// the application starts; the first by name is the primary one), so it is a test
// program of its own; the other test programs keep the offscreen
// platform's default screen.

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTest>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ComposingInputMethod.h"
#include "DocumentReports.h"
#include "DocumentWindowFactory.h"
#include "PreviewDlg.h"
#include "MyQrPreviewDialog.h"
#include "NumberBoxWays.h"
#include "NumberEntry.h"
#include "ProgramWindowContext.h"
#include "ShellTestSupport.h"
#include "SettingsStore.h"
#include "TAboutDialog.h"
#include "TChartDlg.h"
#include "TDataBaseDialog.h"
#include "TFileNewDialog.h"
#include "TFindDialog.h"
#include "THyoushiDialog.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TKensetsuKyokaTypeDialog.h"
#include "TMemDlg.h"
#include "TModeChangeDialog.h"
#include "TMonthChangeDlg.h"
#include "TMultiEditDialog.h"
#include "TNodeTypeDialog.h"
#include "TOptionDlg.h"
#include "TPasteSpecialDialog.h"
#include "TQuickRep.h"
#include "TRitchEditDialog.h"
#include "TSyogenDialog.h"
#include "TToolBarCustomizeDlg.h"
#include "TVRGrid.h"
#include "TVRcopyDialog.h"
#include "TaniDialog.h"
#include "TextInputBox.h"
#include "WholeLayout.h"
#include "WholeLinesMessageBox.h"
#include "WidgetPictures.h"

namespace jq {
namespace {

// Before the application is made: the screen of this program.
const bool kScreenSet = [] {
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + JQ_LAYOUT_SCREEN);
    return true;
}();

// A small job with a few priced rows billed over some months.
std::unique_ptr<TJQData> SmallJob()
{
    auto job = std::make_unique<TJQData>("layout.jq6");
    job->SetStartMonth(TYearMonth(2024, 4));
    TNodeBase* table = job->GetRoot()->ChildNode(0);
    const char* names[] = {"ＲＣ造型枠工事　普通合板型枠", "鉄筋加工組立", "仮設足場"};
    for (int i = 0; i < 3; ++i) {
        TNodeBase* row = table->InsertChild(CreateNodeByType(kNode), i);
        row->SetName(names[i]);
        row->SetUnit("m2");
        row->SetQuantity(120.0 * (i + 1));
        row->SetUnitPrice(4500);
        row->SetPrevQuantity(100.0 * (i + 1));
        row->SetPrevUnitPrice(4500);
        row->SetMonthQuantity(1, 10.0);
        row->SetMonthQuantity(2, 20.0);
    }
    job->ConstructionName = "○○ビル新築工事";
    job->Recompute();
    return job;
}

// A text box the user types into, read-only or not, and what it shows.
struct TextBox {
    QWidget* widget;
    bool readOnly;
    QString text;
};

std::optional<TextBox> AsTextBox(QWidget* w)
{
    // A spin or combo box answers for the edit inside it; a grid's cell
    // editor only opens on its cell.
    if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()) ||
        w->inherits("jq::CompositionEdit"))
        return std::nullopt;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return TextBox{w, edit->isReadOnly(), edit->text()};
    if (auto* edit = qobject_cast<QTextEdit*>(w))
        return TextBox{w, !(edit->textInteractionFlags() & Qt::TextEditable), edit->toPlainText()};
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
        return TextBox{w, !(edit->textInteractionFlags() & Qt::TextEditable), edit->toPlainText()};
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return TextBox{w, spin->isReadOnly(), spin->text()};
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
        return TextBox{w, combo->lineEdit()->isReadOnly(), combo->currentText()};
    return std::nullopt;
}

// "tesuto" and Enter typed with Mozc on into every text box of the window
// that can be reached: what is wrong, and how many read-only ones there were.
QStringList InputMethodFaults(QWidget& window, int& readOnlyTexts)
{
    QStringList faults;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const std::optional<TextBox> box = AsTextBox(w);
        if (!box || !w->isEnabled())
            continue;
        test::FocusEntry(w);
        if (!w->isVisible() || !w->hasFocus())
            continue;
        const QString name =
            QStringLiteral("%1 \"%2\"")
                .arg(QString::fromLatin1(w->metaObject()->className()), box->text.simplified().left(20));
        if (!box->readOnly) {
            // A number entry keeps it off on purpose.
            if (!IsNumberEntry(w) && !test::ComposingInputMethod::Accepting())
                faults << name + QStringLiteral(": editable, but the input method is not offered");
            continue;
        }
        ++readOnlyTexts;
        if (test::ComposingInputMethod::Accepting())
            faults << name + QStringLiteral(": read-only, but the input method is offered");
        {
            test::ComposingInputMethod im;
            for (const QString& kana : {QStringLiteral("て"), QStringLiteral("す"), QStringLiteral("と")})
                im.Compose(kana);
            im.Commit();
        }
        QInputMethodEvent late;
        late.setCommitString(QStringLiteral("てすと"));
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &late);
        if (AsTextBox(w)->text != box->text)
            faults << name + QStringLiteral(": read-only, but took 「てすと」");
    }
    return faults;
}

// A button that opens help, by what it says: "ﾍﾙﾌﾟ", "ヘルプ(&H)", "？"
// or its hint.
bool IsHelpButton(const QPushButton& button)
{
    for (QString said : {button.text(), button.toolTip()}) {
        said = said.normalized(QString::NormalizationForm_KC);
        said.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
        said = said.trimmed();
        if (said == QStringLiteral("ヘルプ") || said == QStringLiteral("?"))
            return true;
    }
    return false;
}

class DialogLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureProgramApplication();
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768)) << "the screen of layout-screen.json";
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        job = SmallJob();
    }

    // A main window filling the screen, as the program opens, to own the
    // dialogs.
    void OpenOwner(QScreen* screen)
    {
        owner = std::make_unique<QWidget>();
        owner->setScreen(screen);
        owner->setGeometry(screen->availableGeometry().adjusted(20, 40, -20, -20));
        owner->showMaximized();
        test::Settle();
    }

    // Opens the window, looks at it on each page, and closes it.
    void Check(const char* name, const std::function<std::unique_ptr<QWidget>()>& open)
    {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> window = open();
        ASSERT_NE(window, nullptr);
        if (!window->isVisible())
            window->show();
        test::Settle();
        test::KeepScreenshot(*window, QStringLiteral("layout_%1_%2").arg(QString::fromLatin1(name), window->screen()->name()));
        const QStringList faults = test::LayoutFaultsOnEveryPage(*window);
        EXPECT_TRUE(faults.isEmpty()) << name << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        window->close();
    }

    std::unique_ptr<TJQData> job;
    std::unique_ptr<QWidget> owner;
    QTemporaryDir folder;
};

using Opener = std::function<std::unique_ptr<QWidget>(TJQData& job, QWidget* owner, const QString& folder)>;
struct LayoutCase {
    const char* name;
    Opener open;
};

template <class W>
std::unique_ptr<QWidget> Made(W* window)
{
    return std::unique_ptr<QWidget>(window);
}

const LayoutCase kDialogs[] = {
    {"about", [](TJQData&, QWidget* owner, const QString&) { return Made(new TAboutDialog(owner)); }},
    {"memory", [](TJQData&, QWidget* owner, const QString&) { return Made(new TMemDlg(owner)); }},
    {"mode_change", [](TJQData&, QWidget* owner, const QString&) { return Made(new TModeChangeDialog(owner)); }},
    {"options",
     [](TJQData&, QWidget* owner, const QString&) {
         auto* dialog = new TOptionDlg(owner);
         dialog->SetValue(UserSettings());
         return Made(dialog);
     }},
    {"units",
     [](TJQData&, QWidget* owner, const QString& folder) {
         return Made(new TTaniDlg(owner, QDir(folder).filePath(QStringLiteral("jqwin.INI"))));
     }},
    {"new_document", [](TJQData&, QWidget* owner, const QString&) { return Made(new TFileNewDialog(owner)); }},
    {"find", [](TJQData&, QWidget* owner, const QString&) { return Made(new TFindDialog(owner)); }},
    {"billing_month",
     [](TJQData& job, QWidget* owner, const QString&) {
         auto* dialog = new TMonthChangeDlg(owner);
         dialog->Fill(job, 2);
         return Made(dialog);
     }},
    {"two_lines", [](TJQData&, QWidget* owner, const QString&) { return Made(new TMultiEditDialog(owner)); }},
    {"item_kinds",
     [](TJQData&, QWidget* owner, const QString&) { return Made(new TNodeTypeDialog(ProgramWindowContext(), owner)); }},
    {"item_kinds_explained",
     [](TJQData&, QWidget* owner, const QString&) {
         auto* dialog = new TNodeTypeDialog(ProgramWindowContext(), owner);
         dialog->show();
         dialog->checkBox()->click();
         return Made(dialog);
     }},
    {"paste_special", [](TJQData&, QWidget* owner, const QString&) { return Made(new TPasteSpecialDialog(owner)); }},
    {"extraction_list",
     [](TJQData& job, QWidget* owner, const QString&) {
         auto* list = new TVRcopyDialog(owner);
         TNodeBase* table = job.GetRoot()->ChildNode(0);
         list->AddRows(&job, {table->ChildNode(0), table->ChildNode(1)}, 2);
         return Made(list);
     }},
    {"charts",
     [](TJQData& job, QWidget* owner, const QString&) {
         auto* dialog = new TChartDlg(ProgramWindowContext(), owner);
         dialog->Load(&job, 2);
         return Made(dialog);
     }},
    {"catalogue",
     [](TJQData&, QWidget* owner, const QString& folder) {
         return Made(
             new TDataBaseDialog(ProgramWindowContext(), owner, QDir(folder).filePath(QStringLiteral("catalogue.db"))));
     }},
    {"invoice_cover",
     [](TJQData& job, QWidget* owner, const QString&) {
         auto* dialog = new TSyogenDialog(job, ProgramWindowContext(), owner);
         dialog->SetMonth(2);
         return Made(dialog);
     }},
    {"permit_types",
     [](TJQData&, QWidget* owner, const QString&) { return Made(new TKensetsuKyokaTypeDialog(owner)); }},
    {"preview",
     [](TJQData& job, QWidget* owner, const QString&) {
         static std::unique_ptr<TQuickRep> report;
         report = ReportFor(job, {PrintForm::Estimate, 0}, UserSettings());
         report->Prepare();
         auto* form = new TPreviewForm(owner);
         form->SetQRPrinter(report->QRPrinter());
         return Made(form);
     }},
    {"modal_preview",
     [](TJQData& job, QWidget* owner, const QString&) {
         static std::unique_ptr<TQuickRep> report;
         report = ReportFor(job, {PrintForm::Estimate, 0}, UserSettings());
         report->Prepare();
         static QPrinter printer;
         printer.setOutputFormat(QPrinter::PdfFormat);
         auto* preview = new TMyQRPreview(owner, report->QRPrinter(), printer);
         preview->PlaceOverOwner();
         return Made(preview);
     }},
    {"estimate_cover",
     [](TJQData& job, QWidget* owner, const QString&) {
         return Made(new THyoushiDialog(job, ProgramWindowContext(), owner));
     }},
    {"rich_text_cover",
     [](TJQData& job, QWidget* owner, const QString&) {
         return Made(new TRitchEditDialog(job, ProgramWindowContext(), owner));
     }},
    // The question before a file is replaced, as the export asks it.
    {"export_overwrite_question",
     [](TJQData&, QWidget* owner, const QString&) {
         return Made(new WholeLinesMessageBox(
             QMessageBox::Warning, QStringLiteral("エクスポートするファイル"),
             QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QStringLiteral("見積書.xlsx")),
             QMessageBox::Yes | QMessageBox::No, owner));
     }},
    {"retention_rate_input",
     [](TJQData&, QWidget* owner, const QString&) {
         return Made(new TextInputBox(owner, QStringLiteral("保留金の率(%)の入力"),
                                      QStringLiteral("保留金の率（パーセント）"), QStringLiteral("10")));
     }},
    {"message_long_title",
     [](TJQData&, QWidget* owner, const QString&) {
         return Made(new WholeLinesMessageBox(QMessageBox::Warning,
                                              QStringLiteral("保留金の率の入力がおそらく不正です（確認してください）"),
                                              QStringLiteral("入力値が不正です。"), QMessageBox::Ok, owner));
     }},
};

TEST_F(DialogLayout, EveryDialogWholeAtItsOpeningSize)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        OpenOwner(screen);
        for (const LayoutCase& c : kDialogs)
            Check(c.name, [&] { return c.open(*job, owner.get(), folder.path()); });
    }
}

// No read-only text of any dialog takes Japanese typed with Mozc on, and
// every editable one but a number entry is offered the input method.
TEST_F(DialogLayout, NoReadOnlyTextTakesInputMethodText)
{
    OpenOwner(QGuiApplication::primaryScreen());
    for (const LayoutCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.open(*job, owner.get(), folder.path());
        window->show();
        test::Settle();
        int readOnly = 0;
        const QStringList faults = InputMethodFaults(*window, readOnly);
        EXPECT_TRUE(faults.isEmpty()) << c.name << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        // The wizard's pages each explain themselves in a read-only text.
        if (std::string_view(c.name) == "invoice_cover")
            EXPECT_GE(readOnly, 6);
        window->close();
    }
}

// Enter belongs to the field or grid it is typed in: no help button of any
// dialog is its default, nor becomes it with the focus (Qt makes the first
// push button of a dialog without one its default).
TEST_F(DialogLayout, NoHelpButtonIsPressedByEnter)
{
    OpenOwner(QGuiApplication::primaryScreen());
    int helpButtons = 0;
    for (const LayoutCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.open(*job, owner.get(), folder.path());
        window->show();
        test::Settle();
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            if (!IsHelpButton(*button))
                continue;
            ++helpButtons;
            EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
            EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
        }
        window->close();
    }
    // The catalogue's two, the covers', the wizard's, the units' and the
    // settings'.
    EXPECT_EQ(helpButtons, 7);
}

// The grids and lists of a dialog (the wizard's grids, the catalogue's,
// the units list, the month chooser, the permit types): its own, shown on
// some page of it.
std::vector<QWidget*> GridsOf(QWidget& window)
{
    std::vector<QWidget*> grids;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || qobject_cast<QHeaderView*>(w))
            continue;
        if (qobject_cast<TVRGrid*>(w) || qobject_cast<QAbstractItemView*>(w))
            grids.push_back(w);
    }
    return grids;
}

// Opens the grid's cell editor where its current cell has one: true when
// the focus went into it.
bool OpenCellEditor(QWidget* grid)
{
    if (auto* sheet = qobject_cast<TVRGrid*>(grid)) {
        QTest::keyClick(sheet, Qt::Key_F2);
        return sheet->EditorMode();
    }
    auto* view = static_cast<QAbstractItemView*>(grid);
    if (!view->currentIndex().isValid())
        view->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()));
    view->edit(view->currentIndex());
    test::Settle();
    QWidget* focus = QApplication::focusWidget();
    return focus && focus != view && view->isAncestorOf(focus);
}

// Escape with a grid or list focused and no editor open closes the dialog,
// as it does from any other control; with a cell's editor open it ends
// only the edit.
TEST_F(DialogLayout, EscapeOnAGridClosesItsDialogUnlessItEndsAnEdit)
{
    OpenOwner(QGuiApplication::primaryScreen());
    int grids = 0;
    int editors = 0;
    for (const LayoutCase& c : kDialogs) {
        const std::size_t count = GridsOf(*c.open(*job, owner.get(), folder.path())).size();
        for (std::size_t i = 0; i < count; ++i) {
            std::unique_ptr<QWidget> window = c.open(*job, owner.get(), folder.path());
            auto* dialog = qobject_cast<QDialog*>(window.get());
            if (!dialog)
                break;
            QWidget* grid = GridsOf(*window)[i];
            SCOPED_TRACE(std::string(c.name) + ", " + grid->metaObject()->className() + " " +
                         grid->objectName().toStdString());
            test::FocusEntry(grid);
            if (!grid->isVisible() || !grid->hasFocus())
                continue;
            ++grids;
            if (OpenCellEditor(grid)) {
                ++editors;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                test::Settle();
                EXPECT_TRUE(dialog->isVisible()) << "Escape in a cell's editor ends only the edit";
                EXPECT_EQ(QApplication::focusWidget(), grid);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            test::Settle();
            EXPECT_FALSE(dialog->isVisible()) << "Escape on the grid left the dialog open";
            window->close();
        }
    }
    // The wizard's three grids and the catalogue's grid at least, with an
    // editor in the wizard's account grid, the catalogue and the units list.
    EXPECT_GE(grids, 8);
    EXPECT_GE(editors, 3);
}

// The toolbar customiser and the three sheet windows live in the main
// window, which fills the screen as the program opens it.
using MainWindowLayout = test::JobFormFixture;

TEST_F(MainWindowLayout, SheetWindowsAndToolbarCustomiserWhole)
{
    const struct {
        const char* name;
        DocumentWindowKind kind;
    } windows[] = {
        {"estimate_window", DocumentWindowKind::Estimate},
        {"billing_window", DocumentWindowKind::Billing},
        {"monthly_window", DocumentWindowKind::Monthly},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        windowFactory_ = [this, &w](DocumentMode) { return CreateDocumentWindow(w.kind, Data(), ProgramWindowContext()); };
        auto form = MakeForm();
        form_ = form.get();
        form->SetSettings(&settings_, nullptr);
        form->showMaximized();
        form->Action(CommandId::FileNew)->trigger();
        test::Settle();
        QMdiArea* area = form->findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
        QMdiSubWindow* sub = area->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        test::KeepScreenshot(*form, QStringLiteral("layout_%1").arg(QString::fromLatin1(w.name)));
        QStringList faults = test::LayoutFaults(*form);
        for (const QString& fault : test::LayoutFaults(*sub->widget()))
            faults << fault;
        EXPECT_TRUE(faults.isEmpty()) << w.name << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();

        if (w.kind == DocumentWindowKind::Estimate) {
            TToolBarCustomizeDlg customise(form->BarManager(), form.get());
            customise.show();
            test::Settle();
            const QStringList found = test::LayoutFaultsOnEveryPage(customise);
            EXPECT_TRUE(found.isEmpty()) << "toolbar customiser:\n  " << found.join(QStringLiteral("\n  ")).toStdString();
        }
    }
}

// The same in the main window: its bars (all shown) and each sheet window.
TEST_F(MainWindowLayout, NoReadOnlyTextTakesInputMethodText)
{
    for (const DocumentWindowKind kind :
         {DocumentWindowKind::Estimate, DocumentWindowKind::Billing, DocumentWindowKind::Monthly}) {
        SCOPED_TRACE(static_cast<int>(kind));
        windowFactory_ = [this, kind](DocumentMode) {
            return CreateDocumentWindow(kind, Data(), ProgramWindowContext());
        };
        auto form = MakeForm();
        form_ = form.get();
        form->SetSettings(&settings_, nullptr);
        form->showMaximized();
        form->Action(CommandId::FileNew)->trigger();
        for (QToolBar* bar : form->findChildren<QToolBar*>())
            bar->show();
        test::Settle();
        int readOnly = 0;
        const QStringList faults = InputMethodFaults(*form, readOnly);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
        // The calculator's result and the zoom box.
        EXPECT_GE(readOnly, 2);
    }
}

}  // namespace
}  // namespace jq
