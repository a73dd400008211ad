#pragma once
// The settings dialog "環境設定": it edits a copy of the settings value and
// hands it back on OK; the settings store (platform) keeps the value.

#include <QColor>
#include <QDialog>
#include <QString>

#include <span>
#include <string>

#include "UserSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace jq {

class TBarManager;

class TOptionDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOptionDlg(QWidget* parent = nullptr);
    ~TOptionDlg() override;

    // Shows the dialog modally on the value; on OK the value takes the
    // dialog's settings and the result is true, otherwise it is untouched.
    bool Execute(UserSettings& value);

    // The controls from a value, and the value the controls hold.
    void SetValue(const UserSettings& value);
    UserSettings Value() const;

    // The colour sample of the grid-colour page.
    QColor SampleColor() const { return sampleColor_; }
    void SetSampleColor(const QColor& color);

    // The "標準に戻す" button: the three formats back to their defaults in
    // the controls only.
    void ResetFormats();

    // The recent-file page's "履歴のクリア".
    void ClearHistory();

    // The main window's bars the toolbar page drives; null leaves the page
    // disabled.
    void SetBarManager(TBarManager* bars);
    // The toolbar page's buttons.
    void ToolBarBigBtnClick();
    void ToolBarSmallBtnClick();
    void ToolBarCustmuzeBtnClick();
    void ToolBarDefaultBtnClick();

    void accept() override;  // OK

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The check boxes and format boxes and the members they show.
    struct BoolControl {
        QCheckBox* TOptionDlg::*box;
        bool UserSettings::*member;
    };
    struct FormatControl {
        QComboBox* TOptionDlg::*combo;
        std::string UserSettings::*member;
    };
    static std::span<const BoolControl> BoolControls();
    static std::span<const FormatControl> FormatControls();

    void BuildPages();
    QWidget* BuildToolBarPage();
    QWidget* BuildHistoryPage();
    QWidget* BuildPrintPage();
    QWidget* BuildColorPage();
    QWidget* BuildFormatPage();
    QWidget* BuildSpeedPage();
    QWidget* BuildGridPage();
    QWidget* BuildModulePage();
    QWidget* BuildAssociationPage();
    // Registers *.jq6 with the desktop after asking; failures are shown.
    void KanrenzukeBtnClick();
    QComboBox* NewFormatCombo(QLabel* preview);

    void RefreshHistoryList();
    void RefreshToolBarControls();
    void ChooseColor();

    // Keeping the dependent controls in line with their masters.
    void MitsumoriRadioClick();
    void NoMoneyPrintChkClick();
    void UseStanderPrinterCheckClick();
    void PrintScaleCheckClick();
    void PrintScaleEditExit();

    QTabWidget* pages_ = nullptr;

    TBarManager* bars_ = nullptr;
    QCheckBox* ToolBarDelayCheck = nullptr;
    QCheckBox* ToolBarTimeCheck = nullptr;
    QCheckBox* ToolBarBigIconCheck = nullptr;
    QComboBox* ToolBarMenyDispayTypeCombo = nullptr;
    QPushButton* ToolBarBigBtn = nullptr;
    QPushButton* ToolBarSmallBtn = nullptr;
    QPushButton* ToolBarCustmuzeBtn = nullptr;
    QPushButton* ToolBarDefaultBtn = nullptr;

    QListWidget* HistoeyList = nullptr;

    QCheckBox* NoMoneyPrintChk = nullptr;
    QRadioButton* HanyoRadio = nullptr;     // MitsumoriRadio item 0
    QRadioButton* KeldoranRadio = nullptr;  // MitsumoriRadio item 1
    QCheckBox* MitsumoriPrintChk = nullptr;
    QCheckBox* KaiteiPrintChk = nullptr;
    QCheckBox* SeikyuDispKikakuChk = nullptr;
    QCheckBox* UseStanderPrinterCheck = nullptr;
    QCheckBox* PrintScaleCheck = nullptr;
    QLineEdit* PrintScaleEdit = nullptr;

    QCheckBox* GridColorChk = nullptr;
    QLabel* SampleColorLabel = nullptr;
    QColor sampleColor_;

    QComboBox* MSuryoFormatEdit = nullptr;
    QComboBox* SuryoFormatEdit = nullptr;
    QComboBox* MoneyFormatEdit = nullptr;

    QCheckBox* NoUndoChk = nullptr;
    QCheckBox* NoTreeCopyChk = nullptr;
    QCheckBox* EnterMoveChk = nullptr;
};

}  // namespace jq
