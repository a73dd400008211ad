#pragma once
// The main window's bar manager: the toolbars of the command table with
// the options the settings dialog's toolbar page drives (large icons, the
// menu effect), the two standard arrangements, the items the user hid by
// customising, and the stored layout (the settings group "Env/Menu&ToolBar":
// the bars' places, the options and the hidden items by object name).

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <span>
#include <vector>

#include "MainCommandTable.h"

class QMainWindow;
class QSettings;
class QToolBar;
class QWidget;

namespace jq {

struct BarOptions {
    bool recentFirst = false;          // recently used commands first in menus
    bool fullMenusAfterDelay = false;  // every command shown after a delay
    bool largeIcons = false;
    int menuAnimation = 0;  // 0 none, 1 random, 2 unfold, 3 slide
    bool operator==(const BarOptions&) const = default;
};

class TBarManager : public QObject {
    Q_OBJECT

public:
    // Fills a bar with the entries of a layout.
    using FillBar = std::function<void(QToolBar* bar, std::span<const LayoutEntry> items)>;

    TBarManager(QMainWindow* window, FillBar fill);

    // Makes the bars of the command table in their standard places.
    void BuildBars();
    QMainWindow* Window() const { return window_; }
    QToolBar* Bar(BarId id) const;
    // The bar of the object name (as the stored layout names it), or null.
    QToolBar* Bar(const char* name) const;
    // The bars in the order of the command table.
    std::vector<QToolBar*> Bars() const;
    // The object names of the commands a bar stands for, in order, without
    // separators: what the stored layout names.
    QStringList BarItems(const QToolBar* bar) const;
    QStringList HiddenItems(const QToolBar* bar) const;
    // The bar shows its items except these; unknown names are dropped.
    void SetHiddenItems(QToolBar* bar, const QStringList& hidden);

    const BarOptions& Options() const { return options_; }
    void SetRecentFirst(bool on);
    void SetFullMenusAfterDelay(bool on);
    void SetLargeIcons(bool on);
    void SetMenuAnimation(int animation);

    // "大きなボタンの標準的な配置" and "小さなボタンの標準的な配置": every bar
    // hidden, then the arrangement's bars reset (standard items and place)
    // and shown with the menu bar.
    void ArrangeLargeButtons();
    void ArrangeSmallButtons();
    // Shows the customising dialog over the parent.
    void Customize(QWidget* parent);
    // Whether customising is still offered; off after a full reset.
    bool CustomizingAllowed() const { return customizing_; }
    // "完全な初期状態に戻す": the stored layout is removed, nothing is stored
    // at exit and customising is off; the next start is as the first.
    void ResetStoredLayout();

    // The stored layout onto the bars, and the bars into the store.
    void Restore(QSettings& settings);
    void Save(QSettings& settings) const;

signals:
    void CustomizingChanged();

private:
    const BarLayout* LayoutOf(const QToolBar* bar) const;
    void Refill(QToolBar* bar);
    void ResetBar(QToolBar* bar);
    // Puts every bar in its standard area and row.
    void PlaceBars();
    void Arrange(std::initializer_list<BarId> ids);
    void ApplyIconSizes();

    QMainWindow* window_;
    FillBar fill_;
    std::vector<std::pair<QToolBar*, const BarLayout*>> bars_;
    std::map<QString, QStringList> hidden_;
    BarOptions options_;
    bool storing_ = true;
    bool customizing_ = true;
};

}  // namespace jq
