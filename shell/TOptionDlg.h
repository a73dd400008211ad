#pragma once
// The settings dialog "環境設定", which is also the store of the user's
// settings: its controls hold the settings in force, its creation loads
// them, OK stores them and Cancel loads them again. Everything else reads
// a setting through the accessors (the global OptionDlg of the platform).

#include <QColor>
#include <QDialog>
#include <QString>

#include <span>
#include <string>

#include "TOptionAccess.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSettings;
class QTabWidget;

namespace jq {

class TOptionDlg : public QDialog, public TOptionAccess {
    Q_OBJECT

public:
    explicit TOptionDlg(QWidget* parent = nullptr);
    ~TOptionDlg() override;

    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();

    int GetMitsumoriStyle() const override;
    bool GetNoMoneyPrint() const override;
    bool GetMitsumoriPrint() const override;
    bool GetKaiteiPrint() const override;
    bool GetNoUndo() const override;
    bool GetNoTreeCopy() const override;
    bool GetEnterMove() const override;
    bool GetSeikyuDispKikaku() const override;

    // Reads the stored settings into the controls and the shared format
    // texts; a first run (nothing stored) stores the design defaults.
    void LoadSettings();
    // Stores the controls and assigns the shared format texts.
    void SaveSettings();

    // The colour sample of the grid-colour page.
    QColor SampleColor() const { return sampleColor_; }
    void SetSampleColor(const QColor& color);

    // The "標準に戻す" button: the three formats back to their defaults in
    // the controls only.
    void ResetFormats();

    // The recent-file page's "履歴のクリア".
    void ClearHistory();

    void accept() override;  // OK
    void reject() override;  // Cancel and Escape

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The stored check boxes and format texts, in the order they are stored.
    struct BoolSetting {
        const char* key;
        QCheckBox* TOptionDlg::*box;
        bool byDefault;
    };
    struct FormatSetting {
        const char* key;
        QComboBox* TOptionDlg::*combo;
        const char* byDefault;
        std::string* shared;
    };
    static std::span<const BoolSetting> BoolSettings();
    static std::span<const FormatSetting> FormatSettings();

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
    QComboBox* NewFormatCombo(QLabel* preview, const QString& initialText);

    void ReadValues(const QSettings& settings);
    void WriteValues(QSettings& settings);
    void RefreshHistoryList();
    void ChooseColor();

    // Keeping the dependent controls in line with their masters.
    void MitsumoriRadioClick();
    void NoMoneyPrintChkClick();
    void UseStanderPrinterCheckClick();
    void PrintScaleCheckClick();
    void PrintScaleEditExit();

    QTabWidget* pages_ = nullptr;

    QListWidget* HistoeyList = nullptr;

    QCheckBox* NoMoneyPrintChk = nullptr;
    QRadioButton* HanyoRadio = nullptr;      // MitsumoriRadio item 0
    QRadioButton* KeldoranRadio = nullptr;   // MitsumoriRadio item 1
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
