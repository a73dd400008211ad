#pragma once
// The charts of the open document ("グラフ") for one row or table chosen in
// the document's tree and one month: the progress schedule, the month's
// progress, the remaining amounts and the make-up of the contract and of
// the estimate. The charts can be zoomed, panned, stacked or set side by
// side, printed and copied. Qt Charts draws flat charts only: the 3D
// controls of the side panel stay disabled and say so.

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <optional>
#include <utility>

#include "WindowContext.h"

class QAbstractButton;
class QCheckBox;
class QScrollArea;
class QSlider;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace jq {

class TJQData;
class TNodeBase;

class TChartDlg : public QDialog, public WithWindowContext {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 3800;
    static constexpr int kPageCount = 5;
    enum Page { kProgressPage, kMonthPage, kRemainingPage, kContractPage, kEstimatePage };

    explicit TChartDlg(const WindowContext& context, QWidget* owner = nullptr);
    ~TChartDlg() override;

    // Fills the tree, opens on the first page and the given month (the
    // active window's) and shows the dialog modally; nothing without a
    // document.
    void Execute(const TJQData* data, int month);
    // The same without showing: the tree, the page and the charts.
    void Load(const TJQData* data, int month);

    int GetMonth() const { return FMonth; }
    // Months outside 0..59 are ignored.
    void SetMonth(int month);
    // Rebuilds the chart of the active page for the selected row.
    void BuildCharts();
    // Selects the row's item in the tree (the charts follow).
    void SelectRow(const TNodeBase* row);
    void SetPage(int page);
    int CurrentPage() const;
    QChart* CurrentChart() const;
    QChart* Chart(int page) const;
    QChartView* ChartView(int page) const;

    void MonthBeforBtnClick();
    void MonthAfterBtnClick();
    void MonthChangeBtnClick();
    void ZoomInBtnClick();
    void ZoomOutBtnClick();
    // The pans step a tenth of the axis's range.
    void MoveLBtnClick();
    void MoveRBtnClick();
    void MoveTopBtnClick();
    void MoveDownBtnClick();
    void TumiCheckClick();
    void PrintBtnClick();
    void CopyBtnClick();

    // The chart of the active page at its size on white, and as SVG.
    QImage ChartImage() const;
    QByteArray ChartSvg() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildSidePanel(QWidget* panel);
    void BuildToolBar(QWidget* bar);
    void FillNodeTree();
    void AddTreeChildren(QTreeWidgetItem* parent, const TNodeBase& node);
    const TNodeBase* SelectedRow() const;
    void BuildBarChart(int page, const TNodeBase& row);
    void BuildPieChart(int page, const TNodeBase& row);
    void GiveMonthLabelsRoom(int page);
    void PageControl1Change();
    void Zoom(int step);
    void PanLeftAxis(int direction);
    void PanBottomAxis(int direction);
    void ApplyFixedRange(int page);

    const TJQData* data_ = nullptr;
    int FMonth = 6;
    std::array<QChartView*, kPageCount> FCharts{};
    std::array<QScrollArea*, kPageCount> scrollers_{};
    // A panned value axis keeps its range through later updates.
    std::array<std::optional<std::pair<double, double>>, kPageCount> fixedRange_{};
    // Bar pages stack their series until the user sets them side by side.
    std::array<bool, kPageCount> stacked_{};

    QTabWidget* PageControl1 = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* SizePanel = nullptr;
    QTreeWidget* TreeView = nullptr;
    QSlider* TrackBarH = nullptr;
    QSlider* TrackBarV = nullptr;
    QSlider* TrackBar3D = nullptr;
    QCheckBox* Check3D = nullptr;
    QCheckBox* TumiCheck = nullptr;
    QToolButton* MonthChangeBtn = nullptr;
    QToolButton* PanelOnBtn = nullptr;
    QToolButton* PanelOffBtn = nullptr;
};

}  // namespace jq
