/*
 * Shows the charts of one job in a modal dialog: two pages of month bars and three of pies, drawn
 * for the row picked in the tree and the month in FMonth. Load takes the data, fills the tree and
 * sets page and month with signals held back, then calls BuildCharts once. Later changes of row,
 * page, month or stacking end in BuildCharts too, which redraws just the page in front from the
 * series the charts helpers work out. stacked_ and fixedRange_ keep the user's choices per page,
 * because a rebuild throws away the series and axes themselves.
 */
#include "TChartDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsTextItem>
#include <QGridLayout>
#include <QTextDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QStyle>
#include <QSvgGenerator>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "ChartSeries.h"
#include "HelpFile.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "TWaitCursor.h"
#include "TWindowServices.h"
#include "Values.h"

namespace jq {

namespace {

// Distance from a kind's normal picture to its selected one: kind 3 shows picture 3, and picture
// 14 while selected.
constexpr int kSelectedIconOffset = 11;
// Pixels added to or taken from both width and height by one zoom click; it is also the size a
// zoomed chart has to stay above.
constexpr int kZoomStep = 30;
// Qt Charts keeps this much free on either side of an axis label.
constexpr qreal kAxisLabelPadding = 4;
constexpr const char* kNo3DHint = "このグラフは平面で表示します（3D表示はできません）。";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Whole figures with thousands separators: 1234567 becomes "1,234,567", and zero still shows as
// "0".
QString Money(double value)
{
    return Q(FormatFloat("#,##0", value));
}

// Sized in pixels, not points, so the text keeps its height in pixels whatever the screen's
// resolution setting.
QFont ChartFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("ＭＳ Ｐ明朝"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The tree items carry their rows; the dialog never changes them.
QVariant RowData(const TNodeBase* row)
{
    // The address is stored as a plain integer, so the item neither owns the row nor notices when
    // it goes: the data has to outlive the tree items that point into it.
    return QVariant::fromValue(reinterpret_cast<quintptr>(row));
}

// The reverse of RowData. An item without stored data gives 0 and so a null row, which callers
// test for.
const TNodeBase* RowOf(const QTreeWidgetItem* item)
{
    return reinterpret_cast<const TNodeBase*>(item->data(0, Qt::UserRole).value<quintptr>());
}

// The kind's picture, and its picture while selected.
QIcon KindIcon(const TWindowServices& services, int kind)
{
    QIcon icon;
    icon.addPixmap(services.classIcon(kind));
    icon.addPixmap(services.classIcon(kind + kSelectedIconOffset), QIcon::Selected);
    return icon;
}

bool IsBarPage(int page)
{
    return page == TChartDlg::kProgressPage || page == TChartDlg::kRemainingPage;
}

// Anything that is not the month or estimate page falls to Contract, the bar pages included, so
// IsBarPage has to be asked first, as BuildCharts does.
charts::PieChart PieOf(int page)
{
    switch (page) {
        case TChartDlg::kMonthPage:
            return charts::PieChart::MonthProgress;
        case TChartDlg::kEstimatePage:
            return charts::PieChart::Estimate;
        default:
            return charts::PieChart::Contract;
    }
}

// removeAxis hands the axis back to the caller, hence the delete. axes() returns a list of its
// own, so removing while looping over it does no harm.
void RemoveAxes(QChart* chart)
{
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

// Null on a pie page, which has no axes, and on a bar page not built yet.
QBarCategoryAxis* BottomAxis(QChart* chart)
{
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
}

QValueAxis* LeftAxis(QChart* chart)
{
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

// The bar sets of the chart (a bar series stands for all of them).
int BarSetCount(QChart* chart)
{
    int count = 0;
    for (QAbstractSeries* series : chart->series()) {
        // A pie series fails the cast and adds nothing, so pie pages count 0 and the stacking box
        // stays without effect there.
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            count += bars->count();
    }
    return count;
}

}  // namespace

TChartDlg::TChartDlg(const WindowContext& context, QWidget* owner) : QDialog(owner), WithWindowContext(context)
{
    setObjectName(QStringLiteral("ChartDlg"));
    setWindowTitle(QStringLiteral("グラフ"));
    // Every page starts stacked, in step with the box that BuildSidePanel creates checked.
    stacked_.fill(true);

    auto* bar = new QToolBar;
    BuildToolBar(bar);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::East);
    QFont tabFont(QStringLiteral("ＭＳ Ｐゴシック"));
    tabFont.setPixelSize(12);
    PageControl1->tabBar()->setFont(tabFont);
    const char* captions[kPageCount] = {"出来高工程表", "当月の出来高内訳", "残額の内訳", "契約の構成比",
                                        "見積り(前契約)の構成比"};
    for (int page = 0; page < kPageCount; ++page) {
        auto* chart = new QChart;
        chart->setFont(ChartFont(12));
        chart->setTitleFont(ChartFont(15, true));
        chart->setMargins(QMargins(4, 15, 4, 5));
        if (IsBarPage(page)) {
            QLinearGradient background(0, 0, 0, 1);
            // Coordinates are fractions of the filled area, so the line from (0, 0) to (0, 1) runs
            // from its top to its bottom at any chart size.
            background.setCoordinateMode(QGradient::ObjectBoundingMode);
            background.setColorAt(0, QColor(0xc0, 0xc0, 0xc0));
            background.setColorAt(1, Qt::white);
            chart->setBackgroundBrush(background);
            chart->legend()->setAlignment(Qt::AlignRight);
            chart->legend()->setFont(ChartFont(12));
        } else {
            chart->legend()->hide();
            chart->setBackgroundBrush(Qt::white);
        }
        // A rebuilt chart has its final shape at once, so a picture rendered straight afterwards
        // shows no half-grown bars.
        chart->setAnimationOptions(QChart::NoAnimation);
        // Yen figures on the axes and bars with their thousands separators.
        chart->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
        // Without this switch Qt Charts ignores the chart's locale and writes numbers in the C
        // locale, with no separators.
        chart->setLocalizeNumbers(true);
        auto* view = new QChartView(chart);
        view->setObjectName(QStringLiteral("Chart%1").arg(page + 1));
        // The plot area changes with the window, the legend and the axis labels, and each of these
        // alters how much width the month labels need. GiveMonthLabelsRoom changes the view's size
        // itself; its check for an unchanged width ends the cycle.
        if (IsBarPage(page))
            connect(chart, &QChart::plotAreaChanged, this, [this, page] { GiveMonthLabelsRoom(page); });
        view->setRenderHint(QPainter::Antialiasing);
        auto* scroller = new QScrollArea;
        scroller->setBackgroundRole(QPalette::Base);
        scroller->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
        // The view fills the page until Zoom turns this off; a minimum width larger than the page
        // still makes it scroll.
        scroller->setWidgetResizable(true);
        scroller->setWidget(view);
        FCharts[page] = view;
        scrollers_[page] = scroller;
        PageControl1->addTab(scroller, QString::fromUtf8(captions[page]));
    }
    // Connected after the tabs are in, since adding the first tab already changes the current
    // index, and PageControl1Change uses TumiCheck, which BuildSidePanel creates further down.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TChartDlg::PageControl1Change);

    SizePanel = new QWidget;
    SizePanel->setObjectName(QStringLiteral("SizePanel"));
    BuildSidePanel(SizePanel);

    Splitter = new QSplitter;
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(SizePanel);
    Splitter->addWidget(PageControl1);
    // Extra width goes to the charts when the window grows; the side panel keeps its own.
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({167, 700});

    // F1 opens the charts' part of the help.
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence::HelpContents);
    connect(help, &QAction::triggered, this, [this] { OpenHelp(this, kHelpContext); });
    addAction(help);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(Splitter, 1);
    resize(900, 640);
}

TChartDlg::~TChartDlg() = default;

// The container has to be a QToolBar, because the cast below is not checked.
void TChartDlg::BuildToolBar(QWidget* container)
{
    auto* bar = static_cast<QToolBar*>(container);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The pictures are those of the main window's commands of the same name.
    const auto add = [this, bar](const char* name, const char* caption, std::optional<CommandId> picture,
                                 void (TChartDlg::*click)()) {
        QAction* action = bar->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        if (picture) {
            // Both the service and its answer may be absent; the button then shows its caption
            // alone.
            if (const QAction* main = Services().mainAction ? Services().mainAction(*picture) : nullptr)
                action->setIcon(main->icon());
        }
        // The two panel buttons pass no handler here and are connected to their own lambdas below.
        if (click)
            connect(action, &QAction::triggered, this, click);
        return action;
    };
    add("PrintBtn", "印刷", CommandId::FilePrint, &TChartDlg::PrintBtnClick);
    add("CopyBtn", "コピー", CommandId::EditCopy, &TChartDlg::CopyBtnClick);
    bar->addSeparator();
    add("ZoomInBtn", "ｽﾞｰﾑｲﾝ", CommandId::ZoomIn, &TChartDlg::ZoomInBtnClick);
    add("ToolButton14", "ｽﾞｰﾑｱｳﾄ", CommandId::ZoomOut, &TChartDlg::ZoomOutBtnClick);
    bar->addSeparator();
    QAction* panelOn = add("PanelOnBtn", "サイドパネル表示", std::nullopt, nullptr);
    QAction* panelOff = add("PanelOffBtn", "サイドパネルを隠す", std::nullopt, nullptr);
    // The group is exclusive, so checking one of the pair unchecks the other.
    auto* panelGroup = new QActionGroup(this);
    for (QAction* action : {panelOn, panelOff}) {
        action->setCheckable(true);
        panelGroup->addAction(action);
    }
    // Checking from code does not emit triggered, so this just shows the state the panel starts in
    // and does not run the lambda below.
    panelOn->setChecked(true);
    connect(panelOn, &QAction::triggered, this, [this] {
        SizePanel->show();
        // Handle 1 is the one in front of the splitter's second widget, that is, between panel and
        // charts. It is shown and hidden together with the panel.
        Splitter->handle(1)->show();
    });
    connect(panelOff, &QAction::triggered, this, [this] {
        SizePanel->hide();
        Splitter->handle(1)->hide();
    });
    bar->addSeparator();

    const auto monthButton = [this, bar](const char* name, QStyle::StandardPixmap picture, void (TChartDlg::*click)()) {
        auto* button = new QToolButton;
        button->setObjectName(QLatin1String(name));
        // SP_CustomBase stands for "no picture" here: the middle button shows the month as text,
        // set by BuildCharts.
        if (picture != QStyle::SP_CustomBase)
            button->setIcon(style()->standardIcon(picture));
        connect(button, &QToolButton::clicked, this, click);
        bar->addWidget(button);
        return button;
    };
    monthButton("MonthBeforBtn", QStyle::SP_ArrowLeft, &TChartDlg::MonthBeforBtnClick);
    MonthChangeBtn = monthButton("MonthChangeBtn", QStyle::SP_CustomBase, &TChartDlg::MonthChangeBtnClick);
    MonthChangeBtn->setToolTip(QStringLiteral("月の変更"));
    MonthChangeBtn->setMinimumWidth(120);
    monthButton("MonthAfterBtn", QStyle::SP_ArrowRight, &TChartDlg::MonthAfterBtnClick);

    auto* spacer = new QWidget;
    // Takes all the spare width of the bar and so pushes the close button to the right edge.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    auto* okButton = new QPushButton(QStringLiteral("閉じる"));
    okButton->setObjectName(QStringLiteral("OkBtn"));
    connect(okButton, &QPushButton::clicked, this, &TChartDlg::accept);
    bar->addWidget(okButton);
}

void TChartDlg::BuildSidePanel(QWidget* panel)
{
    panel->setMinimumWidth(120);
    const auto arrow = [this](const char* name, Qt::ArrowType type, void (TChartDlg::*click)()) {
        auto* button = new QToolButton;
        button->setObjectName(QLatin1String(name));
        button->setArrowType(type);
        connect(button, &QToolButton::clicked, this, click);
        return button;
    };
    auto* pans = new QGridLayout;
    pans->addWidget(arrow("MoveTopBtn", Qt::UpArrow, &TChartDlg::MoveTopBtnClick), 0, 1);
    pans->addWidget(arrow("MoveLBtn", Qt::LeftArrow, &TChartDlg::MoveLBtnClick), 1, 0);
    pans->addWidget(arrow("MoveRBtn", Qt::RightArrow, &TChartDlg::MoveRBtnClick), 1, 2);
    pans->addWidget(arrow("MoveDownBtn", Qt::DownArrow, &TChartDlg::MoveDownBtnClick), 2, 1);

    const auto slider = [](const char* name, Qt::Orientation orientation, int low, int high, int value) {
        auto* track = new QSlider(orientation);
        track->setObjectName(QLatin1String(name));
        track->setRange(low, high);
        track->setValue(value);
        return track;
    };
    TrackBarH = slider("TrackBarH", Qt::Horizontal, 180, 360, 360);
    TrackBarV = slider("TrackBarV", Qt::Vertical, 180, 360, 360);
    TrackBar3D = slider("TrackBar3D", Qt::Horizontal, 1, 50, 1);
    Check3D = new QCheckBox(QStringLiteral("3D"));
    Check3D->setObjectName(QStringLiteral("Check3D"));
    TumiCheck = new QCheckBox(QStringLiteral("積み重ね"));
    TumiCheck->setObjectName(QStringLiteral("TumiCheck"));
    TumiCheck->setChecked(true);
    // clicked comes from the user alone, not from setChecked, so updating the box from code does
    // not change stacked_ or start another rebuild.
    connect(TumiCheck, &QCheckBox::clicked, this, &TChartDlg::TumiCheckClick);
    // Qt Charts draws no 3D view: the turn, tilt and depth controls stay
    // where the user looks for them and say why they do nothing.
    for (QWidget* flatOnly : std::initializer_list<QWidget*>{TrackBarH, TrackBarV, TrackBar3D, Check3D}) {
        flatOnly->setEnabled(false);
        flatOnly->setToolTip(QString::fromUtf8(kNo3DHint));
    }
    auto* note = new QLabel(QString::fromUtf8(kNo3DHint));
    note->setObjectName(QStringLiteral("No3DNote"));
    note->setWordWrap(true);

    TreeView = new QTreeWidget;
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The signal also comes with a null item when no item is current any more; the chart then
    // stays as it is.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && RowOf(item))
            BuildCharts();
    });

    auto* viewRow = new QHBoxLayout;
    viewRow->addLayout(pans);
    viewRow->addWidget(TrackBarV);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(viewRow);
    layout->addWidget(TrackBarH);
    layout->addWidget(TrackBar3D);
    auto* checks = new QHBoxLayout;
    checks->addWidget(Check3D);
    checks->addWidget(TumiCheck);
    layout->addLayout(checks);
    layout->addWidget(note);
    layout->addWidget(TreeView, 1);
}

// ---- opening ----

void TChartDlg::Execute(const TJQData* data, int month)
{
    if (!data)
        return;
    // The charts are ready before the window appears. exec returns when the dialog closes, and the
    // data has to live at least that long, since just its pointer is kept.
    Load(data, month);
    exec();
}

// Can be called without Execute to fill the dialog without showing it. The order matters:
// BuildCharts needs the tree's current row, the page and the month, so it comes last and runs
// once.
void TChartDlg::Load(const TJQData* data, int month)
{
    data_ = data;
    if (!data_)
        return;
    FillNodeTree();
    {
        // Otherwise a change of page would run PageControl1Change and draw a chart for the month
        // of the previous load.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(kProgressPage);
    }
    // A month that is not valid is ignored, and the charts then use the one FMonth already held.
    SetMonth(month);
    BuildCharts();
}

void TChartDlg::showEvent(QShowEvent* event)
{
    // The charts cover the main window.
    if (QWidget* owner = parentWidget()) {
        owner->window()->repaint();
        // Taken again at every show, so the size set in the constructor lasts just for a dialog
        // without an owner.
        setGeometry(owner->window()->geometry());
    }
    QDialog::showEvent(event);
}

// Needs data_ set. Replaces the whole tree, so no item keeps a pointer to a row of the data loaded
// before.
void TChartDlg::FillNodeTree()
{
    TreeView->setUpdatesEnabled(false);
    // Clearing the tree and choosing its current item would both emit currentItemChanged and build
    // charts while page and month are still the old ones.
    const QSignalBlocker quiet(TreeView);
    TreeView->clear();
    const TNodeBase* root = data_->GetRoot();
    auto* top = new QTreeWidgetItem(TreeView, {QStringLiteral("工事費")});
    top->setIcon(0, KindIcon(Services(), root->GetKind()));
    top->setData(0, Qt::UserRole, RowData(root));
    AddTreeChildren(top, *root);
    TreeView->collapseAll();
    // Makes the root the selected row, so that BuildCharts in Load has something to draw.
    TreeView->setCurrentItem(top);
    TreeView->setUpdatesEnabled(true);
}

// Goes down the rows depth first and keeps their order. A void row is left out together with
// whatever is below it, as the skip comes before the descent.
void TChartDlg::AddTreeChildren(QTreeWidgetItem* parent, const TNodeBase& node)
{
    for (int32_t i = 0; i < node.Count(); ++i) {
        const TNodeBase* child = node.ChildNode(i);
        if (child->GetKind() == kVoidNode)
            continue;
        auto* item = new QTreeWidgetItem(parent, {Q(child->NameText())});
        item->setIcon(0, KindIcon(Services(), child->GetKind()));
        item->setData(0, Qt::UserRole, RowData(child));
        if (child->Count() > 0)
            AddTreeChildren(item, *child);
    }
}

const TNodeBase* TChartDlg::SelectedRow() const
{
    const QTreeWidgetItem* item = TreeView->currentItem();
    return item ? RowOf(item) : nullptr;
}

// Looks through the whole tree, closed branches included. Making another item current emits the
// tree's signal, which redraws the chart; a row that is not in the tree changes nothing.
void TChartDlg::SelectRow(const TNodeBase* row)
{
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        if (RowOf(*it) == row) {
            TreeView->setCurrentItem(*it);
            return;
        }
    }
}

// ---- pages and charts ----

int TChartDlg::CurrentPage() const
{
    // The tabs were added in page order, so the tab index also serves as index into FCharts,
    // scrollers_, stacked_ and fixedRange_.
    return PageControl1->currentIndex();
}

void TChartDlg::SetPage(int page)
{
    PageControl1->setCurrentIndex(page);
}

QChartView* TChartDlg::ChartView(int page) const
{
    // Null for a page out of range, such as the -1 a tab widget reports when it has no current
    // tab.
    return page >= 0 && page < kPageCount ? FCharts[page] : nullptr;
}

QChart* TChartDlg::Chart(int page) const
{
    QChartView* view = ChartView(page);
    return view ? view->chart() : nullptr;
}

QChart* TChartDlg::CurrentChart() const
{
    return Chart(CurrentPage());
}

// Changes the month without redrawing; the caller runs BuildCharts afterwards. An invalid month is
// dropped, which is what stops the arrow buttons at either end.
void TChartDlg::SetMonth(int month)
{
    if (IsValidMonth(month))
        FMonth = month;
}

// Redraws just the page in front. The others may still show an earlier row or month and are
// rebuilt when PageControl1Change brings them forward.
void TChartDlg::BuildCharts()
{
    if (!data_)
        return;
    TWaitCursor hourglass;
    // Set before the row is looked up, so the button follows the month even when no row is
    // selected.
    MonthChangeBtn->setText(Q(data_->MonthCaption(FMonth)));
    const TNodeBase* row = SelectedRow();
    if (!row)
        return;
    const int page = CurrentPage();
    if (IsBarPage(page))
        BuildBarChart(page, *row);
    else
        BuildPieChart(page, *row);
}

void TChartDlg::BuildBarChart(int page, const TNodeBase& row)
{
    QChart* chart = Chart(page);
    // This deletes the series but leaves the axes in place; without RemoveAxes each rebuild would
    // add another pair.
    chart->removeAllSeries();
    RemoveAxes(chart);
    chart->setTitle(QString());  // the schedule's title is not shown

    const std::vector<charts::BarSeries> series = charts::BarChartSeries(
        page == kProgressPage ? charts::BarChart::Progress : charts::BarChart::Remaining, *data_, row, FMonth);
    // Stacked and side-by-side bars are different series classes, so a change of stacking means a
    // new series and not a property to set.
    QAbstractBarSeries* bars = stacked_[page] ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                              : static_cast<QAbstractBarSeries*>(new QBarSeries);
    QStringList categories;
    bool marks = false;
    for (const charts::BarSeries& one : series) {
        // The legend lists each series with its last figure.
        const double last = one.points.empty() ? 0.0 : one.points.back().value;
        auto* set = new QBarSet(Q(one.title) + QStringLiteral("  ") + Money(last));
        for (const charts::ChartPoint& point : one.points)
            set->append(point.value);
        bars->append(set);
        // Labels are switched for the whole bar series, so one series with marks turns them on for
        // all its sets.
        marks = marks || one.marks;
        // The months are taken from the first series that has points. The bars of the others are
        // matched to them by position, not by label.
        if (categories.isEmpty()) {
            for (const charts::ChartPoint& point : one.points)
                categories << Q(point.label);
        }
    }
    bars->setLabelsVisible(marks);
    bars->setLabelsFormat(QStringLiteral("@value"));
    // Counts significant digits. With the default of six, a figure like 12,345,678 could not be
    // written out in full.
    bars->setLabelsPrecision(12);
    // The series has to be in the chart before attachAxis below, which refuses one that belongs to
    // no chart.
    chart->addSeries(bars);

    auto* bottom = new QBarCategoryAxis;
    bottom->append(categories);
    bottom->setLabelsAngle(-90);
    bottom->setLabelsFont(ChartFont(12));
    chart->addAxis(bottom, Qt::AlignBottom);
    auto* left = new QValueAxis;
    left->setTitleText(QStringLiteral("出来高"));
    left->setTitleFont(ChartFont(12));
    left->setLabelsFont(ChartFont(12));
    left->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(left, Qt::AlignLeft);
    bars->attachAxis(bottom);
    bars->attachAxis(left);
    // An axis from 0 to 0 marks an empty chart, and PanLeftAxis leaves it alone. A range the user
    // has moved is kept across changes of row and month; otherwise the ends are rounded to even
    // steps.
    if (series.empty())
        left->setRange(0, 0);
    else if (fixedRange_[page])
        left->setRange(fixedRange_[page]->first, fixedRange_[page]->second);
    else
        left->applyNiceNumbers();

    // With fewer than two sets there is nothing to stack and the box shows unchecked, while
    // stacked_ keeps the choice for a row that has more.
    if (page == CurrentPage()) {
        const QSignalBlocker quiet(TumiCheck);
        TumiCheck->setChecked(BarSetCount(chart) >= 2 && stacked_[page]);
    }
    GiveMonthLabelsRoom(page);
}

void TChartDlg::GiveMonthLabelsRoom(int page)
{
    // The month labels stand turned, each in its own slot of the axis; Qt
    // Charts cuts a label whose slot is narrower than a line of its font
    // to "..." (which reads as "⋮" turned). A chart of many months is made
    // wide enough for every label, and its page scrolls.
    QChartView* view = FCharts[page];
    QChart* chart = view->chart();
    QBarCategoryAxis* axis = BottomAxis(chart);
    int needed = 0;
    // Pages without month labels leave needed at 0, which lifts an earlier minimum width.
    if (axis && axis->count() > 0) {
        // Measured as Qt Charts measures a label.
        QGraphicsTextItem measure;
        measure.document()->setDocumentMargin(0.5);
        measure.setFont(axis->labelsFont());
        qreal line = 0;
        for (const QString& label : axis->categories()) {
            measure.setHtml(label.toHtmlEscaped());
            line = std::max(line, measure.boundingRect().height());
        }
        // The axis divides its width among the labels and one slot more at
        // either end; what is not the plot (the value axis, the legend, the
        // margins) stays as it is.
        const qreal plot = (line + 2 * kAxisLabelPadding + 1) * (axis->count() + 2);
        const qreal around = view->width() - chart->plotArea().width();
        needed = static_cast<int>(std::ceil(plot + around));
    }
    // A new minimum can resize the view, which changes the plot area and calls this method again.
    // The second pass finds the same width and stops here.
    if (view->minimumWidth() != needed)
        view->setMinimumWidth(needed);
}

void TChartDlg::BuildPieChart(int page, const TNodeBase& row)
{
    QChart* chart = Chart(page);
    chart->removeAllSeries();
    // Pies have no axes, so unlike BuildBarChart there are none to remove or attach.
    const charts::PieSlices pie = charts::PieChartSlices(PieOf(page), *data_, row, FMonth);
    chart->setTitle(Q(pie.title));
    auto* series = new QPieSeries;
    QPieSlice* biggest = nullptr;
    // A pie draws sizes: a discount shows as large as it is, its figure
    // keeps its sign in the label.
    for (const charts::ChartPoint& point : charts::GroupSmallSlices(pie.slices)) {
        QPieSlice* slice = series->append(Q(point.label), std::fabs(point.value));
        // The slice's own value has lost its sign, so the signed figure travels along for the tool
        // tip. Slices of 900 and -100 are drawn as 90% and 10%, and the second one's tip reads
        // -100.
        slice->setProperty("figure", point.value);
        // Of several equally large slices the first one stays the biggest.
        if (!biggest || slice->value() > biggest->value())
            biggest = slice;
    }
    // A second pass, because a percentage is a share of the sum and is right only once all slices
    // are in. Each is rounded by itself, so three equal slices read 33% each and add up to 99.
    for (QPieSlice* slice : series->slices()) {
        const QString percent = QString::number(std::lround(slice->percentage() * 100)) + QLatin1Char('%');
        // Built before setLabel below adds the percentage, so the tip holds just name and amount.
        slice->setProperty("hint", slice->label() + QStringLiteral("  ") + Money(slice->property("figure").toDouble()));
        slice->setLabel(slice->label() + QLatin1Char(' ') + percent);
        slice->setLabelVisible(true);
        slice->setLabelFont(ChartFont(12));
    }
    // Stays null when the pie has no slices.
    if (biggest) {
        biggest->setExploded(true);
        biggest->setExplodeDistanceFactor(0.2);
    }
    series->setPieSize(0.6);
    QChartView* view = ChartView(page);
    // The connection belongs to the series and ends when the next rebuild deletes it. Leaving a
    // slice clears the tip, so it does not linger over the rest of the chart.
    connect(series, &QPieSeries::hovered, view, [view](QPieSlice* slice, bool on) {
        view->setToolTip(on ? slice->property("hint").toString() : QString());
    });
    chart->addSeries(series);
}

// BuildBarChart sets the stacking box for its own page, but a pie page does not touch it, so it is
// set here again and shows unchecked there.
void TChartDlg::PageControl1Change()
{
    BuildCharts();
    QChart* chart = CurrentChart();
    const QSignalBlocker quiet(TumiCheck);
    // The chart is tested first, so stacked_ is not read for a page number out of range.
    TumiCheck->setChecked(chart && BarSetCount(chart) >= 2 && stacked_[CurrentPage()]);
}

// ---- months ----

void TChartDlg::MonthBeforBtnClick()
{
    // Before the first valid month SetMonth keeps FMonth, and the same charts are drawn again.
    SetMonth(FMonth - 1);
    BuildCharts();
}

void TChartDlg::MonthAfterBtnClick()
{
    SetMonth(FMonth + 1);
    BuildCharts();
}

void TChartDlg::MonthChangeBtnClick()
{
    // The chooser works on a copy, so FMonth stays as it was when no month is chosen.
    int month = FMonth;
    if (data_ && Services().chooseBillingMonth(this, data_, month)) {
        SetMonth(month);
        BuildCharts();
    }
}

// ---- the view ----

void TChartDlg::TumiCheckClick()
{
    const int page = CurrentPage();
    // Nothing to stack on a pie or with a single set of bars, so the page's stored choice is left
    // alone.
    if (!IsBarPage(page) || BarSetCount(Chart(page)) < 2)
        return;
    stacked_[page] = TumiCheck->isChecked();
    BuildCharts();
}

void TChartDlg::ZoomInBtnClick()
{
    Zoom(kZoomStep);
}

void TChartDlg::ZoomOutBtnClick()
{
    Zoom(-kZoomStep);
}

void TChartDlg::Zoom(int step)
{
    const int page = CurrentPage();
    QScrollArea* scroller = scrollers_[page];
    QChartView* view = FCharts[page];
    // The chart leaves the page's size and takes its own; the page scrolls.
    if (scroller->widgetResizable()) {
        // While the scroll area sizes its widget, a size set by hand would not last. The present
        // size is put back, so the first zoom starts from what the user sees; from then on this
        // page no longer follows the window.
        const QSize size = view->size();
        scroller->setWidgetResizable(false);
        view->resize(size);
    }
    // The same number of pixels goes to both sides, so 700 by 500 becomes 730 by 530 and the
    // proportions shift a little. A size of 60 by 200 cannot shrink further, as 30 is not above
    // the limit. Bar pages also stop at the minimum width set by GiveMonthLabelsRoom.
    const QSize size = view->size() + QSize(step, step);
    if (size.width() > kZoomStep && size.height() > kZoomStep)
        view->resize(size);
}

// Moves the value axis by a tenth of its span: with 0 to 1000, up gives 100 to 1100 and down -100
// to 900. Pages without a value axis are left alone.
void TChartDlg::PanLeftAxis(int direction)
{
    const int page = CurrentPage();
    QValueAxis* axis = LeftAxis(Chart(page));
    if (!axis || (axis->min() == 0 && axis->max() == 0))
        return;
    const double step = (axis->max() - axis->min()) * 0.1 * direction;
    axis->setRange(axis->min() + step, axis->max() + step);
    // Kept for the page, since the next BuildBarChart makes a new axis and would otherwise fall
    // back to the automatic range.
    fixedRange_[page] = std::make_pair(axis->min(), axis->max());
}

void TChartDlg::PanBottomAxis(int direction)
{
    QChart* chart = CurrentChart();
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal);
    auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
    if (!axis || axis->count() == 0)
        return;
    // Scrolls by a tenth of the plot's width, 50 pixels for a plot of 500. Unlike the value axis
    // this is not remembered: a rebuild makes a new axis that shows all months again.
    chart->scroll(chart->plotArea().width() * 0.1 * direction, 0);
}

void TChartDlg::MoveLBtnClick()
{
    PanBottomAxis(-1);
}

void TChartDlg::MoveRBtnClick()
{
    PanBottomAxis(1);
}

void TChartDlg::MoveTopBtnClick()
{
    PanLeftAxis(1);
}

void TChartDlg::MoveDownBtnClick()
{
    PanLeftAxis(-1);
}

// ---- print and copy ----

QImage TChartDlg::ChartImage() const
{
    QChartView* view = FCharts[CurrentPage()];
    // As large as the view, not the page, so a zoomed or widened chart is taken with the parts now
    // scrolled out of sight.
    QImage image(view->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view->render(&painter);
    return image;
}

QByteArray TChartDlg::ChartSvg() const
{
    QChartView* view = FCharts[CurrentPage()];
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(view->size());
    // The view box equals the size, so one unit of the drawing is one pixel of the view.
    generator.setViewBox(QRect(QPoint(0, 0), view->size()));
    generator.setTitle(windowTitle());
    {
        // The painter has to end before svg is returned, because the generator completes the
        // document when painting ends; the inner block sees to that.
        QPainter painter(&generator);
        view->render(&painter);
    }
    return svg;
}

void TChartDlg::PrintBtnClick()
{
    QChartView* view = FCharts[CurrentPage()];
    // The drawing goes out as SVG with the view's size beside it, so the printed chart has the
    // proportions it has on screen, zoom included.
    Services().printPicture(this, ChartSvg(), QSizeF(view->size()), windowTitle());
}

void TChartDlg::CopyBtnClick()
{
    // A picture on white for any program, and the drawing itself for those
    // that take SVG.
    auto* mime = new QMimeData;
    mime->setImageData(ChartImage());
    mime->setData(QStringLiteral("image/svg+xml"), ChartSvg());
    // The clipboard takes ownership of mime, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

}  // namespace jq
