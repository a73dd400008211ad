/*
 * Runs a tabbed wizard that edits the invoice cover of one month of a job. SetMonth clamps the
 * month into FMonth and loads the fields from the job; a figure committed on a page or in the
 * contract grid goes straight into the job, and Recalculated then recomputes it and refreshes the
 * displays. The cover's texts and the contract date wait in their fields until OK or an output
 * calls StoreToDocument. The grids keep no figures of their own: their callbacks read through the
 * CellText methods and write through the CellCommit ones, for the month in FMonth.
 */
#include "TSyogenDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "AppPaths.h"
#include "Cp932.h"
#include "DateTime.h"
#include "DialogButtons.h"
#include "GridCanvas.h"
#include "HelpFile.h"
#include "IniFile.h"
#include "NumberEntry.h"
#include "RichTextEditor.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TJQData.h"
#include "TKanjyos.h"
#include "TNumEdit.h"
#include "TVRGrid.h"
#include "TWindowServices.h"
#include "Values.h"
#include "YearMonth.h"

namespace jq {

// ---- the mappings ----

SyogenCoverFields LoadCoverFields(const TJQData& job, int32_t month)
{
    // The month is clamped before it indexes the array: -1 reads month 0, and a month past the end
    // reads the last one.
    const auto m = static_cast<size_t>(ClampBillingMonth(month));
    SyogenCoverFields f;
    f.billNumber = job.BillNumberTexts[m];
    f.constructionCode = job.ConstructionCode;
    f.contractDate = job.ContractDate;
    f.workSite = job.WorkSite;
    f.billSequence = job.GetMonthIndex(static_cast<int32_t>(m));
    f.constructionName = job.ConstructionName;
    f.tradeCode = job.TradeCode;
    f.orderNumber = job.OrderNumber;
    f.registrationNumber = job.RegistrationNumber;
    // The job's general address stands in while the bill has no block of its own. StoreCoverFields
    // hands back whatever was shown as the bill's address.
    f.companyRtf = job.BillAddress.empty() ? job.Address : job.BillAddress;
    return f;
}

// Gathers the whole cover first and gives it to the job in one call. The plain texts pass through
// Cp932Safe; the company block is RTF and goes over as it is, so that a block the editor could not
// read comes back unchanged.
void StoreCoverFields(TJQData& job, int32_t month, const SyogenCoverFields& f)
{
    TInvoiceCover cover;
    cover.BillNumber = Cp932Safe(f.billNumber);
    cover.ConstructionCode = Cp932Safe(f.constructionCode);
    cover.ContractDate = f.contractDate;
    cover.WorkSite = Cp932Safe(f.workSite);
    cover.BillSequence = f.billSequence;
    cover.ConstructionName = Cp932Safe(f.constructionName);
    cover.TradeCode = Cp932Safe(f.tradeCode);
    cover.OrderNumber = Cp932Safe(f.orderNumber);
    cover.RegistrationNumber = Cp932Safe(f.registrationNumber);
    cover.BillAddress = f.companyRtf;
    job.SetInvoiceCover(ClampBillingMonth(month), cover);
}

// The caption from EraYearCaption already carries the year, so only month and day follow it. Where
// there is no era caption the Western year is written out, as in 1850年3月1日 for a date before the
// eras it knows. An invalid date gives an empty text.
QString EraDateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    const std::chrono::year_month_day day{std::chrono::year{date.year()},
                                          std::chrono::month{static_cast<unsigned>(date.month())},
                                          std::chrono::day{static_cast<unsigned>(date.day())}};
    const std::string era = EraYearCaption(day);
    if (era.empty())
        return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
    return QString::fromStdString(era) + QStringLiteral("%1月%2日").arg(date.month()).arg(date.day());
}

// 0 is the job's mark for "no contract date"; LoadFromDocument turns it back into the ticked blank
// box.
double ContractDateOnOk(bool blank, double pickerDate)
{
    return blank ? 0 : DateOf(pickerDate);
}

namespace {

// A typed money text read once: blank (it cleans to nothing), a figure
// rounded to the yen, or refused with the reason.
struct MoneyReading {
    // ReadMoney sets one of these for a text and leaves the others at their defaults. The value
    // alone cannot tell a blank text from a refused one, since it is unset for both.
    bool blank = false;
    std::optional<double> value;
    QString refusal;
};

// The text passes three gates in order: it is cleaned, parsed, and checked against the allowed
// range. A text that cannot even be cleaned counts as NotNumber, so it is refused through the same
// path as one that does not parse.
MoneyReading ReadMoney(const QString& text)
{
    MoneyReading reading;
    const std::optional<std::string> cleaned = TypedNumericText(text.toStdString());
    if (cleaned && cleaned->empty()) {
        reading.blank = true;
        return reading;
    }
    double value = 0;
    const NumberReading read = cleaned ? ReadNumberText(*cleaned, value) : NumberReading::NotNumber;
    if (read != NumberReading::Read) {
        reading.refusal = QString::fromUtf8(NumberRefusal(read));
        return reading;
    }
    // The range is tested on the figure as typed, before it is rounded.
    if (!FigureInRange(value))
        reading.refusal = QString::fromUtf8(kTooLargeMessage);
    else
        reading.value = RoundHalfAway(value);
    return reading;
}

}  // namespace

// Unset for a blank text as well as for a refused one; MoneyRefusal tells the two apart.
std::optional<double> TypedMoney(const QString& text)
{
    return ReadMoney(text).value;
}

// Empty for a blank text as well as for an accepted figure, so TellRefusal stays silent on both.
QString MoneyRefusal(const QString& text)
{
    return ReadMoney(text).refusal;
}

// An empty return means the rate was accepted, and only then is rate written. The rate is in
// percent with both limits included: 1 and 12 pass, 0.9 and 12.5 get the second message, and a
// text that is no number gets the first.
QString RetentionRateRefusal(const QString& text, double& rate)
{
    // Full-width digits, point and minus read as the other entries read them.
    bool ok = false;
    const double value = QString::fromStdString(ToHankaku(text.toStdString())).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return QStringLiteral("入力値が不正です。");
    if (value < 1.0 || value > 12.0)
        return QStringLiteral("保留金の率の入力がおそらく不正です。");
    rate = value;
    return {};
}

// Months are indexes from 0 to kMonthCount - 1. A month outside moves to the nearer end, which is
// why the arrow buttons may ask for FMonth - 1 or FMonth + 1 without a test of their own.
int32_t ClampBillingMonth(int32_t month)
{
    return std::clamp<int32_t>(month, 0, kMonthCount - 1);
}

// ---- the code table ----

namespace {

// One path for the whole process, shared by every dialog and made on first use. Empty means that
// the table beside the program is used.
QString& CodeTableOverride()
{
    static QString path;
    return path;
}

// Looks the code up as a key of the section. A missing or empty entry gives back the current name,
// so an unknown code leaves the name already in the cell. The table is loaded again for each
// lookup, so an edited table takes effect at the next code typed.
QString ReadCodeName(const char* section, const QString& code, const QString& current)
{
    IniFile table(TSyogenDialog::CodeTablePath());
    // A table that cannot be read (too large, unreadable) names nothing.
    if (!table.Load())
        return current;
    const QString name = table.ReadString(QString::fromUtf8(section), code, QString());
    if (name.isEmpty())
        return current;
    // The limit counts CP932 bytes, where a kanji takes two, so the cut cannot be made by
    // QString's length.
    return QString::fromStdString(CutToCp932Length(name.toStdString(), TSyogenDialog::kMaxCodeNameBytes));
}

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QString NumberText(const std::string& moneyText)
{
    return Text(NumericText(moneyText));
}

QPlainTextEdit* Guidance(std::initializer_list<const char*> lines, QWidget* parent)
{
    QStringList text;
    for (const char* line : lines)
        text << QString::fromUtf8(line);
    auto* memo = new QPlainTextEdit(text.join(u'\n'), parent);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    QPalette palette = memo->palette();
    // A text edit paints its background with the Base colour. Giving it the parent's window colour
    // makes the guidance look like part of the page and not like a field to type in.
    palette.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
    memo->setPalette(palette);
    return memo;
}

QLabel* Title(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QFont font = label->font();
    font.setPointSize(14);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The cover set as the first page shows it: three sheets, each with the
// part the wizard's pages fill in.
class CoverSetPicture : public QWidget {
public:
    explicit CoverSetPicture(QWidget* parent) : QWidget(parent) { setMinimumSize(440, 260); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF sheet(20, 20, 250, 170);
        // Drawn from back to front: sheet 2 stands 28 pixels right and down, and sheet 0 comes
        // last, white and on top, where the parts are then marked.
        for (int i = 2; i >= 0; --i) {
            const QRectF r = sheet.translated(i * 14, i * 14);
            p.setPen(QPen(QColor(0x20, 0x30, 0x60), 1));
            p.setBrush(i == 0 ? QColor(Qt::white) : QColor(0xF4, 0xF4, 0xF4));
            p.drawRect(r);
        }
        p.setFont(QFont(font().family(), 12, QFont::Bold));
        p.drawText(QRectF(sheet.left(), sheet.top() + 6, sheet.width(), 20), Qt::AlignHCenter,
                   QStringLiteral("請　求　書"));
        p.setBrush(Qt::NoBrush);
        struct Part {
            QRectF box;
            const char* caption;
        } parts[] = {
            {QRectF(34, 60, 90, 40), "④会社名・工事等"},
            {QRectF(150, 60, 100, 70), "②消費税・保留金等"},
            {QRectF(34, 130, 110, 45), "⑤勘定科目"},
        };
        p.setFont(QFont(font().family(), 9));
        int y = 40;
        for (const Part& part : parts) {
            p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.5, Qt::DashLine));
            p.drawRect(part.box);
            // The captions stand in a column at y 40, 110 and 180. Their x of 305 clears the
            // rearmost sheet, whose right edge is at 20 + 250 + 28 = 298, and each leader line
            // ends on the right edge of its box.
            const QPointF label(305, y);
            p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.5));
            p.drawLine(label + QPointF(-4, -4), part.box.topRight() + QPointF(0, 8));
            p.setPen(Qt::black);
            p.drawText(label, QString::fromUtf8(part.caption));
            y += 70;
        }
    }
};

// A grid cell's money: as typed into the fields, except that the empty
// text (a cut) counts as 0.
std::optional<double> CellMoney(const QString& text)
{
    // Unset only for a refused text, since a blank one gives 0. The commit methods can therefore
    // take an unset result as the sign to call TellRefusal.
    const MoneyReading reading = ReadMoney(text);
    if (reading.blank)
        return 0.0;
    return reading.value;
}

constexpr int kFixedRows = 1;
// The contract grid's three cells that take values.
bool ContractCellEditable(int col, int row)
{
    // Row 6 is this month's line of the retention block, with the amount withheld in column 2 and
    // the amount released in column 3. Row 9, column 3 is the month's tax; the same figure in row
    // 3 is for display only.
    return (row == 6 && (col == 2 || col == 3)) || (row == 9 && col == 3);
}

// The contract grid's figures, kept as texts; the side caption and the
// captions of the lines (前回まで, 今回, 累計) in the second column are texts.
bool ContractFigureCell(int col, int row)
{
    // Column 1 holds line captions from row 2 down, but in row 1 it holds the contract total,
    // hence the exception.
    return col > 1 || (col == 1 && row == 1);
}

const QString kReleasedCaption = QStringLiteral("別解除=");
constexpr const char* kAccountAmountFormat = "#,##0";

// The bill of a large job: the figure columns open wide enough for an
// amount of twelve digits, and the rate after the month's tax and retention.
constexpr double kWidestAmount = 999'999'999'999.0;
const QString kWidestRate = QStringLiteral("(10%)");
// The size the wizard was laid out for; it opens wider where the
// confirmation grid's columns ask for it and the screen has room.
constexpr QSize kDesignSize(880, 660);
// Room left on the screen for the window's frame.
constexpr int kFrameRoom = 32;

// Widens the column, never narrowing it, until the text shows whole.
void WidenFor(TVRGrid* grid, int col, const QString& text)
{
    // Because a column can only grow, FitFigureColumns may run after each load without undoing a
    // width the user has dragged wider.
    grid->SetColWidths(col, std::max(grid->ColWidths(col), grid->ColWidthShowing(col, text)));
}

}  // namespace

QString TSyogenDialog::CodeTablePath()
{
    const QString& set = CodeTableOverride();
    return set.isEmpty() ? ExecutableFolder() + u'/' + QString::fromUtf8(kCodeTableName) : set;
}

// Holds for all later lookups in the process; an empty path brings back the table beside the
// program.
void TSyogenDialog::SetCodeTablePath(const QString& path)
{
    CodeTableOverride() = path;
}

QString TSyogenDialog::ReadKamokuName(const QString& code, const QString& current)
{
    return ReadCodeName("貸方勘定科目", code, current);
}

QString TSyogenDialog::ReadFutansakiName(const QString& code, const QString& current)
{
    return ReadCodeName("負担先", code, current);
}

// ---- the form ----

TSyogenDialog::TSyogenDialog(TJQData& job, const WindowContext& context, QWidget* owner)
    : QDialog(owner), WithWindowContext(context), job_(job)
{
    setWindowTitle(QStringLiteral("請求書の表書き"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    setProperty("helpContext", kHelpContext);

    // The order of the tabs is relied on by number: index 2 has to be the contract page, whose
    // grid takes the focus when the page opens, and the help button picks its topic from kPageHelp
    // by the index 0 to 5.
    PageControl = new QTabWidget(this);
    PageControl->addTab(BuildIntroPage(), QStringLiteral("はじめに"));
    PageControl->addTab(BuildTaxPage(), QStringLiteral("消費税と保留金"));
    PageControl->addTab(BuildContractPage(), QStringLiteral("契約年月日やコード"));
    PageControl->addTab(BuildCompanyPage(), QStringLiteral("会社名・工事"));
    PageControl->addTab(BuildAccountPage(), QStringLiteral("勘定科目"));
    PageControl->addTab(BuildReadyPage(), QStringLiteral("準備完了"));

    HelpBtn = NewHelpButton(QStringLiteral("ﾍﾙﾌﾟ"), this);
    HelpBtn->setToolTip(QStringLiteral("ﾍﾙﾌﾟ"));
    MonthBeforBtn = new QPushButton(QStringLiteral("◀"), this);
    MonthChangeBtn = new QPushButton(this);
    MonthChangeBtn->setToolTip(QStringLiteral("月の変更"));
    QFont bold = MonthChangeBtn->font();
    bold.setBold(true);
    MonthChangeBtn->setFont(bold);
    MonthChangeBtn->setMinimumWidth(130);
    MonthAfterBtn = new QPushButton(QStringLiteral("▶"), this);
    for (QPushButton* arrow : {MonthBeforBtn, MonthAfterBtn})
        arrow->setFixedWidth(32);
    PreBtn = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    NextBtn = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    // The wizard starts on page 0, and the handler that keeps this button in step is not connected
    // yet.
    PreBtn->setEnabled(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(HelpBtn);
    bar->addSpacing(12);
    bar->addWidget(MonthBeforBtn);
    bar->addWidget(MonthChangeBtn);
    bar->addWidget(MonthAfterBtn);
    bar->addStretch();
    bar->addWidget(PreBtn);
    bar->addWidget(NextBtn);
    bar->addSpacing(12);
    bar->addWidget(OkBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(bar);

    // Connected only after the pages and buttons exist. Adding the first tab already emits
    // currentChanged, and UpdateButtons would then use buttons that are not there yet.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        UpdateButtons();
        if (index == 2)
            VRGrid1->setFocus();
    });
    connect(PreBtn, &QPushButton::clicked, this,
            [this] { PageControl->setCurrentIndex(std::max(0, PageControl->currentIndex() - 1)); });
    connect(NextBtn, &QPushButton::clicked, this, [this] {
        PageControl->setCurrentIndex(std::min(PageControl->count() - 1, PageControl->currentIndex() + 1));
    });
    // At either end SetMonth clamps the step, so the arrow just loads the same month again.
    connect(MonthBeforBtn, &QPushButton::clicked, this, [this] { SetMonth(FMonth - 1); });
    connect(MonthAfterBtn, &QPushButton::clicked, this, [this] { SetMonth(FMonth + 1); });
    connect(MonthChangeBtn, &QPushButton::clicked, this, [this] {
        // The chooser works on a copy. FMonth changes only through SetMonth, and only when the
        // service returns true, so that the fields and grids are loaded together with it.
        int month = FMonth;
        if (Services().chooseBillingMonth && Services().chooseBillingMonth(this, &job_, month))
            SetMonth(month);
    });
    // The fields are stored before accept, so the job is complete when exec returns. Closing the
    // window in another way skips this step, but figures committed on the pages before that are in
    // the job already.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        StoreToDocument();
        accept();
    });
    connect(HelpBtn, &QPushButton::clicked, this,
            [this] { OpenHelp(this, kPageHelp[std::clamp(PageControl->currentIndex(), 0, 5)]); });

    // Enter commits the field it is typed in; it never presses a button.
    GiveNoButtonEnter(this);
    // Has to come before OpeningWidth, which adds up the column widths set here.
    FitFigureColumns();
    // Its grids and texts take the room of a larger window.
    resize(OpeningWidth(), kDesignSize.height());
    // The height and the smallest width are those of the design; only the opening width depends on
    // the grid.
    setMinimumSize(kDesignSize);
}

// Measures each figure column against a twelve-digit amount and against every text the job gives
// at the moment, so that even a longer figure shows whole. It runs in the constructor and again
// after each load, because the contract and account grids show other figures for another month.
void TSyogenDialog::FitFigureColumns()
{
    const QString amount = Text(FormatFloat(MoneyFormat, kWidestAmount));
    for (int col = 1; col < DekidakaGrid->ColCount(); ++col) {
        // Columns 2 and 3 carry a rate in brackets behind the figure, so their widest text is the
        // amount and the rate together.
        WidenFor(DekidakaGrid, col, col == 2 || col == 3 ? amount + kWidestRate : amount);
        for (int row = kFixedRows; row < DekidakaGrid->RowCount(); ++row)
            WidenFor(DekidakaGrid, col, ProgressCellText(col, row));
    }
    for (int col = 1; col < VRGrid1->ColCount(); ++col) {
        // The released retention stands after its caption.
        WidenFor(VRGrid1, col, col == 3 ? kReleasedCaption + amount : amount);
        for (int row = kFixedRows; row < VRGrid1->RowCount(); ++row)
            if (ContractFigureCell(col, row))
                WidenFor(VRGrid1, col, ContractCellText(col, row, false));
    }
    WidenFor(VRGrid2, 7, Text(FormatFloat(kAccountAmountFormat, kWidestAmount)));
    // The loop runs on to the total row, whose sum can be wider than any single amount.
    for (int row = kFixedRows; row < VRGrid2->RowCount(); ++row)
        WidenFor(VRGrid2, 7, AccountCellText(7, row, false));
}

int TSyogenDialog::OpeningWidth()
{
    // The width the dialog's layout asks for with the whole confirmation
    // grid in view, within the screen.
    TVRGrid* grid = DekidakaGrid;
    // The width starts with what surrounds the columns: the frame on both sides and a vertical
    // scroll bar. Each column then adds its own width and one grid line.
    int columns = 2 * grid->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    for (int col = 0; col < grid->ColCount(); ++col)
        columns += grid->ColWidths(col) + grid->GridLineWidth();
    // The grid's minimum width is raised for a moment so that sizeHint reports the dialog's width
    // with all margins and boxes around the grid. The old minimum is put back afterwards, or the
    // window could not be made narrower than the grid.
    const int minimum = grid->minimumWidth();
    grid->setMinimumWidth(columns);
    const int wanted = sizeHint().width();
    grid->setMinimumWidth(minimum);
    const int room = screen()->availableGeometry().width() - kFrameRoom;
    // The design width is the floor and the screen the ceiling. With 1100 wanted on a screen 1024
    // wide the room is 992 and the dialog opens at 992; with 800 wanted it opens at 880. On a
    // screen with less room than 880 the design width still wins.
    return std::max(kDesignSize.width(), std::min(wanted, room));
}

TSyogenDialog::~TSyogenDialog() = default;

QWidget* TSyogenDialog::BuildIntroPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Title("請求書の表紙の作成", page));
    auto* row = new QHBoxLayout;
    row->addWidget(new CoverSetPicture(page));
    row->addWidget(Guidance({"", "　今月の出来高の入力は、すべて終わりましたか？",
                             "　ただいまより、請求書の表紙（鏡）を作成します。", "",
                             "　請求書は４枚セットです。手順にしたがって、必要事項を入力してください。", ""},
                            page),
                   1);
    layout->addLayout(row, 1);
    return page;
}

// Unlike the texts of the other pages, the figures here go into the job at once. The two editable
// amounts are stored when their field is left, the buttons let the job compute a figure, and
// either way Recalculated brings the three read-only fields and the grids up to date.
QWidget* TSyogenDialog::BuildTaxPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Title("②消費税・保留金等", page));

    auto money = [page](const char* hint, bool readOnly) {
        auto* edit = new TNumEdit(page);
        // Left, a field reads its text strictly and says why it refuses one.
        edit->SetKeysFiltered(false);
        edit->setAlignment(Qt::AlignRight);
        edit->setReadOnly(readOnly);
        edit->setMaximumWidth(150);
        if (*hint)
            edit->setToolTip(QString::fromUtf8(hint));
        return edit;
    };
    DekidakaEdit = money("当月の出来高です。(編集不可)", true);
    TaxEdit = money("", false);
    HoryuEdit = money("", false);
    ShiharaiEdit = money("自動計算　編集不可", true);
    ShiharaiTaxEdit = money("自動計算　編集不可", true);
    MainTaxEdit = new QSpinBox(page);
    MainTaxEdit->setRange(0, 99);
    // Stands only until the first Recalculated puts the job's own rate here.
    MainTaxEdit->setValue(10);
    MainTaxEdit->setSuffix(QStringLiteral(" %"));
    MarkNumberEntry(MainTaxEdit);
    const QString hint = QStringLiteral("今月の出来高から自動的に計算します。");
    SyouhizeiButton = new QPushButton(QStringLiteral("当月の出来高から消費税を自動計算する"), page);
    SyouhizeiButton->setToolTip(hint);
    HoryukinButton = new QPushButton(QStringLiteral("当月の出来高から保留金を自動計算する"), page);
    HoryukinButton->setToolTip(hint);
    HoryukaijyoBtn = new QPushButton(QStringLiteral("今までの保留金の全額を計算する"), page);
    HoryukaijyoBtn->setToolTip(QStringLiteral("保留金の全額を解除します。"));

    auto* fields = new QGridLayout;
    auto line = [&](int row, const char* caption, QWidget* edit, const char* formula) {
        fields->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0, Qt::AlignRight);
        fields->addWidget(edit, row, 1);
        fields->addWidget(new QLabel(QString::fromUtf8(formula), page), row, 2);
    };
    line(0, "①当月出来高：", DekidakaEdit, "");
    auto* claimant = new QGroupBox(QStringLiteral("請求者記入欄"), page);
    auto* inner = new QGridLayout(claimant);
    inner->addWidget(new QLabel(QStringLiteral("②消費税："), claimant), 0, 0, Qt::AlignRight);
    inner->addWidget(TaxEdit, 0, 1);
    inner->addWidget(new QLabel(QStringLiteral("=①×消費税率"), claimant), 0, 2);
    inner->addWidget(new QLabel(QStringLiteral("消費税率"), claimant), 0, 3, Qt::AlignRight);
    inner->addWidget(MainTaxEdit, 0, 4);
    inner->addWidget(SyouhizeiButton, 1, 1, 1, 4);
    inner->addWidget(new QLabel(QStringLiteral("③保留金："), claimant), 2, 0, Qt::AlignRight);
    inner->addWidget(HoryuEdit, 2, 1);
    inner->addWidget(new QLabel(QStringLiteral("=①×保留金の率"), claimant), 2, 2);
    inner->addWidget(HoryukinButton, 3, 1, 1, 4);
    inner->addWidget(HoryukaijyoBtn, 4, 1, 1, 4);
    // The claimant's box spans the three columns of row 1, so rows 2 and 3 can show the results
    // below it in the same columns as row 0.
    fields->addWidget(claimant, 1, 0, 1, 3);
    line(2, "④請求額（税抜き）：", ShiharaiEdit, "=①－③");
    line(3, "⑤請求額（税込）：", ShiharaiTaxEdit, "=④＋②");

    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(Guidance({"＜手順＞", "", "　消費税", "　　消費税は、毎月出来高に応じて請求します。", "", "　保留金",
                             "　　保留金は、毎月差し引かれます。", "　　計算式　請求額＝出来高×保留金の率",
                             "　　最終月は保留金は差し引かれません。", "", "　③保留金解除",
                             "　　 保留金は最終月に全額解除されます。", "　　最終月は解除する保留金を、マイナスで",
                             "   入力してください。", "　", "　"},
                            page),
                   1);
    layout->addLayout(top);

    auto* check = new QGroupBox(QStringLiteral("確認画面"), page);
    auto* checkLayout = new QVBoxLayout(check);
    DekidakaGrid = new TVRGrid(check);
    checkLayout->addWidget(DekidakaGrid);
    layout->addWidget(check, 1);
    SetupProgressGrid();

    // The job works out and keeps the tax; nothing is taken from the field. Recalculated then
    // shows the new figure in the field and in the grids.
    connect(SyouhizeiButton, &QPushButton::clicked, this, [this] {
        job_.ComputeMonthTax(FMonth);
        Recalculated();
    });
    connect(HoryukinButton, &QPushButton::clicked, this, &TSyogenDialog::HoryukinButtonClick);
    connect(HoryukaijyoBtn, &QPushButton::clicked, this, [this] {
        job_.ReleaseRetention(FMonth);
        Recalculated();
    });
    // Enter or leaving the field commits it.
    connect(TaxEdit, &QLineEdit::editingFinished, this,
            [this] { MoneyFieldExit(TaxEdit, &TJQData::SetMonthTax, &TJQData::GetMonthTaxText); });
    // The setter and the getter passed here must belong to the same figure: the first stores what
    // was typed, the second supplies the text that replaces a refused entry.
    connect(HoryuEdit, &QLineEdit::editingFinished, this,
            [this] { MoneyFieldExit(HoryuEdit, &TJQData::SetWithheld, &TJQData::GetWithheldText); });
    connect(MainTaxEdit, &QSpinBox::editingFinished, this, &TSyogenDialog::MainTaxEditExit);
    return page;
}

// The date and the two texts wait for StoreToDocument, while the grid's editable cells write to
// the job as soon as they are committed. The blank box decides whether the picker's date counts at
// all.
QWidget* TSyogenDialog::BuildContractPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* office = new QGroupBox(QStringLiteral("ケルドラン組 事務部門 記入欄"), page);
    auto* officeLayout = new QGridLayout(office);
    EdSeikyuNo = new QLineEdit(office);
    EdKojiCode = new QLineEdit(office);
    officeLayout->addWidget(new QLabel(QStringLiteral("請求書番号"), office), 0, 0);
    officeLayout->addWidget(EdSeikyuNo, 0, 1);
    officeLayout->addWidget(new QLabel(QStringLiteral("工事ｺｰﾄﾞ"), office), 1, 0);
    officeLayout->addWidget(EdKojiCode, 1, 1);
    left->addWidget(office);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("契約年月日"), page));
    DateTimePicker = new QDateEdit(page);
    DateTimePicker->setCalendarPopup(true);
    DateTimePicker->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    DateTimePicker->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    MarkNumberEntry(DateTimePicker);
    dateRow->addWidget(DateTimePicker);
    LbKeiyakuDate = new QLabel(page);
    LbKeiyakuDate->setMinimumWidth(140);
    dateRow->addWidget(LbKeiyakuDate);
    dateRow->addStretch();
    left->addLayout(dateRow);
    cbKeiyakuDateWhite = new QCheckBox(QStringLiteral("契約年月日を空白にする"), page);
    left->addWidget(cbKeiyakuDateWhite);
    VRGrid1 = new TVRGrid(page);
    VRGrid1->setMinimumSize(340, 250);
    left->addWidget(VRGrid1, 1);
    SetupContractGrid();
    layout->addLayout(left, 3);
    layout->addWidget(Guidance({"", "　このページが請求書に印刷されます。", "　確認してください。", "　　　",
                                "　契約年月日がわからない場合は空白にしてください。", "　"},
                               page),
                      2);

    // dateChanged also arrives when LoadFromDocument sets the date. The handler only refreshes the
    // era label and stores nothing, so it needs no test of loading_.
    connect(DateTimePicker, &QDateEdit::dateChanged, this, [this] { DateTimePickerChange(); });
    // clicked comes from the user and not from setChecked, so loading can tick the box without
    // running this handler. LoadFromDocument therefore sets the picker's state itself.
    connect(cbKeiyakuDateWhite, &QCheckBox::clicked, this, [this] { cbKeiyakuDateWhiteClick(); });
    return page;
}

// Nothing typed on this page reaches the job by itself; StoreToDocument collects it. The amount
// and the month's caption are labels that Recalculated fills.
QWidget* TSyogenDialog::BuildCompanyPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Title("④会社名・口座等", page));
    auto* grid = new QGridLayout;
    auto caption = [page](const char* text) { return new QLabel(QString::fromUtf8(text), page); };
    EdSagyosyo = new QLineEdit(page);
    CSpinEdit = new QSpinBox(page);
    CSpinEdit->setRange(0, 9999);
    CSpinEdit->setPrefix(QStringLiteral("第 "));
    CSpinEdit->setSuffix(QStringLiteral(" 回"));
    MarkNumberEntry(CSpinEdit);
    LbYear = new QLabel(page);
    LbSeikyu = new QLabel(page);
    QFont big = LbSeikyu->font();
    big.setPointSize(14);
    big.setBold(true);
    LbSeikyu->setFont(big);
    EdTorihikiCode = new QLineEdit(page);
    EdTyumonNo = new QLineEdit(page);
    ReAddress = new RichTextEditor(page);
    ReAddress->setMinimumHeight(130);
    // What is typed prints at the cover's own size.
    ReAddress->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 11));
    EdKojiName = new QLineEdit(page);
    EdTorokuNo = new QLineEdit(page);

    grid->addWidget(caption("作業所"), 0, 0);
    grid->addWidget(EdSagyosyo, 0, 1);
    grid->addWidget(caption("御中"), 0, 2);
    auto* period = new QHBoxLayout;
    period->addWidget(CSpinEdit);
    period->addWidget(LbYear);
    period->addStretch();
    grid->addWidget(caption("請求回"), 1, 0);
    grid->addLayout(period, 1, 1);
    grid->addWidget(caption("今回請求額（税込）"), 2, 0);
    grid->addWidget(LbSeikyu, 2, 1);
    grid->addWidget(caption("工事名"), 3, 0);
    grid->addWidget(EdKojiName, 3, 1);
    grid->addWidget(caption("取引先コード"), 0, 3);
    grid->addWidget(EdTorihikiCode, 0, 4);
    grid->addWidget(caption("注文番号"), 1, 3);
    grid->addWidget(EdTyumonNo, 1, 4);
    grid->addWidget(caption("請求者"), 2, 3, Qt::AlignTop);
    // The company block spans rows 2 and 3, beside the amount and the construction name, so the
    // registration number has to go to row 4.
    grid->addWidget(ReAddress, 2, 4, 2, 1);
    grid->addWidget(caption("登録番号"), 4, 3);
    grid->addWidget(EdTorokuNo, 4, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    auto* tools = new QHBoxLayout;
    auto tool = [page](const char* text, const char* hint) {
        auto* button = new QToolButton(page);
        button->setText(QString::fromUtf8(text));
        button->setToolTip(QString::fromUtf8(hint));
        return button;
    };
    CompanySaveBtn = tool("保存", "会社名をファイルに保存");
    CampanyOpenBtn = tool("開く", "会社名をファイルから読み取る。");
    SpeedButton1 = tool("ﾌｫﾝﾄ", "ﾌｫﾝﾄ");
    dxfColorButton1 = new QPushButton(QStringLiteral("会社名の書き方"), page);
    tools->addWidget(CompanySaveBtn);
    tools->addWidget(CampanyOpenBtn);
    tools->addWidget(SpeedButton1);
    tools->addStretch();
    tools->addWidget(dxfColorButton1);
    grid->addLayout(tools, 5, 4);
    layout->addLayout(grid);
    layout->addWidget(Guidance({"", "　このページは請求者が記入します。", "　会社名・住所等を入力して下さい。",
                                "　請求書は3枚セットになっています、印鑑は3枚とも押してください。",
                                "  取引先コードを記入した場合ば、振込先・名義人は省略できます。", "　　"},
                               page),
                      1);

    // Company blocks are files the user writes: they live in the user's
    // data folder (made when missing), never beside the program or in
    // whatever folder the program was started from.
    const QString proposed = QStringLiteral("form_Mitsumori_CompanyName.rtt");
    // The folder is looked up and made at the click, so nothing is created on disk for a user who
    // never saves or opens a block. The handlers below capture this function and the proposed name
    // by copy, since both are locals that are gone when a button is clicked.
    const auto folder = [] {
        const QString path = UserDataFolder();
        QDir().mkpath(path);
        return path;
    };
    connect(CompanySaveBtn, &QToolButton::clicked, this,
            [this, proposed, folder] { SaveRichTextFile(*ReAddress, this, folder(), proposed); });
    connect(CampanyOpenBtn, &QToolButton::clicked, this,
            [this, proposed, folder] { OpenRichTextFile(*ReAddress, this, folder(), proposed); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ReAddress->ChooseFont(); });
    connect(dxfColorButton1, &QPushButton::clicked, this, [this] { OpenHelp(this, kCompanyHelpContext); });
    return page;
}

QWidget* TSyogenDialog::BuildAccountPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* head = new QHBoxLayout;
    head->addWidget(Title("③勘定科目", page));
    head->addStretch();
    auto* site = new QLabel(QStringLiteral("現場 で 記入"), page);
    site->setStyleSheet(QStringLiteral("color: #c03030; font-weight: bold;"));
    head->addWidget(site);
    // A caption only: a click on it does nothing.
    dxfLabel6 = new QLabel(QStringLiteral("でんさい"), page);
    head->addWidget(dxfLabel6);
    layout->addLayout(head);
    VRGrid2 = new TVRGrid(page);
    layout->addWidget(VRGrid2, 1);
    SetupAccountGrid();
    layout->addWidget(
        Guidance({"", "　このページは、ケルドラン組で記入します。", "　請求者は記入しないでください。", ""}, page));
    return page;
}

QWidget* TSyogenDialog::BuildReadyPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Title("準備完了", page));
    PreviewBtn = new QPushButton(QStringLiteral("プレビューする"), page);
    PritnBtn = new QPushButton(QStringLiteral("印刷する"), page);
    SetupPrinterBtn = new QPushButton(QStringLiteral("ﾌﾟﾘﾝﾀｰの設定"), page);
    HakushiCheck = new QCheckBox(QStringLiteral("白紙"), page);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {PreviewBtn, PritnBtn, SetupPrinterBtn}) {
        button->setMinimumHeight(36);
        buttons->addWidget(button);
    }
    buttons->addWidget(HakushiCheck);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(Guidance({"", "　必要な項目は、すべて入力できましたか？", "",
                                "　プレビューで内容を確認してから印刷してください。",
                                "　請求書は３枚セットです。印鑑は３枚とも押してください。", ""},
                               page),
                      1);
    // Both buttons go through OutputCover; its argument tells a preview (true) from a print
    // (false). The blank-sheet box is read there at the moment of output.
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { OutputCover(true); });
    connect(PritnBtn, &QPushButton::clicked, this, [this] { OutputCover(false); });
    connect(SetupPrinterBtn, &QPushButton::clicked, this, [this] {
        // Services may be left unset by the main program, so each is tested before it is called.
        if (Services().printerSetup)
            Services().printerSetup(this);
    });
    return page;
}

// ---- grids ----

namespace {

// The number of entries sets the number of columns. The col values in the CellText and CellCommit
// methods are positions in these lists, so a column inserted in one of them shifts the cases there
// and the column numbers used in FitFigureColumns.
void SetColumns(TVRGrid* grid, std::initializer_list<std::tuple<const char*, int, TAlignment>> columns)
{
    grid->SetColumnCount(static_cast<int>(columns.size()));
    int c = 0;
    for (const auto& [title, width, align] : columns) {
        TColumnItem* item = grid->Columns()->GetItem(c);
        item->SetTitle(QString::fromUtf8(title));
        item->SetTitleWordWrap(true);
        item->SetAlignH(align);
        grid->SetColWidths(c, width);
        ++c;
    }
}

}  // namespace

// One title row, a fixed caption column and one row for each month, so month 0 stands in row 1.
// The cells are drawn from ProgressCellText each time, which is why a change in the job needs only
// a repaint.
void TSyogenDialog::SetupProgressGrid()
{
    TVRGrid* grid = DekidakaGrid;
    grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goColSizing);
    grid->SetDefaultRowHeight(20);
    SetColumns(grid, {{"", 132, taLeftJustify},
                      {"①出来高", 88, taRightJustify},
                      {"②消費税", 86, taRightJustify},
                      {"③保留金", 96, taRightJustify},
                      {"累計出来高", 96, taRightJustify},
                      {"累計消費税", 75, taRightJustify},
                      {"累計保留金", 78, taRightJustify},
                      {"累計請求額", 91, taRightJustify}});
    grid->SetFixedRows(kFixedRows);
    grid->SetFixedCols(1);
    grid->SetRowCount(kFixedRows + kMonthCount);
    // Columns 2 and 5 share one tint and columns 3 and 6 another, pairing the month's tax and
    // retention with their running figures.
    grid->Columns()->GetItem(2)->SetColor(QColor(0xE6, 0xFF, 0xFF));
    grid->Columns()->GetItem(5)->SetColor(QColor(0xE6, 0xFF, 0xFF));
    grid->Columns()->GetItem(3)->SetColor(QColor(0xDF, 0xFF, 0xDF));
    grid->Columns()->GetItem(6)->SetColor(QColor(0xDF, 0xFF, 0xDF));
    // Every column after the month's caption holds figures, kept as texts.
    for (int col = 1; col < grid->ColCount(); ++col)
        grid->Columns()->GetItem(col)->SetFigures(true);
    // Figures only: a figure is never typed through the input method.
    grid->SetInputMethodOpen(false);
    grid->OnDrawCellText = [this](TVRGrid* sender, int col, int row, QRect& rect, TGridDrawState state, QString& value,
                                  unsigned&, bool&) {
        value = ProgressCellText(col, row);
        if (row - kFixedRows != FMonth)
            return;
        // The wizard's month stands out.
        if (col == 0) {
            // The caption column is marked by bold type and the figures by the input colour. A
            // selected cell is left out of the fill so that the selection can still be seen.
            sender->Canvas()->Font().setBold(true);
        } else if (!(state & gdSelected)) {
            sender->Canvas()->BrushColor() = Services().gridInputColor();
            sender->Canvas()->FillRect(rect);
        }
    };
    // A display: no key, F2, Enter or composition opens an editor on it.
    grid->OnGetEditMask = [](TVRGrid* sender, int, int, QString&) { sender->SetEditorMode(false); };
}

// Below the titles stand the contract line and three blocks of three lines: work done, retention
// and amount billed, each with the figures before the month, of the month and including it. Three
// cells take values; the others only show what the job works out.
void TSyogenDialog::SetupContractGrid()
{
    TVRGrid* grid = VRGrid1;
    grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goRowSizing |
                     goColSizing | goEditing);
    SetColumns(grid, {{"", 29, taCenter},
                      {"契約金額", 100, taRightJustify},
                      {"工事金額", 100, taRightJustify},
                      {"消費税額", 95, taRightJustify}});
    grid->SetFixedRows(kFixedRows);
    grid->SetFixedCols(0);
    grid->SetRowCount(11);
    grid->SetColor(QColor(0xE8, 0xE8, 0xE8));
    // Its cells that take values take figures, typed with the input method
    // off: Mozc's minus is a long-vowel mark that would turn a release of
    // retention into more retention.
    grid->SetInputMethodOpen(false);
    grid->OnFigureCell = [](TVRGrid*, int col, int row, bool& figure) { figure = ContractFigureCell(col, row); };
    // White shows that the grid has the focus. On leaving, it goes back to the same grey it was
    // given above.
    grid->OnEnter = [](TVRGrid* sender) { sender->SetColor(Qt::white); };
    grid->OnExit = [](TVRGrid* sender) { sender->SetColor(QColor(0xE8, 0xE8, 0xE8)); };
    grid->OnDrawCellText = [this](TVRGrid* sender, int col, int row, QRect& rect, TGridDrawState state, QString& value,
                                  unsigned&, bool&) {
        value = ContractCellText(col, row, false);
        GridCanvas* canvas = sender->Canvas();
        // Releases are shown for the month alone, so the cells above and below that line stay
        // empty. They are painted grey to look closed even while the focused grid is white.
        if (col == 3 && (row == 5 || row == 7)) {
            canvas->BrushColor() = QColor(0xE8, 0xE8, 0xE8);
            canvas->FillRect(rect);
        } else if (ContractCellEditable(col, row) && !(state & gdSelected)) {
            canvas->BrushColor() = Services().gridInputColor();
            canvas->FillRect(rect);
        }
        canvas->Pen() = QPen(Qt::black);
        // The horizontal rules close the contract line and each block of three, after rows 1, 4, 7
        // and 10.
        if (row == 1 || row == 4 || row == 7 || row == 10)
            canvas->Line(rect.bottomLeft(), rect.bottomRight());
        if (col == 0 || col == 1 || col == 3)
            canvas->Line(rect.topRight(), rect.bottomRight());
    };
    // With editing set, the released amount comes without its caption; with the caption in the
    // editor the text would not read back as a number.
    grid->OnGetEditText = [this](TVRGrid*, int col, int row, QString& value) {
        value = ContractCellText(col, row, true);
    };
    grid->OnGetEditMask = [](TVRGrid* sender, int col, int row, QString&) {
        // Closes the editor again on a cell that takes no value. ContractCellCommit tests the same
        // rule for itself, because a cut reaches it without any editor.
        if (!ContractCellEditable(col, row))
            sender->SetEditorMode(false);
    };
    grid->OnSetEditText = [this](TVRGrid* sender, int col, int row, const QString& value) {
        // Text that arrives while the editor is still open is passed over, so a half-typed figure
        // is neither stored nor refused. The commit happens once the editor is closed.
        if (!sender->EditorMode())
            ContractCellCommit(col, row, value);
    };
    AddGridPopup(grid);
}

void TSyogenDialog::SetupAccountGrid()
{
    TVRGrid* grid = VRGrid2;
    grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goRowSizing |
                     goColSizing | goEditing);
    SetColumns(grid, {{"行", 30, taCenter},
                      {"工種コード", 78, taLeftJustify},
                      {"コード", 70, taLeftJustify},
                      {"借方勘定科目", 120, taLeftJustify},
                      {"コード", 70, taLeftJustify},
                      {"負担先", 116, taLeftJustify},
                      {"摘要", 135, taLeftJustify},
                      {"金額", 97, taRightJustify}});
    grid->SetFixedRows(kFixedRows);
    grid->SetFixedCols(1);
    // The title row, the table's lines and one more row for the total.
    grid->SetRowCount(kFixedRows + TKanjyoNode::kRows + 1);
    // The amount is a figure: typed with the input method off.
    grid->Columns()->GetItem(7)->SetDataType(dtDouble);
    grid->SetRowHeights(0, 36);
    grid->OnDrawCellText = [this](TVRGrid* sender, int col, int row, QRect& rect, TGridDrawState, QString& value,
                                  unsigned&, bool&) {
        value = AccountCellText(col, row, false);
        // Grey marks the total row as one that takes no entry.
        if (row == kFixedRows + TKanjyoNode::kRows) {
            sender->Canvas()->BrushColor() = QColor(0xE8, 0xE8, 0xE8);
            sender->Canvas()->FillRect(rect);
        }
    };
    grid->OnGetEditText = [this](TVRGrid*, int col, int row, QString& value) {
        value = AccountCellText(col, row, true);
    };
    // The total row takes nothing, neither typed nor through the input method.
    grid->OnGetCellReadOnly = [this](const TVRGrid*, int, int row, bool& readOnly) {
        const int i = row - kFixedRows;
        readOnly = i < 0 || i >= TKanjyoNode::kRows || !MonthTable();
    };
    grid->OnSetEditText = [this](TVRGrid* sender, int col, int row, const QString& value) {
        if (!sender->EditorMode())
            AccountCellCommit(col, row, value);
    };
    AddGridPopup(grid);
}

void TSyogenDialog::AddGridPopup(TVRGrid* grid)
{
    auto* menu = new QMenu(grid);
    QAction* cut = menu->addAction(QStringLiteral("切り取り(T)"));
    QAction* copy = menu->addAction(QStringLiteral("コピー(C)"));
    QAction* paste = menu->addAction(QStringLiteral("貼り付け(P)"));
    cut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    for (QAction* action : {cut, copy, paste}) {
        // This context limits the shortcuts to the grid and the editor inside it, so the two grids
        // can use the same keys side by side. Adding the action to the grid is what ties its
        // shortcut to that widget.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grid->addAction(action);
    }
    connect(cut, &QAction::triggered, this, [this, grid] { CutCells(grid); });
    connect(copy, &QAction::triggered, this, [grid] {
        // With an editor open the copy takes the text selected in it, otherwise the selected cells
        // of the grid.
        if (grid->EditorMode() && grid->InplaceEditor())
            grid->InplaceEditor()->copy();
        else
            grid->CopyToClipBoard();
    });
    connect(paste, &QAction::triggered, this, [this, grid] { PasteCells(grid); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the point in its viewport's coordinates, so it is the viewport that
    // maps it to the screen.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [grid, menu](const QPoint& at) { menu->exec(grid->viewport()->mapToGlobal(at)); });
}

void TSyogenDialog::CutCells(TVRGrid* grid)
{
    // An open editor keeps the cut to its own text; the selected cells are then left alone.
    if (grid->EditorMode() && grid->InplaceEditor()) {
        grid->InplaceEditor()->cut();
        return;
    }
    // The copy has to come first, or the clipboard would receive the emptied cells.
    grid->CopyToClipBoard();
    // Every selected cell that takes a value becomes 0 or empty.
    const TGridRect sel = grid->Selection();
    // The loop makes no test of its own, because the commit methods turn away cells that take no
    // value. Only the contract and account grids have this menu, so a grid that is not VRGrid1 is
    // the account grid.
    for (int row = sel.Top; row <= sel.Bottom; ++row)
        for (int col = sel.Left; col <= sel.Right; ++col)
            (this->*(grid == VRGrid1 ? &TSyogenDialog::ContractCellCommit : &TSyogenDialog::AccountCellCommit))(
                col, row, QString());
}

void TSyogenDialog::PasteCells(TVRGrid* grid)
{
    // With no text on the clipboard the paste ends here and the cells keep their values.
    if (QApplication::clipboard()->text().isEmpty())
        return;
    if (grid->EditorMode() && grid->InplaceEditor()) {
        grid->InplaceEditor()->paste();
        return;
    }
    // As in the sheets, the paste goes on past a cell that refuses its
    // text and says nothing of it, except once of a figure too large.
    pasteTooLarge_ = false;
    // While pasteTooLarge_ holds a value, even false, TellRefusal knows that a paste is running.
    // It then notes a figure that is too large there, and no message opens for each refused cell.
    grid->PasteFromClipBoard();
    // Takes the result and ends the paste mode in one step, before the message opens, so that
    // later refusals give their reasons again. The optional is sure to hold a value here: it was
    // set above, and TellRefusal changes the value without clearing it.
    const bool tooLarge = *std::exchange(pasteTooLarge_, std::nullopt);
    if (tooLarge)
        Services().messageBox(this, QString::fromUtf8(kTooLargeMessage), QStringLiteral("入力エラー"),
                              QMessageBox::Critical);
}

void TSyogenDialog::TellRefusal(const QString& text)
{
    // The text is read once more to find the reason. A blank text has none, so nothing is shown
    // for it.
    const QString reason = MoneyRefusal(text);
    if (reason.isEmpty())
        return;
    // This asks whether the optional holds a value, not whether that value is true.
    if (pasteTooLarge_) {
        *pasteTooLarge_ = *pasteTooLarge_ || reason == QString::fromUtf8(kTooLargeMessage);
        return;
    }
    // As the sheet windows tell a refused cell; the cell keeps its figure.
    Services().messageBox(this, reason, QStringLiteral("入力エラー"), QMessageBox::Critical);
}

QString TSyogenDialog::ProgressCellText(int col, int row) const
{
    // The title row gives -1, and it gets an empty text here like a row past the last month.
    const int i = row - kFixedRows;
    if (i < 0 || i >= kMonthCount)
        return {};
    switch (col) {
        case 0: {
            QString caption = Text(job_.MonthCaption(i));
            // From the second month on, the caption also carries the month's billing number.
            if (i > 0)
                caption += QStringLiteral(" 第%1回").arg(job_.GetMonthIndex(i));
            return caption;
        }
        case 1:
            return Text(job_.GetMonthAmountText(i));
        case 2:
            return Text(job_.GetMonthTaxText(i) + "(" + job_.GetMonthTaxRateText(i) + ")");
        case 3:
            return Text(job_.GetWithheldText(i) + "(" + job_.GetRetentionRateText(i) + ")");
        case 4:
            return Text(job_.GetCumulativeAmountText(i));
        case 5:
            return Text(job_.GetCumulativeTaxText(i));
        case 6:
            return Text(job_.GetRetentionBalanceText(i));
        case 7:
            return Text(job_.GetCumulativeBilledText(i));
        default:
            return {};
    }
}

QString TSyogenDialog::ContractCellText(int col, int row, bool editing) const
{
    const int m = FMonth;
    // The side column spells 出来高, 保留金 and 請求額 downwards, one character to a row, each beside its
    // own block.
    static const char* const side[11] = {"", "", "出", "来", "高", "保", "留", "金", "請", "求", "額"};
    static const char* const when[3] = {"前回まで", "今　　回", "累　　計"};
    if (row < 1 || row > 10)
        return {};
    if (col == 0)
        return editing && row == 10 ? QStringLiteral("書") : QString::fromUtf8(side[row]);
    if (row == 1) {
        switch (col) {
            case 1:
                return Text(job_.GetTotalWithTaxText());
            case 2:
                return Text(job_.GetAmountText());
            case 3:
                return Text(job_.GetContractTaxText());
        }
        return {};
    }
    // Turns the row into the line within its block: row 5 gives 0, row 6 gives 1 and row 7 gives
    // 2.
    const int line = (row - 2) % 3;  // before, of, including the month
    if (col == 1)
        return QString::fromUtf8(when[line]);
    // The first line of a block is the running figure of the month before. For month 0 this asks
    // for month -1, so the getters of running figures have to accept that.
    const int month = line == 0 ? m - 1 : m;
    if (row <= 4)
        return Text(col == 2 ? (line == 1 ? job_.GetMonthAmountText(m) : job_.GetCumulativeAmountText(month))
                             : (line == 1 ? job_.GetMonthTaxText(m) : job_.GetCumulativeTaxText(month)));
    // Column 2 puts the amount withheld this month between the balances before and after it.
    // Column 3 has a figure on the month's line only.
    if (row <= 7) {
        if (col == 2)
            return Text(line == 1 ? job_.GetWithheldText(m) : job_.GetRetentionBalanceText(month));
        if (line == 1)
            return (editing ? QString() : kReleasedCaption) + Text(job_.GetReleasedText(m));
        return {};
    }
    if (col == 2)
        return Text(line == 1 ? job_.GetBillText(m) : job_.GetCumulativeBilledText(month));
    // The tax is the same as in rows 2 to 4, so a tax typed in row 9 shows in row 3 as well.
    return Text(line == 1 ? job_.GetMonthTaxText(m) : job_.GetCumulativeTaxText(month));
}

void TSyogenDialog::ContractCellCommit(int col, int row, const QString& text)
{
    // A cut sends every selected cell here, so the cells that only show a figure must be turned
    // away first.
    if (!ContractCellEditable(col, row))
        return;
    // Money is rounded to the yen as in the page's fields.
    const std::optional<double> value = CellMoney(text);
    if (value) {
        // After the test above only three cells are left, so the last branch can only be row 9,
        // column 3, the month's tax.
        if (row == 6 && col == 2)
            job_.SetWithheld(FMonth, *value);
        else if (row == 6)
            job_.SetReleased(FMonth, *value);
        else
            job_.SetMonthTax(FMonth, *value);
    }
    // Runs for a refused text too: the grid is repainted with the figure still in the job before
    // the message opens.
    Recalculated();
    if (!value)
        TellRefusal(text);
}

// Null when the month has no table. Callers must test for that: the grid then shows empty cells
// and takes no entry.
TKanjyoNode* TSyogenDialog::MonthTable() const
{
    return KanjyoNodeOfMonth(job_.Kanjyos, FMonth);
}

QString TSyogenDialog::AccountCellText(int col, int row, bool editing) const
{
    const int i = row - kFixedRows;
    const TKanjyoNode* table = MonthTable();
    // The row after the last line is let through here, but not in AccountCellCommit, because the
    // total is shown and never written.
    if (i < 0 || i > TKanjyoNode::kRows || !table)
        return {};
    if (i == TKanjyoNode::kRows) {
        // The total is added up afresh for each drawing and kept nowhere, so it follows every
        // change of an amount. A total of 0 leaves its cell empty, as an amount of 0 does in the
        // lines above.
        double total = 0;
        for (double amount : table->Amount)
            total += amount;
        if (col == 6)
            return QStringLiteral("　　合計");
        return col == 7 && total != 0 ? Text(FormatFloat(kAccountAmountFormat, total)) : QString();
    }
    const auto r = static_cast<size_t>(i);
    switch (col) {
        case 0:
            return QString::number(i + 1);
        case 1:
            return Text(table->WorkTypeCode[r]);
        case 2:
            return Text(table->AccountCode[r]);
        case 3:
            return Text(table->AccountName[r]);
        case 4:
            return Text(table->BearerCode[r]);
        case 5:
            return Text(table->BearerName[r]);
        case 6:
            return Text(table->Description[r]);
        case 7:
            // A cell showing no amount opens empty: what is typed after F2
            // is the whole figure.
            if (table->Amount[r] == 0)
                return {};
            return Text(FormatFloat(editing ? "" : kAccountAmountFormat, table->Amount[r]));
        default:
            return {};
    }
}

// Writes one cell into the month's table. It repaints only this grid and needs no Recalculated,
// since the other displays of the dialog take nothing from the account table.
void TSyogenDialog::AccountCellCommit(int col, int row, const QString& text)
{
    const int i = row - kFixedRows;
    TKanjyoNode* table = MonthTable();
    if (i < 0 || i >= TKanjyoNode::kRows || !table)
        return;
    const auto r = static_cast<size_t>(i);
    const std::string typed = Cp932Safe(text.toStdString());
    bool refused = false;
    switch (col) {
        case 1:
            table->WorkTypeCode[r] = typed;
            break;
        case 2:
            table->AccountCode[r] = typed;
            // A typed code also fills the name beside it from the code table; an unknown code
            // leaves the name as it was. Emptying the code looks nothing up and keeps the name,
            // which can be cleared in its own column.
            if (!typed.empty())
                table->AccountName[r] = ReadKamokuName(Text(typed), Text(table->AccountName[r])).toStdString();
            break;
        case 3:
            table->AccountName[r] = typed;
            break;
        case 4:
            table->BearerCode[r] = typed;
            // The bearer's code works like the account code above, with the names of its own
            // section.
            if (!typed.empty())
                table->BearerName[r] = ReadFutansakiName(Text(typed), Text(table->BearerName[r])).toStdString();
            break;
        case 5:
            table->BearerName[r] = typed;
            break;
        case 6:
            table->Description[r] = typed;
            break;
        case 7:
            // A refusal is only noted here. The grid is repainted first, with the old amount, and
            // the message comes after it.
            if (const std::optional<double> value = CellMoney(text))
                table->Amount[r] = *value;
            else
                refused = true;
            break;
        default:
            break;
    }
    VRGrid2->InvalidateGrid();
    if (refused)
        TellRefusal(text);
}

// ---- loading and storing ----

bool TSyogenDialog::Execute(int month)
{
    // The month is loaded before the dialog opens, so showEvent only has to place the grids and go
    // to the first page. The result is true however the dialog is closed, and what was stored is
    // in the job by then.
    SetMonth(month);
    exec();
    return true;
}

// The month is clamped first because the loading and the grid rows both count from it. Loading
// replaces what the fields show with the values of the new month, so anything typed that should
// stay has to go through StoreToDocument before this is called.
void TSyogenDialog::SetMonth(int month)
{
    FMonth = ClampBillingMonth(month);
    LoadFromDocument();
    ShowMonthRow();
}

void TSyogenDialog::ShowMonthRow()
{
    DekidakaGrid->SetRowCount(kFixedRows + kMonthCount);
    // Keeps up to five earlier months in view above the current one. For month 8 the top row is 1
    // + 3 = 4 and the month itself stands in row 9; months 0 to 5 start at row 1.
    DekidakaGrid->SetTopRow(kFixedRows + std::max(0, FMonth - 5));
    DekidakaGrid->MoveToCell(1, kFixedRows + FMonth);
}

void TSyogenDialog::LoadFromDocument()
{
    // While this is set, MoneyFieldExit and MainTaxEditExit store nothing, so filling the fields
    // cannot write half-loaded values into the job.
    loading_ = true;
    const SyogenCoverFields f = LoadCoverFields(job_, FMonth);
    EdSeikyuNo->setText(Text(f.billNumber));
    EdKojiCode->setText(Text(f.constructionCode));
    // A stored number that is no valid date is treated like a missing one. The picker cannot be
    // empty, so it gets today's date, and the ticked box is what says that the date is missing.
    const bool blank = f.contractDate == 0 || !IsValidDateTime(f.contractDate);
    if (blank) {
        DateTimePicker->setDate(QDate::currentDate());
    } else {
        const std::chrono::year_month_day day = ToYearMonthDay(f.contractDate);
        DateTimePicker->setDate(QDate(static_cast<int>(day.year()),
                                      static_cast<int>(static_cast<unsigned>(day.month())),
                                      static_cast<int>(static_cast<unsigned>(day.day()))));
    }
    // The box has to be set before DateTimePickerChange runs, which reads it to decide whether the
    // era label shows a date.
    cbKeiyakuDateWhite->setChecked(blank);
    DateTimePicker->setEnabled(!blank);
    DateTimePickerChange();
    EdSagyosyo->setText(Text(f.workSite));
    CSpinEdit->setValue(f.billSequence);
    EdKojiName->setText(Text(f.constructionName));
    EdTorihikiCode->setText(Text(f.tradeCode));
    EdTyumonNo->setText(Text(f.orderNumber));
    EdTorokuNo->setText(Text(f.registrationNumber));
    ReAddress->clear();
    // A company block the editor cannot read stays in the job as it is
    // unless something is typed over it.
    unreadCompany_.clear();
    // A text in unreadCompany_ means that SetRtf refused the block. StoreToDocument looks at it to
    // decide what goes back into the job.
    if (!f.companyRtf.empty() && !ReAddress->SetRtf(f.companyRtf))
        unreadCompany_ = f.companyRtf;
    // Filling the editor may count as a change. Clearing the mark here makes isModified mean that
    // the user has edited the text since loading.
    ReAddress->document()->setModified(false);
    loading_ = false;
    // Recomputes the job and fills the figures. The columns are fitted after it because their
    // widths depend on the recomputed texts.
    Recalculated();
    FitFigureColumns();
}

void TSyogenDialog::Recalculated()
{
    // Only the figures follow: what is typed on the other pages and not
    // yet written by OK stays as typed.
    const int m = FMonth;
    // The job is recomputed before any getter is asked, since a changed tax or retention also
    // moves the sums and balances shown below.
    job_.Recompute();
    DekidakaEdit->setText(NumberText(job_.GetMonthAmountText(m)));
    TaxEdit->setText(NumberText(job_.GetMonthTaxText(m)));
    HoryuEdit->setText(NumberText(job_.GetWithheldText(m)));
    ShiharaiEdit->setText(NumberText(job_.GetBillText(m)));
    ShiharaiTaxEdit->setText(NumberText(job_.GetBillWithTaxText(m)));
    // The spin box takes whole percents from 0 to 99, so a rate of 8.4 shows as 8. setValue does
    // not emit editingFinished, so showing the rate stores nothing.
    MainTaxEdit->setValue(static_cast<int>(std::lround(std::clamp(job_.TaxRate, 0.0, 99.0))));
    LbYear->setText(Text(job_.MonthCaption(m)) + QStringLiteral("分"));
    LbSeikyu->setText(Text(job_.GetBillWithTaxText(m)));
    MonthChangeBtn->setText(Text(job_.MonthCaption(m)));
    // The grids read the job when they draw, so a repaint is all they need.
    for (TVRGrid* grid : {DekidakaGrid, VRGrid1, VRGrid2})
        grid->InvalidateGrid();
}

void TSyogenDialog::StoreToDocument()
{
    SyogenCoverFields f;
    f.billNumber = EdSeikyuNo->text().toStdString();
    f.constructionCode = EdKojiCode->text().toStdString();
    const QDate date = DateTimePicker->date();
    // The picker's date is always passed along; the ticked box turns it into 0.
    f.contractDate = ContractDateOnOk(
        cbKeiyakuDateWhite->isChecked(),
        ToDateTime(std::chrono::year{date.year()} / std::chrono::month{static_cast<unsigned>(date.month())} /
                   std::chrono::day{static_cast<unsigned>(date.day())}));
    f.workSite = EdSagyosyo->text().toStdString();
    f.billSequence = CSpinEdit->value();
    f.constructionName = EdKojiName->text().toStdString();
    f.tradeCode = EdTorihikiCode->text().toStdString();
    f.orderNumber = EdTyumonNo->text().toStdString();
    f.registrationNumber = EdTorokuNo->text().toStdString();
    // The editor's text is used unless an unreadable block is being kept and nothing was typed
    // over it. In that case the block goes back exactly as it was loaded.
    f.companyRtf = unreadCompany_.empty() || ReAddress->document()->isModified() ? ReAddress->Rtf() : unreadCompany_;
    StoreCoverFields(job_, FMonth, f);
}

void TSyogenDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Opens the contract grid on the month's withheld retention, the first of its cells that take
    // a value.
    VRGrid1->MoveToCell(2, 6);
    ShowMonthRow();
    // Each showing starts at the first page. When that page is current already, no currentChanged
    // comes, so the buttons are set by an explicit call.
    PageControl->setCurrentIndex(0);
    UpdateButtons();
}

void TSyogenDialog::UpdateButtons()
{
    const int index = PageControl->currentIndex();
    PreBtn->setEnabled(index > 0);
    NextBtn->setEnabled(index < PageControl->count() - 1);
}

void TSyogenDialog::DateTimePickerChange()
{
    // A ticked blank box empties the label, whatever date the picker still holds.
    LbKeiyakuDate->setText(cbKeiyakuDateWhite->isChecked() ? QString() : EraDateText(DateTimePicker->date()));
}

void TSyogenDialog::cbKeiyakuDateWhiteClick()
{
    const bool blank = cbKeiyakuDateWhite->isChecked();
    // The picker is disabled but keeps its date, so clearing the tick brings the same date back.
    DateTimePicker->setEnabled(!blank);
    DateTimePickerChange();
}

// Serves both editable amounts of the tax page: store writes an accepted figure, and stored reads
// back the text of that same figure for the month. A text of 1000.6 is stored as 1001, and
// Recalculated then shows the stored figure in the field.
void TSyogenDialog::MoneyFieldExit(TNumEdit* field, bool (TJQData::*store)(int32_t, double),
                                   std::string (TJQData::*stored)(int32_t) const)
{
    if (loading_)
        return;
    if (const std::optional<double> value = TypedMoney(field->text())) {
        (job_.*store)(FMonth, *value);
        Recalculated();
        return;
    }
    // A blank field only takes the stored figure back; a refused text says
    // why, as the grids' cells do.
    const QString text = field->text();
    // The typed text was saved just above because this line overwrites it and TellRefusal still
    // needs it. When the message opens and takes the focus, the field holds the stored figure
    // again and not the refused text.
    field->setText(NumberText((job_.*stored)(FMonth)));
    TellRefusal(text);
}

void TSyogenDialog::MainTaxEditExit()
{
    // A new rate changes no figure until a calculation runs.
    if (!loading_)
        job_.SetTaxRate(MainTaxEdit->value());
}

void TSyogenDialog::HoryukinButtonClick()
{
    // Goes to the prompt as the proposed rate and comes back as what the user entered.
    QString text = QStringLiteral("10");
    // Cancel computes nothing.
    if (!Services().inputFigure || !Services().inputFigure(this, QStringLiteral("保留金の率(%)の入力"),
                                                           QStringLiteral("保留金の率（パーセント）"), text))
        return;
    double rate = 0;
    const QString refusal = RetentionRateRefusal(text, rate);
    if (!refusal.isEmpty()) {
        // A refused rate ends the command with its message; neither the job nor the fields have
        // changed by then.
        Services().messageBox(this, refusal, QString(), QMessageBox::NoIcon);
        return;
    }
    // The rate is passed on in percent, so 10 means ten percent, and the check above has held it
    // between 1 and 12.
    job_.ComputeRetention(FMonth, rate);
    Recalculated();
}

void TSyogenDialog::OutputCover(bool preview)
{
    // The report is made from the job and not from the fields, so the fields are stored first.
    // They stay stored even if the dialog is then closed without OK.
    StoreToDocument();
    PrintRequest request;
    request.form = PrintForm::InvoiceCover;
    request.month = FMonth;
    request.blank = HakushiCheck->isChecked();
    if (Services().outputReport)
        Services().outputReport(this, job_, request, preview);
}

}  // namespace jq
