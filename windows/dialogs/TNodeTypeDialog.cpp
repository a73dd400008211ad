/*
 * Runs a modal palette whose buttons trigger commands of the main window, with an optional pane
 * that explains the row kind under the mouse. The table from Buttons() drives it all: the
 * constructor makes one tool button per entry, and index i there and in kindButtons_ means the
 * same kind. SetCommands has to come before ExecuteInsert or ExecuteChange, since UpdateButtons
 * disables each button it finds no action for. A click goes through KindClick to the action, then
 * moves the cursor and refreshes the buttons. Hovering goes through eventFilter to ShowPicture,
 * which paints a sample sheet from the Pictures() table.
 */
#include "TNodeTypeDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "TNodeBase.h"
#include "TWindowServices.h"
#include "HelpFile.h"
#include "WindowCaption.h"

namespace jq {

namespace {

constexpr int kButtonWidth = 105;
constexpr int kButtonHeight = 33;
constexpr int kOuterExtra = 25;  // frame and margins around the boxes

// ---- explanation pictures ----

// One row of the sample sheet a picture shows.
struct SampleRow {
    // Picks the row's icon and its style in DrawSheet. The texts after it are drawn as they stand
    // and nothing is calculated, so a changed quantity or price needs its amount and the totals
    // below it changed by hand.
    uint8_t kind;
    const char* name;
    const char* quantity;
    const char* unit;
    const char* price;
    const char* amount;
    bool marked;  // the rows of the kind the picture explains
};

// Titled with the kind's caption on the palette.
struct Picture {
    // The key PictureOf searches by; the first match wins.
    uint8_t kind;
    std::vector<SampleRow> rows;
    const char* text;
};

// The kNodeBase entry has to stay first, because PictureOf falls back to the front one. No entry
// may have more than six rows: header and rows are 24 pixels each, so six rows end at 52 + 7 * 24
// = 220, just above the text box that starts at 226.
const std::vector<Picture>& Pictures()
{
    // Built on the first call and kept until the program ends, so the references PictureOf hands
    // out stay valid. The figures agree within each picture: 120 * 1,500 = 180,000, plus 50,000
    // gives the subtotal 230,000, and 10 % of that is 23,000.
    static const std::vector<Picture> pictures = {
        {kNodeBase,
         {
             {kTytleNode, "仮設工事", "", "", "", "", false},
             {kNode, "外部足場", "120", "m2", "1,500", "180,000", false},
             {kIssikiNode, "運搬費", "1", "式", "", "50,000", false},
             {kSyokeiNode, "小計", "", "", "", "230,000", false},
             {kKeihiNode, "現場管理費", "10", "%", "", "23,000", false},
             {kVoidNode, "", "", "", "", "", false},
         },
         "左のボタンで、選んだ行の前に行を挿入します（種類の変更では選んだ行の種類を変えます）。\n"
         "ボタンの上にマウスを置くと、その種類の説明がここに表示されます。"},
        {kNode,
         {
             {kTytleNode, "仮設工事", "", "", "", "", false},
             {kNode, "外部足場", "120", "m2", "1,500", "180,000", true},
             {kNode, "養生シート", "120", "m2", "300", "36,000", true},
             {kSyokeiNode, "小計", "", "", "", "216,000", false},
         },
         "数量・単位・単価を入力する明細の行です。\n金額は数量×単価で計算されます。"},
        {kIssikiNode,
         {
             {kNode, "外部足場", "120", "m2", "1,500", "180,000", false},
             {kIssikiNode, "運搬費", "1", "式", "", "50,000", true},
             {kIssikiNode, "諸経費", "1", "式", "", "20,000", true},
             {kSyokeiNode, "小計", "", "", "", "250,000", false},
         },
         "数量を持たず、金額を直接入力する「一式」の行です。\n出来高は金額（一式に対する割合）で入力します。"},
        {kSyokeiNode,
         {
             {kNode, "外部足場", "120", "m2", "1,500", "180,000", false},
             {kIssikiNode, "運搬費", "1", "式", "", "50,000", false},
             {kSyokeiNode, "小計", "", "", "", "230,000", true},
             {kNode, "型枠", "80", "m2", "4,000", "320,000", false},
             {kSyokeiNode, "小計", "", "", "", "320,000", true},
         },
         "前の小計から後の行の金額を合計して表示します。\n小計は表の合計には加えられません。"},
        {kRuikeiNode,
         {
             {kNode, "外部足場", "120", "m2", "1,500", "180,000", false},
             {kIssikiNode, "運搬費", "1", "式", "", "50,000", false},
             {kRuikeiNode, "累計", "", "", "", "230,000", true},
             {kNode, "型枠", "80", "m2", "4,000", "320,000", false},
             {kRuikeiNode, "累計", "", "", "", "550,000", true},
         },
         "表の先頭からその行までの金額をすべて合計して表示します。\n累計は表の合計には加えられません。"},
        {kTytleNode,
         {
             {kTytleNode, "仮設工事", "", "", "", "", true},
             {kNode, "外部足場", "120", "m2", "1,500", "180,000", false},
             {kTytleNode, "躯体工事", "", "", "", "", true},
             {kNode, "型枠", "80", "m2", "4,000", "320,000", false},
         },
         "名称だけを太字で表示する見出しの行です。\n左のツリーからタイトル行へ移動できます。"},
        {kVoidNode,
         {
             {kNode, "外部足場", "120", "m2", "1,500", "180,000", false},
             {kSyokeiNode, "小計", "", "", "", "180,000", false},
             {kVoidNode, "", "", "", "", "", true},
             {kTytleNode, "躯体工事", "", "", "", "", false},
         },
         "何も表示しない空白の行です。\nまとまりの区切りに使います。"},
        {kUtiwakeNode,
         {
             {kUtiwakeNode, "仮設工事", "", "", "", "216,000", true},
             {kUtiwakeNode, "躯体工事", "", "", "", "320,000", true},
             {kGokeiNode, "直接工事費 合計", "", "", "", "536,000", false},
         },
         "明細を別の表（内訳書）にまとめる行です。\n行をダブルクリックすると中の表を開き、その合計がこの行の金額になり"
         "ます。"},
        {kKeihiNode,
         {
             {kNode, "外部足場", "120", "m2", "1,500", "180,000", false},
             {kNode, "型枠", "80", "m2", "4,000", "320,000", false},
             {kKeihiNode, "現場管理費", "10", "%", "", "50,000", true},
         },
         "上の行までの累計に率（％）を掛けて金額を計算する行です。\n数量の欄に率を入力します。"},
    };
    return pictures;
}

// Sized in pixels, not points, because the pictures are laid out in fixed pixel positions; a point
// size would grow with the screen's resolution and overrun the 24-pixel rows.
QFont PictureFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The kinds drawn with a dotted line above, a centred name and bold text. Expense rows also derive
// their amount from other rows but are drawn as plain items.
bool IsTotalLike(uint8_t kind)
{
    return kind == kGokeiNode || kind == kSyokeiNode || kind == kRuikeiNode;
}

// A small sheet in the manner of the estimate window: kind icon, name,
// quantity, unit, unit price, amount.
void DrawSheet(const TWindowServices& services, QPainter& painter, const QRect& area,
               const std::vector<SampleRow>& rows)
{
    // The widths add up to 460. kWidths, kTitles and the loops up to 6 belong together: a new
    // column needs all of them changed, and the cell numbers used below as well.
    static constexpr int kWidths[] = {30, 150, 60, 40, 80, 100};
    static const char* const kTitles[] = {"", "名称", "数量", "単位", "単価", "金額"};
    const int rowHeight = 24;
    int total = 0;
    for (int width : kWidths)
        total += width;
    // Only the area's top, left and width count here; its height is not checked. With the area 20
    // to 490 that PaintExplainPicture passes, left is 20 + (470 - 460) / 2 = 25.
    const int left = area.left() + (area.width() - total) / 2;

    // The x position is the sum of the widths before col: column 2 starts at left + 30 + 150.
    auto cellRect = [&](int col, int top) {
        int x = left;
        for (int i = 0; i < col; ++i)
            x += kWidths[i];
        return QRect(x, top, kWidths[col], rowHeight);
    };

    // Header.
    painter.setFont(PictureFont(12, true));
    for (int col = 0; col < 6; ++col) {
        const QRect rect = cellRect(col, area.top());
        painter.fillRect(rect, QColor(0xD4, 0xD0, 0xC8));
        painter.setPen(QColor(0x80, 0x80, 0x80));
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so it
        // is shrunk by one to keep the frame within its cell. The other frames here do the same.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter, QString::fromUtf8(kTitles[col]));
    }

    int top = area.top() + rowHeight;
    for (const SampleRow& row : rows) {
        const QRect whole(left, top, total, rowHeight);
        painter.fillRect(whole, row.marked ? QColor(0xFF, 0xF6, 0xC0) : QColor(Qt::white));
        for (int col = 0; col < 6; ++col) {
            const QRect rect = cellRect(col, top);
            // Price and amount get their own tint, but not in a marked row, where it would cover
            // the yellow just filled in.
            if (col >= 4 && !row.marked)
                painter.fillRect(rect, QColor(0xF4, 0xFF, 0xFF));
            painter.setPen(QColor(0xC0, 0xC0, 0xC0));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
        // Drawn after the cell frames, whose grey top edges would otherwise cover the dots.
        if (IsTotalLike(row.kind)) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.drawLine(whole.topLeft(), whole.topRight());
        }
        const QPixmap icon = services.classIcon(row.kind);
        const QRect iconCell = cellRect(0, top);
        // Centres the icon at its own size; it is not scaled to the cell.
        painter.drawPixmap(iconCell.left() + (iconCell.width() - icon.width()) / 2,
                           iconCell.top() + (iconCell.height() - icon.height()) / 2, icon);

        const bool bold = IsTotalLike(row.kind) || row.kind == kTytleNode;
        painter.setFont(PictureFont(12, bold));
        painter.setPen(Qt::black);
        // The condition groups as (bold or breakdown) ? 4 : 14, so titles, totals and breakdown
        // rows start at the left and the other kinds are set in beneath them.
        const int indent = bold || row.kind == kUtiwakeNode ? 4 : 14;
        const Qt::Alignment nameAlign = IsTotalLike(row.kind) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
        painter.drawText(cellRect(1, top).adjusted(indent, 0, -4, 0), nameAlign, QString::fromUtf8(row.name));
        // Quantity, unit and price stay in normal weight even in a bold row; the bold font comes
        // back only for the amount.
        painter.setFont(PictureFont(12));
        painter.drawText(cellRect(2, top).adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromUtf8(row.quantity));
        painter.drawText(cellRect(3, top), Qt::AlignCenter, QString::fromUtf8(row.unit));
        painter.drawText(cellRect(4, top).adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromUtf8(row.price));
        painter.setFont(PictureFont(12, bold));
        painter.drawText(cellRect(5, top).adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromUtf8(row.amount));
        if (row.marked) {
            painter.setPen(QPen(QColor(0xD0, 0x30, 0x30), 2));
            painter.setBrush(Qt::NoBrush);
            // Pulled in by one pixel above and below, so that the two-pixel pen ends exactly at
            // the row's edges. Otherwise the fill of the next row would cut off the lower line.
            painter.drawRoundedRect(QRectF(whole).adjusted(-2, 1, 2, -1), 4, 4);
            // A pointer from the left margin to the marked row.
            const int y = whole.center().y();
            QPainterPath arrow;
            // Lies in the free margin beside the sheet: with left at 25 the arrow runs from x 3 to
            // its tip at x 17.
            arrow.moveTo(left - 22, y - 6);
            arrow.lineTo(left - 8, y);
            arrow.lineTo(left - 22, y + 6);
            arrow.closeSubpath();
            painter.fillPath(arrow, QColor(0xD0, 0x30, 0x30));
        }
        top += rowHeight;
    }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::NoBrush);
    // Drawn once the rows are done, because top has by then moved past the last one and gives the
    // height: three rows make 4 * 24 = 96.
    painter.drawRect(QRect(left, area.top(), total, top - area.top()).adjusted(0, 0, -1, -1));
}

// A kind without a picture of its own, such as kGokeiNode, gets the opening picture, so a caller
// needs no check for a missing one.
const Picture& PictureOf(uint8_t kind)
{
    for (const Picture& picture : Pictures())
        if (picture.kind == kind)
            return picture;
    return Pictures().front();
}

}  // namespace

// The order is both the order on screen and the index into kindButtons_. That array's size is
// written separately in the header: raise the two together, or the constructor's loop writes past
// the end of kindButtons_.
const std::array<TNodeTypeDialog::KindButton, 8>& TNodeTypeDialog::Buttons()
{
    // Top to bottom as the palette shows them. The title button follows
    // the title-and-subtotal command but inserts the title alone.
    using C = CommandId;
    // The two insert commands differ only for the title button: the first is the one run, the
    // second the one whose enabled state shows. An entry with no change command is hidden in
    // change mode.
    static const std::array<KindButton, 8> buttons = {{
        {"RB9", "内訳書", kUtiwakeNode, C::InsertBreakdown, C::InsertBreakdown, std::nullopt},
        {"RB6", "タイトル", kTytleNode, C::InsertTitle, C::InsertTitleAndSubtotal, C::ChangeToTitle},
        {"RB1", "単価付き項目　", kNode, C::InsertItem, C::InsertItem, C::ChangeToItem},
        {"RB2", "一式項目", kIssikiNode, C::InsertLumpSum, C::InsertLumpSum, C::ChangeToLumpSum},
        {"RB10", "経費", kKeihiNode, C::InsertExpense, C::InsertExpense, C::ChangeToExpense},
        {"RB4", "小計", kSyokeiNode, C::InsertSubtotal, C::InsertSubtotal, C::ChangeToSubtotal},
        {"RB5", "累計", kRuikeiNode, C::InsertRunningTotal, C::InsertRunningTotal, C::ChangeToRunningTotal},
        {"RB7", "空白", kVoidNode, C::InsertBlank, C::InsertBlank, C::ChangeToBlank},
    }};
    return buttons;
}

// Calls the services for icons and for the opening picture, so the context has to be usable
// already. The buttons' enabled states are not set here; that waits for SetMode, which runs each
// time the dialog is opened.
TNodeTypeDialog::TNodeTypeDialog(const WindowContext& context, QWidget* owner)
    : QDialog(owner), WithWindowContext(context)
{
    setObjectName(QStringLiteral("NodeTypeDialog"));
    // No button has the kind kNodeBase, so PictureTitle returns its general title here.
    setWindowTitle(PictureTitle(kNodeBase));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    Panel1 = new QWidget(this);
    auto* panel1Layout = new QHBoxLayout(Panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    panel1Layout->setSpacing(4);

    GroupBox1 = new QGroupBox(QStringLiteral("項目"), Panel1);
    GroupBox1->setFixedWidth(kGroupWidth);
    QFont groupFont(QStringLiteral("ＭＳ Ｐゴシック"));
    groupFont.setPixelSize(12);
    groupFont.setBold(true);
    GroupBox1->setFont(groupFont);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->setContentsMargins(3, 3, 3, 3);
    ToolBar1 = new QWidget(GroupBox1);
    auto* barLayout = new QVBoxLayout(ToolBar1);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    for (std::size_t i = 0; i < Buttons().size(); ++i) {
        const KindButton& spec = Buttons()[i];
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QString::fromLatin1(spec.objectName));
        button->setText(QString::fromUtf8(spec.caption));
        button->setIcon(QIcon(Services().classIcon(spec.kind)));
        button->setIconSize(QSize(16, 16));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        // Without tracking, a widget gets MouseMove only while a mouse button is held down, and
        // eventFilter would be left with Enter alone.
        button->setMouseTracking(true);
        button->installEventFilter(this);
        // Captures the index by value and looks the entry up at the click; the table is static, so
        // the reference given to KindClick stays valid throughout.
        connect(button, &QToolButton::clicked, this, [this, i] { KindClick(Buttons()[i]); });
        barLayout->addWidget(button);
        kindButtons_[i] = button;
    }
    barLayout->addStretch(1);
    groupLayout->addWidget(ToolBar1);
    // The buttons stand whole in the box whatever the style's frame takes.
    GroupBox1->setFixedWidth(std::max(kGroupWidth, GroupBox1->minimumSizeHint().width()));
    panel1Layout->addWidget(GroupBox1);

    SetsumeiBox = new QGroupBox(Panel1);
    SetsumeiBox->setFixedWidth(kExplainBoxWidth);
    auto* explainLayout = new QVBoxLayout(SetsumeiBox);
    explainLayout->setContentsMargins(6, 6, 6, 6);
    SetumeiImage = new QLabel(SetsumeiBox);
    SetumeiImage->setFixedSize(kPictureWidth, kPictureHeight);
    SetumeiImage->setScaledContents(true);
    SetumeiImage->setPixmap(ExplainPicture(kNodeBase));
    explainLayout->addWidget(SetumeiImage);
    explainLayout->addStretch(1);
    SetsumeiBox->hide();
    panel1Layout->addWidget(SetsumeiBox);
    panel1Layout->addStretch(1);
    layout->addWidget(Panel1, 1);

    Panel2 = new QWidget(this);
    auto* panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(0, 0, 0, 0);
    panel2Layout->setSpacing(4);
    auto* checkRow = new QHBoxLayout;
    CheckBox = new QCheckBox(QStringLiteral("説明"), Panel2);
    // clicked comes from the user only, not from setChecked. A check box set by code takes effect
    // at the next showEvent.
    connect(CheckBox, &QCheckBox::clicked, this, &TNodeTypeDialog::CheckBoxClick);
    HelpBtn = new QToolButton(Panel2);
    HelpBtn->setAutoRaise(true);
    HelpBtn->setText(QStringLiteral("?"));
    HelpBtn->setToolTip(QStringLiteral("ﾍﾙﾌﾟ"));
    connect(HelpBtn, &QToolButton::clicked, this, [this] {
        emit helpRequested(kHelpContext);
        OpenHelp(this, kHelpContext);
    });
    checkRow->addWidget(CheckBox);
    checkRow->addStretch(1);
    checkRow->addWidget(HelpBtn);
    panel2Layout->addLayout(checkRow);
    OKBtn = new QPushButton(QStringLiteral("閉じる"), Panel2);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* closeRow = new QHBoxLayout;
    closeRow->addWidget(OKBtn);
    closeRow->addStretch(1);
    panel2Layout->addLayout(closeRow);
    layout->addWidget(Panel2);

    // Last, because it needs the group box, the explanation box and the check box, and sets the
    // dialog's first width.
    CheckBoxClick();
}

// Returns null for a kind the palette has no button for, such as kNodeBase or kGokeiNode.
QToolButton* TNodeTypeDialog::Button(uint8_t kind) const
{
    for (std::size_t i = 0; i < Buttons().size(); ++i)
        if (Buttons()[i].kind == kind)
            return kindButtons_[i];
    return nullptr;
}

// Refreshes the buttons even if the mode stays the same, since the actions' states may have
// changed since the dialog was last open.
void TNodeTypeDialog::SetMode(bool changeMode)
{
    FChangeMode = changeMode;
    UpdateButtons();
}

// Returns once the dialog is closed. The rows are inserted while exec runs, one command per click,
// so there is no result to hand back and closing undoes nothing.
void TNodeTypeDialog::ExecuteInsert()
{
    SetMode(false);
    exec();
}

void TNodeTypeDialog::ExecuteChange()
{
    SetMode(true);
    exec();
}

void TNodeTypeDialog::UpdateButtons()
{
    for (std::size_t i = 0; i < Buttons().size(); ++i) {
        const KindButton& spec = Buttons()[i];
        QToolButton* button = kindButtons_[i];
        // Has a value for each button in insert mode; in change mode it is empty for the breakdown
        // button alone.
        const std::optional<CommandId> command = FChangeMode ? spec.changeCommand : spec.insertEnabledBy;
        // A breakdown table cannot be made out of another row.
        button->setVisible(command.has_value());
        // The getter is tested first because calling an empty std::function throws. Without a
        // getter or an action the button is shown but disabled.
        QAction* action = command && commands_.action ? commands_.action(*command) : nullptr;
        button->setEnabled(action && action->isEnabled());
    }
}

// Handles one click from start to end: run the command, let its events finish, send the Down key,
// let that be handled too, then refresh the buttons. The order matters, as each step relies on the
// state the one before has left.
void TNodeTypeDialog::KindClick(const KindButton& button)
{
    const std::optional<CommandId> command = FChangeMode ? button.changeCommand : button.insertCommand;
    // Reached only for the breakdown entry in change mode, whose button is hidden then.
    if (!command)
        return;
    if (QAction* action = commands_.action ? commands_.action(*command) : nullptr)
        action->trigger();
    // Let the command's recalculation run, then move the cursor one row
    // down so the next click works on the next row.
    QCoreApplication::processEvents();
    // Asked for only after the command has run, so the key goes to the control that is active by
    // then. It is sent even if no action was found. The event has to be on the heap, because
    // postEvent takes ownership and deletes it after delivery.
    if (QWidget* control = commands_.activeControl ? commands_.activeControl() : nullptr)
        QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    // Delivers the posted key now; otherwise UpdateButtons would read the actions' states while
    // the cursor is still on the old row.
    QCoreApplication::processEvents();
    UpdateButtons();
}

bool TNodeTypeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and still goes on to the base class, so the buttons hover and
    // click as usual. The picture changes even while the pane is hidden, and ticking the check box
    // then shows the kind last pointed at.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        for (std::size_t i = 0; i < Buttons().size(); ++i)
            if (watched == kindButtons_[i])
                ShowPicture(Buttons()[i].kind);
    }
    return QDialog::eventFilter(watched, event);
}

void TNodeTypeDialog::ShowPicture(uint8_t kind)
{
    if (explainPictureKind_ == kind)
        return;
    SetumeiImage->setPixmap(ExplainPicture(kind));
    explainPictureKind_ = kind;
}

void TNodeTypeDialog::showEvent(QShowEvent* event)
{
    CheckBoxClick();
    QDialog::showEvent(event);
}

// Shows or hides the pane and fixes the dialog's width to match. With the group box at 113 that is
// 113 + 25 = 138 without the pane and 113 + 524 + 25 = 662 with it, or the room the caption needs
// if that is more.
void TNodeTypeDialog::CheckBoxClick()
{
    const bool explain = CheckBox->isChecked();
    SetsumeiBox->setVisible(explain);
    // The box's fixed width, known before it is laid out. The narrow
    // palette would cut its own caption to "項…".
    setFixedWidth(
        std::max(GroupBox1->minimumWidth() + (explain ? kExplainBoxWidth : 0) + kOuterExtra, CaptionRoom(windowTitle())));
}

// Paints a new pixmap on each call and keeps none; ShowPicture saves the repeated work by
// comparing kinds.
QPixmap TNodeTypeDialog::ExplainPicture(uint8_t kind) const
{
    QPixmap pixmap(kPictureWidth, kPictureHeight);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    PaintExplainPicture(painter, kind);
    return pixmap;
}

QString TNodeTypeDialog::PictureTitle(uint8_t kind)
{
    // The palette's own words for the kind; the caption's trailing space
    // only lines the buttons up.
    for (const KindButton& button : Buttons())
        if (button.kind == kind)
            return QString::fromUtf8(button.caption).trimmed();
    return QStringLiteral("項目の種類");
}

// Draws in fixed coordinates from the painter's origin, 510 by 310. Pen, brush, font and render
// hints stay changed afterwards, so a caller that goes on drawing should save and restore the
// painter.
void TNodeTypeDialog::PaintExplainPicture(QPainter& painter, uint8_t kind) const
{
    const Picture& picture = PictureOf(kind);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Title band: the kind's picture and its caption.
    const QRect band(0, 0, kPictureWidth, 40);
    QLinearGradient gradient(band.topLeft(), band.topRight());
    gradient.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
    gradient.setColorAt(1, QColor(0x8C, 0xB4, 0xE0));
    painter.fillRect(band, gradient);
    // The opening picture stands for no single kind and has no icon, so its title starts at 12
    // instead of 42, which is the icon's 10 + 24 and a gap of 8.
    if (kind != kNodeBase) {
        const QPixmap icon = Services().classIcon(kind).scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(10, 8, icon);
    }
    painter.setPen(Qt::white);
    painter.setFont(PictureFont(18, true));
    painter.drawText(band.adjusted(kind != kNodeBase ? 42 : 12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     PictureTitle(picture.kind));

    DrawSheet(Services(), painter, QRect(20, 52, kPictureWidth - 40, 170), picture.rows);

    // Explanation under the sheet.
    const QRect textArea(16, 226, kPictureWidth - 32, kPictureHeight - 236);
    painter.setPen(QColor(0xC8, 0xC8, 0xC8));
    painter.setBrush(QColor(0xF7, 0xF7, 0xF2));
    // The half-pixel shift puts the one-pixel pen on pixel centres; with antialiasing on, whole
    // coordinates would smear the line over two pixels.
    painter.drawRoundedRect(QRectF(textArea).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.setFont(PictureFont(13));
    painter.drawText(textArea.adjusted(10, 6, -10, -6), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QString::fromUtf8(picture.text));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // The brush still holds the text box's fill, and without this reset the border's rectangle
    // would paint over the whole finished picture.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, kPictureWidth, kPictureHeight).adjusted(0, 0, -1, -1));
}

}  // namespace jq
