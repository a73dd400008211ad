/*
 * Leads the user through the pages for a new job, from start month, kind, template and tax rate to
 * ready, and then carries the choice out. Execute drives it all: it resets the pages through
 * FormShow, runs the dialog, and after acceptance either turns the open document into a change
 * contract or builds a new job. Page changes go through ShowPage, with NextPage and PreviousPage
 * working out the target, so the buttons and the step picture agree with the page. Creating the
 * new job and handing it over are left to the caller's hooks.
 */
#include "TFileNewDialog.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

#include "DocumentFiles.h"
#include "FileDialogColumns.h"
#include "HelpFile.h"
#include "NumberEntry.h"
#include "ProgramWindowContext.h"
#include "TJQData.h"
#include "TWaitCursor.h"
#include "TWindowServices.h"

namespace jq {

namespace {

// Indexed by the page constants, for both the page headings and the step list: a new page needs
// its entry here in the same position.
constexpr const char* kHeadings[] = {"開始年月", "書類の種類", "テンプレート", "消費税率", "準備完了"};
constexpr int kPictureWidth = 150;
constexpr int kPictureHeight = 300;

// A page: its heading, the header line and the explanation below it.
QWidget* NewPage(QStackedWidget* pages, int page, const char* header, std::initializer_list<const char*> explanation,
                 QVBoxLayout*& controls)
{
    auto* widget = new QWidget(pages);
    auto* layout = new QVBoxLayout(widget);
    auto* heading = new QLabel(QString::fromUtf8(kHeadings[page]), widget);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    auto* line = new QFrame(widget);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addWidget(new QLabel(QString::fromUtf8(header), widget));
    if (explanation.size() > 0) {
        QStringList lines;
        for (const char* text : explanation)
            lines << QString::fromUtf8(text);
        auto* note = new QLabel(lines.join(QLatin1Char('\n')), widget);
        note->setContentsMargins(12, 8, 0, 8);
        layout->addWidget(note);
    }
    // Handed back through the reference: the caller adds its input controls here, below the notes
    // and above the stretch that pushes everything to the top.
    controls = new QVBoxLayout;
    controls->setContentsMargins(12, 8, 0, 0);
    layout->addLayout(controls);
    layout->addStretch(1);
    // The stack appends when the index is past its end, so the pages must be made in the order of
    // their constants; otherwise CurrentPage would not give the constant.
    pages->insertWidget(page, widget);
    return widget;
}

// The steps down the left side, the current one marked; a step the chosen
// kind passes by is drawn faint.
QPixmap StepsPicture(int current, bool changeContract)
{
    QPixmap picture(kPictureWidth, kPictureHeight);
    picture.fill(QColor(0x00, 0x33, 0x66));
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    for (int page = 0; page < TFileNewDialog::kPageCount; ++page) {
        const QRect box(12, 24 + page * 52, kPictureWidth - 24, 36);
        const bool passed = changeContract && page == TFileNewDialog::kTemplatePage;
        if (page == current) {
            painter.setBrush(QColor(0xFF, 0xFF, 0xE0));
            painter.setPen(Qt::white);
            painter.drawRect(box);
            painter.setPen(Qt::black);
        } else {
            painter.setPen(passed ? QColor(0x66, 0x77, 0x88) : QColor(Qt::white));
        }
        painter.drawText(box.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::number(page + 1) + QStringLiteral(". ") + QString::fromUtf8(kHeadings[page]));
    }
    return picture;
}

QSpinBox* NewSpin(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(minimum, maximum);
    MarkNumberEntry(spin);
    return spin;
}

}  // namespace

TFileNewDialog::TFileNewDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FileNewDialog"));
    setWindowTitle(QStringLiteral("新規作成"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* body = new QHBoxLayout;
    layout->addLayout(body);
    StepPicture = new QLabel(this);
    StepPicture->setFixedSize(kPictureWidth, kPictureHeight);
    body->addWidget(StepPicture);
    // Only the buttons change pages: there is no tab row.
    PageControl = new QStackedWidget(this);
    PageControl->setFixedSize(420, kPictureHeight);
    body->addWidget(PageControl);

    QVBoxLayout* controls = nullptr;
    QWidget* page = NewPage(
        PageControl, kStartMonthPage, "開始年月を入力して下さい。",
        {"開始年月は出来高の発生する月です。", "ＪＱシステムはこの月より最大５年間使用することができます。"}, controls);
    auto* monthRow = new QHBoxLayout;
    YearSpin = NewSpin(page, "YearSpin", 1970, 2100);
    MonthSpin = NewSpin(page, "MonthSpin", 1, 12);
    monthRow->addWidget(YearSpin);
    monthRow->addWidget(new QLabel(QStringLiteral("年"), page));
    monthRow->addWidget(MonthSpin);
    monthRow->addWidget(new QLabel(QStringLiteral("月"), page));
    monthRow->addStretch(1);
    controls->addLayout(monthRow);
    Label5 = new QLabel(page);
    Label5->setObjectName(QStringLiteral("Label5"));
    controls->addWidget(Label5);
    // Both boxes are connected only now that Label5 exists, since YearSpinChange writes to it and
    // reads both boxes.
    connect(YearSpin, &QSpinBox::valueChanged, this, &TFileNewDialog::YearSpinChange);
    connect(MonthSpin, &QSpinBox::valueChanged, this, &TFileNewDialog::YearSpinChange);

    page = NewPage(PageControl, kKindPage, "書類の種類を選択して下さい。", {}, controls);
    TypeRadio = new QButtonGroup(this);
    NewRadio = new QRadioButton(QStringLiteral("新たに見積書から作成する。"), page);
    HenkoRadio = new QRadioButton(QStringLiteral("現データを元に変更契約書を作成する。"), page);
    TypeRadio->addButton(NewRadio, kNewEstimate);
    TypeRadio->addButton(HenkoRadio, kChangeContract);
    NewRadio->setChecked(true);
    controls->addWidget(NewRadio);
    controls->addWidget(HenkoRadio);
    auto* group = new QGroupBox(QStringLiteral("変更回数"), page);
    auto* groupRow = new QHBoxLayout(group);
    HenkoIndexSpin = NewSpin(group, "HenkoIndexSpin", 1, 100);
    HenkoIndexSpin->setValue(1);
    groupRow->addWidget(new QLabel(QStringLiteral("第"), group));
    groupRow->addWidget(HenkoIndexSpin);
    groupRow->addWidget(new QLabel(QStringLiteral("回 変更契約"), group));
    groupRow->addStretch(1);
    controls->addWidget(group);
    // This signal answers clicks only, not setChecked, so code that sets a radio button must see
    // to it that TypeRadioClick runs.
    connect(TypeRadio, &QButtonGroup::idClicked, this, &TFileNewDialog::TypeRadioClick);

    page = NewPage(
        PageControl, kTemplatePage, "参考とするデータを選択してください。 ",
        {"　まったく最初から項目を打ち込むのではなく、類似", "工事のデータを編集したほうが便利な場合があります。", "",
         "　その場合は、下記のボタンを押して、参考とするフ", "ァイルを選択してください。"},
        controls);
    BtReadFile = new QPushButton(QStringLiteral("他のファイルを参考とする"), page);
    BtReadFile->setObjectName(QStringLiteral("BtReadFile"));
    // The page change leaves the focus here: Enter still means 次へ.
    BtReadFile->setAutoDefault(false);
    controls->addWidget(BtReadFile, 0, Qt::AlignLeft);
    TemplateLabel = new QLabel(page);
    TemplateLabel->setWordWrap(true);
    controls->addWidget(TemplateLabel);
    connect(BtReadFile, &QPushButton::clicked, this, &TFileNewDialog::BtReadFileClick);

    page = NewPage(PageControl, kTaxPage, "消費税率を入力してください。",
                   {"消費税は、見積り作成時は、ここで入力された税", "率で自動的に計算されます。",
                    "請求書作成時は、自動計算されません。"},
                   controls);
    auto* taxRow = new QHBoxLayout;
    TaxEdit = new QDoubleSpinBox(page);
    TaxEdit->setObjectName(QStringLiteral("TaxEdit"));
    TaxEdit->setRange(0, 100);
    TaxEdit->setDecimals(1);
    // Set once here and not by FormShow, so a dialog used again keeps the rate last entered.
    TaxEdit->setValue(10);
    MarkNumberEntry(TaxEdit);
    taxRow->addWidget(new QLabel(QStringLiteral("消費税率"), page));
    taxRow->addWidget(TaxEdit);
    taxRow->addWidget(new QLabel(QStringLiteral("％"), page));
    taxRow->addStretch(1);
    controls->addLayout(taxRow);

    page = NewPage(PageControl, kReadyPage, "準備が完了しました。",
                   {"準備が完了しました。", "「準備完了」のボタンを押して下さい。"}, controls);
    OkBtn = new QPushButton(QStringLiteral("準備完了"), page);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    controls->addWidget(OkBtn, 0, Qt::AlignLeft);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    HelpBtn = new QToolButton(this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setText(QStringLiteral("?"));
    HelpBtn->setToolTip(QStringLiteral("ﾍﾙﾌﾟ"));
    BeforBtn = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    BeforBtn->setObjectName(QStringLiteral("BeforBtn"));
    NextBtn = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    NextBtn->setObjectName(QStringLiteral("NextBtn"));
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(HelpBtn);
    buttons->addStretch(1);
    buttons->addWidget(BeforBtn);
    buttons->addWidget(NextBtn);
    buttons->addSpacing(12);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(HelpBtn, &QToolButton::clicked, this, [this] { OpenHelp(this, kHelpContext); });
    connect(BeforBtn, &QPushButton::clicked, this, &TFileNewDialog::BeforBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TFileNewDialog::NextBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    NextBtn->setDefault(true);
    BeforBtn->setEnabled(false);

    // A function member, so the way of choosing a file can be replaced without touching the
    // button. BtReadFileClick takes an empty path as no choice.
    chooseTemplate = [this] {
        return MakeFileDialog(this, FileDialogKind::Open, QString(), QString(),
                              {QStringLiteral("RUrezeRazivad uza3(*.JQ6 *.jq6)"),
                               QStringLiteral("Excel 建築積算仕様 (*.xls *.XLS *.xlsx *.XLSX)")},
                              QStringLiteral("JQ6"))
            ->Choose();
    };
    TypeRadioClick();
    ShowPage(kStartMonthPage);
}

void TFileNewDialog::PresetChangeContract(int changeNumber)
{
    HenkoRadio->setChecked(true);
    // Keeps the number within the box's range of 1 to 100: 0 becomes 1 and 250 becomes 100. The
    // preset lasts into an Execute with an open document, because FormShow leaves the kind and the
    // number alone.
    HenkoIndexSpin->setValue(std::clamp(changeNumber, HenkoIndexSpin->minimum(), HenkoIndexSpin->maximum()));
    TypeRadioClick();
}

// Steps forward but not past the last page, and jumps over the template page for a change
// contract: from kKindPage the next would be kTemplatePage, so the result is kTaxPage.
int TFileNewDialog::NextPage(int page, bool changeContract)
{
    const int target = std::min(page + 1, kPageCount - 1);
    return changeContract && target == kTemplatePage ? kTaxPage : target;
}

// The mirror of NextPage: from kTaxPage a change contract goes back to kKindPage, and the first
// page gives itself.
int TFileNewDialog::PreviousPage(int page, bool changeContract)
{
    const int target = std::max(page - 1, 0);
    return changeContract && target == kTemplatePage ? kKindPage : target;
}

int TFileNewDialog::CurrentPage() const
{
    return PageControl->currentIndex();
}

bool TFileNewDialog::ChangeContractChosen() const
{
    return TypeRadio->checkedId() == kChangeContract;
}

// Starts each run on the first page with no template and the current month, or January 2000 when
// the services have no today function. The kind, the change number and the tax rate stay as they
// were.
void TFileNewDialog::FormShow()
{
    TypeRadioClick();
    templatePath_.clear();
    TemplateLabel->clear();
    const TWindowServices& services = ProgramWindowContext().Services();
    const TYearMonth today = services.today ? services.today() : TYearMonth(2000, 1);
    YearSpin->setValue(today.Year());
    MonthSpin->setValue(today.Month());
    // Called outright because a spin box reports only real changes: if both already held today's
    // month, Label5 would not be written.
    YearSpinChange();
    ShowPage(kStartMonthPage);
}

void TFileNewDialog::TypeRadioClick()
{
    // The number of the change contract can be entered only when that kind is chosen. The picture
    // is redrawn too, as the template step turns faint or normal with the kind.
    HenkoIndexSpin->setEnabled(ChangeContractChosen());
    StepPicture->setPixmap(StepsPicture(CurrentPage(), ChangeContractChosen()));
}

void TFileNewDialog::ShowPage(int page)
{
    PageControl->setCurrentIndex(page);
    NextBtn->setEnabled(page != kPageCount - 1);
    BeforBtn->setEnabled(page != kStartMonthPage);
    // On the last page the ready button is the one Enter presses.
    (page == kReadyPage ? OkBtn : NextBtn)->setDefault(true);
    StepPicture->setPixmap(StepsPicture(page, ChangeContractChosen()));
}

void TFileNewDialog::NextBtnClick()
{
    ShowPage(NextPage(CurrentPage(), ChangeContractChosen()));
}

void TFileNewDialog::BeforBtnClick()
{
    ShowPage(PreviousPage(CurrentPage(), ChangeContractChosen()));
}

void TFileNewDialog::YearSpinChange()
{
    Label5->setText(QString::fromStdString(TYearMonth(YearSpin->value(), MonthSpin->value()).EraLabel()));
}

void TFileNewDialog::BtReadFileClick()
{
    const QString path = chooseTemplate ? chooseTemplate() : QString();
    // A choice called off leaves the earlier template in place.
    if (path.isEmpty())
        return;
    templatePath_ = path;
    TemplateLabel->setText(path);
}

// Runs the dialog and acts on the answer. document is the open job or null, and is changed only
// for a change contract; a new job leaves it alone and goes out through hooks.take. An empty
// create hook ends a new job as Cancelled, and one that is set must return a job, since its result
// is used without a check. The other hooks may be empty.
TFileNewDialog::Outcome TFileNewDialog::Execute(JobDocument* document, const Hooks& hooks)
{
    // Without an open job there is nothing to change, so only the new estimate is offered. This
    // comes before FormShow, which draws the steps and sets the number box from the chosen kind.
    if (!document) {
        HenkoRadio->setVisible(false);
        HenkoIndexSpin->setEnabled(false);
        NewRadio->setChecked(true);
    }
    FormShow();
    // hooks.run can stand in for exec. The controls are read only after acceptance, so cancelling
    // here leaves the open job as it was.
    if ((hooks.run ? hooks.run(*this) : exec()) != QDialog::Accepted)
        return Outcome::Cancelled;
    const TYearMonth start(YearSpin->value(), MonthSpin->value());
    const double taxRate = TaxEdit->value();

    if (document && ChangeContractChosen()) {
        if (hooks.beforeChange)
            hooks.beforeChange();
        if (TJQData* data = document->Data()) {
            MakeNextChangeContract(*data, HenkoIndexSpin->value(), start, taxRate);
        } else {
            document->SetFileName(ChangeContractName(document->FileName()));
            document->Recompute();
        }
        return Outcome::ChangeContract;
    }

    if (!hooks.create)
        return Outcome::Cancelled;
    std::unique_ptr<JobDocument> job = hooks.create(QString::fromUtf8(kNewDocumentName));
    // Read only on this path: a template chosen before the kind was switched to a change contract
    // has no effect.
    if (!templatePath_.isEmpty()) {
        TemplateTree tree;
        {
            // A large workbook or job takes a moment to read.
            TWaitCursor hourglass;
            tree = ReadTemplateTree(templatePath_);
        }
        // The wait cursor's scope closes before the message is told. A note can come with a
        // refusal or without one, so it is told before the refusal ends the run.
        if (tree.note && hooks.tell)
            hooks.tell(*tree.note);
        // The open job stays: nothing of it was given up yet.
        if (tree.refused)
            return Outcome::Cancelled;
        // Only the tree is taken over from the template. It goes in before SetUpNewJob, which then
        // gets the data with the tree in place and the month and rate from this dialog.
        if (tree.root && job->Data())
            job->Data()->Root = std::move(tree.root);
    }
    if (TJQData* data = job->Data())
        SetUpNewJob(*data, start, taxRate);
    else
        job->Recompute();
    if (hooks.take)
        hooks.take(std::move(job));
    return Outcome::NewJob;
}

}  // namespace jq
