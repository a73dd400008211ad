#pragma once
// "見積書表紙": the estimate cover's fields (dates, the job, amounts, terms,
// the company block, the building permit, the invoice registration and the
// insurance) read from the document when the dialog runs and written back
// on OK, and before its preview and print, which print the contractor's
// cover form.

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <string>

#include "WindowContext.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace jq {

class RichTextEditor;
class TJQData;

// Dates as the pickers hold them: a date of 0 (not given) is the pickers'
// lowest date, which they show empty, so a blank date stays blank.
QDate CoverPickerDate(double date);
double CoverDateValue(const QDate& shown);
// A date in the Japanese era ("令和 8年4月1日"); empty for a date not given
// or before the eras.
QString CoverEraDate(const QDate& date);
// The entries of a fixed list with a stored text the list does not hold
// added at the end, so that the text is shown and kept.
QStringList ListEntriesWith(const QStringList& entries, const QString& text);

// What the dialog shows of the document and writes back, without widgets.
struct HyoushiValues {
    QString tradeCode, constructionName, workSite, telephone, personInCharge;
    double startDate = 0, completionDate = 0, estimateDate = 0;
    bool worksDatesBlank = false;               // 日付を白紙にする
    bool estimateDateBlank = false;             // the estimate date's 白紙
    std::string conditions, contents, address;  // RTF
    QString permitIssuer, permitClass, permitClassNumber, permitNumber, permitTypes;
    double permitValidFrom = 0, permitValidTo = 0;
    bool permitBlank = true;
    QString registrationNumber, socialInsurance;
};
HyoushiValues LoadHyoushiValues(const TJQData& job);
// Blank check boxes store 0 whatever the pickers show.
void StoreHyoushiValues(const HyoushiValues& values, TJQData& job);

class THyoushiDialog : public QDialog, public WithWindowContext {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 3900;
    static constexpr int kCompanyHelpContext = 4500;

    THyoushiDialog(TJQData& job, const WindowContext& context, QWidget* owner = nullptr);

    // Loads the document's fields, shows the dialog modally and writes them
    // back on OK; true on OK.
    bool Execute();
    void LoadFromDocument();
    // The fields back into the document (OK, preview and print).
    void StoreToDocument();
    // Runs the business-type picker on text; true on OK with the new text.
    bool SelectKyokaTypes(QString& text);

    HyoushiValues Values() const;
    void SetValues(const HyoushiValues& values);

    // For tests.
    QLineEdit* codeEdit() const { return edCode; }
    QLineEdit* workNameEdit() const { return edKojimei; }
    QLineEdit* siteEdit() const { return edSaGyosyo; }
    QDateEdit* startPicker() const { return dpTykko; }
    QDateEdit* completionPicker() const { return dtpSyunko; }
    QDateEdit* estimateDatePicker() const { return dpMitsumoriDate; }
    QCheckBox* worksDatesBlankCheck() const { return cbYearWhite; }
    QCheckBox* estimateDateBlankCheck() const { return cbMitsumoriDateWhite; }
    QCheckBox* permitBlankCheck() const { return cbKyokaWhite; }
    QCheckBox* blankFormCheck() const { return HakushiCheck; }
    QComboBox* issuerBox() const { return cbKyoka1; }
    QComboBox* classBox() const { return cbKyoka2; }
    QLabel* amountLabel(int box, int which) const { return amounts_[box][which]; }
    QLabel* startEraLabel() const { return Label14; }
    QLabel* conditionsLabel() const { return Label13; }
    RichTextEditor* addressEditor() const { return reAddress; }
    QPushButton* previewButton() const { return PreViewBtn; }
    QPushButton* printButton() const { return PrintBtn; }
    QPushButton* okButton() const { return OkBtn; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    void BuildForm();
    void BuildHeading(QWidget* page, QVBoxLayout* pageLayout);
    QGridLayout* BuildLeftHalf(QWidget* page, QGridLayout* grid);
    void BuildRightHalf(QWidget* page, QGridLayout* grid, QGridLayout* revisionAmounts);
    void BuildBar(QScrollArea* scroll);
    void ConnectControls();
    void UpdateEraLabels();
    void cbYearWhiteClick();
    void cbMitsumoriDateWhiteClick();
    void cbKyokaWhiteClick();
    void OutputCover(bool print);

    TJQData& job_;
    QScrollArea* scroll_ = nullptr;

    QLineEdit *edCode, *edKojimei, *edSaGyosyo, *edTel, *edTanto, *EdKyoka3, *EdKyoka4, *EdTorokuNo;
    QDateEdit *dpMitsumoriDate, *dpTykko, *dtpSyunko, *dtKyokaFrom, *dtKyokaTo;
    QCheckBox *cbMitsumoriDateWhite, *cbYearWhite, *cbKyokaWhite, *HakushiCheck;
    QLabel *Label13, *Label14, *Label15;
    QLabel* amounts_[2][3];
    RichTextEditor *reMitsumoriJyoken, *reMitsumoriNaiyo, *reAddress;
    QComboBox *cbKyoka1, *cbKyoka2, *SyakaiHokenComboBox;
    QPlainTextEdit* mmKyokaType;
    QPushButton *KyokaSelectBtn, *FontButton, *CompanySaveBtn, *CampanyOpenBtn, *dxfColorButton1;
    QPushButton *HelpBtn, *PreViewBtn, *PrintBtn, *OkBtn, *Button2;
};

}  // namespace jq
