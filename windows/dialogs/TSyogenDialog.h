#pragma once
// "請求書の表書き": the wizard with which the claimant prepares the invoice
// cover set of one billing month. The tax-and-retention page and the
// contract grid write the month's tax and retention into the document as
// soon as a value is computed or committed, the account grid the month's
// account items; the texts, dates and company block go back on OK (and
// before a preview or print).

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "WindowContext.h"

class QCheckBox;
class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace jq {

class RichTextEditor;
class TJQData;
class TKanjyoNode;
class TNumEdit;
class TVRGrid;

// The texts and dates of the cover pages as the wizard shows them.
struct SyogenCoverFields {
    std::string billNumber;        // 請求書番号 of the month
    std::string constructionCode;  // 工事ｺｰﾄﾞ
    double contractDate = 0;       // 契約年月日; 0 is blank
    std::string workSite;          // 作業所
    int32_t billSequence = 0;      // 第 n 回
    std::string constructionName;  // 工事名
    std::string tradeCode;         // 取引先コード
    std::string orderNumber;       // 注文番号
    std::string registrationNumber;
    std::string companyRtf;  // the company block
    bool operator==(const SyogenCoverFields&) const = default;
};

// What the wizard shows for a month: the company block is the bill's own,
// or the estimate's address while the bill has none.
SyogenCoverFields LoadCoverFields(const TJQData& job, int32_t month);
// What OK writes back. The construction start date is the estimate's and
// stays as it is; typed texts keep only what code page 932 holds.
void StoreCoverFields(TJQData& job, int32_t month, const SyogenCoverFields& fields);
// The contract date as the wizard's label shows it: "令和 6年5月1日", the
// era and year as the month captions write them.
QString EraDateText(const QDate& date);
// The contract date OK stores: blank (0) when the box says so, else the
// picker's date.
double ContractDateOnOk(bool blank, double pickerDate);
// A money amount as typed into the tax and retention fields and cells:
// full-width characters made half-width, cleaned, rounded to the yen. None
// when the text is no number (the empty text included) or holds letters
// ("12m2"); "△1000" is -1000.
std::optional<double> TypedMoney(const QString& text);
// Why TypedMoney refused a text: the message a field shows, or empty for a
// blank text, which only puts the stored figure back.
QString MoneyRefusal(const QString& text);
// The retention rate typed into its box: the message to show when it is
// refused, else empty with rate set.
QString RetentionRateRefusal(const QString& text, double& rate);
// Months stay within the document's columns 0..59.
int32_t ClampBillingMonth(int32_t month);

class TSyogenDialog : public QDialog, public WithWindowContext {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 4400;
    static constexpr int kCompanyHelpContext = 4500;
    static constexpr int kPageHelp[6] = {4410, 4420, 4420, 4430, 4440, 4450};
    static constexpr const char* kCodeTableName = "各種コード表.txt";
    // A name longer than this many bytes of the code table is cut.
    static constexpr std::size_t kMaxCodeNameBytes = 499;

    TSyogenDialog(TJQData& job, const WindowContext& context, QWidget* owner = nullptr);
    ~TSyogenDialog() override;

    // Loads the month's values and shows the wizard modally; always true.
    bool Execute(int month);
    void SetMonth(int month);
    int GetMonth() const { return FMonth; }
    void LoadFromDocument();
    // OK's write-back, also run before a preview or print.
    void StoreToDocument();

    // The code table beside the program; tests name their own.
    static QString CodeTablePath();
    static void SetCodeTablePath(const QString& path);
    // The name stored under the code in the code table's section, or
    // current when the file, the section or the code is missing or the file
    // cannot be read.
    static QString ReadKamokuName(const QString& code, const QString& current);
    static QString ReadFutansakiName(const QString& code, const QString& current);

    // The widgets, for the tests.
    QTabWidget* pageControl() const { return PageControl; }
    QPushButton* preButton() const { return PreBtn; }
    QPushButton* nextButton() const { return NextBtn; }
    QPushButton* okButton() const { return OkBtn; }
    QPushButton* monthBeforeButton() const { return MonthBeforBtn; }
    QPushButton* monthAfterButton() const { return MonthAfterBtn; }
    QPushButton* monthButton() const { return MonthChangeBtn; }
    TNumEdit* taxEdit() const { return TaxEdit; }
    TNumEdit* retentionEdit() const { return HoryuEdit; }
    TNumEdit* monthAmountEdit() const { return DekidakaEdit; }
    QSpinBox* taxRateEdit() const { return MainTaxEdit; }
    QPushButton* taxButton() const { return SyouhizeiButton; }
    QPushButton* retentionButton() const { return HoryukinButton; }
    QPushButton* releaseButton() const { return HoryukaijyoBtn; }
    QLineEdit* billNumberEdit() const { return EdSeikyuNo; }
    QLineEdit* constructionCodeEdit() const { return EdKojiCode; }
    QDateEdit* contractDatePicker() const { return DateTimePicker; }
    QCheckBox* contractDateBlank() const { return cbKeiyakuDateWhite; }
    QLabel* contractDateLabel() const { return LbKeiyakuDate; }
    QLineEdit* workSiteEdit() const { return EdSagyosyo; }
    QSpinBox* billSequenceEdit() const { return CSpinEdit; }
    QLineEdit* constructionNameEdit() const { return EdKojiName; }
    QLineEdit* tradeCodeEdit() const { return EdTorihikiCode; }
    QLineEdit* orderNumberEdit() const { return EdTyumonNo; }
    QLineEdit* registrationEdit() const { return EdTorokuNo; }
    RichTextEditor* companyEditor() const { return ReAddress; }
    TVRGrid* progressGrid() const { return DekidakaGrid; }
    TVRGrid* contractGrid() const { return VRGrid1; }
    TVRGrid* accountGrid() const { return VRGrid2; }
    QPushButton* previewButton() const { return PreviewBtn; }
    QPushButton* printButton() const { return PritnBtn; }
    QCheckBox* blankFormCheck() const { return HakushiCheck; }
    QLabel* densaiLabel() const { return dxfLabel6; }

    // The grids' texts and commits (what they draw, copy and store).
    QString ProgressCellText(int col, int row) const;
    QString ContractCellText(int col, int row, bool editing) const;
    void ContractCellCommit(int col, int row, const QString& text);
    QString AccountCellText(int col, int row, bool editing) const;
    void AccountCellCommit(int col, int row, const QString& text);
    // The popups' cut and paste on a grid.
    void CutCells(TVRGrid* grid);
    void PasteCells(TVRGrid* grid);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildIntroPage();
    QWidget* BuildTaxPage();
    QWidget* BuildContractPage();
    QWidget* BuildCompanyPage();
    QWidget* BuildAccountPage();
    QWidget* BuildReadyPage();
    void SetupProgressGrid();
    void SetupContractGrid();
    void SetupAccountGrid();
    void AddGridPopup(TVRGrid* grid);

    void UpdateButtons();
    // The progress grid scrolls to the wizard's month and selects it.
    void ShowMonthRow();
    void DateTimePickerChange();
    void cbKeiyakuDateWhiteClick();
    // A value written at once: the document is worked out again and every
    // control shows it.
    void Recalculated();
    // Leaving a money field (or Enter in it) stores what it holds; a text
    // that is no number shows the stored value again.
    void MoneyFieldExit(TNumEdit* field, bool (TJQData::*store)(int32_t, double),
                        std::string (TJQData::*stored)(int32_t) const);
    void MainTaxEditExit();
    void HoryukinButtonClick();
    void OutputCover(bool preview);
    TKanjyoNode* MonthTable() const;
    // A typed figure a cell or a money field refused (the document
    // unchanged): tells why in an "入力エラー" box, or while a paste runs
    // notes a figure too large for the paste to tell. A text that reads
    // tells nothing.
    void TellRefusal(const QString& text);
    // Widens the grids' figure columns, never narrowing one, so that each
    // shows whole the figures it holds and an amount of twelve digits.
    void FitFigureColumns();
    // The width the wizard opens with.
    int OpeningWidth();

    TJQData& job_;
    int FMonth = 1;
    bool loading_ = false;
    // The job's company block when the editor refused it.
    std::string unreadCompany_;
    // While a paste runs: whether a figure too large was refused.
    std::optional<bool> pasteTooLarge_;

    QTabWidget* PageControl = nullptr;
    QPushButton *HelpBtn = nullptr, *MonthBeforBtn = nullptr, *MonthChangeBtn = nullptr, *MonthAfterBtn = nullptr;
    QPushButton *PreBtn = nullptr, *NextBtn = nullptr, *OkBtn = nullptr;
    TNumEdit *DekidakaEdit = nullptr, *TaxEdit = nullptr, *HoryuEdit = nullptr, *ShiharaiEdit = nullptr,
             *ShiharaiTaxEdit = nullptr;
    QSpinBox* MainTaxEdit = nullptr;
    QPushButton *SyouhizeiButton = nullptr, *HoryukinButton = nullptr, *HoryukaijyoBtn = nullptr;
    TVRGrid* DekidakaGrid = nullptr;
    QLineEdit *EdSeikyuNo = nullptr, *EdKojiCode = nullptr;
    QDateEdit* DateTimePicker = nullptr;
    QLabel* LbKeiyakuDate = nullptr;
    QCheckBox* cbKeiyakuDateWhite = nullptr;
    TVRGrid* VRGrid1 = nullptr;
    QLineEdit* EdSagyosyo = nullptr;
    QSpinBox* CSpinEdit = nullptr;
    QLabel *LbYear = nullptr, *LbSeikyu = nullptr;
    QLineEdit *EdTorihikiCode = nullptr, *EdTyumonNo = nullptr, *EdKojiName = nullptr, *EdTorokuNo = nullptr;
    RichTextEditor* ReAddress = nullptr;
    QToolButton *CompanySaveBtn = nullptr, *CampanyOpenBtn = nullptr, *SpeedButton1 = nullptr;
    QPushButton* dxfColorButton1 = nullptr;
    QLabel* dxfLabel6 = nullptr;
    TVRGrid* VRGrid2 = nullptr;
    QPushButton *PreviewBtn = nullptr, *PritnBtn = nullptr, *SetupPrinterBtn = nullptr;
    QCheckBox* HakushiCheck = nullptr;
};

}  // namespace jq
