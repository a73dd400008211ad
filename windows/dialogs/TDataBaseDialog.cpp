/*
 * Lets the user browse and edit a catalogue of priced records by category, and copies records
 * between it and an estimate table. Choosing a category sets a level and two filter texts, the
 * model reloads from the database with them, and the grid, record view and count follow. Cell
 * edits pass through the model's setData, which writes to the database before touching its own
 * copy. Tree items hold raw pointers to category nodes, so an operation that replaces nodes must
 * be followed by a rebuild of the view. A move is a two-click mode shared by the tree and the
 * grid, ended through EndMove.
 */
#include "TDataBaseDialog.h"

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "CatalogueGrid.h"
#include "CatalogueHandOver.h"
#include "DialogButtons.h"
#include "PrivateMessageEvent.h"
#include "TFigureDelegate.h"
#include "TJQData.h"
#include "TWaitCursor.h"
#include "TWindowServices.h"
#include "Values.h"

namespace jq {

namespace {

// One grid column as the model serves it. The alignment is horizontal only, since data() adds the
// vertical centring, and a default-constructed background is an invalid colour, which data() turns
// into no background at all.
struct ColumnSpec {
    const char* title;
    int width;
    Qt::Alignment align;
    QColor background;
};

// Colours noted as $00BBGGRR (blue byte first), as the forms give them.
const QColor kNameColour(0xFF, 0xFF, 0xF0);      // $00F0FFFF
const QColor kCategoryColour(0xEE, 0xF1, 0xFF);  // $00FFF1EE

// Indexed directly by the model's column number, so the order here must match both the Column
// values and the list that ColumnTexts builds. A column added in one place alone shifts titles,
// widths or texts against each other.
const ColumnSpec kColumns[CatalogueRecordModel::ColumnCount] = {
    {"ID", 41, Qt::AlignRight, {}},
    {"名称", 148, Qt::AlignLeft, kNameColour},
    {"規格", 90, Qt::AlignLeft, {}},
    {"単位", 46, Qt::AlignHCenter, {}},
    {"数量", 65, Qt::AlignRight, {}},
    {"単価", 68, Qt::AlignRight, {}},
    {"金額", 76, Qt::AlignRight, kNameColour},
    {"参照", 51, Qt::AlignLeft, {}},
    {"大分類", 96, Qt::AlignLeft, kCategoryColour},
    {"小分類", 94, Qt::AlignLeft, kCategoryColour},
};

// The record view's rows, top to bottom: the caption, the grid's column the
// row shows of the current record, and whether that is a figure.
struct RecordRow {
    // The captions become the record view's items once, in the constructor's setup; later only
    // their second column changes.
    const char* caption;
    CatalogueRecordModel::Column column;
    bool figure;
};
// The position in this list is also the item's row in the record view: ShowRecord fills item i
// from entry i and the figure delegate asks entry i whether it holds a number. The order differs
// from the grid's, where the unit stands before the quantity.
constexpr RecordRow kRecordRows[] = {
    {"名称", CatalogueRecordModel::ColName, false},    {"規格", CatalogueRecordModel::ColKikaku, false},
    {"数量", CatalogueRecordModel::ColSuryo, true},    {"単位", CatalogueRecordModel::ColTani, false},
    {"単価", CatalogueRecordModel::ColTanka, true},    {"金額", CatalogueRecordModel::ColMoney, true},
    {"参照", CatalogueRecordModel::ColSansyo, false},  {"大分類", CatalogueRecordModel::ColType1, false},
    {"小分類", CatalogueRecordModel::ColType2, false},
};
constexpr int kRecordRowCount = static_cast<int>(std::size(kRecordRows));

// Shown when opening fails and the file is not reported as damaged; a damaged file gets the
// database's own error text instead.
const QString kOpenErrorText =
    QStringLiteral("データベースが開くことができません。\n\rおそらく、他のソフトが使用中だと思われます。");
const QString kOpenErrorCaption = QStringLiteral("データベースエラー");

// The main window's hint line says what the wait is for; it is painted at
// once, since the work that follows holds the event loop.
void ShowHint(const QString& text)
{
    // Without a receiver there is nowhere to show the hint, and the work goes on silently. An
    // empty text clears the hint again, as OpenCatalogue does at its end.
    QObject* main = PrivateMessageReceiver();
    if (!main)
        return;
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(main, &tip);
    // Delivers pending repaint requests for all widgets but leaves other posted events in the
    // queue, so the hint appears without other queued work running in the middle of the opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

QString QuantityText(double value)
{
    return QString::fromStdString(FormatFloat("", value));
}

// The pattern asks for grouped thousands and at most four decimals, so 1234.5 reads 1,234.5 and a
// whole amount carries no decimal point.
QString MoneyText(double value)
{
    return QString::fromStdString(FormatFloat("#,##0.####", value));
}

// Builds the texts of a whole record in column order, and data() then picks one by its column
// number. The list must therefore keep exactly one entry per column.
QStringList ColumnTexts(const CatalogueRecord& record)
{
    return {QString::number(record.id),
            record.name,
            record.kikaku,
            record.tani,
            QuantityText(record.suryo),
            PriceText(record.tanka),
            MoneyText(record.money),
            record.sansyo,
            record.type1,
            record.type2};
}

QToolButton* NavigatorButton(QWidget* parent, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(24, 22);
    return button;
}

}  // namespace

// ---- the records of a filter ----

CatalogueRecordModel::CatalogueRecordModel(CatalogueDatabase& db, QObject* parent)
    : QAbstractTableModel(parent), db_(db)
{
}

// Replaces all records inside one model reset, so pointers taken from RecordAt before the call
// must not be used after it. A database that is not open gives an empty list and counts as no
// failure.
void CatalogueRecordModel::Reload(const CatalogueFilter& filter)
{
    beginResetModel();
    filter_ = filter;
    bool read = true;
    records_ = db_.IsOpen() ? db_.Records(filter, &read) : std::vector<CatalogueRecord>();
    endResetModel();
    // Reported after the reset has ended, because the connected slot opens a message box whose
    // event loop can repaint the grid, and the grid must not read a model that is halfway through
    // a reset.
    if (!read)
        emit postFailed(db_.ErrorText(), db_.ErrorDetail());
}

// The common bounds check for rows: -1, as an invalid index gives, or a row past the end yields
// null. The pointer refers into the model's own vector and lasts only until the next reload.
const CatalogueRecord* CatalogueRecordModel::RecordAt(int row) const
{
    return row >= 0 && row < static_cast<int>(records_.size()) ? &records_[row] : nullptr;
}

// Searches from the top by id and returns -1 when the record is not in the current filter, which
// ReloadRecords turns into the first row.
int CatalogueRecordModel::RowOf(int64_t id) const
{
    const auto found =
        std::find_if(records_.begin(), records_.end(), [id](const CatalogueRecord& r) { return r.id == id; });
    return found == records_.end() ? -1 : static_cast<int>(found - records_.begin());
}

// A table has no children, so a valid parent has to report zero rows; the same holds for the
// columns.
int CatalogueRecordModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int CatalogueRecordModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

int CatalogueRecordModel::ColumnWidth(int column)
{
    return column >= 0 && column < ColumnCount ? kColumns[column].width : 0;
}

bool CatalogueRecordModel::IsNumberColumn(int column)
{
    return column == ColID || column == ColSuryo || column == ColTanka || column == ColMoney;
}

// Serves display, editing, alignment and background from the record and its column description.
// Edit texts differ from the displayed ones for the price, which goes to the editor without its
// thousands commas.
QVariant CatalogueRecordModel::data(const QModelIndex& index, int role) const
{
    const CatalogueRecord* record = RecordAt(index.row());
    if (!record || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    // Safe to index because the check above has already refused columns outside 0 to ColumnCount -
    // 1.
    const ColumnSpec& spec = kColumns[index.column()];
    switch (role) {
        case Qt::DisplayRole:
            return ColumnTexts(*record).at(index.column());
        case Qt::EditRole:
            if (index.column() == ColSuryo)
                return QuantityText(record->suryo);
            if (index.column() == ColTanka)
                return PriceText(record->tanka).remove(QLatin1Char(','));
            return ColumnTexts(*record).at(index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(spec.align | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return spec.background.isValid() ? QVariant(spec.background) : QVariant();
        default:
            return {};
    }
}

// Vertical headers get an empty text instead of a row number; the dialog makes that header 12
// pixels wide, too narrow for digits.
QVariant CatalogueRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The rows' header is only the current-row indicator.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kColumns[section].title);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags CatalogueRecordModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The number and the amount are the catalogue's own.
    if (index.column() != ColID && index.column() != ColMoney)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Changes a copy of the record, writes the copy to the database and replaces the model's record
// only after that succeeded. Every refusal returns false with the old record still in place, so
// the grid falls back to the stored value.
bool CatalogueRecordModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !RecordAt(index.row()))
        return false;
    CatalogueRecord record = records_[index.row()];
    const QString text = value.toString();
    switch (index.column()) {
        case ColName:
            record.name = text;
            break;
        case ColKikaku:
            record.kikaku = text;
            break;
        case ColTani:
            record.tani = text;
            break;
        case ColSansyo:
            record.sansyo = text;
            break;
        case ColType1:
            record.type1 = text;
            break;
        case ColType2:
            record.type2 = text;
            break;
        // Text that cannot be read as a quantity is refused before the database is touched, with
        // the message that belongs to the kind of failure.
        case ColSuryo: {
            double quantity = 0;
            const NumberReading reading = ReadTypedNumber(text.toStdString(), quantity);
            if (reading != NumberReading::Read) {
                emit postFailed(QString::fromUtf8(NumberRefusal(reading)), {});
                return false;
            }
            record.suryo = quantity;
            break;
        }
        case ColTanka: {
            // Read from its cleaned text, exactly; letters refuse it.
            const std::optional<std::string> cleaned = TypedNumericText(text.toStdString());
            const std::optional<PriceUnits> price =
                cleaned ? ParsePrice(QString::fromStdString(*cleaned)) : std::nullopt;
            if (!price) {
                // A plain figure refused here is beyond what a price holds.
                double figure = 0;
                // Letters read as NotNumber and give the not-a-number message; a number that
                // parses as a double but not as a price gives the too-large one.
                const bool isFigure = ReadTypedNumber(text.toStdString(), figure) != NumberReading::NotNumber;
                emit postFailed(QString::fromUtf8(isFigure ? kTooLargeMessage : kNotNumberMessage), {});
                return false;
            }
            record.tanka = *price;
            break;
        }
        // The ID and amount columns end here, matching flags(), which does not offer them for
        // editing.
        default:
            return false;
    }
    if (!db_.UpdateRecord(record)) {
        emit postFailed(db_.ErrorText(), db_.ErrorDetail());
        return false;
    }
    // Read back after the write so that values the database settles itself, such as the amount
    // after a new quantity or price, are the ones shown. If reading back gives nothing, the edited
    // copy stands in.
    records_[index.row()] = db_.Record(record.id).value_or(record);
    // Announces the whole row, since one edited cell can change others. The dialog answers by
    // fitting the number columns, refreshing the record view and adding a newly typed category to
    // the tree.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}

// ---- the dialog ----

TDataBaseDialog::TDataBaseDialog(const WindowContext& context, QWidget* parent, const QString& databasePath,
                                 const QString& seedPath)
    : QDialog(parent), WithWindowContext(context), seedPath_(databasePath.isEmpty() ? DefaultSeedPath() : seedPath)
{
    // An empty path selects the default catalogue and, in the initialiser above, the default seed
    // with it. A path given with an empty seed opens without seeding. The categories and the model
    // both take a reference to the database, so it has to be made first.
    db_ = std::make_unique<CatalogueDatabase>(databasePath.isEmpty() ? DefaultCataloguePath() : databasePath);
    categories_ = std::make_unique<CatalogueCategories>(*db_);
    model_ = new CatalogueRecordModel(*db_, this);
    SetupUi();
}

// The drag cursor is set for the whole application, so a dialog destroyed during a move has to
// take it back or it would stay over every window.
TDataBaseDialog::~TDataBaseDialog()
{
    EndMove();
}

// The order matters: the popup menus take the tree and the grid as parents, and the connections
// need the grid's selection model, which exists once BuildRecordSide has set the model.
void TDataBaseDialog::SetupUi()
{
    setObjectName(QStringLiteral("DataBaseDialog"));
    setWindowTitle(QStringLiteral("データベース"));
    resize(1080, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter, 1);

    QWidget* left = BuildCategorySide(splitter);
    QWidget* right = BuildRecordSide(splitter);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setSizes({250, 830});
    BuildBottomPanels(layout);
    // The dialog has no default button: Enter belongs to the grid, the tree
    // and the record, and ends their edits only.
    GiveNoButtonEnter(this);
    BuildPopupMenus();
    ConnectViews();
}

// Left: expand and collapse, the record count, the tree, the record.
QWidget* TDataBaseDialog::BuildCategorySide(QSplitter* splitter)
{
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* ltop = new QWidget(left);
    auto* ltopLayout = new QHBoxLayout(ltop);
    ltopLayout->setContentsMargins(0, 0, 0, 0);
    auto* expand = NavigatorButton(ltop, QString(), QStringLiteral("すべて展開"));
    expand->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    auto* collapse = NavigatorButton(ltop, QString(), QStringLiteral("すべて折りたたむ"));
    collapse->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    LTopPanel = new QLabel(ltop);
    LTopPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ltopLayout->addWidget(expand);
    ltopLayout->addWidget(collapse);
    ltopLayout->addWidget(LTopPanel, 1);
    leftLayout->addWidget(ltop);

    auto* leftSplitter = new QSplitter(Qt::Vertical, left);
    View = new QTreeWidget(leftSplitter);
    View->setHeaderHidden(true);
    View->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    View->setContextMenuPolicy(Qt::CustomContextMenu);
    cxDBVerticalGrid1 = new QTreeWidget(leftSplitter);
    cxDBVerticalGrid1->setColumnCount(2);
    cxDBVerticalGrid1->setHeaderHidden(true);
    cxDBVerticalGrid1->setRootIsDecorated(false);
    cxDBVerticalGrid1->header()->resizeSection(0, 70);
    // Tells the delegate which rows of the value column hold numbers. The range check is needed
    // because the row is used directly as an index into kRecordRows.
    const auto figureRow = [](const QModelIndex& index) {
        return index.row() >= 0 && index.row() < kRecordRowCount && kRecordRows[index.row()].figure;
    };
    cxDBVerticalGrid1->setItemDelegateForColumn(1, new TFigureDelegate(cxDBVerticalGrid1, figureRow));
    for (const RecordRow& row : kRecordRows)
        new QTreeWidgetItem(cxDBVerticalGrid1, {QString::fromUtf8(row.caption), QString()});
    leftSplitter->setStretchFactor(0, 3);
    leftSplitter->setStretchFactor(1, 2);
    leftLayout->addWidget(leftSplitter, 1);

    connect(expand, &QToolButton::clicked, View, &QTreeWidget::expandAll);
    connect(collapse, &QToolButton::clicked, View, &QTreeWidget::collapseAll);
    return left;
}

// Right: the category path and the navigator over the records.
QWidget* TDataBaseDialog::BuildRecordSide(QSplitter* splitter)
{
    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* rtop = new QFrame(right);
    rtop->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* rtopLayout = new QHBoxLayout(rtop);
    rtopLayout->setContentsMargins(4, 2, 4, 2);
    RTopPanel = new QLabel(rtop);
    QFont pathFont(QStringLiteral("ＭＳ Ｐゴシック"));
    pathFont.setPixelSize(12);
    pathFont.setBold(true);
    RTopPanel->setFont(pathFont);
    rtopLayout->addWidget(RTopPanel, 1);
    // Kept in a variable of its own type besides the Grid member, because the confirm button below
    // connects to PostEditor of CatalogueGrid.
    auto* grid = new CatalogueGrid(right, &CatalogueRecordModel::IsNumberColumn);
    Grid = grid;
    struct NavItem {
        const char* text;
        const char* hint;
    };
    const NavItem navItems[] = {{"|◀", "先頭"}, {"◀", "前へ"}, {"▶", "次へ"}, {"▶|", "最後"},
                                {"+", "挿入"},  {"−", "削除"}, {"▲", "編集"}, {"✓", "確定"}};
    // The array positions tie the captions above to the connections below: 0 to 3 move, 4 inserts,
    // 5 deletes, 6 edits and 7 confirms. Reordering the captions means reordering the connections.
    QToolButton* nav[8];
    for (int i = 0; i < 8; ++i) {
        nav[i] = NavigatorButton(rtop, QString::fromUtf8(navItems[i].text), QString::fromUtf8(navItems[i].hint));
        rtopLayout->addWidget(nav[i]);
    }
    rightLayout->addWidget(rtop);

    // Has to come before the column widths, since the header has no sections to size without a
    // model, and before ConnectViews, since setting a model gives the view a new selection model.
    Grid->setModel(model_);
    QFont gridFont(QStringLiteral("ＭＳ Ｐゴシック"));
    gridFont.setPixelSize(15);
    Grid->setFont(gridFont);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->verticalHeader()->setFixedWidth(12);
    for (int col = 0; col < CatalogueRecordModel::ColumnCount; ++col)
        Grid->setColumnWidth(col, CatalogueRecordModel::ColumnWidth(col));
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    rightLayout->addWidget(Grid, 1);

    // Ignores rows outside the model, so stepping past either end does nothing. With no current
    // cell the row is -1: "next" then goes to row 0, "previous" asks for -2 and is ignored. The
    // column is kept, with -1 raised to 0.
    auto moveTo = [this](int row) {
        if (row >= 0 && row < model_->rowCount())
            Grid->setCurrentIndex(model_->index(row, std::max(0, Grid->currentIndex().column())));
    };
    connect(nav[0], &QToolButton::clicked, this, [moveTo] { moveTo(0); });
    connect(nav[1], &QToolButton::clicked, this, [this, moveTo] { moveTo(Grid->currentIndex().row() - 1); });
    connect(nav[2], &QToolButton::clicked, this, [this, moveTo] { moveTo(Grid->currentIndex().row() + 1); });
    connect(nav[3], &QToolButton::clicked, this, [this, moveTo] { moveTo(model_->rowCount() - 1); });
    connect(nav[4], &QToolButton::clicked, this, &TDataBaseDialog::NavigatorInsert);
    connect(nav[5], &QToolButton::clicked, this, &TDataBaseDialog::NavigatorDelete);
    connect(nav[6], &QToolButton::clicked, this, [this] {
        if (Grid->currentIndex().isValid())
            Grid->edit(Grid->currentIndex());
    });
    connect(nav[7], &QToolButton::clicked, grid, &CatalogueGrid::PostEditor);
    return right;
}

// Bottom: one panel for each use of the dialog.
void TDataBaseDialog::BuildBottomPanels(QVBoxLayout* layout)
{
    // Takes the member pointer by reference and sets it, so FromPanel and ToPanel are valid as
    // parents for the buttons added right after the call.
    auto bottomPanel = [this, layout](QWidget*& panel) {
        panel = new QWidget(this);
        auto* panelLayout = new QHBoxLayout(panel);
        panelLayout->setContentsMargins(0, 4, 0, 0);
        QPushButton* help = NewHelpButton(QStringLiteral("ﾍﾙﾌﾟ"), panel);
        connect(help, &QPushButton::clicked, this, [this] { Services().showHelp(this, kHelpContext); });
        panelLayout->addWidget(help);
        layout->addWidget(panel);
        return panelLayout;
    };
    QHBoxLayout* fromLayout = bottomPanel(FromPanel);
    fromLayout->addStretch(1);
    InsertBtn = new QPushButton(QStringLiteral("見積に挿入"), FromPanel);
    auto* cancel = new QPushButton(QStringLiteral("閉じる"), FromPanel);
    fromLayout->addWidget(InsertBtn);
    fromLayout->addWidget(cancel);
    QHBoxLayout* toLayout = bottomPanel(ToPanel);
    toLayout->addWidget(
        new QLabel(QStringLiteral("データベースへ挿入する分類を選んで登録ボタンを押してください。"), ToPanel), 1);
    DbInsertBtn = new QPushButton(QStringLiteral("登録"), ToPanel);
    auto* close = new QPushButton(QStringLiteral("閉じる"), ToPanel);
    toLayout->addWidget(DbInsertBtn);
    toLayout->addWidget(close);

    connect(InsertBtn, &QPushButton::clicked, this, &TDataBaseDialog::InsertBtnClick);
    connect(DbInsertBtn, &QPushButton::clicked, this, &TDataBaseDialog::DbInsertBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// AppendChildItem is the one action kept in a member, because PopupMenu1Popup switches it on and
// off for the item under the mouse.
void TDataBaseDialog::BuildPopupMenus()
{
    PopupMenu1 = new QMenu(View);
    PopupMenu1->addAction(QStringLiteral("挿入(&I)"), this, &TDataBaseDialog::InsertBunruiItemClick);
    AppendChildItem =
        PopupMenu1->addAction(QStringLiteral("子項目の追加(&A)"), this, &TDataBaseDialog::AppendChildItemClick);
    PopupMenu1->addAction(QStringLiteral("移動(&M)"), this, &TDataBaseDialog::GoToItemClick);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("削除(&D)"), this, &TDataBaseDialog::DeleteBunruiItemClick);
    PopupMenu1->addAction(QStringLiteral("名前の変更(&N)"), this, &TDataBaseDialog::ChageNameItemClick);
    PopupMenu2 = new QMenu(Grid);
    PopupMenu2->addAction(QStringLiteral("移動(M)"), this, &TDataBaseDialog::DataMoveItemClick);
}

// Joins the views to the model. A change of the current tree item reloads the records, while a
// click also shows the path and completes a pending move; the current item changes before the
// click is reported, so ViewClick finds the new filter already applied.
void TDataBaseDialog::ConnectViews()
{
    connect(View, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { ViewChange(current); });
    connect(View, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ViewClick(item); });
    connect(View, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { ViewEdited(item); });
    connect(View, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        // The target has to be noted before exec, which blocks while the chosen action runs. It is
        // cleared afterwards because the action may have rebuilt the tree and deleted the item,
        // and a later call must fall back to the current one.
        PopupMenu1Popup(pos);
        PopupMenu1->exec(View->viewport()->mapToGlobal(pos));
        popupItem_ = nullptr;
    });
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { PopupMenu2->exec(Grid->viewport()->mapToGlobal(pos)); });
    connect(Grid, &QTableView::clicked, this, &TDataBaseDialog::GridCellClick);
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowRecord(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft) {
        FitNumberColumns();
        ShowRecord();
        // A category typed into a record joins the tree.
        if (const CatalogueRecord* record = model_->RecordAt(topLeft.row()))
            NoteCategory({record->type1, record->type2});
    });
    connect(model_, &CatalogueRecordModel::postFailed, this, [this](const QString& reason, const QString& detail) {
        Services().detailedMessageBox(this, reason, detail, kOpenErrorCaption, QMessageBox::Warning);
    });
}

// ---- showing and hiding ----

bool TDataBaseDialog::OpenCatalogue()
{
    const TWaitCursor wait;
    EndMove();
    ShowHint(QStringLiteral("データベース初期化中"));
    const bool opened = OpenAndRead();
    ShowHint(QString());
    return opened;
}

void TDataBaseDialog::ShowDatabaseError()
{
    Services().detailedMessageBox(this, db_->ErrorText(), db_->ErrorDetail(), kOpenErrorCaption, QMessageBox::Warning);
}

// Seeds, opens and reads the catalogue, and returns false when the dialog should not be shown. An
// already open database skips straight to reading the categories.
bool TDataBaseDialog::OpenAndRead()
{
    if (!db_->IsOpen()) {
        // A starter catalogue that cannot be read makes no catalogue: an
        // empty one would stay empty, never seeded again.
        QString refusal;
        // A false result with an empty refusal is no error here, and the code goes on to open the
        // file. Only a refusal with a text stops it.
        if (!seedPath_.isEmpty() && !SeedCatalogue(db_->Path(), seedPath_, &refusal) && !refusal.isEmpty()) {
            Services().messageBox(this, QStringLiteral("データベースを作ることができません。\n") + refusal,
                                  kOpenErrorCaption, QMessageBox::Warning);
            return false;
        }
        if (!db_->Open()) {
            // An empty or damaged file is not in use elsewhere: say what it is.
            if (db_->FileDamaged())
                ShowDatabaseError();
            else
                Services().messageBox(this, kOpenErrorText, kOpenErrorCaption, QMessageBox::Warning);
            return false;
        }
    }
    // Changes that could not be written are kept for the next try.
    if (loaded_ && categories_->HasChanges())
        return true;
    ShowHint(QStringLiteral("データベース読込中"));
    // Read afresh each showing: another program may have changed them.
    const bool read = categories_->Load();
    // Set even when the read failed, and the view is built from whatever the categories now hold.
    // The failure is reported afterwards and stops Run from showing the dialog.
    loaded_ = true;
    ShowCategories(ChosenAgain());
    if (!read)
        ShowDatabaseError();
    return read;
}

// Writes changed categories when the dialog is hidden, however it was closed. Nothing is written
// before the first load, with the database closed or without changes.
void TDataBaseDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A move left pending must not keep the drag cursor over the program.
    EndMove();
    if (!loaded_ || !db_->IsOpen() || !categories_->HasChanges())
        return;
    const TWaitCursor wait;
    const bool saved = categories_->Save();
    // A save reads the tree afresh: the view takes the new one.
    ShowCategories(ChosenAgain());
    if (!saved)
        ShowDatabaseError();
}

// Finds the chosen category again by level and texts, because node pointers do not survive a fresh
// read. If it no longer exists, the root is chosen, which is the "すべて" item.
const TStringTree* TDataBaseDialog::ChosenAgain()
{
    const TStringTree* found = categories_->Find(FSelectedLevel, {FFilterType1, FFilterType2});
    return found ? found : &categories_->Root();
}

// ViewChange is called by hand because the rebuild suppresses it through FBuilding; without the
// call the records and the count would still belong to the former selection.
void TDataBaseDialog::ShowCategories(const TStringTree* select)
{
    BuildCategoryTree(select);
    ViewChange(View->currentItem());
    ShowPath(NodeOf(View->currentItem()));
}

// Shows the dialog modally and returns how many records the buttons inserted or registered in this
// showing. The count starts at zero, since the same dialog can be run again.
int TDataBaseDialog::Run(bool insertMode)
{
    FromPanel->setVisible(insertMode);
    ToPanel->setVisible(!insertMode);
    done_ = 0;
    try {
        if (!OpenCatalogue())
            return 0;
        exec();
    } catch (...) {
        // The next command makes a fresh dialog.
        deleteLater();
        return 0;
    }
    return done_;
}

// True when at least one record was inserted, whichever way the dialog was closed. The table and
// the document are borrowed pointers and have to stay valid while the dialog is open; with either
// one null it is not shown.
bool TDataBaseDialog::ExecuteInsert(TJQData* data, TNodeBase* table, int index)
{
    FInsertIndex = index;
    FTargetTable = table;
    data_ = data;
    return table && data && Run(true) > 0;
}

// The counterpart of ExecuteInsert: the rows are borrowed as well, and the result tells whether
// any reached the catalogue.
bool TDataBaseDialog::ExecuteRegister(TJQData* data, const TPNodeBaseArray* rows)
{
    FRegisterList = rows;
    data_ = data;
    return rows && data && Run(false) > 0;
}

// ---- the category tree ----

TStringTree* TDataBaseDialog::NodeOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<TStringTree*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Walks all items and compares addresses without looking into the node, so a category that is not
// in the view simply gives null.
QTreeWidgetItem* TDataBaseDialog::ItemOf(const TStringTree* category) const
{
    for (QTreeWidgetItemIterator it(View); *it; ++it) {
        if (NodeOf(*it) == category)
            return *it;
    }
    return nullptr;
}

// Rebuilds the view as three levels: "すべて" for the root, then the first and second categories. All
// former items are deleted, so item pointers must not be kept across the call. A null or unknown
// selection leaves no item chosen here.
void TDataBaseDialog::BuildCategoryTree(const TStringTree* select)
{
    // Clearing, setting item data and choosing an item all send signals. Without this flag
    // ViewEdited would take each new item for a rename, and ViewChange would reload the records
    // during the rebuild.
    FBuilding = true;
    View->clear();
    TStringTree& root = categories_->Root();
    auto addItem = [this](QTreeWidgetItem* parent, TStringTree* node, QStyle::StandardPixmap icon,
                          QStyle::StandardPixmap selectedIcon) {
        auto* item = new QTreeWidgetItem(parent, {node->Text});
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(node)));
        QIcon pictures = style()->standardIcon(icon);
        pictures.addPixmap(style()->standardIcon(selectedIcon).pixmap(16), QIcon::Selected);
        item->setIcon(0, pictures);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        return item;
    };
    // Made without addItem and so without the editable flag: the root has no name of its own to
    // change.
    auto* all = new QTreeWidgetItem(View, {QStringLiteral("すべて")});
    all->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&root)));
    for (int32_t i = 0; i < root.Count(); ++i) {
        TStringTree* first = root.ChildTree(i);
        QTreeWidgetItem* firstItem = addItem(all, first, QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon);
        for (int32_t j = 0; j < first->Count(); ++j)
            addItem(firstItem, first->ChildTree(j), QStyle::SP_FileIcon, QStyle::SP_FileDialogContentsView);
    }
    View->expandAll();
    if (QTreeWidgetItem* item = select ? ItemOf(select) : nullptr)
        View->setCurrentItem(item);
    FBuilding = false;
}

void TDataBaseDialog::SelectCategory(const TStringTree* category)
{
    if (QTreeWidgetItem* item = ItemOf(category))
        View->setCurrentItem(item);
}

// Turns the chosen item into the filter and reloads. No item gives level 2 with two empty texts.
// After choosing a category and then "すべて", the level is 0 but the texts stay, so a record
// inserted now still goes into that category.
void TDataBaseDialog::ViewChange(QTreeWidgetItem* item)
{
    if (FBuilding)
        return;
    const TStringTree* node = NodeOf(item);
    if (!node) {
        FFilterType1.clear();
        FFilterType2.clear();
        FSelectedLevel = 2;
    } else {
        FSelectedLevel = node->Level();
        // "すべて" shows everything and keeps the texts new records take.
        if (FSelectedLevel >= 1) {
            const CategoryPair pair = CatalogueCategories::PairOf(node);
            FFilterType1 = pair.type1;
            FFilterType2 = pair.type2;
        }
    }
    ReloadRecords();
    LTopPanel->setText(QString::number(model_->rowCount()));
}

// Reads the records for the current filter and makes the given one current, or the first if it is
// not among them: a RowOf result of -1 becomes row 0. Column 1 is the name.
void TDataBaseDialog::ReloadRecords(int64_t currentId)
{
    model_->Reload({FSelectedLevel, FFilterType1, FFilterType2});
    FitNumberColumns();
    const int row = model_->RowOf(currentId);
    if (model_->rowCount() > 0)
        Grid->setCurrentIndex(model_->index(std::max(row, 0), 1));
    // Needed for an empty result too: a model reset clears the current index without a signal, and
    // the record view would keep the old values.
    ShowRecord();
}

// Text widths find the widest cell cheaply, and the view is asked for the full size of that one
// cell alone. A column at 65 that needs 80 becomes 80 and stays there when the next filter would
// need less.
void TDataBaseDialog::FitNumberColumns()
{
    // A number cut short reads as another number: its column grows to the
    // widest shown, and never below its own width.
    using M = CatalogueRecordModel;
    const QFontMetrics metrics(Grid->font());
    for (const int col : {M::ColSuryo, M::ColTanka, M::ColMoney}) {
        int widestRow = -1;
        int widest = 0;
        for (int row = 0; row < model_->rowCount(); ++row) {
            const int width = metrics.horizontalAdvance(model_->index(row, col).data().toString());
            if (width > widest) {
                widest = width;
                widestRow = row;
            }
        }
        if (widestRow < 0)
            continue;
        const int needed = Grid->sizeHintForIndex(model_->index(widestRow, col)).width() + 1;
        if (Grid->columnWidth(col) < needed)
            Grid->setColumnWidth(col, needed);
    }
}

// With no current record the values are cleared and the captions stay, because the row -1 is
// caught by RecordAt.
void TDataBaseDialog::ShowRecord()
{
    const CatalogueRecord* record = model_->RecordAt(Grid->currentIndex().row());
    for (int i = 0; i < kRecordRowCount; ++i) {
        const QModelIndex index = model_->index(Grid->currentIndex().row(), kRecordRows[i].column);
        cxDBVerticalGrid1->topLevelItem(i)->setText(
            1, record ? model_->data(index, Qt::DisplayRole).toString() : QString());
    }
}

// Writes parent and name joined by "=". For a first-level category the parent is the root, so the
// text in front is whatever the root holds; the root itself shows no path.
void TDataBaseDialog::ShowPath(const TStringTree* node)
{
    if (node && node->Level() >= 1)
        RTopPanel->setText(node->ParentTree()->Text + QLatin1Char('=') + node->Text);
    else
        RTopPanel->clear();
}

// Shows the path and, if a move is pending, makes the clicked category its destination. Mode 1
// moves a first-level category, 2 a second-level one and 3 a record.
void TDataBaseDialog::ViewClick(QTreeWidgetItem* item)
{
    TStringTree* node = NodeOf(item);
    ShowPath(node);
    // Copied before EndMove clears them. Ending the move first means that a click on an unsuitable
    // target cancels it, and that the drag cursor is gone before a message box can appear.
    const int mode = FMoveMode;
    const TStringTree* moving = FMovingItem;
    const int64_t movingRecord = FMovingRecord;
    EndMove();
    if (!node || mode == 0)
        return;
    // A first-level category can be dropped only on another item of its level, while the two modes
    // below accept either level but not the root.
    if (mode == 1 && node->Level() == 1) {
        if (TStringTree* moved = categories_->MoveFirstLevel(const_cast<TStringTree*>(moving), node))
            ShowCategories(moved);
    } else if (mode == 2 && node->Level() >= 1) {
        TStringTree* moved = categories_->MoveSecondLevel(const_cast<TStringTree*>(moving), node);
        if (!moved) {
            ShowDatabaseError();
            return;
        }
        ShowCategories(moved);
    } else if (mode == 3 && node->Level() >= 1) {
        if (!categories_->MoveRecordTo(movingRecord, node))
            ShowDatabaseError();
        // The click has already filtered the grid by the target category, but before the record
        // was there. Reading again brings it into view and makes it current.
        ReloadRecords(movingRecord);
        LTopPanel->setText(QString::number(model_->rowCount()));
    }
}

// Called for each change of an item's data, so changes made by the rebuild itself are filtered out
// first. The rest is a name typed by the user, which goes to the categories as a rename.
void TDataBaseDialog::ViewEdited(QTreeWidgetItem* item)
{
    if (FBuilding)
        return;
    TStringTree* node = NodeOf(item);
    if (!node || node->Level() < 1)
        return;
    TStringTree* renamed = categories_->Rename(node, item->text(0));
    // An emptied name is turned down without a message; the rebuild below puts the category's text
    // back into the item.
    if (!renamed && !db_->LastError().isEmpty() && !item->text(0).isEmpty())
        ShowDatabaseError();
    // Rebuilt after the edit has ended: the item being edited goes away.
    const TStringTree* select = renamed ? renamed : node;
    QMetaObject::invokeMethod(
        this, [this, select] { ShowCategories(select); }, Qt::QueuedConnection);
}

// ---- the tree's menu ----

void TDataBaseDialog::PopupMenu1Popup(QPoint pos)
{
    FPopupPoint = pos;
    popupItem_ = View->itemAt(pos);
    const TStringTree* node = NodeOf(PopupTarget());
    AppendChildItem->setEnabled(!node || node->Level() < 2);
}

// Prefers the item the menu was opened on, which need not be the current one. Opened on empty
// space, the menu acts on the current item.
QTreeWidgetItem* TDataBaseDialog::PopupTarget() const
{
    return popupItem_ ? popupItem_ : View->currentItem();
}

// ShowCategories makes the new category current, so editing the current item opens the name just
// created. The item the menu was opened on is already deleted by then and must not be used.
void TDataBaseDialog::InsertBunruiItemClick()
{
    EndMove();
    if (TStringTree* created = categories_->InsertBefore(NodeOf(PopupTarget()))) {
        ShowCategories(created);
        View->editItem(View->currentItem());
    }
}

void TDataBaseDialog::AppendChildItemClick()
{
    EndMove();
    if (TStringTree* created = categories_->AppendChild(NodeOf(PopupTarget()))) {
        ShowCategories(created);
        View->editItem(View->currentItem());
    }
}

void TDataBaseDialog::ChageNameItemClick()
{
    QTreeWidgetItem* item = PopupTarget();
    const TStringTree* node = NodeOf(item);
    if (!node || node->Level() < 1)
        return;
    // Choosing the item reloads the records but does not rebuild the tree, so the pointer is still
    // good for the edit that follows.
    View->setCurrentItem(item);
    View->editItem(item);
}

// Starts a category move that the next click in the tree completes. The level serves as the mode,
// 1 or 2, which are the values ViewClick tests for.
void TDataBaseDialog::GoToItemClick()
{
    const TStringTree* node = NodeOf(PopupTarget());
    // Takes an earlier move's cursor off the stack before a new one is set, so there is at most
    // one override cursor to restore.
    EndMove();
    if (!node || node->Level() < 1)
        return;
    FMoveMode = node->Level();
    FMovingItem = node;
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    moveCursor_ = true;
}

void TDataBaseDialog::DeleteBunruiItemClick()
{
    EndMove();
    QTreeWidgetItem* item = PopupTarget();
    TStringTree* node = NodeOf(item);
    if (!node || node->Level() < 1)
        return;
    const QString text =
        QStringLiteral("分類「%1」とその分類のデータをすべて削除します。\nよろしいですか？")
            .arg(node->Level() == 1 ? node->Text : node->ParentTree()->Text + QLatin1Char('=') + node->Text);
    if (!Services().confirm(this, text, QStringLiteral("削除の確認")))
        return;
    // Taken before the deletion, because the node cannot be asked for its parent afterwards. For a
    // first-level category the parent is the root, so the view returns to "すべて".
    const TStringTree* parent = node->ParentTree();
    if (!categories_->Delete(node)) {
        ShowDatabaseError();
        return;
    }
    ShowCategories(parent);
}

// ---- records ----

int64_t TDataBaseDialog::CurrentRecordId() const
{
    const CatalogueRecord* record = model_->RecordAt(Grid->currentIndex().row());
    return record ? record->id : 0;
}

void TDataBaseDialog::DataMoveItemClick()
{
    // Has to come before the id is stored, since EndMove sets it back to 0.
    EndMove();
    FMovingRecord = CurrentRecordId();
    if (FMovingRecord == 0)
        return;
    FMoveMode = 3;
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    moveCursor_ = true;
}

// A click in the grid ends any pending move, and completes it if a record is being moved and
// another record was clicked. Clicking the moved record itself just cancels.
void TDataBaseDialog::GridCellClick(const QModelIndex& index)
{
    const int mode = FMoveMode;
    const int64_t moving = FMovingRecord;
    EndMove();
    const CatalogueRecord* clicked = model_->RecordAt(index.row());
    if (mode != 3 || !clicked || clicked->id == moving)
        return;
    const std::optional<int64_t> moved = db_->MoveRecord(moving, clicked->id);
    if (!moved) {
        ShowDatabaseError();
        return;
    }
    // Makes the record current by the id MoveRecord returned, which need not be the one it had
    // before.
    ReloadRecords(*moved);
}

// Adds a category pair to the tree if either level is missing, and rebuilds the view on the same
// selection. The rebuild does not reload the records, so callers that changed them call
// ReloadRecords themselves. A pair without a first category is left out.
void TDataBaseDialog::NoteCategory(const CategoryPair& pair)
{
    if (pair.type1.isEmpty())
        return;
    TStringTree* first = categories_->Root().FindChild(pair.type1);
    if (first && first->FindChild(pair.type2))
        return;
    categories_->Root().FindOrAdd(pair.type1)->FindOrAdd(pair.type2);
    BuildCategoryTree(NodeOf(View->currentItem()));
}

// Returns to mode 0 and may be called at any time. The flag pairs each restore with one cursor set
// here, so calling it twice does not remove an override cursor set elsewhere.
void TDataBaseDialog::EndMove()
{
    FMoveMode = 0;
    FMovingItem = nullptr;
    FMovingRecord = 0;
    if (moveCursor_)
        QApplication::restoreOverrideCursor();
    moveCursor_ = false;
}

// Adds an empty record carrying the filter's two texts, so that it belongs to the last chosen
// category, and passes the current record's id as its place. The new record then becomes current.
void TDataBaseDialog::NavigatorInsert()
{
    EndMove();
    CatalogueRecord record;
    record.type1 = FFilterType1;
    record.type2 = FFilterType2;
    const std::optional<int64_t> id = db_->InsertRecord(record, CurrentRecordId());
    if (!id) {
        ShowDatabaseError();
        return;
    }
    NoteCategory({record.type1, record.type2});
    ReloadRecords(*id);
    LTopPanel->setText(QString::number(model_->rowCount()));
}

void TDataBaseDialog::NavigatorDelete()
{
    EndMove();
    const CatalogueRecord* record = model_->RecordAt(Grid->currentIndex().row());
    if (!record)
        return;
    const QString text = QStringLiteral("「%1」を削除します。\nよろしいですか？").arg(record->name);
    if (!Services().confirm(this, text, QStringLiteral("削除の確認")))
        return;
    // Kept for the selection afterwards, since the reload goes to the first row and makes the
    // record pointer invalid.
    const int row = Grid->currentIndex().row();
    if (!db_->DeleteRecord(record->id)) {
        ShowDatabaseError();
        return;
    }
    ReloadRecords();
    if (model_->rowCount() > 0)
        Grid->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 1));
    LTopPanel->setText(QString::number(model_->rowCount()));
}

// Copies the selected records into the estimate table and returns how many went in. The dialog
// stays open, so the button can be pressed again.
int TDataBaseDialog::InsertBtnClick()
{
    if (!data_ || !FTargetTable)
        return 0;
    QList<int> rows;
    for (const QModelIndex& index : Grid->selectionModel()->selectedRows())
        rows << index.row();
    // With nothing selected, the current row is used alone.
    if (rows.isEmpty() && Grid->currentIndex().isValid())
        rows << Grid->currentIndex().row();
    // The selection lists rows in no promised order; sorting makes them arrive in the table as
    // they stand in the grid.
    std::sort(rows.begin(), rows.end());
    std::vector<CatalogueRecord> records;
    for (int row : rows) {
        if (const CatalogueRecord* record = model_->RecordAt(row))
            records.push_back(*record);
    }
    const int inserted = InsertCatalogueRecords(*data_, FTargetTable, FInsertIndex, records);
    // Moves the insertion point past the new rows: starting at 3, two inserted rows make the next
    // press insert at 5, below the first batch.
    FInsertIndex += inserted;
    done_ += inserted;
    // A partial insertion is reported if a message was left for it; the rows that did go in stay
    // and are counted.
    if (inserted < static_cast<int>(records.size()) && !GetLastMessage().empty())
        Services().messageBox(this, QString::fromStdString(GetLastMessage()), QStringLiteral("JQ"),
                              QMessageBox::Warning);
    return inserted;
}

// Turns the given estimate rows into records of the last chosen category, with a note made from
// the construction name and today's date, and stores them at the current record's place. Pressing
// it again registers the rows once more.
int TDataBaseDialog::DbInsertBtnClick()
{
    if (!data_ || !FRegisterList)
        return 0;
    const QString note = RegistrationNote(QString::fromStdString(data_->ConstructionName), QDate::currentDate());
    std::vector<CatalogueRecord> records = RecordsOfRows(*FRegisterList, {FFilterType1, FFilterType2}, note);
    if (records.empty())
        return 0;
    if (!db_->InsertRecordsBefore(records, CurrentRecordId())) {
        ShowDatabaseError();
        return 0;
    }
    NoteCategory({FFilterType1, FFilterType2});
    // The id is read from the vector after the insertion, and its record becomes current so that
    // the user sees where the batch went.
    ReloadRecords(records.front().id);
    LTopPanel->setText(QString::number(model_->rowCount()));
    const int registered = static_cast<int>(records.size());
    done_ += registered;
    return registered;
}

}  // namespace jq
