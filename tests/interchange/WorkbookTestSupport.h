#pragma once
// Helpers of the workbook tests: a scratch folder, reading a written
// workbook back through our reader, parts of the package, small documents.

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ExcelConv.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "XlsKit.h"

namespace jq::test {

// A fresh folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "jqwb-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(std::string_view name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string TemplateFolder()
{
    return JQ_TEMPLATE_DIR;
}

inline std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFileText(const std::string& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// One part of a zip package, "" when missing.
inline std::string PackagePart(const std::string& path, const char* name)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    std::string bytes;
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) == 0) {
        bytes.resize(stat.size);
        zip_file_t* file = zip_fopen(archive, name, 0);
        if (file) {
            zip_fread(file, bytes.data(), bytes.size());
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return bytes;
}

// A written workbook opened again with our reader.
class ReadBack {
public:
    explicit ReadBack(const std::string& path, int32_t sheet = 1)
    {
        EXPECT_TRUE(book_.Read(path)) << book_.ErrorMessage();
        EXPECT_TRUE(book_.SelectSheet(sheet));
    }
    std::string Text(std::string_view cell)
    {
        std::string text;
        EXPECT_TRUE(book_.GetStr(cell, text)) << cell;
        return text;
    }
    xls::CellLook Look(std::string_view cell)
    {
        xls::CellLook look;
        EXPECT_TRUE(book_.GetLook(cell, look)) << cell;
        return look;
    }
    xls::Book& Book() { return book_; }

private:
    xls::Book book_;
};

// Cell name of a column on a sheet row: Cell("E", 12) is "E12".
inline std::string Cell(std::string_view column, int32_t row)
{
    return std::string(column) + std::to_string(row);
}

// Each cell of the list holds its text.
inline void ExpectTexts(ReadBack& back, const std::vector<std::pair<std::string, std::string>>& cells)
{
    for (const auto& [cell, text] : cells)
        EXPECT_EQ(back.Text(cell), text) << cell;
}

inline bool HaveLibreOffice()
{
    return std::system("command -v libreoffice >/dev/null 2>&1") == 0;
}

// The workbook's first sheet as UTF-8 CSV through LibreOffice; "" when
// LibreOffice could not open it.
inline std::string LibreOfficeCsv(const std::string& path, const std::filesystem::path& outFolder)
{
    const std::string command = "cd '" + outFolder.string() + "' && HOME='" + outFolder.string() +
                                "' timeout 180 libreoffice --headless --convert-to "
                                "'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir '" +
                                outFolder.string() + "' '" + path + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return {};
    std::filesystem::path csv = outFolder / std::filesystem::path(path).filename();
    csv.replace_extension(".csv");
    return FileText(csv.string());
}

}  // namespace jq::test
