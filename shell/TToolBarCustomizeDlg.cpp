/*
 * Edits which toolbars are shown, and which commands each one shows, on a working copy of the
 * hidden commands. Picking a bar runs ShowItems, which first stores the ticks on screen through
 * KeepItems and then refills the command list. The bars change only in accept, so they and the
 * manager must outlive the dialog, which holds plain pointers and a reference.
 */
#include "TToolBarCustomizeDlg.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "MainCommandTable.h"
#include "TBarManager.h"

namespace jq {

namespace {

QListWidgetItem* CheckItem(QListWidget* list, const QString& text, bool checked)
{
    // Passing the list appends the item to it and makes the list its owner.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// A command's caption as the menus show it, without its access key.
QString CommandCaption(const QString& name)
{
    const CommandItem* item = FindCommandItem(name.toLatin1().constData());
    QString caption = item ? QString::fromUtf8(item->caption) : name;
    caption.remove(QStringLiteral("..."));
    // A caption like "開く(&O)..." has lost its dots by now and is cut here to "開く"; one like
    // "&Open" only loses its ampersand below.
    const qsizetype key = caption.indexOf(QStringLiteral("(&"));
    if (key >= 0)
        caption.truncate(key);
    caption.remove(QLatin1Char('&'));
    return caption;
}

}  // namespace

TToolBarCustomizeDlg::TToolBarCustomizeDlg(TBarManager& bars, QWidget* parent) : QDialog(parent), bars_(bars)
{
    setObjectName(QStringLiteral("ToolBarCustomizeDlg"));
    setWindowTitle(QStringLiteral("ツールバーの変更"));

    BarList_ = new QListWidget;
    BarList_->setObjectName(QStringLiteral("BarList"));
    for (QToolBar* bar : bars_.Bars()) {
        // isHidden() gives the bar's own state, so a bar can count as shown while its main window
        // is not on screen.
        QListWidgetItem* item = CheckItem(BarList_, bar->windowTitle(), !bar->isHidden());
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(bar));
        hidden_[bar] = bars_.HiddenItems(bar);
    }
    ItemList_ = new QListWidget;
    ItemList_->setObjectName(QStringLiteral("ItemList"));
    connect(BarList_, &QListWidget::currentRowChanged, this, &TToolBarCustomizeDlg::ShowItems);

    auto* resetButton = new QPushButton(QStringLiteral("リセット"));
    resetButton->setObjectName(QStringLiteral("ResetBarBtn"));
    connect(resetButton, &QPushButton::clicked, this, &TToolBarCustomizeDlg::ResetBarClick);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TToolBarCustomizeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TToolBarCustomizeDlg::reject);

    auto* barColumn = new QVBoxLayout;
    barColumn->addWidget(new QLabel(QStringLiteral("ツールバー")));
    barColumn->addWidget(BarList_);
    auto* itemColumn = new QVBoxLayout;
    itemColumn->addWidget(new QLabel(QStringLiteral("コマンド")));
    itemColumn->addWidget(ItemList_);
    itemColumn->addWidget(resetButton, 0, Qt::AlignRight);
    auto* lists = new QHBoxLayout;
    lists->addLayout(barColumn);
    lists->addLayout(itemColumn, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(buttons);
    resize(560, 420);
    // Comes last because the row change calls ShowItems, which needs both lists and the hidden_
    // entries.
    BarList_->setCurrentRow(0);
}

QToolBar* TToolBarCustomizeDlg::ChosenBar() const
{
    const QListWidgetItem* item = BarList_->currentItem();
    return item ? static_cast<QToolBar*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TToolBarCustomizeDlg::KeepItems()
{
    // At the first call no bar is on show yet, and storing would add an entry under a null key.
    if (!shownBar_)
        return;
    QStringList hidden;
    for (int i = 0; i < ItemList_->count(); ++i) {
        const QListWidgetItem* item = ItemList_->item(i);
        if (item->checkState() != Qt::Checked)
            hidden << item->data(Qt::UserRole).toString();
    }
    hidden_[shownBar_] = hidden;
}

void TToolBarCustomizeDlg::ShowItems()
{
    // Must run before clear(): the ticks exist only in the items, and shownBar_ still names their
    // bar.
    KeepItems();
    ItemList_->clear();
    shownBar_ = ChosenBar();
    if (!shownBar_)
        return;
    const QStringList& hidden = hidden_[shownBar_];
    for (const QString& name : bars_.BarItems(shownBar_)) {
        QListWidgetItem* item = CheckItem(ItemList_, CommandCaption(name), !hidden.contains(name));
        // KeepItems reads the command name back from here, as the caption may differ from it.
        item->setData(Qt::UserRole, name);
    }
}

// Only ticks the boxes; hidden_ follows at the next KeepItems, on a change of bar or on OK.
void TToolBarCustomizeDlg::ResetBarClick()
{
    for (int i = 0; i < ItemList_->count(); ++i)
        ItemList_->item(i)->setCheckState(Qt::Checked);
}

void TToolBarCustomizeDlg::accept()
{
    // The bar on show may have ticks that no change of bar has stored yet.
    KeepItems();
    for (int i = 0; i < BarList_->count(); ++i) {
        const QListWidgetItem* item = BarList_->item(i);
        auto* bar = static_cast<QToolBar*>(item->data(Qt::UserRole).value<void*>());
        // Only a list that differs goes to the manager, while visibility is set for every bar.
        if (hidden_[bar] != bars_.HiddenItems(bar))
            bars_.SetHiddenItems(bar, hidden_[bar]);
        bar->setVisible(item->checkState() == Qt::Checked);
    }
    QDialog::accept();
}

}  // namespace jq
