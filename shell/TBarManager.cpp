/*
 * Builds the main window's toolbars from the command table and keeps what the user changed about
 * them. BuildBars must come first, since the methods that look up, place or refill bars work on
 * the pairs in bars_ of a bar and its table entry. To change a bar's items, SetHiddenItems and
 * ResetBar update hidden_, and Refill then empties the bar and fills it again through fill_.
 * Restore and Save carry options_, hidden_ and the window's own state between the settings and the
 * bars, until ResetStoredLayout turns saving off.
 */
#include "TBarManager.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>

#include <algorithm>

#include "AppSettings.h"
#include "CommandIcons.h"
#include "TToolBarCustomizeDlg.h"

namespace jq {

namespace {

constexpr char kStateKey[] = "State";
constexpr char kLargeIconsKey[] = "LargeIcons";
constexpr char kMenuAnimationKey[] = "MenuAnimation";
constexpr char kRecentFirstKey[] = "RecentFirst";
constexpr char kFullMenusKey[] = "FullMenusAfterDelay";
constexpr char kHiddenGroup[] = "Hidden";
constexpr int kAnimationCount = 4;

QString Key(const char* name)
{
    return QLatin1String(kToolBarGroup) + QLatin1Char('/') + QLatin1String(name);
}

bool ReadFlag(const QSettings& settings, const char* name)
{
    return ReadInteger(settings, Key(name)).value_or(0) != 0;
}

}  // namespace

TBarManager::TBarManager(QMainWindow* window, FillBar fill) : QObject(window), window_(window), fill_(std::move(fill))
{
}

void TBarManager::BuildBars()
{
    for (const BarLayout& layout : ToolBars()) {
        auto* bar = new QToolBar(QString::fromUtf8(layout.caption), window_);
        // The object name is the key of hidden_ and what saveState and restoreState know a bar by,
        // so changing one in the table loses its stored place and hidden items.
        bar->setObjectName(QString::fromLatin1(layout.name));
        // The small bars across the top show their pictures alone (the
        // caption is the tooltip), so that the standard bar fits in the
        // window's width; the tall estimate bar has room for captions.
        if (layout.large)
            bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        else if (layout.area == Qt::LeftToolBarArea || layout.area == Qt::RightToolBarArea)
            bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        else
            bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Keeps the address of the table's entry, so the table must outlive this manager.
        bars_.emplace_back(bar, &layout);
        fill_(bar, layout.items);
        bar->setVisible(layout.visible);
    }
    PlaceBars();
    ApplyIconSizes();
}

void TBarManager::PlaceBars()
{
    // Row by row from the window's edge, in the table's order within a row;
    // a bar added again leaves its old place, so the rows come out whole.
    for (const Qt::ToolBarArea area :
         {Qt::TopToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea}) {
        // Old breaks go first, so that the rows below start from an area without them.
        for (QToolBar* bar : window_->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (window_->toolBarArea(bar) == area && window_->toolBarBreak(bar))
                window_->removeToolBarBreak(bar);
        }
        // A break is added only between two rows that have bars: with bars in rows 0 and 2 there
        // is one break, and the empty row 1 leaves no gap. Rows past 3 are not placed.
        int lastRow = -1;
        for (int row = 0; row <= 3; ++row) {
            for (const auto& [bar, layout] : bars_) {
                if (layout->area != area || layout->row != row)
                    continue;
                if (row != lastRow && lastRow >= 0)
                    window_->addToolBarBreak(area);
                lastRow = row;
                window_->addToolBar(area, bar);
            }
        }
    }
}

QToolBar* TBarManager::Bar(BarId id) const
{
    for (const auto& [bar, layout] : bars_) {
        if (layout->id == id)
            return bar;
    }
    return nullptr;
}

QToolBar* TBarManager::Bar(const char* name) const
{
    for (const auto& [bar, layout] : bars_) {
        if (qstrcmp(layout->name, name) == 0)
            return bar;
    }
    return nullptr;
}

std::vector<QToolBar*> TBarManager::Bars() const
{
    std::vector<QToolBar*> bars;
    for (const auto& entry : bars_)
        bars.push_back(entry.first);
    return bars;
}

const BarLayout* TBarManager::LayoutOf(const QToolBar* bar) const
{
    for (const auto& [candidate, layout] : bars_) {
        if (candidate == bar)
            return layout;
    }
    return nullptr;
}

QStringList TBarManager::BarItems(const QToolBar* bar) const
{
    const BarLayout* layout = LayoutOf(bar);
    if (!layout)
        return {};
    QStringList items;
    for (const LayoutEntry& entry : layout->items) {
        if (entry.kind() == LayoutEntry::Kind::Command)
            items << QString::fromLatin1(FindCommandItem(entry.command()).name);
    }
    return items;
}

QStringList TBarManager::HiddenItems(const QToolBar* bar) const
{
    const auto found = bar ? hidden_.find(bar->objectName()) : hidden_.end();
    return found == hidden_.end() ? QStringList() : found->second;
}

void TBarManager::SetHiddenItems(QToolBar* bar, const QStringList& hidden)
{
    if (!LayoutOf(bar))
        return;
    // Only names the bar stands for, once each: a stored list edited by
    // hand cannot add anything.
    const QStringList items = BarItems(bar);
    QStringList kept;
    for (const QString& name : hidden) {
        if (items.contains(name) && !kept.contains(name))
            kept << name;
    }
    // hidden_ holds only bars with something hidden; Save writes one value for each entry.
    if (kept.isEmpty())
        hidden_.erase(bar->objectName());
    else
        hidden_[bar->objectName()] = kept;
    Refill(bar);
}

// Shows the bar's items anew from the table and hidden_. The bar must be one of bars_, as its
// layout is used without a check.
void TBarManager::Refill(QToolBar* bar)
{
    const BarLayout* layout = LayoutOf(bar);
    const QStringList hidden = HiddenItems(bar);
    // The items in the table's order, separators kept where an item stays
    // on each side.
    std::vector<LayoutEntry> shown;
    const auto isSeparator = [](const LayoutEntry& entry) { return entry.kind() == LayoutEntry::Kind::Separator; };
    for (const LayoutEntry& entry : layout->items) {
        if (isSeparator(entry)) {
            // With A | B | C and B hidden, the second separator is dropped because one is already
            // last, leaving A | C. With C hidden too, the separator after A ends up last and is
            // taken off below.
            if (!shown.empty() && !isSeparator(shown.back()))
                shown.push_back(entry);
        } else if (entry.kind() != LayoutEntry::Kind::Command ||
                   !hidden.contains(QString::fromLatin1(FindCommandItem(entry.command()).name))) {
            shown.push_back(entry);
        }
    }
    if (!shown.empty() && isSeparator(shown.back()))
        shown.pop_back();
    // Clearing only takes the actions off the bar. The separators it owns are deleted here, or
    // they would pile up with each refill; command actions that belong elsewhere live on.
    const QList<QAction*> old = bar->actions();
    bar->clear();
    for (QAction* action : old) {
        if (action->isSeparator() && action->parent() == bar)
            delete action;
    }
    fill_(bar, shown);
}

void TBarManager::ResetBar(QToolBar* bar)
{
    hidden_.erase(bar->objectName());
    Refill(bar);
}

// ---- options ----

void TBarManager::SetRecentFirst(bool on)
{
    options_.recentFirst = on;
}

void TBarManager::SetFullMenusAfterDelay(bool on)
{
    options_.fullMenusAfterDelay = on;
}

void TBarManager::SetLargeIcons(bool on)
{
    options_.largeIcons = on;
    ApplyIconSizes();
}

void TBarManager::ApplyIconSizes()
{
    for (const auto& [bar, layout] : bars_) {
        // A bar the table marks large keeps large icons whatever the option says.
        const int side = options_.largeIcons || layout->large ? kLargeIconSize : kSmallIconSize;
        bar->setIconSize(QSize(side, side));
    }
}

void TBarManager::SetMenuAnimation(int animation)
{
    // Anything outside 0 to 3 counts as 0. Qt's effect is only on or off for the whole
    // application; the kind stays in options_ for whoever asks.
    options_.menuAnimation = animation >= 0 && animation < kAnimationCount ? animation : 0;
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, options_.menuAnimation != 0);
}

// ---- arrangements ----

void TBarManager::Arrange(std::initializer_list<BarId> ids)
{
    for (const auto& entry : bars_)
        entry.first->hide();
    // Every bar back in its standard row and place, shown or not, so that
    // a bar shown later takes its own row again.
    PlaceBars();
    for (const BarId id : ids) {
        if (QToolBar* bar = Bar(id)) {
            // Only the bars shown here lose their hidden items; the others keep theirs.
            ResetBar(bar);
            bar->show();
        }
    }
    window_->menuBar()->show();
}

void TBarManager::ArrangeLargeButtons()
{
    Arrange({BarId::Large});
}

void TBarManager::ArrangeSmallButtons()
{
    Arrange({BarId::Standard, BarId::Calculator, BarId::Estimate, BarId::CatalogueAndUnits});
}

void TBarManager::Customize(QWidget* parent)
{
    if (!customizing_)
        return;
    TToolBarCustomizeDlg dialog(*this, parent ? parent : window_);
    dialog.exec();
}

void TBarManager::ResetStoredLayout()
{
    auto settings = OpenAppSettings();
    settings->remove(QLatin1String(kToolBarGroup));
    settings->sync();
    // Save does nothing from now on, or it would write the removed layout back. No method here
    // sets either flag again, so both hold for the rest of the run. The signal comes last, when
    // CustomizingAllowed already answers false.
    storing_ = false;
    customizing_ = false;
    emit CustomizingChanged();
}

// ---- the stored layout ----

void TBarManager::Restore(QSettings& settings)
{
    options_.recentFirst = ReadFlag(settings, kRecentFirstKey);
    options_.fullMenusAfterDelay = ReadFlag(settings, kFullMenusKey);
    SetLargeIcons(ReadFlag(settings, kLargeIconsKey));
    SetMenuAnimation(ReadInteger(settings, Key(kMenuAnimationKey)).value_or(0));
    for (const auto& [bar, layout] : bars_) {
        const QVariant stored =
            settings.value(Key(kHiddenGroup) + QLatin1Char('/') + QString::fromLatin1(layout->name));
        // Without a stored value the bar keeps the items it has; a stored list goes through
        // SetHiddenItems and is filtered there.
        if (stored.isValid())
            SetHiddenItems(bar, stored.toStringList());
    }
    // The bars must exist by now, since the state is matched by object name. An empty state, as on
    // a first start, changes nothing.
    window_->restoreState(settings.value(Key(kStateKey)).toByteArray());
}

void TBarManager::Save(QSettings& settings) const
{
    if (!storing_)
        return;
    settings.setValue(Key(kStateKey), window_->saveState());
    settings.setValue(Key(kLargeIconsKey), options_.largeIcons ? 1 : 0);
    settings.setValue(Key(kMenuAnimationKey), options_.menuAnimation);
    settings.setValue(Key(kRecentFirstKey), options_.recentFirst ? 1 : 0);
    settings.setValue(Key(kFullMenusKey), options_.fullMenusAfterDelay ? 1 : 0);
    // Clears the old entries first, or a bar whose items were all shown again would keep its
    // former list.
    settings.remove(Key(kHiddenGroup));
    for (const auto& [name, items] : hidden_)
        settings.setValue(Key(kHiddenGroup) + QLatin1Char('/') + name, items);
}

}  // namespace jq
