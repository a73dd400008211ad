#pragma once
// The unit-price catalogue dialog "データベース": a category tree beside the
// records of the chosen category. It inserts catalogue records into an
// estimate table, registers estimate rows as records, and edits the
// categories and the records' places. Records are posted at once; what
// changed of the category list is written when the dialog hides.

#include <QAbstractTableModel>
#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

#include "CatalogueCategories.h"
#include "CatalogueDatabase.h"
#include "TNodeBase.h"
#include "WindowContext.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

namespace jq {

class TJQData;

// The records of one filter, as the grid shows and edits them; every edit
// is posted to the database at once.
class CatalogueRecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColID,
        ColName,
        ColKikaku,
        ColTani,
        ColSuryo,
        ColTanka,
        ColMoney,
        ColSansyo,
        ColType1,
        ColType2,
        ColumnCount
    };

    explicit CatalogueRecordModel(CatalogueDatabase& db, QObject* parent = nullptr);

    void Reload(const CatalogueFilter& filter);
    const CatalogueRecord* RecordAt(int row) const;
    // The row of the record, -1 when it is not shown.
    int RowOf(int64_t id) const;
    const CatalogueFilter& Filter() const { return filter_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    static int ColumnWidth(int column);
    // Numbers are typed with the input method off, as in the sheets.
    static bool IsNumberColumn(int column);

signals:
    // A post was refused; the text says why, the detail is the database's.
    void postFailed(const QString& reason, const QString& detail);

private:
    CatalogueDatabase& db_;
    CatalogueFilter filter_;
    std::vector<CatalogueRecord> records_;
};

class TDataBaseDialog : public QDialog, public WithWindowContext {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 3600;

    // An empty path takes the user's catalogue, made from the starter
    // catalogue beside the program; a catalogue named here is made from
    // seedPath when that is given.
    explicit TDataBaseDialog(const WindowContext& context, QWidget* parent = nullptr,
                             const QString& databasePath = QString(), const QString& seedPath = QString());
    ~TDataBaseDialog() override;

    // Shows the dialog to insert records as unit-priced items into the
    // table at index and on. True when at least one row was inserted.
    bool ExecuteInsert(TJQData* data, TNodeBase* table, int index);
    // Shows the dialog to register the rows as records of a category. True
    // when at least one record was registered.
    bool ExecuteRegister(TJQData* data, const TPNodeBaseArray* rows);

    // What showing the dialog does before it is on screen: makes and opens
    // the catalogue the first time and reads its categories afresh, unless
    // changes of them wait to be written. False (after the error box) when
    // the catalogue cannot be opened or read.
    bool OpenCatalogue();
    // Rebuilds the tree view from the categories, selecting the category.
    void BuildCategoryTree(const TStringTree* select = nullptr);
    // The chosen category (the root for "すべて").
    void SelectCategory(const TStringTree* category);

    // The two actions of the bottom panels; each gives the rows inserted or
    // registered.
    int InsertBtnClick();
    int DbInsertBtnClick();

    // The tree's menu, acting on the item the menu was opened on.
    void PopupMenu1Popup(QPoint pos);
    void InsertBunruiItemClick();
    void AppendChildItemClick();
    void GoToItemClick();
    void DeleteBunruiItemClick();
    void ChageNameItemClick();
    // The grid's menu: mark the current record for a move.
    void DataMoveItemClick();
    // A click in the tree completes a pending move.
    void ViewClick(QTreeWidgetItem* item);
    // A click in the grid completes a pending record move, and ends any.
    void GridCellClick(const QModelIndex& index);
    // Navigator: a new record before the current one; the current record
    // deleted after a question.
    void NavigatorInsert();
    void NavigatorDelete();

    CatalogueDatabase& Database() { return *db_; }
    CatalogueCategories& Categories() { return *categories_; }
    CatalogueRecordModel* RecordModel() const { return model_; }
    QTreeWidget* View = nullptr;
    QTableView* Grid = nullptr;
    QLabel* LTopPanel = nullptr;
    QLabel* RTopPanel = nullptr;
    QTreeWidget* cxDBVerticalGrid1 = nullptr;
    QWidget* FromPanel = nullptr;
    QWidget* ToPanel = nullptr;
    QPushButton* InsertBtn = nullptr;
    QPushButton* DbInsertBtn = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* AppendChildItem = nullptr;
    int MoveMode() const { return FMoveMode; }
    int InsertIndex() const { return FInsertIndex; }
    // The tree item standing for the category, or null.
    QTreeWidgetItem* ItemOf(const TStringTree* category) const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void SetupUi();
    QWidget* BuildCategorySide(QSplitter* splitter);
    QWidget* BuildRecordSide(QSplitter* splitter);
    void BuildBottomPanels(QVBoxLayout* layout);
    void BuildPopupMenus();
    void ConnectViews();
    bool OpenAndRead();
    // The box of a failed database operation: the program's words, the
    // database's own text as the detail.
    void ShowDatabaseError();
    // Rebuilds the tree selecting the category, and shows its records.
    void ShowCategories(const TStringTree* select);
    // The category chosen now, found again in a tree read afresh.
    const TStringTree* ChosenAgain();
    void ShowPath(const TStringTree* node);
    void FitNumberColumns();
    void ViewChange(QTreeWidgetItem* item);
    void ViewEdited(QTreeWidgetItem* item);
    void ShowRecord();
    void EndMove();
    // A category records now carry joins the tree when it is new.
    void NoteCategory(const CategoryPair& pair);
    // Re-reads the records of the filter and keeps the record current.
    void ReloadRecords(int64_t currentId = 0);
    // The item the tree's menu acts on: the one it was opened on, else the
    // selected one.
    QTreeWidgetItem* PopupTarget() const;
    static TStringTree* NodeOf(const QTreeWidgetItem* item);
    int64_t CurrentRecordId() const;
    // Shows the dialog modally with the panel of the mode; gives done_.
    int Run(bool insertMode);

    QString seedPath_;
    std::unique_ptr<CatalogueDatabase> db_;
    std::unique_ptr<CatalogueCategories> categories_;
    CatalogueRecordModel* model_ = nullptr;
    bool loaded_ = false;
    bool FBuilding = false;
    QString FFilterType1;
    QString FFilterType2;
    int FSelectedLevel = 0;
    int FInsertIndex = 0;
    TNodeBase* FTargetTable = nullptr;
    const TPNodeBaseArray* FRegisterList = nullptr;
    TJQData* data_ = nullptr;
    int done_ = 0;  // rows inserted or registered in this showing
    QPoint FPopupPoint;
    QTreeWidgetItem* popupItem_ = nullptr;
    int FMoveMode = 0;
    const TStringTree* FMovingItem = nullptr;
    int64_t FMovingRecord = 0;
    bool moveCursor_ = false;
};

}  // namespace jq
