/*
 * Edits the user settings on nine tabbed pages and gives them back as one UserSettings value.
 * Execute fills the widgets through SetValue, runs the dialog, and reads them back through Value
 * when it was accepted. Two tables pair widgets with settings, so loading and reading walk the
 * same lists. Some actions do not wait for OK: the tool bar options, clearing the history and the
 * file association take effect at once. The pages have to be built before values are set, since
 * the building methods create the widgets.
 */
#include "TOptionDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <cmath>

#include "AppSettings.h"
#include "DialogButtons.h"
#include "HelpFile.h"
#include "NumberEntry.h"
#include "GridColors.h"
#include "SettingsStore.h"
#include "TBarManager.h"
#include "TMemDlg.h"
#include "FileAssociation.h"
#include "Values.h"
#include "WindowCaption.h"

namespace jq {

namespace {

// The history is stored under the keys 1 to 5; clearing and listing both run over this range.
constexpr int kHistoryCount = 5;
// The scale a typed text that is no number gives.
constexpr double kPrintScaleUnset = 100.0;
// The number behind the format previews. NewFormatCombo also writes it out as text in front of the
// arrow, so the two have to be changed together.
constexpr double kFormatSample = 12345.5678;

// Plain text keeps the lines from being read as markup. The label has no parent here; the layout
// it is added to provides one.
QLabel* NewNote(const QStringList& lines)
{
    auto* label = new QLabel(lines.join(QLatin1Char('\n')));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// One decimal place, so 100 becomes "100.0".
QString ScaleText(double scale)
{
    return QString::fromStdString(FormatFloat("0.0", scale));
}

// The typed percentage within its bounds; text that is no number gives the
// unset scale.
double ParseScale(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return kPrintScaleUnset;
    return StoredPrintScale(value);
}

}  // namespace

// Each line ties a check box to its setting by member pointers. SetValue and Value both walk this
// table, so a new check box needs one line here to be loaded and read back. The array is static
// because the returned span only points to it.
std::span<const TOptionDlg::BoolControl> TOptionDlg::BoolControls()
{
    static const BoolControl kControls[] = {
        {&TOptionDlg::NoMoneyPrintChk, &UserSettings::noMoneyPrint},
        {&TOptionDlg::MitsumoriPrintChk, &UserSettings::mitsumoriPrint},
        {&TOptionDlg::KaiteiPrintChk, &UserSettings::kaiteiPrint},
        {&TOptionDlg::GridColorChk, &UserSettings::gridColor},
        {&TOptionDlg::NoUndoChk, &UserSettings::noUndo},
        {&TOptionDlg::NoTreeCopyChk, &UserSettings::noTreeCopy},
        {&TOptionDlg::EnterMoveChk, &UserSettings::enterMove},
        {&TOptionDlg::UseStanderPrinterCheck, &UserSettings::useStanderPrinter},
        {&TOptionDlg::SeikyuDispKikakuChk, &UserSettings::seikyuDispKikaku},
        {&TOptionDlg::PrintScaleCheck, &UserSettings::printScaleCheck},
    };
    return kControls;
}

// The same pairing for the format boxes; ResetFormats walks it as well.
std::span<const TOptionDlg::FormatControl> TOptionDlg::FormatControls()
{
    static const FormatControl kControls[] = {
        {&TOptionDlg::SuryoFormatEdit, &UserSettings::suryoFormat},
        {&TOptionDlg::MSuryoFormatEdit, &UserSettings::mSuryoFormat},
        {&TOptionDlg::MoneyFormatEdit, &UserSettings::moneyFormat},
    };
    return kControls;
}

TOptionDlg::TOptionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("環境設定"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    QFont dialogFont(QStringLiteral("ＭＳ Ｐゴシック"));
    dialogFont.setPointSize(10);
    setFont(dialogFont);

    // The order matters: SetValue and RefreshToolBarControls write to widgets that BuildPages
    // creates.
    BuildPages();
    pages_->setCurrentIndex(0);
    SetValue(UserSettings());
    RefreshToolBarControls();
}

TOptionDlg::~TOptionDlg()
{
    // Hidden while still whole: hiding moves the focus, and a field losing
    // it reports its edit to this dialog's handlers.
    hide();
}

// The caller's value is filled in on OK alone; after a cancel it is unchanged and the result is
// false.
bool TOptionDlg::Execute(UserSettings& value)
{
    SetValue(value);
    if (exec() != QDialog::Accepted)
        return false;
    value = Value();
    return true;
}

void TOptionDlg::SetValue(const UserSettings& value)
{
    (value.mitsumoriStyle == 0 ? HanyoRadio : KeldoranRadio)->setChecked(true);
    // setChecked does not emit clicked, so loading the boxes runs none of the click handlers.
    for (const BoolControl& control : BoolControls())
        (this->*control.box)->setChecked(value.*control.member);
    for (const FormatControl& control : FormatControls())
        (this->*control.combo)->setEditText(QString::fromStdString(value.*control.member));
    PrintScaleEdit->setText(ScaleText(value.printScale));
    // The handlers are therefore called by hand, after all boxes are set, to bring the dependent
    // controls into line. This can change a loaded value: with noMoneyPrint on and mitsumoriPrint
    // off, the second box becomes ticked too, and Value returns both as true.
    MitsumoriRadioClick();
    NoMoneyPrintChkClick();
    UseStanderPrinterCheckClick();
}

// Starts from a default UserSettings, so a member that has no control here comes back with its
// default.
UserSettings TOptionDlg::Value() const
{
    UserSettings value;
    // Two styles are told apart: 0 is the general form, and any other stored number is shown as
    // the second one and comes back as 1.
    value.mitsumoriStyle = KeldoranRadio->isChecked() ? 1 : 0;
    for (const BoolControl& control : BoolControls())
        value.*control.member = (this->*control.box)->isChecked();
    for (const FormatControl& control : FormatControls())
        value.*control.member = (this->*control.combo)->currentText().toStdString();
    // Parsed here as well, so the result does not depend on the field having been left and tidied
    // by PrintScaleEditExit.
    value.printScale = ParseScale(PrintScaleEdit->text());
    return value;
}

// sampleColor_ holds the choice and the label just displays it. accept later takes the colour from
// the member.
void TOptionDlg::SetSampleColor(const QColor& color)
{
    sampleColor_ = color;
    SampleColorLabel->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(color.name()));
}

// Changes the texts in the fields alone; the default formats reach the settings with OK, and a
// cancel drops them.
void TOptionDlg::ResetFormats()
{
    const UserSettings defaults;
    for (const FormatControl& control : FormatControls())
        (this->*control.combo)->setEditText(QString::fromStdString(defaults.*control.member));
}

// Takes effect at once, and cancelling the dialog does not bring the list back. The entries are
// overwritten with empty texts, which RefreshHistoryList skips.
void TOptionDlg::ClearHistory()
{
    HistoeyList->clear();
    auto settings = OpenAppSettings();
    settings->beginGroup(QLatin1String(kHistoryGroup));
    for (int i = 1; i <= kHistoryCount; ++i)
        settings->setValue(QString::number(i), QString());
    settings->endGroup();
    // Writes the change out now instead of leaving it to a later moment.
    settings->sync();
}

void TOptionDlg::accept()
{
    // The colour lasts for the run and is no stored setting.
    GridInputColor = sampleColor_;
    QDialog::accept();
}

// Colour, history and bar options live outside this dialog and may have changed since it was last
// open, so they are read anew on every show. This also drops a colour that was picked before a
// cancel.
void TOptionDlg::showEvent(QShowEvent* event)
{
    SetSampleColor(GridInputColor);
    RefreshHistoryList();
    RefreshToolBarControls();
    QDialog::showEvent(event);
}

void TOptionDlg::RefreshHistoryList()
{
    HistoeyList->clear();
    auto settings = OpenAppSettings();
    settings->beginGroup(QLatin1String(kHistoryGroup));
    for (int i = 1; i <= kHistoryCount; ++i) {
        // A missing key and an empty text are treated alike and give no line. The number shown is
        // the slot's own: with slots 1 and 3 filled, the list reads "1:" and "3:".
        const QString path = ReadText(*settings, QString::number(i)).value_or(QString());
        if (!path.isEmpty())
            HistoeyList->addItem(QString::number(i) + QLatin1Char(':') + path);
    }
    settings->endGroup();
}

void TOptionDlg::ChooseColor()
{
    const QColor chosen = QColorDialog::getColor(sampleColor_, this);
    // A cancelled colour dialog returns an invalid colour, and the sample then stays as it was.
    if (chosen.isValid())
        SetSampleColor(chosen);
}

void TOptionDlg::MitsumoriRadioClick()
{
    // The general form prints neither column group choice; the states are
    // kept so that switching back restores them.
    const bool contractorForm = KeldoranRadio->isChecked();
    MitsumoriPrintChk->setEnabled(contractorForm);
    KaiteiPrintChk->setEnabled(contractorForm);
}

// Works in one direction: ticking the box also ticks the estimate details, while unticking it
// leaves them ticked. The tick is set even while that box is greyed out by the general form.
void TOptionDlg::NoMoneyPrintChkClick()
{
    if (NoMoneyPrintChk->isChecked())
        MitsumoriPrintChk->setChecked(true);
}

// The chosen direct printing greys out the scaling box but keeps its tick. The scale field is then
// refreshed through PrintScaleCheckClick.
void TOptionDlg::UseStanderPrinterCheckClick()
{
    PrintScaleCheck->setEnabled(!UseStanderPrinterCheck->isChecked());
    PrintScaleCheckClick();
}

void TOptionDlg::PrintScaleCheckClick()
{
    PrintScaleEdit->setEnabled(PrintScaleCheck->isChecked());
}

// Rewrites the field as the value that will be used, so "abc" turns into "100.0". setText does not
// emit editingFinished, so this does not call itself again.
void TOptionDlg::PrintScaleEditExit()
{
    PrintScaleEdit->setText(ScaleText(ParseScale(PrintScaleEdit->text())));
}

// ---- layout of the pages ----

void TOptionDlg::BuildPages()
{
    pages_ = new QTabWidget;
    // Every page caption stays readable: the dialog widens instead of
    // scrolling the tabs.
    pages_->tabBar()->setUsesScrollButtons(false);
    // The order of the tabs is tied to the help numbers below, which are picked by tab index. A
    // page that is added or moved needs its number moved as well.
    pages_->addTab(BuildToolBarPage(), QStringLiteral("ﾂｰﾙﾊﾞｰ"));
    pages_->addTab(BuildHistoryPage(), QStringLiteral("ﾌｧｲﾙの履歴"));
    pages_->addTab(BuildPrintPage(), QStringLiteral("書式"));
    pages_->addTab(BuildColorPage(), QStringLiteral("表の色"));
    pages_->addTab(BuildFormatPage(), QStringLiteral("数量の表示形式"));
    pages_->addTab(BuildSpeedPage(), QStringLiteral("動作速度"));
    pages_->addTab(BuildGridPage(), QStringLiteral("表の動作"));
    pages_->addTab(BuildModulePage(), QStringLiteral("DLLﾊﾞｰｼﾞｮﾝﾁｪｯｸ"));
    pages_->addTab(BuildAssociationPage(), QStringLiteral("拡張子の関連付け"));

    QPushButton* helpButton = NewHelpButton(QStringLiteral("ﾍﾙﾌﾟ"));
    helpButton->setToolTip(QStringLiteral("ヘルプ"));
    // Each page has its own part of the help; the last two share the dialog's.
    connect(helpButton, &QPushButton::clicked, this, [this] {
        // The tool bar page, index 0, opens 3210 and the grid page, index 6, opens 3270. An index
        // outside the table, such as -1 for no page, falls back to 3200.
        static constexpr int kPageContexts[] = {3210, 3220, 3230, 3240, 3250, 3260, 3270, 3200, 3200};
        const int page = pages_->currentIndex();
        OpenHelp(this, page >= 0 && page < 9 ? kPageContexts[page] : 3200);
    });
    auto* okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setToolTip(QStringLiteral("この画面を終了します"));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    connect(okButton, &QPushButton::clicked, this, &TOptionDlg::accept);
    connect(cancelButton, &QPushButton::clicked, this, &TOptionDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    setMinimumSize(455, 423);
    // The dialog keeps the size its layout asks for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Named as the settings they hold, so that they can be found by name.
    const std::pair<QWidget*, const char*> kNamed[] = {
        {HistoeyList, "HistoeyList"},
        {NoMoneyPrintChk, "NoMoneyPrintChk"},
        {HanyoRadio, "HanyoRadio"},
        {KeldoranRadio, "KeldoranRadio"},
        {MitsumoriPrintChk, "MitsumoriPrintChk"},
        {KaiteiPrintChk, "KaiteiPrintChk"},
        {SeikyuDispKikakuChk, "SeikyuDispKikakuChk"},
        {UseStanderPrinterCheck, "UseStanderPrinterCheck"},
        {PrintScaleCheck, "PrintScaleCheck"},
        {PrintScaleEdit, "PrintScaleEdit"},
        {GridColorChk, "GridColorChk"},
        {SampleColorLabel, "SampleColor"},
        {MSuryoFormatEdit, "MSuryoFormatEdit"},
        {SuryoFormatEdit, "SuryoFormatEdit"},
        {MoneyFormatEdit, "MoneyFormatEdit"},
        {NoUndoChk, "NoUndoChk"},
        {NoTreeCopyChk, "NoTreeCopyChk"},
        {EnterMoveChk, "EnterMoveChk"},
        {ToolBarDelayCheck, "ToolBarDelayCheck"},
        {ToolBarTimeCheck, "ToolBarTimeCheck"},
        {ToolBarBigIconCheck, "ToolBarBigIconCheck"},
        {ToolBarMenyDispayTypeCombo, "ToolBarMenyDispayTypeCombo"},
        {pages_, "PageControl"},
    };
    // Has to run after the pages are built, because the pointers in the table are read when it is
    // made.
    for (const auto& [widget, name] : kNamed)
        widget->setObjectName(QLatin1String(name));
}

QWidget* TOptionDlg::BuildToolBarPage()
{
    // The options act on the main window's bars at once; without a bar
    // manager (a dialog on its own) the page is shown disabled.
    auto* group = new QGroupBox(QStringLiteral("ツールバーとメニュー"));
    auto* groupLayout = new QVBoxLayout(group);
    ToolBarDelayCheck = new QCheckBox(QStringLiteral("最近使用したｺﾏﾝﾄﾞを最初に表示する。"));
    ToolBarTimeCheck = new QCheckBox(QStringLiteral("少し時間が経過したらすべてのﾒﾆｭｰを表示する。"));
    ToolBarBigIconCheck = new QCheckBox(QStringLiteral("大きなｱｲｺﾝを使用する。"));
    // Our menus always list every command in its place, so the two
    // choices about shortened menus have nothing to act on.
    for (QCheckBox* check : {ToolBarDelayCheck, ToolBarTimeCheck}) {
        check->setEnabled(false);
        check->setToolTip(QStringLiteral("メニューは常にすべてのコマンドを表示します。"));
    }
    for (QCheckBox* check : {ToolBarDelayCheck, ToolBarTimeCheck, ToolBarBigIconCheck})
        groupLayout->addWidget(check);
    // Connected to clicked and not to toggled: RefreshToolBarControls sets the tick from the
    // manager's options, and that must not be sent back to the manager as a new choice.
    connect(ToolBarBigIconCheck, &QCheckBox::clicked, this, [this](bool on) {
        if (bars_)
            bars_->SetLargeIcons(on);
    });
    ToolBarMenyDispayTypeCombo = new QComboBox;
    // The position in this list is the value passed to SetMenuAnimation and read back from
    // menuAnimation, from 0 (なし) to 3 (スライド). Reordering the texts would change what a given
    // number shows.
    ToolBarMenyDispayTypeCombo->addItems(
        {QStringLiteral("なし"), QStringLiteral("ランダム"), QStringLiteral("展開"), QStringLiteral("スライド")});
    // activated comes from the user's choice alone, so setting the index from code does not reach
    // the manager.
    connect(ToolBarMenyDispayTypeCombo, &QComboBox::activated, this, [this](int index) {
        if (bars_)
            bars_->SetMenuAnimation(index);
    });
    auto* animationRow = new QHBoxLayout;
    animationRow->addWidget(new QLabel(QStringLiteral("ﾒﾆｭｰの表示効果")));
    animationRow->addWidget(ToolBarMenyDispayTypeCombo);
    animationRow->addStretch();
    groupLayout->addLayout(animationRow);

    auto* arrange = new QGroupBox(QStringLiteral("ﾒﾆｭｰとﾂｰﾙﾊﾞｰ"));
    auto* arrangeLayout = new QVBoxLayout(arrange);
    // Each line names the member that keeps the button and the method its click runs, so the loop
    // below can create, name, connect and store them alike.
    const struct {
        QPushButton* TOptionDlg::*button;
        const char* name;
        const char* caption;
        void (TOptionDlg::*click)();
    } kButtons[] = {
        {&TOptionDlg::ToolBarBigBtn, "ToolBarBigBtn", "大きなボタンの標準的な配置", &TOptionDlg::ToolBarBigBtnClick},
        {&TOptionDlg::ToolBarSmallBtn, "ToolBarSmallBtn", "小さなボタンの標準的な配置",
         &TOptionDlg::ToolBarSmallBtnClick},
        {&TOptionDlg::ToolBarCustmuzeBtn, "ToolBarCustmuzeBtn", "ﾂｰﾙﾊﾞｰのｶｽﾀﾏｲｽﾞ",
         &TOptionDlg::ToolBarCustmuzeBtnClick},
        {&TOptionDlg::ToolBarDefaultBtn, "ToolBarDefaultBtn", "完全な初期状態に戻す",
         &TOptionDlg::ToolBarDefaultBtnClick},
    };
    for (const auto& entry : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(entry.caption));
        button->setObjectName(QLatin1String(entry.name));
        connect(button, &QPushButton::clicked, this, entry.click);
        // Stored because RefreshToolBarControls enables and disables these buttons later.
        this->*entry.button = button;
        arrangeLayout->addWidget(button);
    }

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(arrange);
    layout->addStretch();
    return page;
}

// Passing null is allowed: the controls that need the manager are then disabled.
void TOptionDlg::SetBarManager(TBarManager* bars)
{
    bars_ = bars;
    RefreshToolBarControls();
}

void TOptionDlg::RefreshToolBarControls()
{
    ToolBarBigIconCheck->setEnabled(bars_ != nullptr);
    ToolBarMenyDispayTypeCombo->setEnabled(bars_ != nullptr);
    // The arranging buttons need a manager and its permission to customize, while the icon size
    // and the menu animation need just the manager.
    const bool customizing = bars_ && bars_->CustomizingAllowed();
    for (QPushButton* button : {ToolBarBigBtn, ToolBarSmallBtn, ToolBarCustmuzeBtn, ToolBarDefaultBtn})
        button->setEnabled(customizing);
    // Without a manager there are no options to read, so the ticks stay as they are.
    if (!bars_)
        return;
    const BarOptions& options = bars_->Options();
    ToolBarDelayCheck->setChecked(options.recentFirst);
    ToolBarTimeCheck->setChecked(options.fullMenusAfterDelay);
    ToolBarBigIconCheck->setChecked(options.largeIcons);
    ToolBarMenyDispayTypeCombo->setCurrentIndex(options.menuAnimation);
}

void TOptionDlg::ToolBarBigBtnClick()
{
    if (bars_)
        bars_->ArrangeLargeButtons();
}

void TOptionDlg::ToolBarSmallBtnClick()
{
    if (bars_)
        bars_->ArrangeSmallButtons();
}

void TOptionDlg::ToolBarCustmuzeBtnClick()
{
    if (!bars_)
        return;
    // The settings are left as they were; the customising opens once this
    // dialog has closed.
    reject();
    // Queued, so the customising starts from the event loop and not inside this click. The manager
    // is the context object: if it is destroyed before the call is delivered, the call is dropped.
    // The lambda keeps its own copy of the pointer and does not need this dialog any more.
    QMetaObject::invokeMethod(
        bars_, [bars = bars_] { bars->Customize(bars->Window()); }, Qt::QueuedConnection);
}

void TOptionDlg::ToolBarDefaultBtnClick()
{
    if (!bars_)
        return;
    bars_->ResetStoredLayout();
    // The page is read again in case the reset changed the options it shows.
    RefreshToolBarControls();
    QMessageBox box(QMessageBox::Information, QStringLiteral("JQ"),
                    QStringLiteral("次回の起動時に初期状態に戻ります。"), QMessageBox::Ok, this);
    box.exec();
}

QWidget* TOptionDlg::BuildHistoryPage()
{
    // Stays empty here; RefreshHistoryList fills it when the dialog is shown.
    HistoeyList = new QListWidget;
    auto* clearButton = new QPushButton(QStringLiteral("履歴のクリア"));
    connect(clearButton, &QPushButton::clicked, this, &TOptionDlg::ClearHistory);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(HistoeyList);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(clearButton);
    layout->addLayout(row);
    return page;
}

QWidget* TOptionDlg::BuildPrintPage()
{
    NoMoneyPrintChk = new QCheckBox(QStringLiteral("金抜きで印刷する（単価と金額を印刷しない）。"));
    // clicked reports the user's action alone, which is why SetValue calls the same handler itself
    // after loading.
    connect(NoMoneyPrintChk, &QCheckBox::clicked, this, &TOptionDlg::NoMoneyPrintChkClick);

    auto* styleGroup = new QGroupBox(QStringLiteral("見積書の書式"));
    HanyoRadio = new QRadioButton(QStringLiteral("汎用見積書"));
    KeldoranRadio = new QRadioButton(QStringLiteral("ケルドラン組形式"));
    // The group gives both radio buttons a single signal, so one connection covers a change in
    // either direction.
    auto* styleButtons = new QButtonGroup(this);
    styleButtons->addButton(HanyoRadio, 0);
    styleButtons->addButton(KeldoranRadio, 1);
    connect(styleButtons, &QButtonGroup::idClicked, this, &TOptionDlg::MitsumoriRadioClick);
    auto* styleLayout = new QVBoxLayout(styleGroup);
    styleLayout->addWidget(HanyoRadio);
    styleLayout->addWidget(KeldoranRadio);

    MitsumoriPrintChk = new QCheckBox(QStringLiteral("見積り明細を印刷する。"));
    KaiteiPrintChk = new QCheckBox(QStringLiteral("改定明細を印刷する。"));
    auto* columnsGroup = new QGroupBox;
    auto* columnsLayout = new QVBoxLayout(columnsGroup);
    columnsLayout->addWidget(new QLabel(QStringLiteral("(空白にしたい時)")));
    columnsLayout->addWidget(MitsumoriPrintChk);
    columnsLayout->addWidget(KaiteiPrintChk);

    SeikyuDispKikakuChk = new QCheckBox(QStringLiteral("請求書モードで規格を()で表示する。"));

    // Kept and stored for files written by other installations; nothing
    // of this program acts on them, so they are not shown.
    UseStanderPrinterCheck = new QCheckBox(QStringLiteral("標準のプリンターに直接印刷する。（特別）"), this);
    PrintScaleCheck = new QCheckBox(QStringLiteral("余白を大きくしたいので、縮小して印刷する。"), this);
    PrintScaleEdit = new QLineEdit(this);
    PrintScaleEdit->setToolTip(QStringLiteral("倍率(%)"));
    MarkNumberEntry(PrintScaleEdit);
    // These three belong to no layout and have the dialog as their parent, so without hide() they
    // would appear on top of its corner. SetValue and Value still handle them, which carries their
    // stored settings through an edit unchanged by the user.
    for (QWidget* hidden : {static_cast<QWidget*>(UseStanderPrinterCheck), static_cast<QWidget*>(PrintScaleCheck),
                            static_cast<QWidget*>(PrintScaleEdit)})
        hidden->hide();
    connect(UseStanderPrinterCheck, &QCheckBox::clicked, this, &TOptionDlg::UseStanderPrinterCheckClick);
    connect(PrintScaleCheck, &QCheckBox::clicked, this, &TOptionDlg::PrintScaleCheckClick);
    connect(PrintScaleEdit, &QLineEdit::editingFinished, this, &TOptionDlg::PrintScaleEditExit);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("印刷方法を設定して下さい。")));
    layout->addWidget(NoMoneyPrintChk);
    auto* noMoneyNote = new QLabel(QStringLiteral("（変更契約書は金抜きでは印刷できません。）"));
    noMoneyNote->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(noMoneyNote);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(styleGroup);
    styleRow->addWidget(columnsGroup);
    layout->addLayout(styleRow);
    layout->addWidget(SeikyuDispKikakuChk);
    layout->addStretch();
    return page;
}

QWidget* TOptionDlg::BuildColorPage()
{
    GridColorChk = new QCheckBox(QStringLiteral("入力可能なセルの背景を別の色で表示する。"));
    SampleColorLabel = new QLabel(QStringLiteral("色見本"));
    SampleColorLabel->setAlignment(Qt::AlignCenter);
    SampleColorLabel->setMinimumSize(120, 32);
    // Needs the label created above, since SetSampleColor writes its style sheet.
    SetSampleColor(GridInputColor);
    auto* changeButton = new QPushButton(QStringLiteral("変更"));
    connect(changeButton, &QPushButton::clicked, this, &TOptionDlg::ChooseColor);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(GridColorChk);
    auto* row = new QHBoxLayout;
    row->addSpacing(20);
    row->addWidget(SampleColorLabel);
    row->addWidget(changeButton);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

// Builds an editable box, so a format outside the list can be typed too. The label passed in shows
// the sample number in the current format: "#,##0.0" gives 12,345.6.
QComboBox* TOptionDlg::NewFormatCombo(QLabel* preview)
{
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItems({QStringLiteral("0.000"), QStringLiteral("0.00"), QStringLiteral("0.0"), QStringLiteral("#,##0"),
                     QStringLiteral("#,##0.0"), QStringLiteral("#,##0.00"), QStringLiteral("#,##0.000")});
    combo->setMinimumWidth(140);
    const auto showPreview = [preview](const QString& pattern) {
        preview->setText(QStringLiteral("12345.5678 → ") +
                         QString::fromStdString(FormatFloat(pattern.toStdString(), kFormatSample)));
    };
    // The label is the context object, so the connection ends with it. Texts set from code, as by
    // SetValue or ResetFormats, update the preview in the same way as typing.
    connect(combo, &QComboBox::editTextChanged, preview, showPreview);
    // The first item became current before the connection was made, so the preview is filled once
    // by hand.
    showPreview(combo->currentText());
    return combo;
}

QWidget* TOptionDlg::BuildFormatPage()
{
    auto* explanation = NewNote({
        QStringLiteral("数量の表示形式を指定して下さい。"),
        QStringLiteral("   書式　　　 結果"),
        QStringLiteral("     なし  →  入力のまま表示"),
        QStringLiteral("     0.000 →  1234.567 小数以下３桁"),
        QStringLiteral("     0.00  →  1234.57　小数以下２桁"),
        QStringLiteral("     0.0　 →  1234.6　 小数以下１桁"),
        QStringLiteral(" #,##0     → 1,235　　 ｶﾝﾏ付き"),
        QStringLiteral(" #,##0.0   → 1,234.6   ｶﾝﾏ付き小数以下１桁"),
    });
    // The explanation lines up its columns with blanks, which needs a font of fixed width.
    QFont fixed(QStringLiteral("ＭＳ ゴシック"));
    fixed.setPointSize(font().pointSize());
    explanation->setFont(fixed);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(explanation);
    const struct {
        const char* caption;
        QComboBox* TOptionDlg::*combo;
    } kGroups[] = {
        {"数量の表示形式（見積り入力時）", &TOptionDlg::MSuryoFormatEdit},
        {"数量の表示形式（請求書入力時）", &TOptionDlg::SuryoFormatEdit},
        {"金額の表示形式", &TOptionDlg::MoneyFormatEdit},
    };
    // Makes one framed row per format and stores the box through its member pointer, where
    // FormatControls finds it later.
    for (const auto& group : kGroups) {
        auto* box = new QGroupBox(QString::fromUtf8(group.caption));
        auto* preview = new QLabel;
        QComboBox* combo = NewFormatCombo(preview);
        this->*group.combo = combo;
        auto* row = new QHBoxLayout(box);
        row->addWidget(combo);
        row->addWidget(preview, 1);
        layout->addWidget(box);
    }
    auto* resetButton = new QPushButton(QStringLiteral("標準に戻す"));
    connect(resetButton, &QPushButton::clicked, this, &TOptionDlg::ResetFormats);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(resetButton);
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

// The boxes here only record a choice, which reaches the caller through Value after OK.
QWidget* TOptionDlg::BuildSpeedPage()
{
    NoUndoChk = new QCheckBox(QStringLiteral("ｱﾝﾄﾞｳ（やり直し）機能を使わない。"));
    NoTreeCopyChk = new QCheckBox(QStringLiteral("行全体を選択された場合のみ、階層コピーする。"));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewNote(
        {QStringLiteral("動作速度を速くしたい場合は、以下の項目に"), QStringLiteral("チェックを付けて下さい。")}));
    layout->addWidget(NoUndoChk);
    layout->addWidget(NoTreeCopyChk);
    layout->addStretch();
    return page;
}

QWidget* TOptionDlg::BuildGridPage()
{
    EnterMoveChk = new QCheckBox(QStringLiteral("Enterを押したときに次のセルに移動する。"));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(EnterMoveChk);
    layout->addStretch();
    return page;
}

QWidget* TOptionDlg::BuildModulePage()
{
    auto* checkButton = new QPushButton(QStringLiteral("ﾁｪｯｸ開始"));
    checkButton->setObjectName(QStringLiteral("CheckModulesBtn"));
    // The module dialog scans when it is shown, so each click lists the modules loaded at that
    // moment. The active window becomes its owner, which keeps it in front of this dialog although
    // that one stays on top.
    connect(checkButton, &QPushButton::clicked, this, [] {
        TMemDlg dialog(QApplication::activeWindow());
        dialog.exec();
    });
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewNote({
        QStringLiteral("このﾍﾟｰｼﾞは通常使用しませんが、ﾌﾟﾛｸﾞﾗﾑに問題が発生した"),
        QStringLiteral("場合の問題解決のためのﾍﾟｰｼﾞです。"),
        QString(),
        QStringLiteral("ﾌﾟﾛｸﾞﾗﾑの内部から使用しているDLLのﾊﾞｰｼﾞｮﾝをﾁｪｯｸします。"),
        QStringLiteral("ﾌﾟﾛｸﾞﾗﾑの動作がおかしい場合に確認してください。"),
    }));
    auto* row = new QHBoxLayout;
    row->addWidget(checkButton);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* TOptionDlg::BuildAssociationPage()
{
    auto* associateButton = new QPushButton(QStringLiteral("関連付けを行う。"));
    associateButton->setObjectName(QStringLiteral("KanrenzukeBtn"));
    connect(associateButton, &QPushButton::clicked, this, &TOptionDlg::KanrenzukeBtnClick);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewNote({
        QStringLiteral("拡張子の関連付けがおかしくなった場合、下記のボタン"),
        QStringLiteral("を押してください。"),
        QStringLiteral("拡張子「.JQ6」を、このソフトを再度関連付けます。"),
        QString(),
        QStringLiteral("詳細）"),
        QStringLiteral(" Microsoftが関連付けの方法を、仕様変更したために"),
        QStringLiteral("古いパソコンで、ファイルをクリックしても立ち上げらな"),
        QStringLiteral("い場合があります。これらを修正します。"),
    }));
    auto* row = new QHBoxLayout;
    row->addWidget(associateButton);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

// Runs as soon as the question is answered, whether the settings are later accepted or cancelled.
void TOptionDlg::KanrenzukeBtnClick()
{
    const QString question = QStringLiteral(
        "拡張子 *.jq6 にこのアプリケーションを関連付けします。\n\rファイルをダブルクリックしても起動しない場合に"
        "使用してください\n\rJQシステムを終了後に有効です。\n\r\n\r実行しますか？");
    // Closing the question counts as a refusal, as any answer other than Yes does.
    if (QMessageBox::question(this, CaptionOrProgram(QString()), question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // What could not be done is said, so that a user whose files still do
    // not open knows why.
    const QStringList failures = RegisterDataFileType(QCoreApplication::applicationFilePath());
    // An empty list means nothing failed, and no message appears; otherwise each failure stands on
    // its own line.
    if (!failures.isEmpty())
        QMessageBox::warning(this, QStringLiteral("JQ"),
                             QStringLiteral("関連付けできませんでした。\n\n") + failures.join(u'\n'));
}

}  // namespace jq
