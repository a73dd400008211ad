#include "TBaseForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

#include "TFigureDelegate.h"
#include "TFigureLabel.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "TVRGrid.h"
#include "TWindowServices.h"
#include "WrappingBarLayout.h"

namespace jq {

namespace {

std::vector<TBaseForm*>& Registry()
{
    static std::vector<TBaseForm*> windows;
    return windows;
}

TNodeBase* ItemNode(const QTreeWidgetItem* item)
{
    return item ? static_cast<TNodeBase*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

QToolButton* FlatButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    return button;
}

QLabel* SunkenText(QLabel* label, Qt::Alignment alignment)
{
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// A name (the sheet's over the tree, the table's over the sheet): where it
// is narrower than its text, its start and "…" rather than whatever of it
// the label's edge leaves.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QRect room = LabelTextRoom(*this);
        if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, room.width()), foregroundRole());
    }
};

constexpr int kKindTitle = 6;
constexpr int kSelectedIconOffset = 11;
// The kind an item's icon was made for.
constexpr int kKindRole = Qt::UserRole + 1;

}  // namespace

TBaseForm::TBaseForm(TJQData* data, const WindowContext& context, QWidget* parent)
    : TChildForm(parent), WithWindowContext(context), FData(data)
{
    FSheet = FData->GetRoot();
    removalNotices_ = FData->Observe(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxSplitter1 = new QSplitter(Qt::Horizontal, this);
    cxSplitter1->setChildrenCollapsible(false);
    layout->addWidget(cxSplitter1);

    // Left: the dock with the tree panel (tree over figures panel).
    PanelLeftBase = new QWidget(cxSplitter1);
    PanelLeftBase->setMinimumWidth(0);
    auto* baseLayout = new QVBoxLayout(PanelLeftBase);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    PanelLeft = new QFrame(PanelLeftBase);
    baseLayout->addWidget(PanelLeft);
    auto* leftLayout = new QVBoxLayout(PanelLeft);
    leftLayout->setContentsMargins(3, 3, 3, 3);
    leftLayout->setSpacing(2);

    PanelLTop = new QWidget(PanelLeft);
    PanelLTop->setFixedHeight(28);
    auto* ltopLayout = new QHBoxLayout(PanelLTop);
    ltopLayout->setContentsMargins(0, 0, 0, 0);
    TreeViewFullExpandBtn = FlatButton(PanelLTop, QStyle::SP_ArrowDown, QStringLiteral("すべて展開"));
    TreeViewFullCollapseBtn = FlatButton(PanelLTop, QStyle::SP_ArrowUp, QStringLiteral("すべて折りたたむ"));
    dxfLabel2 = new ElidedLabel(QStringLiteral("見積書"), PanelLTop);
    dxfLabel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    dxfLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The sheet's name gives way first in a narrow window: the tree panel
    // then holds no more than its buttons and views need.
    dxfLabel2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ltopLayout->addWidget(TreeViewFullExpandBtn);
    ltopLayout->addWidget(TreeViewFullCollapseBtn);
    ltopLayout->addWidget(dxfLabel2, 1);
    leftLayout->addWidget(PanelLTop);

    cxSplitter2 = new QSplitter(Qt::Vertical, PanelLeft);
    TreeView = new QTreeWidget(cxSplitter2);
    TreeView->setHeaderHidden(true);
    TreeView->setIndentation(23);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxVerticalGrid1 = new QTreeWidget(cxSplitter2);
    cxVerticalGrid1->setColumnCount(2);
    cxVerticalGrid1->setHeaderHidden(true);
    cxVerticalGrid1->setRootIsDecorated(false);
    cxVerticalGrid1->setIndentation(8);
    cxVerticalGrid1->header()->resizeSection(0, 80);
    cxVerticalGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A figure too wide for the panel shows as asterisks, as in the sheet.
    cxVerticalGrid1->setItemDelegateForColumn(1, new TFigureDelegate(cxVerticalGrid1));
    cxSplitter2->setStretchFactor(0, 3);
    cxSplitter2->setStretchFactor(1, 2);
    leftLayout->addWidget(cxSplitter2, 1);

    // Right: the strip above the sheet; the derived window adds the sheet.
    PanelCenter = new QWidget(cxSplitter1);
    auto* centerLayout = new QVBoxLayout(PanelCenter);
    centerLayout->setContentsMargins(0, 0, 0, 0);
    centerLayout->setSpacing(0);
    PanelCTop = new QWidget(PanelCenter);
    TopBar = new WrappingBarLayout(PanelCTop);
    TopBar->setContentsMargins(4, 4, 4, 4);
    TopBar->setSpacing(4);
    // One line keeps the bar's design height of 35.
    TopBar->SetMinimumLineHeight(27);
    FolderUpButton = FlatButton(PanelCTop, QStyle::SP_FileDialogToParent, QStringLiteral("上の階層へ"));
    HideShowViewBtn = FlatButton(PanelCTop, QStyle::SP_ArrowLeft, QStringLiteral("ツリー表示の切り替え"));
    HideShowViewBtn->setCheckable(true);
    TopText = SunkenText(new ElidedLabel(PanelCTop), Qt::AlignHCenter);
    TopMoneyText = SunkenText(new TFigureLabel(PanelCTop), Qt::AlignRight);
    TopBar->addWidget(HideShowViewBtn, 0, WrappingBarLayout::NewRun);
    TopBar->addWidget(FolderUpButton);
    TopBar->addWidget(TopText, 3);
    TopBar->addWidget(TopMoneyText, 1, WrappingBarLayout::NewRun);
    centerLayout->addWidget(PanelCTop);

    cxSplitter1->addWidget(PanelLeftBase);
    cxSplitter1->addWidget(PanelCenter);
    cxSplitter1->setStretchFactor(0, 0);
    cxSplitter1->setStretchFactor(1, 1);
    cxSplitter1->setSizes({kOpeningTreeWidth, 800});

    connect(FolderUpButton, &QToolButton::clicked, this, &TBaseForm::FolderUpButtonClick);
    connect(HideShowViewBtn, &QToolButton::toggled, this, &TBaseForm::HideShowViewBtnClick);
    connect(TreeViewFullExpandBtn, &QToolButton::clicked, TreeView, &QTreeWidget::expandAll);
    connect(TreeViewFullCollapseBtn, &QToolButton::clicked, TreeView, &QTreeWidget::collapseAll);
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { TreeViewChange(current); });

    Registry().push_back(this);
}

TBaseForm::~TBaseForm()
{
    auto& windows = Registry();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

const std::vector<TBaseForm*>& TBaseForm::OpenWindows()
{
    return Registry();
}

void TBaseForm::AssignUniqueName(const QString& name)
{
    auto taken = [this](const QString& candidate) {
        return std::any_of(Registry().begin(), Registry().end(),
                           [&](TBaseForm* w) { return w != this && w->objectName() == candidate; });
    };
    QString candidate = name;
    for (int n = 1; taken(candidate); ++n)
        candidate = name + QLatin1Char('_') + QString::number(n);
    setObjectName(candidate);
}

void TBaseForm::RefreshAll()
{
    FillTree();
    RefreshView();
}

QString TBaseForm::GetZoomText() const
{
    return QString::number(FZoomSize * 200 / 11 / 2) + QLatin1Char('%');
}

int TBaseForm::GetRowCount() const
{
    return FSheet ? FSheet->Count() : 0;
}

TNodeBase* TBaseForm::GetRowNode(int index) const
{
    if (!FSheet || index < 0 || index >= FSheet->Count())
        return nullptr;
    return FSheet->ChildNode(index);
}

bool TBaseForm::OpenChild(int index)
{
    TNodeBase* child = GetRowNode(index);
    if (!child || child->Count() < 1)
        return false;
    ShowTable(child);
    return true;
}

bool TBaseForm::GoUp()
{
    if (!FSheet || !FSheet->ParentNode())
        return false;
    ShowTable(FSheet->ParentNode());
    return true;
}

bool TBaseForm::OpenTable(TNodeBase* node)
{
    if (!node || node->Count() < 1)
        return false;
    ShowTable(node);
    return true;
}

void TBaseForm::ShowTable(TNodeBase* table)
{
    // A selection belongs to the table it was made in: another table opens
    // with only the current cell selected, on the row each way of opening
    // chooses, so no command acts on rows nobody selected there.
    TVRGrid* grid = SheetGrid();
    if (grid && table != FSheet)
        grid->SetSelection({grid->Col(), grid->Row(), grid->Col(), grid->Row()});
    FSheet = table;
    RefreshTreeItems();
}

QTreeWidgetItem* TBaseForm::AddTreeItem(QTreeWidgetItem* parent, TNodeBase* node, const QString& text)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(node));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(0, KindIcon(node->GetKind()));
    item->setData(0, kKindRole, node->GetKind());
    return item;
}

const QIcon& TBaseForm::KindIcon(uint8_t kind)
{
    auto [at, made] = kindIcons_.try_emplace(kind);
    if (made) {
        at->second.addPixmap(Services().classIcon(kind));
        at->second.addPixmap(Services().classIcon(kind + kSelectedIconOffset), QIcon::Selected);
    }
    return at->second;
}

void TBaseForm::AddTreeBranch(QTreeWidgetItem* item, TNodeBase* table)
{
    // Tables (nodes with rows) get an item and are walked; title rows get one
    // too, so the tree can jump to them.
    for (int i = 0; i < table->Count(); ++i) {
        TNodeBase* child = table->ChildNode(i);
        if (child->Count() > 0)
            AddTreeBranch(AddTreeItem(item, child, QString::fromStdString(child->NameText())), child);
        if (child->GetKind() == kKindTitle)
            AddTreeItem(item, child, QString::fromStdString(child->NameText()));
    }
}

void TBaseForm::FillTree()
{
    FRefreshing = true;
    TreeView->setUpdatesEnabled(false);
    TreeView->clear();
    TNodeBase* root = FData->GetRoot();
    AddTreeBranch(AddTreeItem(nullptr, root, QStringLiteral("工事費")), root);
    NoteTreeChecked(TreeItems());
    TreeView->setUpdatesEnabled(true);
    TreeView->expandAll();
    FRefreshing = false;
}

std::vector<QTreeWidgetItem*> TBaseForm::TreeItems() const
{
    std::vector<QTreeWidgetItem*> items;
    auto gather = [&items](auto&& self, QTreeWidgetItem* item) -> void {
        items.push_back(item);
        for (int i = 0; i < item->childCount(); ++i)
            self(self, item->child(i));
    };
    if (TreeView->topLevelItemCount() > 0)
        gather(gather, TreeView->topLevelItem(0));
    return items;
}

void TBaseForm::NoteTreeChecked(const std::vector<QTreeWidgetItem*>& items)
{
    treeCounts_.clear();
    treeCounts_.reserve(items.size());
    for (QTreeWidgetItem* item : items)
        treeCounts_.push_back(ItemNode(item)->Count());
    treeStale_ = false;
    staleBranches_.clear();
}

bool TBaseForm::TreeUnchanged(const std::vector<QTreeWidgetItem*>& items) const
{
    if (treeStale_ || items.size() != treeCounts_.size())
        return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (ItemNode(items[i])->Count() != treeCounts_[i])
            return false;
    return true;
}

namespace {

void ExpandBranch(QTreeWidgetItem* item)
{
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        ExpandBranch(item->child(i));
}

}  // namespace

bool TBaseForm::RebuildTreeBranch(TNodeBase* table, const std::unordered_map<TNodeBase*, QTreeWidgetItem*>& itemOf)
{
    const auto found = itemOf.find(table);
    if (found == itemOf.end())
        return false;
    QTreeWidgetItem* item = found->second;
    // The old items are only compared by the row they name, never followed
    // into it: rows that left are freed.
    std::unordered_map<TNodeBase*, QTreeWidgetItem*> kept;
    const QList<QTreeWidgetItem*> old = item->takeChildren();
    for (QTreeWidgetItem* child : old)
        kept.emplace(ItemNode(child), child);
    std::unordered_set<QTreeWidgetItem*> reused;
    for (int i = 0; i < table->Count(); ++i) {
        TNodeBase* row = table->ChildNode(i);
        const bool isTable = row->Count() > 0;
        if (!isTable && row->GetKind() != kKindTitle)
            continue;
        const auto same = kept.find(row);
        if (same != kept.end() && same->second->data(0, kKindRole).toInt() == row->GetKind() &&
            reused.insert(same->second).second) {
            item->addChild(same->second);
            continue;
        }
        QTreeWidgetItem* fresh = AddTreeItem(item, row, QString::fromStdString(row->NameText()));
        if (isTable)
            AddTreeBranch(fresh, row);
    }
    for (QTreeWidgetItem* child : old)
        if (!reused.count(child))
            delete child;
    ExpandBranch(item);
    return true;
}

void TBaseForm::RefreshTables(const std::vector<TNodeBase*>& tables)
{
    // A tree out of step elsewhere than in these tables' branches is built
    // again as a whole.
    const auto rebuilt = [&tables](const TNodeBase* table) {
        return std::find(tables.begin(), tables.end(), table) != tables.end();
    };
    if (treeStale_ && !std::all_of(staleBranches_.begin(), staleBranches_.end(), rebuilt)) {
        RefreshAll();
        return;
    }
    // Parents first: a branch rebuilt below keeps the item its parent kept.
    std::vector<TNodeBase*> ordered = tables;
    std::sort(ordered.begin(), ordered.end(),
              [](const TNodeBase* a, const TNodeBase* b) { return a->Depth() < b->Depth(); });
    FRefreshing = true;
    TreeView->setUpdatesEnabled(false);
    std::unordered_map<TNodeBase*, QTreeWidgetItem*> itemOf;
    const auto mapItems = [&] {
        itemOf.clear();
        for (QTreeWidgetItem* item : TreeItems())
            itemOf.emplace(ItemNode(item), item);
    };
    mapItems();
    bool whole = false;
    for (TNodeBase* table : ordered) {
        if (RebuildTreeBranch(table, itemOf))
            continue;
        // A table put in by this change got its branch with it; one that
        // has no item at all means the tree lost track.
        mapItems();
        if (!itemOf.count(table)) {
            whole = true;
            break;
        }
    }
    TreeView->setUpdatesEnabled(true);
    FRefreshing = false;
    if (whole) {
        RefreshAll();
        return;
    }
    NoteTreeChecked(TreeItems());
    RefreshView();
}

void TBaseForm::RefreshTreeItems()
{
    std::vector<QTreeWidgetItem*> items = TreeItems();
    if (!TreeUnchanged(items) && !TreeMatchesDocument(items)) {
        FillTree();
        return;
    }
    // Only what differs is set: an unchanged item costs the view nothing.
    FRefreshing = true;
    for (QTreeWidgetItem* item : items) {
        TNodeBase* node = ItemNode(item);
        const QString text = QString::fromStdString(node->NameText());
        if (item->text(0) != text)
            item->setText(0, text);
        if (item->data(0, kKindRole).toInt() != node->GetKind()) {
            item->setIcon(0, KindIcon(node->GetKind()));
            item->setData(0, kKindRole, node->GetKind());
        }
    }
    FRefreshing = false;
}

bool TBaseForm::TreeMatchesDocument(const std::vector<QTreeWidgetItem*>& items)
{
    // The items hold plain pointers into the tree. Compare them with the
    // tree as it now stands before touching any node: a structural change
    // that nobody followed with FillTree would otherwise leave items
    // pointing at freed rows.
    std::vector<TNodeBase*> expected;
    auto collect = [&expected](auto&& self, TNodeBase* node) -> void {
        for (int i = 0; i < node->Count(); ++i) {
            TNodeBase* child = node->ChildNode(i);
            if (child->Count() > 0) {
                expected.push_back(child);
                self(self, child);
            }
            if (child->GetKind() == kKindTitle)
                expected.push_back(child);
        }
    };
    TNodeBase* root = FData->GetRoot();
    expected.push_back(root);
    collect(collect, root);

    const bool same = items.size() == expected.size() &&
                      std::equal(items.begin(), items.end(), expected.begin(),
                                 [](QTreeWidgetItem* item, TNodeBase* node) { return ItemNode(item) == node; });
    if (same)
        NoteTreeChecked(items);
    return same;
}

void TBaseForm::TreeViewChange(QTreeWidgetItem* item)
{
    if (FRefreshing)
        return;
    TNodeBase* node = ItemNode(item);
    if (!node)
        return;
    if (node->GetKind() == kKindTitle) {
        OpenTable(node->ParentNode());
        RefreshView();
        SelectNode(node);
    } else {
        OpenTable(node);
        RefreshView();
    }
}

void TBaseForm::FolderUpButtonClick()
{
    TNodeBase* left = FSheet;
    if (GoUp()) {
        RefreshView();
        SelectNode(left);
    }
}

void TBaseForm::FitFiguresPanel()
{
    if (look_.widestFigure.isEmpty())
        return;
    // The captions' column as wide as its captions, the figures' as the
    // widest figure. The tree panel is widened to both where the window has
    // room, but holds no minimum: a window narrower than its panels would
    // cut them off, figures and scroll bar with them, where a narrowed
    // panel shows the figures that do not fit as the mark.
    int captions = 0;
    for (int i = 0; i < cxVerticalGrid1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = cxVerticalGrid1->topLevelItem(i);
        if (!item->isFirstColumnSpanned())
            captions = std::max(captions, QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)));
    }
    if (captions > 0)
        cxVerticalGrid1->header()->resizeSection(0, captions + 18);
    const int figure = cxVerticalGrid1->fontMetrics().horizontalAdvance(look_.widestFigure) + 12;
    // The figures' column fills the rest of the panel, never narrower than this.
    cxVerticalGrid1->header()->resizeSection(1, figure);
    const int chrome = 2 * cxVerticalGrid1->frameWidth() +
                       cxVerticalGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, cxVerticalGrid1);
    const QMargins margins = PanelLeft->layout()->contentsMargins();
    const int around = PanelLeft->width() - PanelLeft->contentsRect().width() + margins.left() + margins.right();
    const int width = cxVerticalGrid1->header()->sectionSize(0) + figure + chrome + around;
    // Only figures wider than any before widen the panel, so a width the
    // user drags it to holds; a narrower window squeezes it for the time
    // being (the splitter gives the width back as the window widens).
    if (width <= wantedTreeWidth_)
        return;
    wantedTreeWidth_ = width;
    if (HideShowViewBtn->isChecked())  // the tree panel hidden by the user
        shownTreeWidth_ = std::max(shownTreeWidth_, width);
    else
        SetTreePanelWidth(width);
}

QSize TBaseForm::sizeHint() const
{
    QSize hint = TChildForm::sizeHint();
    const TVRGrid* grid = SheetGrid();
    if (!grid)
        return hint;
    constexpr int kRowsShown = 15;
    const int chrome = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    int columns = 0;
    for (int c = 0; c < grid->ColCount(); ++c)
        columns += grid->ColWidths(c) + grid->GridLineWidth();
    const int rows = grid->RowHeights(0) + kRowsShown * (grid->DefaultRowHeight() + grid->GridLineWidth());
    const QSize gridHint = grid->sizeHint();
    hint.setWidth(std::max(hint.width(), TreePanelWidth() + cxSplitter1->handleWidth() + columns + chrome));
    hint.setHeight(std::max(hint.height(), hint.height() - gridHint.height() + rows + chrome));
    return hint;
}

int TBaseForm::TreePanelWidth() const
{
    return cxSplitter1->sizes().value(0);
}

void TBaseForm::SetTreePanelWidth(int width)
{
    const int total = std::max(cxSplitter1->width(), width + 1);
    cxSplitter1->setSizes({width, total - width});
}

void TBaseForm::AnimateTreePanel(int step, int target)
{
    if (Services().menuAnimations() == 0)
        return;
    for (int i = 0; i < 10; ++i) {
        const int width = TreePanelWidth();
        if ((step < 0 && width < 10) || (step > 0 && width >= target))
            break;
        SetTreePanelWidth(std::max(0, width + step));
        cxSplitter1->repaint();
    }
}

void TBaseForm::HideShowViewBtnClick(bool down)
{
    HideShowViewBtn->setIcon(style()->standardIcon(down ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft));
    if (down) {
        if (TreePanelWidth() > kHiddenTreeWidth)
            shownTreeWidth_ = TreePanelWidth();
        PanelLeft->hide();
        AnimateTreePanel(-15, kHiddenTreeWidth);
        SetTreePanelWidth(kHiddenTreeWidth);
    } else {
        PanelLeft->show();
        AnimateTreePanel(15, shownTreeWidth_);
        SetTreePanelWidth(shownTreeWidth_);
    }
}

bool TBaseForm::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        disconnect(frameActivation_);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            frameActivation_ = connect(frame, &QMdiSubWindow::windowStateChanged, this,
                                       [this](Qt::WindowStates before, Qt::WindowStates now) {
                                           if ((before & Qt::WindowActive) && !(now & Qt::WindowActive))
                                               FormDeactivate();
                                       });
        }
    }
    return TChildForm::event(event);
}

void TBaseForm::FormDeactivate()
{
    const QPointer<QWidget> focus = QApplication::focusWidget();
    EndEdit();
    if (focus && !focus->hasFocus())
        focus->setFocus();
}

void TBaseForm::closeEvent(QCloseEvent* event)
{
    // The closing window shrinks in five steps of a quarter each, the way
    // the menus are set to animate.
    const int animation = Services().menuAnimations();
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    if (animation >= 1 && animation <= 3 && frame->isVisible()) {
        for (int i = 0; i < 5; ++i) {
            QSize size = frame->size();
            if (animation == 1 || animation == 2)
                size.setWidth(size.width() - size.width() / 4);
            if (animation == 2 || animation == 3)
                size.setHeight(size.height() - size.height() / 4);
            frame->resize(size);
            frame->repaint();
        }
    }
    event->accept();
}

}  // namespace jq
