#pragma once
// Small helpers shared by the document tests: a fixed "today", rows added
// to a sheet in a line, and a document's tree as record bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ByteStream.h"
#include "TJQData.h"

namespace jq::test {

// 2020-04-15 as a date value.
inline constexpr double kToday = 43936.0;

// Makes TJQData::Today answer a fixed day while it lives.
class FixedToday {
public:
    explicit FixedToday(double day = kToday) : saved_(TJQData::Today)
    {
        TJQData::Today = [day] { return day; };
    }
    ~FixedToday() { TJQData::Today = saved_; }

private:
    std::function<double()> saved_;
};

// A new row of the kind inserted before the table's total row.
inline TNodeBase* AddRow(TNodeBase& table, uint8_t kind, std::string_view name = {})
{
    std::unique_ptr<TNodeBase> row(CreateNodeByType(kind));
    if (!name.empty())
        row->SetName(name);
    TNodeBase* inserted = table.InsertChild(row.get(), table.Count() - 1);
    if (inserted)
        row.release();
    return inserted;
}

// The node record of a tree: equal bytes mean every stored field is equal.
inline std::string RecordBytes(const TNodeBase& node)
{
    ByteStream s;
    node.Write(s);
    return std::string(s.View());
}

inline std::string FileBytes(const TJQData& doc)
{
    ByteStream s;
    doc.WriteTo(s);
    return std::string(s.View());
}

// A fresh, empty folder named after the running test; the caller removes it.
inline std::filesystem::path FreshTestFolder(const std::string& prefix)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace jq::test
