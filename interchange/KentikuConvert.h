#pragma once
// The Excel hand-over: the exporter that writes the document into workbooks
// made from the templates in "DB" beside the program, and the importer of
// 建築積算仕様 workbooks (a builder's quantity sheets).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ExcelConv.h"
#include "SheetDefinition.h"
#include "TNodeBase.h"

namespace jq {

class TJQData;

// Template names inside the template folder; each names one form.
inline constexpr char kMitsumoriTemplate[] = "forConv_Mitsumori.xlsx";
inline constexpr char kMitsumoriHanyoTemplate[] = "forConv_Mitsumori_Hanyo.xlsx";
inline constexpr char kHenkoTemplate[] = "forOonv_Henko.xlsx";
inline constexpr char kSeikyuTemplate[] = "forConv_Seikyu.xlsx";
inline constexpr char kTsukibetsuTemplate[] = "forConv_Tsukibatsu.xlsx";

inline constexpr const char* kNoEstimateSheetMessage = "見積書のシートが原本にない";
inline constexpr const char* kNoBillSheetMessage = "請求書のシートが原本にない";
inline constexpr const char* kNoMonthlySheetMessage = "月別表のシートが原本にない";

// Breakdown pages: 23 sheet rows, the first item row at sheet row 5.
inline constexpr int32_t kExportPageRows = 23;

class TExportKeldoranEXCEL : public TBaseEXCEL {
public:
    // templateFolder is the folder holding the templates ("DB" beside the
    // program). The workbook is written only by CloseBook.
    TExportKeldoranEXCEL(TJQData& document, std::string outputName, std::string templateFolder);

    // Called before each row is written with its index and the row count.
    std::function<void(int32_t index, int32_t count)> Progress;

    // Writes the form of the template (one of the names above); month is
    // the bill's. Each form takes the texts of a sheet's columns.
    bool Export(std::string_view templateName, int32_t month = -1);
    bool ExportMitsumori();
    bool ExportMitsumoriHanyo();
    bool ExportHenko();
    bool ExportSeikyu(int32_t month);
    bool ExportTsukibetsu();

    // The identity number written to BW/BX for a row of the last export:
    // the root is 1, the rows of the row list 2, 3, ... in list order.
    int32_t IdentityOf(const TNodeBase* node) const;

    struct Field;
    struct Form;

private:
    bool WriteBreakdown(const Form& form);
    bool WriteMonthly(const Form& form);
    // Fills the row list and numbers its rows.
    TPNodeBaseArray ListRows();
    sheets::SheetContext Context() const;
    // The row's fields of the form, rowIndex its place in the row list.
    void WriteRow(const Form& form, const TNodeBase& row, int32_t rowIndex, int32_t rowOffset);
    void NameStyle(const TNodeBase& row);

    TJQData& document_;
    int32_t month_ = -1;
    std::string outputName_;
    std::string templateFolder_;
    std::unordered_map<const TNodeBase*, int32_t> ids_;
};

inline constexpr const char* kNoTitleRowMessage = "EXCEL形式で、名称・仕様・数量などのタイトル行がない。";

// Leading and trailing bytes below 0x21 removed (full-width spaces stay).
std::string TrimControl(std::string_view text);
// The cell text with its full- and half-width spaces removed equals word,
// ignoring the case of Latin letters.
bool SameIgnoringSpaces(std::string_view cellText, std::string_view word);

class TKentikuEXCEL : public TBaseEXCEL {
public:
    // Opens the workbook for reading; raises EEXCELException when it cannot.
    TKentikuEXCEL(TJQData& document, const std::string& fileName);
    ~TKentikuEXCEL() override;

    // Rebuilds the document's tree from the workbook's current sheet.
    bool Import();
    // What the import could not take over (rows outside the pages, sections
    // no breakdown item claims), one text each, for the user.
    const std::vector<std::string>& Warnings() const { return warnings_; }

    static constexpr int32_t kPageItems = 20;
    static constexpr int32_t kEmptyRowsScanned = 300;

private:
    using Group = std::vector<std::unique_ptr<TNodeBase>>;

    bool IsTitleRow(int32_t row);
    bool IsTotalLine(int32_t page, int32_t item);
    std::unique_ptr<TNodeBase> ReadItem(int32_t page, int32_t item);
    void AttachItem(TNodeBase* parent, std::unique_ptr<TNodeBase> node, std::size_t group);
    // Items a page can hold before the next page's title row.
    int32_t ItemsOnPage(std::size_t page) const;
    void ReportRowsAfterPage(std::size_t page, int32_t lastRow);
    bool RowIsEmpty(int32_t row);

    TJQData& document_;
    std::vector<int32_t> titleRows_;
    std::vector<Group> groups_;
    std::vector<bool> claimed_;
    std::vector<std::string> warnings_;
};

}  // namespace jq
