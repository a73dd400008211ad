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
    std::unique_ptr<TNodeBase> row = CreateNodeByType(kind);
    if (!name.empty())
        row->SetName(name);
    return table.InsertChild(std::move(row), table.Count() - 1);
}

// A change contract's first table: 型枠 went from 10 to 12 at 1,000, 鉄筋
// 2 × 500 and 仮設 3,000 stayed; 型枠 and 鉄筋 have progress in month 2.
inline void FillChangeContract(TJQData& data)
{
    TNodeBase* direct = data.GetRoot()->ChildNode(0);
    auto add = [direct](int index, const char* name, double prevQuantity, double quantity, double price) {
        TNodeBase* item = direct->InsertChild(CreateNodeByType(kNode), index);
        item->SetName(name);
        item->SetPrevQuantity(prevQuantity);
        item->SetQuantity(quantity);
        item->SetPrevUnitPrice(price);
        item->SetUnitPrice(price);
        return item;
    };
    add(0, "型枠", 10, 12, 1000)->SetMonthQuantity(2, 1.0);
    add(1, "鉄筋", 2, 2, 500)->SetMonthQuantity(2, 1.0);
    TNodeBase* lump = direct->InsertChild(CreateNodeByType(kIssikiNode), 2);
    lump->SetName("仮設");
    lump->SetAmount(3000.0);
    lump->SetPrevAmount(3000.0);
    data.SetChangeNumber(1);
    data.Recompute();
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
