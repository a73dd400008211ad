/*
 * Shows the cover of an estimate in a modal dialog for editing and hands it on for preview or
 * printing. Data passes through HyoushiValues in both directions: LoadHyoushiValues and
 * StoreHyoushiValues translate between the document and plain values, SetValues and Values between
 * those and the widgets. The constructor only builds and connects the widgets; the contents arrive
 * when Execute calls LoadFromDocument. They go back to the document on OK, and also before each
 * preview or print, because the report is made from the document. Throughout, a date of 0 means
 * "not given" and is held in a picker as kNoDate.
 */
#include "THyoushiDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

#include "AppPaths.h"
#include "DateTime.h"
#include "EstimateCover.h"
#include "DialogButtons.h"
#include "HelpFile.h"
#include "NumberEntry.h"
#include "OpeningSize.h"
#include "RichTextEditor.h"
#include "TFigureLabel.h"
#include "TJQData.h"
#include "TKensetsuKyokaTypeDialog.h"
#include "TWindowServices.h"
#include "YearMonth.h"

namespace jq {

namespace {

// Must stay both the minimum of the pickers and the origin of the day count, since
// CoverPickerDate, CoverDateValue and the blank boxes all take it for the date not given.
const QDate kNoDate(1899, 12, 30);  // the date value 0
const QString kCompanyFile = QStringLiteral("form_Seikyu_CompanyName.rtt");

// The empty first entry lets the user take the choice back.
const QStringList& IssuerEntries()
{
    static const QStringList entries = {QString(), QStringLiteral("大臣"), QStringLiteral("知事")};
    return entries;
}

// The dash belongs to the entry, so it is stored with the text: the document holds "特－", not "特".
const QStringList& ClassEntries()
{
    static const QStringList entries = {QString(), QStringLiteral("特－"), QStringLiteral("般－")};
    return entries;
}

// The document's plain texts are UTF-8 in std::string; Text and Utf8 are the two directions of the
// one conversion.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// Makes a picker that can look empty. Qt shows the special text only while the date equals the
// minimum, so the minimum has to be kNoDate, and the text is a space because an empty one would
// switch the feature off.
QDateEdit* DatePicker(QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    picker->setMinimumDate(kNoDate);
    // The date not given shows nothing rather than the calendar's day zero.
    picker->setSpecialValueText(QStringLiteral(" "));
    picker->setDate(kNoDate);
    picker->setMinimumWidth(130);
    MarkNumberEntry(picker);
    return picker;
}

// The caption is read as UTF-8 whatever the system's code page; a line break in it gives a label
// of two lines.
QLabel* Caption(const char* text, QWidget* parent)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

// Selects the text in a fixed list, even one the list does not know. The box is refilled each
// time, so a foreign entry from an earlier load does not linger. With the three issuer entries,
// "知事" gives index 2, while an unknown text is appended and gives index 3, so findText does not
// miss.
void SetListText(QComboBox* box, const QStringList& entries, const QString& text)
{
    box->clear();
    box->addItems(ListEntriesWith(entries, text));
    box->setCurrentIndex(box->findText(text));
}

// A row of fields side by side, optionally pushed to the left.
QHBoxLayout* Fields(std::initializer_list<QWidget*> widgets, bool stretch = false)
{
    // The layout has no owner until the caller adds it to another one; the widgets already belong
    // to the page.
    auto* box = new QHBoxLayout;
    for (QWidget* w : widgets)
        box->addWidget(w);
    if (stretch)
        box->addStretch(1);
    return box;
}

// One half of the cover's page, filled row by row: a caption, its fields.
struct FormHalf {
    // Parent of the captions that Line makes.
    QWidget* page;
    QGridLayout* grid;
    // The next free row. Code that places widgets in the grid without Line must advance it itself,
    // or the next row lands on top of them.
    int row = 0;

    // Puts the caption in column 0 and the fields in column 1. The row is advanced only by the
    // second call, so both share it.
    void Line(const char* caption, QLayout* fields)
    {
        grid->addWidget(Caption(caption, page), row, 0);
        grid->addLayout(fields, row++, 1);
    }
};

QDate CurrentDate()
{
    return QDate::currentDate();
}

}  // namespace

// Turns a document date into the day a picker shows; 0 and values outside the valid range become
// the empty picker. For example 45292 is 2024-01-01, and CoverDateValue turns that day back into
// 45292.
QDate CoverPickerDate(double date)
{
    if (date == 0 || !IsValidDateTime(date))
        return kNoDate;
    const auto day = ToYearMonthDay(date);
    // The chrono month and day convert to unsigned only, hence the two casts to reach the int of
    // QDate.
    return QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                 static_cast<int>(static_cast<unsigned>(day.day())));
}

// Counts whole days from kNoDate, so a time of day in the document's value does not survive a trip
// through the picker. The empty picker and anything before it give 0, never a negative number.
double CoverDateValue(const QDate& shown)
{
    if (!shown.isValid() || shown <= kNoDate)
        return 0;
    return static_cast<double>(kNoDate.daysTo(shown));
}

// Gives the date with its era year, or an empty text when there is no date or no era caption for
// it.
QString CoverEraDate(const QDate& date)
{
    if (!date.isValid() || date <= kNoDate)
        return {};
    const std::chrono::year_month_day day{std::chrono::year{date.year()},
                                          std::chrono::month{static_cast<unsigned>(date.month())},
                                          std::chrono::day{static_cast<unsigned>(date.day())}};
    const std::string year = EraYearCaption(day);
    if (year.empty())
        return {};
    // The arg calls bind to the month and day pattern alone, before the year is put in front. For
    // 1 May that part is "5月1日", without leading zeros.
    return QString::fromStdString(year) + QStringLiteral("%1月%2日").arg(date.month()).arg(date.day());
}

// Keeps the order of the entries and appends the text only when it is not among them, so nothing
// is listed twice.
QStringList ListEntriesWith(const QStringList& entries, const QString& text)
{
    QStringList all = entries;
    if (!all.contains(text))
        all.append(text);
    return all;
}

// The two date blanks are not stored but derived from the dates. The works dates count as blank
// only when both are 0: with a start of 45292 and a completion of 0 the box stays clear and only
// the second picker is empty. The permit's blank is a stored flag of its own.
HyoushiValues LoadHyoushiValues(const TJQData& job)
{
    HyoushiValues v;
    v.tradeCode = Text(job.TradeCode);
    v.constructionName = Text(job.ConstructionName);
    v.workSite = Text(job.WorkSite);
    v.startDate = job.StartDate;
    v.completionDate = job.CompletionDate;
    v.worksDatesBlank = job.StartDate == 0 && job.CompletionDate == 0;
    v.conditions = job.EstimateConditions;
    v.contents = job.EstimateContents;
    v.address = job.Address;
    v.telephone = Text(job.Telephone);
    v.personInCharge = Text(job.PersonInCharge);
    v.permitIssuer = Text(job.PermitIssuer);
    v.permitClass = Text(job.PermitClass);
    v.permitClassNumber = Text(job.PermitClassNumber);
    v.permitNumber = Text(job.PermitNumber);
    v.permitValidFrom = job.PermitValidFrom;
    v.permitValidTo = job.PermitValidTo;
    v.permitTypes = Text(job.PermitTypes);
    v.registrationNumber = Text(job.RegistrationNumber);
    v.permitBlank = job.PermitBlank;
    v.estimateDate = job.EstimateDate;
    v.estimateDateBlank = job.EstimateDate == 0;
    v.socialInsurance = Text(job.SocialInsurance);
    return v;
}

// Writes a ticked date blank as 0, from which LoadHyoushiValues derives the tick again. The permit
// is treated differently: its fields are stored as they stand beside the flag, so they come back
// when the blank is taken off. The cover is gathered first and handed to the document in one call.
void StoreHyoushiValues(const HyoushiValues& v, TJQData& job)
{
    TEstimateCover cover;
    cover.TradeCode = Utf8(v.tradeCode);
    cover.ConstructionName = Utf8(v.constructionName);
    cover.WorkSite = Utf8(v.workSite);
    cover.StartDate = v.worksDatesBlank ? 0 : v.startDate;
    cover.CompletionDate = v.worksDatesBlank ? 0 : v.completionDate;
    cover.EstimateConditions = v.conditions;
    cover.EstimateContents = v.contents;
    cover.Address = v.address;
    cover.Telephone = Utf8(v.telephone);
    cover.PersonInCharge = Utf8(v.personInCharge);
    cover.PermitIssuer = Utf8(v.permitIssuer);
    cover.PermitClass = Utf8(v.permitClass);
    cover.PermitClassNumber = Utf8(v.permitClassNumber);
    cover.PermitNumber = Utf8(v.permitNumber);
    cover.PermitValidFrom = v.permitValidFrom;
    cover.PermitValidTo = v.permitValidTo;
    cover.PermitTypes = Utf8(v.permitTypes);
    cover.RegistrationNumber = Utf8(v.registrationNumber);
    cover.PermitBlank = v.permitBlank;
    cover.EstimateDate = v.estimateDateBlank ? 0 : v.estimateDate;
    cover.SocialInsurance = Utf8(v.socialInsurance);
    job.SetEstimateCover(cover);
}

// The font is set before BuildForm because widgets inherit it as they are made and BuildLeftHalf
// measures a label's width with it. The size is worked out last, since it needs the finished page
// and the scroll_ that BuildBar sets.
THyoushiDialog::THyoushiDialog(TJQData& job, const WindowContext& context, QWidget* owner)
    : QDialog(owner), WithWindowContext(context), job_(job)
{
    setObjectName(QStringLiteral("HyoushiDialog"));
    setWindowTitle(QStringLiteral("見積書表紙"));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(10);
    setFont(font);
    BuildForm();
    // Sizeable, opening as large as its content where the screen allows.
    resize(OpeningSize(*this, *scroll_));
}

// The order of the steps matters: the left half makes the revision's amounts that the right half
// places, and ConnectControls needs every widget to exist. The order of creation is also Qt's
// default focus order.
void THyoushiDialog::BuildForm()
{
    auto* scroll = new QScrollArea(this);
    // The page follows the width of the dialog and scrolls only when it cannot shrink further.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* pageLayout = new QVBoxLayout(page);
    BuildHeading(page, pageLayout);

    // Two halves as on the printed cover: the job, its dates, the estimate
    // and its terms on the left; the claimant, the permit and the revision
    // on the right.
    auto* halves = new QHBoxLayout;
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    left->setColumnStretch(1, 1);
    right->setColumnStretch(1, 1);
    halves->addLayout(left, 1);
    halves->addSpacing(16);
    halves->addLayout(right, 1);
    pageLayout->addLayout(halves, 1);
    QGridLayout* revisionAmounts = BuildLeftHalf(page, left);
    BuildRightHalf(page, right, revisionAmounts);

    BuildBar(scroll);
    ConnectControls();
}

// The addressee, the date and the greeting.
void THyoushiDialog::BuildHeading(QWidget* page, QVBoxLayout* pageLayout)
{
    auto* addressee = new QLabel(QStringLiteral("(株)ケルドラン組殿"), page);
    QFont large = addressee->font();
    large.setPointSize(14);
    large.setBold(true);
    addressee->setFont(large);
    auto* top = new QHBoxLayout;
    dpMitsumoriDate = DatePicker(page);
    cbMitsumoriDateWhite = new QCheckBox(QStringLiteral("白紙"), page);
    top->addWidget(addressee);
    top->addStretch(1);
    top->addWidget(Caption("日付", page));
    top->addWidget(dpMitsumoriDate);
    top->addWidget(cbMitsumoriDateWhite);
    pageLayout->addLayout(top);
    pageLayout->addWidget(Caption("下記の通り見積り申し上げます。", page));
}

// The job, its dates, the estimate's amounts and its terms. Both amount
// boxes are made here, next to each other in the focus order; the
// revision's is handed back for the right half.
QGridLayout* THyoushiDialog::BuildLeftHalf(QWidget* page, QGridLayout* grid)
{
    FormHalf left{page, grid};
    edCode = new QLineEdit(page);
    left.Line("弊社コードNo", Fields({edCode}));
    edKojimei = new QLineEdit(page);
    left.Line("工事名", Fields({edKojimei}));
    edSaGyosyo = new QLineEdit(page);
    left.Line("作業所名", Fields({edSaGyosyo, Caption("作業所", page)}));

    dpTykko = DatePicker(page);
    dtpSyunko = DatePicker(page);
    // Both labels start empty; UpdateEraLabels fills them from the pickers beside them.
    Label14 = new QLabel(page);
    Label15 = new QLabel(page);
    // Room for the longest era date, so the row does not jump.
    for (QLabel* era : {Label14, Label15})
        era->setMinimumWidth(era->fontMetrics().horizontalAdvance(QStringLiteral("令和 88年88月88日")));
    cbYearWhite = new QCheckBox(QStringLiteral("日付を白紙にする"), page);
    left.Line("着工年月日", Fields({dpTykko, Label14}, true));
    left.Line("竣工年月日", Fields({dtpSyunko, Label15}, true));
    // This box has no caption, so it bypasses Line and advances the row here.
    grid->addWidget(cbYearWhite, left.row++, 1);

    // Amounts: the estimate on the left, the revision on the right.
    const char* boxCaptions[2][3] = {{"見積金額", "消費税", "合計"}, {"改定金額", "消費税", "合計"}};
    // The first index is the box, 0 for the estimate and 1 for the revision; the second is amount,
    // tax and total. LoadFromDocument fills amounts_ by the same indices, so the captions must
    // keep this order. The second grid has no owner until BuildRightHalf adds it to its own.
    QGridLayout* amountGrids[2] = {new QGridLayout, new QGridLayout};
    for (int box = 0; box < 2; ++box) {
        for (int which = 0; which < 3; ++which) {
            amounts_[box][which] = new TFigureLabel(page);
            amounts_[box][which]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            amounts_[box][which]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            amounts_[box][which]->setMinimumWidth(150);
            amountGrids[box]->addWidget(Caption(boxCaptions[box][which], page), which, 0);
            amountGrids[box]->addWidget(amounts_[box][which], which, 1);
            amountGrids[box]->addWidget(Caption("円", page), which, 2);
        }
        // Column 3 holds nothing and takes the spare width, which keeps the yen sign next to its
        // figure.
        amountGrids[box]->setColumnStretch(3, 1);
    }
    grid->addLayout(amountGrids[0], left.row++, 0, 1, 2);

    // Takes the editor by reference to the member pointer, so the call itself sets the member. The
    // row is advanced only in the last statement, after caption and editor have used it; the
    // stretch gives these boxes a share of the spare height.
    const auto richLine = [&](QLabel* caption, RichTextEditor*& editor) {
        editor = new RichTextEditor(page);
        editor->setMinimumHeight(56);
        grid->addWidget(caption, left.row, 0, Qt::AlignTop);
        grid->addWidget(editor, left.row, 1);
        grid->setRowStretch(left.row++, 1);
    };
    Label13 = Caption("支払い条件", page);
    richLine(Label13, reMitsumoriJyoken);
    richLine(Caption("見積り内容\n見積り条件", page), reMitsumoriNaiyo);
    return amountGrids[1];
}

// The company block and its buttons, the contact, the building permit,
// the invoice registration, the insurance and the revision's amounts.
void THyoushiDialog::BuildRightHalf(QWidget* page, QGridLayout* grid, QGridLayout* revisionAmounts)
{
    FormHalf right{page, grid};
    reAddress = new RichTextEditor(page);
    reAddress->setMinimumHeight(96);
    FontButton = new QPushButton(QStringLiteral("Ａ"), page);
    FontButton->setToolTip(QStringLiteral("ﾌｫﾝﾄ"));
    CompanySaveBtn = new QPushButton(QStringLiteral("保存"), page);
    CompanySaveBtn->setToolTip(QStringLiteral("会社名をファイルに保存"));
    CampanyOpenBtn = new QPushButton(QStringLiteral("読込"), page);
    CampanyOpenBtn->setToolTip(QStringLiteral("会社名をファイルから読み取る"));
    dxfColorButton1 = new QPushButton(QStringLiteral("会社名の書き方"), page);
    auto* company = new QGridLayout;
    company->addWidget(reAddress, 0, 0, 1, 3);
    company->addWidget(FontButton, 1, 0);
    company->addWidget(CompanySaveBtn, 1, 1);
    company->addWidget(CampanyOpenBtn, 1, 2);
    company->addWidget(dxfColorButton1, 2, 0, 1, 3);
    grid->addWidget(Caption("住所会社名", page), right.row, 0, Qt::AlignTop);
    grid->addLayout(company, right.row, 1);
    grid->setRowStretch(right.row++, 1);

    edTel = new QLineEdit(page);
    edTanto = new QLineEdit(page);
    // The stretches count the widgets in the row: 0 is the telephone and 2 the person in charge,
    // with the caption between them at 1.
    auto* contact = Fields({edTel, Caption("担当者", page), edTanto});
    contact->setStretch(0, 1);
    contact->setStretch(2, 1);
    right.Line("電話", contact);

    // The building permit.
    cbKyoka1 = new QComboBox(page);
    cbKyoka2 = new QComboBox(page);
    EdKyoka3 = new QLineEdit(page);
    EdKyoka4 = new QLineEdit(page);
    cbKyokaWhite = new QCheckBox(QStringLiteral("白紙"), page);
    EdKyoka3->setFixedWidth(48);
    EdKyoka4->setMinimumWidth(80);
    auto* permit = Fields({cbKyoka1, Caption("許可", page), cbKyoka2, EdKyoka3, Caption("第", page), EdKyoka4,
                           Caption("号", page), cbKyokaWhite});
    // Index 5 is EdKyoka4, counting the captions too; a widget added before it shifts the number.
    permit->setStretch(5, 1);
    right.Line("建設業許可番号", permit);

    dtKyokaFrom = DatePicker(page);
    dtKyokaTo = DatePicker(page);
    right.Line("許可の有効期間", Fields({dtKyokaFrom, Caption("～", page), dtKyokaTo}, true));

    mmKyokaType = new QPlainTextEdit(page);
    mmKyokaType->setFixedHeight(48);
    // Tab moves on to the next field instead of being typed into the text.
    mmKyokaType->setTabChangesFocus(true);
    KyokaSelectBtn = new QPushButton(QStringLiteral("選択"), page);
    auto* types = Fields({mmKyokaType, KyokaSelectBtn});
    types->setAlignment(KyokaSelectBtn, Qt::AlignTop);
    grid->addWidget(Caption("建設業の種類", page), right.row, 0, Qt::AlignTop);
    grid->addLayout(types, right.row++, 1);

    EdTorokuNo = new QLineEdit(page);
    // The T is only a caption; Values reads the field without it.
    right.Line("適格請求書発行\n事業者登録番号", Fields({Caption("T", page), EdTorokuNo}));

    SyakaiHokenComboBox = new QComboBox(page);
    // Being editable, this box takes any text through setCurrentText and needs no ListEntriesWith,
    // unlike the two permit boxes.
    SyakaiHokenComboBox->setEditable(true);
    SyakaiHokenComboBox->addItems({QString(), QStringLiteral("あり"), QStringLiteral("なし")});
    right.Line("労働保険・社会保険加入", Fields({SyakaiHokenComboBox}, true));
    grid->addLayout(revisionAmounts, right.row++, 0, 1, 2);
}

// The bottom bar under the scrolled page.
void THyoushiDialog::BuildBar(QScrollArea* scroll)
{
    // Runs after both halves, so the buttons of the page exist as well when GiveNoButtonEnter is
    // given the dialog.
    HelpBtn = NewHelpButton(QStringLiteral("？"), this);
    HelpBtn->setToolTip(QStringLiteral("ﾍﾙﾌﾟ"));
    HakushiCheck = new QCheckBox(QStringLiteral("白紙"), this);
    PreViewBtn = new QPushButton(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), this);
    PrintBtn = new QPushButton(QStringLiteral("印刷"), this);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    Button2 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    // Enter belongs to the fields and the rich-text boxes: no button of the
    // cover, on its pages or in its bar, is pressed by it.
    GiveNoButtonEnter(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(HelpBtn);
    bar->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{HakushiCheck, PreViewBtn, PrintBtn, OkBtn, Button2})
        bar->addWidget(w);
    // The bar lies outside the scroll area and stays in view however far the page is scrolled.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(bar);
    scroll_ = scroll;
}

// The two date blanks use clicked, which Qt emits for the user's action but not for setChecked.
// With toggled, loading the values could run their handlers and replace the loaded dates. The
// permit's blank may use toggled because its handler only enables or disables fields.
void THyoushiDialog::ConnectControls()
{
    for (QDateEdit* picker : {dpTykko, dtpSyunko, dtKyokaFrom, dtKyokaTo})
        connect(picker, &QDateEdit::dateChanged, this, &THyoushiDialog::UpdateEraLabels);
    connect(cbYearWhite, &QCheckBox::clicked, this, &THyoushiDialog::cbYearWhiteClick);
    connect(cbMitsumoriDateWhite, &QCheckBox::clicked, this, &THyoushiDialog::cbMitsumoriDateWhiteClick);
    connect(cbKyokaWhite, &QCheckBox::toggled, this, &THyoushiDialog::cbKyokaWhiteClick);
    // The types text goes in and comes out through the same string; the field is rewritten only
    // when the picker reports a choice.
    connect(KyokaSelectBtn, &QPushButton::clicked, this, [this] {
        QString text = mmKyokaType->toPlainText();
        if (SelectKyokaTypes(text))
            mmKyokaType->setPlainText(text);
    });
    connect(FontButton, &QPushButton::clicked, reAddress, &RichTextEditor::ChooseFont);
    // Saving and reading concern the address box alone and suggest the same folder and file name;
    // the document learns of a text read in only when the cover is stored.
    connect(CompanySaveBtn, &QPushButton::clicked, this,
            [this] { SaveRichTextFile(*reAddress, this, UserDataFolder(), kCompanyFile); });
    connect(CampanyOpenBtn, &QPushButton::clicked, this,
            [this] { OpenRichTextFile(*reAddress, this, UserDataFolder(), kCompanyFile); });
    connect(dxfColorButton1, &QPushButton::clicked, this, [this] { OpenHelp(this, kCompanyHelpContext); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { OpenHelp(this, kHelpContext); });
    connect(PreViewBtn, &QPushButton::clicked, this, [this] { OutputCover(false); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { OutputCover(true); });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// True only after OK. False does not mean that the document is unchanged, since a preview or print
// before the cancel has already stored the cover.
bool THyoushiDialog::Execute()
{
    LoadFromDocument();
    if (exec() != QDialog::Accepted)
        return false;
    StoreToDocument();
    return true;
}

// The amounts are for display only: they are not part of HyoushiValues and are not written back.
void THyoushiDialog::LoadFromDocument()
{
    SetValues(LoadHyoushiValues(job_));
    const CoverAmounts amounts = CoverAmountsOf(job_);
    for (int which = 0; which < 3; ++which) {
        amounts_[0][which]->setText(Text(amounts.estimate[which]));
        amounts_[1][which]->setText(Text(amounts.revised[which]));
    }
}

void THyoushiDialog::StoreToDocument()
{
    StoreHyoushiValues(Values(), job_);
}

// Disabled fields are read like the others, so permit entries greyed out by their blank box are
// kept. An empty picker gives 0.
HyoushiValues THyoushiDialog::Values() const
{
    HyoushiValues v;
    v.tradeCode = edCode->text();
    v.constructionName = edKojimei->text();
    v.workSite = edSaGyosyo->text();
    v.startDate = CoverDateValue(dpTykko->date());
    v.completionDate = CoverDateValue(dtpSyunko->date());
    v.worksDatesBlank = cbYearWhite->isChecked();
    v.conditions = reMitsumoriJyoken->Rtf();
    v.contents = reMitsumoriNaiyo->Rtf();
    v.address = reAddress->Rtf();
    v.telephone = edTel->text();
    v.personInCharge = edTanto->text();
    v.permitIssuer = cbKyoka1->currentText();
    v.permitClass = cbKyoka2->currentText();
    v.permitClassNumber = EdKyoka3->text();
    v.permitNumber = EdKyoka4->text();
    v.permitValidFrom = CoverDateValue(dtKyokaFrom->date());
    v.permitValidTo = CoverDateValue(dtKyokaTo->date());
    v.permitTypes = mmKyokaType->toPlainText();
    v.registrationNumber = EdTorokuNo->text();
    v.permitBlank = cbKyokaWhite->isChecked();
    v.estimateDate = CoverDateValue(dpMitsumoriDate->date());
    v.estimateDateBlank = cbMitsumoriDateWhite->isChecked();
    v.socialInsurance = SyakaiHokenComboBox->currentText();
    return v;
}

// The checks set here do not run the click handlers of the date blanks, so the pickers are enabled
// or disabled by hand.
void THyoushiDialog::SetValues(const HyoushiValues& v)
{
    edCode->setText(v.tradeCode);
    edKojimei->setText(v.constructionName);
    edSaGyosyo->setText(v.workSite);
    dpTykko->setDate(CoverPickerDate(v.startDate));
    dtpSyunko->setDate(CoverPickerDate(v.completionDate));
    cbYearWhite->setChecked(v.worksDatesBlank);
    dpTykko->setEnabled(!v.worksDatesBlank);
    dtpSyunko->setEnabled(!v.worksDatesBlank);
    for (auto [editor, rtf] :
         {std::pair{reMitsumoriJyoken, &v.conditions}, {reMitsumoriNaiyo, &v.contents}, {reAddress, &v.address}}) {
        // Emptied first, so that the result does not depend on what the box held before.
        editor->clear();
        editor->SetRtf(*rtf);
    }
    edTel->setText(v.telephone);
    edTanto->setText(v.personInCharge);
    SetListText(cbKyoka1, IssuerEntries(), v.permitIssuer);
    SetListText(cbKyoka2, ClassEntries(), v.permitClass);
    EdKyoka3->setText(v.permitClassNumber);
    EdKyoka4->setText(v.permitNumber);
    dtKyokaFrom->setDate(CoverPickerDate(v.permitValidFrom));
    dtKyokaTo->setDate(CoverPickerDate(v.permitValidTo));
    mmKyokaType->setPlainText(v.permitTypes);
    EdTorokuNo->setText(v.registrationNumber);
    cbKyokaWhite->setChecked(v.permitBlank);
    // Called directly because toggled is emitted only on a change: when the box is already clear
    // and the value is false, no signal would come.
    cbKyokaWhiteClick();
    dpMitsumoriDate->setDate(CoverPickerDate(v.estimateDate));
    cbMitsumoriDateWhite->setChecked(v.estimateDateBlank);
    dpMitsumoriDate->setEnabled(!v.estimateDateBlank);
    SyakaiHokenComboBox->setCurrentText(v.socialInsurance);
    // The setDate calls may have updated the labels while cbYearWhite still had its earlier state,
    // so they are set once more when all is in place.
    UpdateEraLabels();
}

bool THyoushiDialog::SelectKyokaTypes(QString& text)
{
    TKensetsuKyokaTypeDialog picker(this);
    return picker.Execute(text);
}

// Reads the check box as well as the dates, so it has to run after either of them changes.
void THyoushiDialog::UpdateEraLabels()
{
    const bool blank = cbYearWhite->isChecked();
    Label14->setText(blank ? QString() : CoverEraDate(dpTykko->date()));
    Label15->setText(blank ? QString() : CoverEraDate(dtpSyunko->date()));
}

// Ticking empties both pickers and unticking sets both to today; dates entered earlier are not
// brought back. A start of 2024-01-01 is therefore lost by ticking and unticking.
void THyoushiDialog::cbYearWhiteClick()
{
    const bool blank = cbYearWhite->isChecked();
    for (QDateEdit* picker : {dpTykko, dtpSyunko}) {
        picker->setDate(blank ? kNoDate : CurrentDate());
        picker->setEnabled(!blank);
    }
    // Needed for the case where setDate leaves the date as it was and Qt emits no dateChanged.
    UpdateEraLabels();
}

// Works like cbYearWhiteClick for the estimate's own date, which has no era label to refresh.
void THyoushiDialog::cbMitsumoriDateWhiteClick()
{
    const bool blank = cbMitsumoriDateWhite->isChecked();
    dpMitsumoriDate->setDate(blank ? kNoDate : CurrentDate());
    dpMitsumoriDate->setEnabled(!blank);
}

// Only greys the permit fields and leaves their contents, so unticking shows the same entries
// again.
void THyoushiDialog::cbKyokaWhiteClick()
{
    const bool enabled = !cbKyokaWhite->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbKyoka1, cbKyoka2, EdKyoka3, EdKyoka4, dtKyokaFrom, dtKyokaTo, mmKyokaType})
        w->setEnabled(enabled);
}

void THyoushiDialog::OutputCover(bool print)
{
    // The document keeps what the cover printed, even when the dialog is
    // cancelled afterwards.
    StoreToDocument();
    // The blank form is a matter of this output alone: HakushiCheck is not among the stored
    // values. The last argument is the reverse of print, so the preview button, which passes
    // false, hands on true.
    PrintRequest request;
    request.form = PrintForm::EstimateCover;
    request.blank = HakushiCheck->isChecked();
    Services().outputReport(this, job_, request, !print);
}

}  // namespace jq
