/*
 * Builds one dialog that serves both as the version box and as the timed start-up splash. The
 * constructor leaves the version and memory labels empty, and showEvent fills them through
 * FillTexts at each showing, so the memory figures are those of that moment. ShowSplash strips the
 * frame and the button, then blocks in exec while Timer1 calls Timer1Timer, which counts ticks_,
 * raises the opacity and closes the box. Opacity and end are worked out by two static functions
 * from the tick count and duration_, without a clock.
 */
#include "TAboutDialog.h"

#include <QCoreApplication>
#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "MemoryStatus.h"
#include "Values.h"

namespace jq {

namespace {

constexpr char kProductTitle[] = "JQWIN";

// The product picture: a cost sheet with a rising column chart, drawn here
// so that the program ships no picture of anyone else's.
QPixmap ProductPicture()
{
    QPixmap picture(120, 120);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient paper(0, 0, 0, 120);
    paper.setColorAt(0, QColor(255, 255, 255));
    paper.setColorAt(1, QColor(214, 228, 214));
    painter.setPen(QPen(QColor(60, 90, 60), 2));
    painter.setBrush(paper);
    painter.drawRoundedRect(QRectF(10, 6, 88, 108), 6, 6);
    painter.setPen(QPen(QColor(150, 170, 150), 1));
    for (int y = 24; y < 108; y += 12)
        painter.drawLine(18, y, 90, y);
    painter.setPen(Qt::NoPen);
    // Column heights up from the base line y = 100: the last column, 70 high, starts at y = 30.
    // The columns are 12 wide and 16 apart, from x = 24 to x = 84.
    const int heights[] = {20, 34, 50, 70};
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(QColor(40 + 30 * i, 110 + 20 * i, 60));
        painter.drawRect(QRectF(24 + 16 * i, 100 - heights[i], 12, heights[i]));
    }
    painter.setPen(QPen(QColor(180, 40, 30), 3));
    painter.drawLine(QPointF(70, 40), QPointF(112, 20));
    return picture;
}

QLabel* NewMemoryLabel()
{
    auto* label = new QLabel;
    // A fixed-pitch font keeps the colons of the first three captions in FillTexts under each
    // other; the full-width space there pads the shorter one.
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

}  // namespace

TAboutDialog::TAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(223, 238, 223));
    setPalette(background);

    auto* Image1 = new QLabel;
    Image1->setPixmap(ProductPicture());

    auto* dxfLabel1 = new QLabel(QString::fromLatin1(kProductTitle));
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPixelSize(40);
    titleFont.setBold(true);
    dxfLabel1->setFont(titleFont);
    dxfLabel1->setStyleSheet(QStringLiteral("color: #2f5f2f;"));
    // With no blur the shadow is a sharp white copy two pixels down and right, which makes the
    // title look raised.
    auto* raised = new QGraphicsDropShadowEffect(dxfLabel1);
    raised->setOffset(2, 2);
    raised->setBlurRadius(0);
    raised->setColor(QColor(255, 255, 255));
    dxfLabel1->setGraphicsEffect(raised);

    Version = new QLabel;
    QFont versionFont(QStringLiteral("Times New Roman"));
    versionFont.setPixelSize(27);
    versionFont.setBold(true);
    Version->setFont(versionFont);
    Label5 = new QLabel;
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* RichEdit1 =
        new QLabel(QStringLiteral("ケルドラン組 協力会社向け 見積・出来高請求システム\n"
                                  "ご不明な点はケルドラン組 事務部門へお問い合わせください。\n"
                                  "Copyright (C) KELDORAN.CORP"));
    RichEdit1->setTextFormat(Qt::PlainText);

    Label6 = NewMemoryLabel();
    Label7 = NewMemoryLabel();
    Label8 = NewMemoryLabel();
    Label9 = NewMemoryLabel();

    OKButton = new QPushButton(QStringLiteral("OK"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kFadeStepMs);
    connect(Timer1, &QTimer::timeout, this, &TAboutDialog::Timer1Timer);

    auto* heading = new QVBoxLayout;
    heading->addWidget(dxfLabel1);
    heading->addWidget(Version);
    heading->addWidget(Label5);
    heading->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addSpacing(12);
    top->addLayout(heading, 1);

    auto* memory = new QVBoxLayout;
    for (QLabel* label : {Label6, Label7, Label8, Label9})
        memory->addWidget(label);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(memory, 1);
    bottom->addWidget(OKButton, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(top);
    layout->addWidget(RichEdit1);
    layout->addLayout(bottom);
    // The box keeps to the size its contents ask for, so it grows when FillTexts sets the labels
    // that are empty here.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TAboutDialog::MegaBytesText(uint64_t bytes)
{
    // Millions are decimal here, not 1024 * 1024: 2147483648 bytes are 2147.48 million and give
    // "2,147M".
    return QString::fromStdString(FormatFloat("#,##0", static_cast<double>(bytes) * 0.000001)) + QStringLiteral("M");
}

int TAboutDialog::SplashOpacity(unsigned ticks, unsigned durationMs)
{
    // A splash of 3000 ms has 3000 / 150 = 20 steps of 255 / 20 = 12 each, so tick 10 gives 120
    // and tick 20 gives 240. At least one step is counted, as a duration under 150 ms would
    // otherwise divide by zero.
    const unsigned steps = std::max(1u, durationMs / kFadeStepMs);
    return static_cast<int>(std::min(255u, (255u / steps) * ticks));
}

bool TAboutDialog::SplashFinished(unsigned ticks, unsigned durationMs)
{
    // Strictly greater, so a splash of 3000 ms ends at tick 21 (3150 ms), not at tick 20 (3000
    // ms).
    return kFadeStepMs * ticks > durationMs;
}

void TAboutDialog::ShowSplash(int seconds)
{
    // Set before exec shows the box, since changing the flags of a visible window hides it.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowOpacity(0.0);
    OKButton->hide();
    ticks_ = 0;
    duration_ = static_cast<unsigned>(std::max(1, seconds)) * 1000u;
    Timer1->start();
    exec();
    // The box can also close before the last tick, by the Escape key for one; the timer must not
    // go on counting then.
    Timer1->stop();
}

void TAboutDialog::Timer1Timer()
{
    ++ticks_;
    setWindowOpacity(SplashOpacity(ticks_, duration_) / 255.0);
    if (SplashFinished(ticks_, duration_))
        done(QDialog::Accepted);
}

void TAboutDialog::showEvent(QShowEvent* event)
{
    FillTexts();
    QDialog::showEvent(event);
}

void TAboutDialog::FillTexts()
{
    const QString version = QCoreApplication::applicationVersion();
    Version->setText(QStringLiteral("Ver ") + version);
    Label5->setText(QStringLiteral("File Version ") + version);

    const MemoryStatus memory = ReadMemoryStatus();
    Label6->setText(QStringLiteral("仮想メモリー空き容量:") + MegaBytesText(memory.availableVirtual));
    Label7->setText(QStringLiteral("物理メモリー全容量　:") + MegaBytesText(memory.totalPhysical));
    Label8->setText(QStringLiteral("物理メモリー空き容量:") + MegaBytesText(memory.availablePhysical));
    Label9->setText(QStringLiteral("メモリー使用率  :") + QString::number(memory.loadPercent) + QStringLiteral("%"));
}

}  // namespace jq
