// Writes the workbooks the Excel exports start from into the folder given on
// the command line: page blocks of 23 rows (title and heading rows 1-4, item
// rows 5-23) drawn like the printed forms, and the two-sheet monthly table.

#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Rows and columns are counted from 0, so column 2 is C and 74 is BW (52 for BA plus 22). 300
// pages of 23 rows make 6900 rows in a form.
constexpr int kPageRows = 23;
constexpr int kPages = 300;
constexpr int kFirstColumn = 2;  // C
constexpr int kIdColumn = 74;    // BW; BX follows
constexpr const char* kFont = "IPAexGothic";

// The width is in characters, as Excel counts it; number also picks the format of the item cells.
struct Column {
    const char* heading;
    double width;
    bool number;  // figures stand right
};

// Holds pointers, so the strings have to outlive it; main gives literals. Columns go by their
// place and not by their heading, so a heading may occur twice.
struct Form {
    const char* file;
    const char* title;
    const char* sheet;
    std::vector<Column> columns;  // from C on
};

// The workbook owns the format and frees it when closed. Cells refer to it until then, so a later
// change would also show in cells written before; the callers finish a format before they use it.
lxw_format* NewFormat(lxw_workbook* book, int size, bool bold)
{
    lxw_format* format = workbook_add_format(book);
    format_set_font_name(format, kFont);
    format_set_font_size(format, size);
    if (bold)
        format_set_bold(format);
    // Vertical and horizontal alignment are kept apart, so a horizontal one set later adds to
    // this.
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    return format;
}

// An item cell: ruled at both sides, figures to the right, texts wrapped.
lxw_format* ItemFormat(lxw_workbook* book, bool number, uint8_t bottom)
{
    lxw_format* format = NewFormat(book, 9, false);
    format_set_left(format, LXW_BORDER_THIN);
    format_set_right(format, LXW_BORDER_THIN);
    if (bottom != LXW_BORDER_NONE)
        format_set_bottom(format, bottom);
    if (number)
        format_set_align(format, LXW_ALIGN_RIGHT);
    else
        format_set_text_wrap(format);
    return format;
}

void SetUpPrint(lxw_worksheet* sheet, int lastColumn, int lastRow)
{
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9);  // A4
    worksheet_set_margins(sheet, 0.4, 0.4, 0.5, 0.5);
    // Both bounds are counted from 0 and belong to the area. The callers end it at column 73 or
    // before, which leaves the ID columns out of print.
    worksheet_print_area(sheet, 0, 0, static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastColumn));
    // One page wide and as many tall as it takes; WriteMonthly replaces this after the call.
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_center_horizontally(sheet);
}

void HideIds(lxw_worksheet* sheet)
{
    // The fields are hidden, outline level and collapsed. Hidden columns stay in the sheet and can
    // still hold values.
    lxw_row_col_options hidden = {1, 0, 0};
    worksheet_set_column_opt(sheet, kIdColumn, kIdColumn + 1, 8, nullptr, &hidden);
}

// Lays out one form: column widths first, then kPages equal blocks, then page breaks and print
// set-up. The form's columns must end before the ID columns at 74. False when the workbook can't
// be made or its file can't be written.
bool WriteBreakdown(const std::string& folder, const Form& form)
{
    const std::string path = folder + "/" + form.file;
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, form.sheet);
    lxw_format* title = NewFormat(book, 16, true);
    format_set_align(title, LXW_ALIGN_CENTER);
    lxw_format* plain = NewFormat(book, 10, false);
    lxw_format* heading = NewFormat(book, 9, false);
    format_set_border(heading, LXW_BORDER_THIN);
    format_set_align(heading, LXW_ALIGN_CENTER);
    format_set_bg_color(heading, 0xEFEFEF);
    // Hairlines part the rows within a page and a thin line closes its last row, hence two formats
    // each for texts and figures.
    lxw_format* text = ItemFormat(book, false, LXW_BORDER_HAIR);
    lxw_format* number = ItemFormat(book, true, LXW_BORDER_HAIR);
    lxw_format* lastText = ItemFormat(book, false, LXW_BORDER_THIN);
    lxw_format* lastNumber = ItemFormat(book, true, LXW_BORDER_THIN);

    worksheet_set_column(sheet, 0, 1, 1.5, nullptr);
    // Twelve columns end at 2 + 12 - 1 = 13, which is N.
    const int lastColumn = kFirstColumn + static_cast<int>(form.columns.size()) - 1;
    for (std::size_t i = 0; i < form.columns.size(); ++i) {
        const auto column = static_cast<lxw_col_t>(kFirstColumn + i);
        worksheet_set_column(sheet, column, column, form.columns[i].width, nullptr);
    }
    HideIds(sheet);
    std::vector<lxw_row_t> breaks;
    for (int page = 0; page < kPages; ++page) {
        // Page 2, the third, starts at 46, which Excel shows as row 47.
        const auto top = static_cast<lxw_row_t>(page * kPageRows);
        worksheet_set_row(sheet, top, 24, nullptr);
        worksheet_write_string(sheet, top, static_cast<lxw_col_t>(kFirstColumn + 2), form.title, title);
        // A blank cell is stored for the sake of its format, so these two have the plain font
        // before any text is there.
        worksheet_write_blank(sheet, top + 1, 3, plain);
        worksheet_write_blank(sheet, top + 1, static_cast<lxw_col_t>(lastColumn), plain);
        for (std::size_t i = 0; i < form.columns.size(); ++i)
            worksheet_write_string(sheet, top + 3, static_cast<lxw_col_t>(kFirstColumn + i), form.columns[i].heading,
                                   heading);
        // Rows 4 to 22 are the 19 item rows; the row at top + 2 is left as it is.
        for (int row = 4; row < kPageRows; ++row) {
            const bool last = row == kPageRows - 1;
            worksheet_set_row(sheet, top + static_cast<lxw_row_t>(row), 24, nullptr);
            for (std::size_t i = 0; i < form.columns.size(); ++i) {
                lxw_format* format = form.columns[i].number ? (last ? lastNumber : number) : (last ? lastText : text);
                worksheet_write_blank(sheet, top + static_cast<lxw_row_t>(row),
                                      static_cast<lxw_col_t>(kFirstColumn + i), format);
            }
        }
        // A break at 23 falls after the first 23 rows. Page 0 adds none, as its 0 would end the
        // list at once.
        if (page > 0)
            breaks.push_back(top);
    }
    // The library takes the breaks up to a 0, so this one has to come last.
    breaks.push_back(0);
    worksheet_set_h_pagebreaks(sheet, breaks.data());
    SetUpPrint(sheet, lastColumn, kPages * kPageRows - 1);
    // The file is written at this point, so a missing folder or a full disk shows in this result
    // and not at workbook_new.
    return workbook_close(book) == LXW_NO_ERROR;
}

// Makes two sheets, for quantities and for amounts, that differ in name and title alone. The fixed
// columns take 2 to 12 (C to M), the months 13 to 72 and the remarks 73, so a further fixed column
// would run into the months.
bool WriteMonthly(const std::string& folder)
{
    const std::string path = folder + "/forConv_Tsukibatsu.xlsx";
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book)
        return false;
    const std::vector<Column> columns = {{"種別", 9, false},     {"コード", 7, false},   {"名称", 24, false},
                                         {"仕様", 18, false},    {"単位", 5, false},     {"見積数量", 9, true},
                                         {"見積単価", 11, true}, {"見積金額", 13, true}, {"契約数量", 9, true},
                                         {"契約単価", 11, true}, {"契約金額", 13, true}};
    lxw_format* title = NewFormat(book, 14, true);
    lxw_format* heading = NewFormat(book, 9, false);
    format_set_border(heading, LXW_BORDER_THIN);
    format_set_align(heading, LXW_ALIGN_CENTER);
    format_set_bg_color(heading, 0xEFEFEF);
    format_set_text_wrap(heading);
    // No rule below, since these become the formats of whole columns, where no row is known to be
    // the last.
    lxw_format* text = ItemFormat(book, false, LXW_BORDER_NONE);
    lxw_format* number = ItemFormat(book, true, LXW_BORDER_NONE);
    const char* names[] = {"数量", "金額"};
    const char* titles[] = {"月別表（出来高数量）", "月別表（出来高金額）"};
    for (int s = 0; s < 2; ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, names[s]);
        worksheet_set_column(sheet, 0, 1, 1.5, nullptr);
        worksheet_write_string(sheet, 0, 4, titles[s], title);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const auto column = static_cast<lxw_col_t>(kFirstColumn + i);
            // The format belongs to the column, so rows without cells have it too and no blanks
            // need writing as in WriteBreakdown.
            worksheet_set_column(sheet, column, column, columns[i].width, columns[i].number ? number : text);
            worksheet_write_string(sheet, 3, column, columns[i].heading, heading);
        }
        // Months N..BU take their captions from the export; remarks in BV.
        worksheet_set_column(sheet, 13, 72, 11, number);
        // 60 month columns. The blanks carry the heading format; without them row 4 would show the
        // column's own format here.
        for (lxw_col_t column = 13; column <= 72; ++column)
            worksheet_write_blank(sheet, 3, column, heading);
        worksheet_set_column(sheet, 73, 73, 18, text);
        worksheet_write_string(sheet, 3, 73, "備考", heading);
        worksheet_set_row(sheet, 3, 30, nullptr);
        // Keeps rows 1-4 and columns A-E in view while the months are scrolled.
        worksheet_freeze_panes(sheet, 4, 5);
        HideIds(sheet);
        SetUpPrint(sheet, 73, 1999);
        // The table runs over several pages in both directions, so the heading row and columns C
        // to E are printed again on the pages that follow.
        worksheet_repeat_rows(sheet, 3, 3);
        worksheet_repeat_columns(sheet, 2, 4);
        // Has to come after SetUpPrint, which asks for one page in width: 60 months of width 11
        // are 660 characters and would shrink far too small. Zeros lift that bound, and the scale
        // is fixed at 60 percent instead.
        worksheet_fit_to_pages(sheet, 0, 0);
        worksheet_set_print_scale(sheet, 60);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit code 2 stands for a wrong call, 1 for a workbook that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // The folder has to exist already, as nothing here creates it.
    const std::string folder = argv[1];
    // The third column is 名称 in each list, the widest one; WriteBreakdown sets the title in that
    // place, column E, so a change of order moves what stands below it.
    const std::vector<Form> forms = {
        {"forConv_Mitsumori.xlsx",
         "見　積　内　訳　書",
         "見積書",
         {{"種別", 9, false},
          {"コード", 7, false},
          {"名称", 24, false},
          {"仕様", 18, false},
          {"単位", 5, false},
          {"当初数量", 9, true},
          {"当初単価", 11, true},
          {"当初金額", 13, true},
          {"数量", 9, true},
          {"単価", 11, true},
          {"金額", 13, true},
          {"備考", 18, false}}},
        {"forConv_Mitsumori_Hanyo.xlsx",
         "見　積　内　訳　書",
         "見積書",
         {{"種別", 9, false},
          {"コード", 7, false},
          {"名称", 24, false},
          {"仕様", 18, false},
          {"当初数量", 9, true},
          {"単位", 5, false},
          {"当初単価", 11, true},
          {"当初金額", 13, true},
          {"数量", 9, true},
          {"単位", 5, false},
          {"単価", 11, true},
          {"金額", 13, true},
          {"備考", 18, false}}},
        {"forOonv_Henko.xlsx",
         "変　更　内　訳　書",
         "変更見積書",
         {{"種別", 9, false},
          {"コード", 7, false},
          {"名称", 24, false},
          {"仕様", 18, false},
          {"単位", 5, false},
          {"前回数量", 9, true},
          {"前回単価", 11, true},
          {"前回金額", 13, true},
          {"今回数量", 9, true},
          {"今回単価", 11, true},
          {"今回金額", 13, true},
          {"増減数量", 9, true},
          {"増減金額", 13, true},
          {"備考", 18, false}}},
        {"forConv_Seikyu.xlsx",
         "請　求　内　訳　書",
         "請求書",
         {{"種別", 9, false},
          {"コード", 7, false},
          {"名称", 24, false},
          {"単位", 5, false},
          {"契約数量", 9, true},
          {"契約単価", 11, true},
          {"契約金額", 13, true},
          {"前月迄数量", 9, true},
          {"前月迄金額", 13, true},
          {"今月数量", 9, true},
          {"今月金額", 13, true},
          {"累計数量", 9, true},
          {"累計金額", 13, true},
          {"残数量", 9, true},
          {"残金額", 13, true},
          {"備考", 18, false}}},
    };
    // Stops at the first failure; workbooks finished before it stay in the folder.
    for (const auto& form : forms) {
        if (!WriteBreakdown(folder, form)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), form.file);
            return 1;
        }
    }
    if (!WriteMonthly(folder)) {
        std::fprintf(stderr, "cannot write %s/forConv_Tsukibatsu.xlsx\n", folder.c_str());
        return 1;
    }
    return 0;
}
