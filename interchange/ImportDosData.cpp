#include "ImportDosData.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Cp932.h"
#include "FileIO.h"
#include "PlainNodes.h"
#include "TIssikiNode.h"
#include "TJQData.h"
#include "TNode.h"
#include "Tables.h"

namespace jq {

namespace {

// The signature as a zero-terminated text: the DOS edition's name, a blank
// and the end-of-file byte.
constexpr std::string_view kSignature = "DATA FILE for JQSYS.EXE ver3.0 \x1A";
constexpr std::size_t kSignatureField = 40;
constexpr std::size_t kStartYearAt = 100;
constexpr std::size_t kStartMonthAt = 102;

// Offsets inside an item record.
constexpr std::size_t kLevelAt = 0;
constexpr std::size_t kNameAt = 2, kNameBytes = 30;
constexpr std::size_t kUnitAt = 32, kUnitBytes = 6;
constexpr std::size_t kQuantityAt = 38;
constexpr std::size_t kUnitPriceAt = 46;
constexpr std::size_t kAmountAt = 54;
constexpr std::size_t kMonthBlockAt = 86;
constexpr std::size_t kMonthEntryBytes = 32;  // quantity, unused, amount, unused
constexpr std::size_t kMonthAmountOffset = 16;
constexpr std::size_t kRemarksAt = 2080, kRemarksBytes = 26;

// The first two records hold nothing the document takes.
constexpr std::size_t kFirstUsedRecord = 2;
// The level whose groups are title rows instead of tables.
constexpr int kTitleLevel = 3;
// The level of the item runs that get a subtotal.
constexpr int kItemLevel = 4;

int16_t Int16At(std::string_view bytes, std::size_t at)
{
    const auto low = static_cast<unsigned char>(bytes[at]);
    const auto high = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

double DoubleAt(std::string_view bytes, std::size_t at)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + i]);
    return std::bit_cast<double>(bits);
}

// A text field ends at its first zero byte or at the end of the field.
std::string TextAt(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::string_view field = bytes.substr(at, width);
    field = field.substr(0, field.find('\0'));
    return FromCp932(field);
}

std::string RecordMessage(std::size_t index, const std::string& what)
{
    return "旧ＪＱデータの " + std::to_string(index + 1) + " 件目の" + what;
}

// One item record, with the month values the document takes.
struct DosRecord {
    int level = 0;
    std::string name, unit, remarks;
    double quantity = 0, unitPrice = 0, amount = 0;
    std::array<double, kDosCarriedMonths> monthQuantity{}, monthAmount{};
};

DosRecord ParseRecord(std::string_view record)
{
    DosRecord r;
    r.level = Int16At(record, kLevelAt);
    r.name = TextAt(record, kNameAt, kNameBytes);
    r.unit = TextAt(record, kUnitAt, kUnitBytes);
    r.remarks = TextAt(record, kRemarksAt, kRemarksBytes);
    r.quantity = DoubleAt(record, kQuantityAt);
    r.unitPrice = DoubleAt(record, kUnitPriceAt);
    r.amount = DoubleAt(record, kAmountAt);
    for (int k = 0; k < kDosCarriedMonths; ++k) {
        const std::size_t entry = kMonthBlockAt + k * kMonthEntryBytes;
        r.monthQuantity[k] = DoubleAt(record, entry);
        r.monthAmount[k] = DoubleAt(record, entry + kMonthAmountOffset);
    }
    return r;
}

// A lump sum when the quantity is exactly 1, else a unit-priced item; null
// when a value it would take is no number or lies beyond what a row takes.
std::unique_ptr<TNodeBase> MakeItem(const DosRecord& r)
{
    std::unique_ptr<TNodeBase> item;
    const bool lumpSum = r.quantity == 1.0;
    if (lumpSum) {
        item = std::make_unique<TIssikiNode>();
        if (!item->SetAmount(r.amount))
            return nullptr;
    } else {
        item = std::make_unique<TNode>();
        item->SetUnit(r.unit);
        if (!item->SetUnitPrice(r.unitPrice) || !item->SetQuantity(r.quantity))
            return nullptr;
    }
    item->SetName(r.name);
    item->SetRemarks(r.remarks);
    // Months without progress are left alone: every month setter recomputes
    // the row's cumulative figures.
    for (int k = 0; k < kDosCarriedMonths; ++k) {
        const double progress = lumpSum ? r.monthAmount[k] : r.monthQuantity[k];
        if (progress == 0)
            continue;
        if (!(lumpSum ? item->SetMonthAmount(k + 1, progress) : item->SetMonthQuantity(k + 1, progress)))
            return nullptr;
    }
    return item;
}

// Puts the row just before the table's total row.
void InsertBeforeTotal(TNodeBase& table, std::unique_ptr<TNodeBase> row)
{
    table.InsertChild(std::move(row), table.Count() - 1);
}

void InsertBeforeIndex(TNodeBase& table, int32_t index, std::unique_ptr<TNodeBase> row)
{
    table.InsertChild(std::move(row), index);
}

// The rows the old format implied around the tax and expense rows of the
// root: a running total before a closing "消費税" row, a subtotal before
// the first "経費" row, each followed by a blank row.
void AddImpliedRootRows(TNodeBase& root)
{
    const int32_t last = root.Count() - 2;
    if (last >= 0 && root.ChildNode(last)->NameText() == "消費税") {
        InsertBeforeIndex(root, last, std::make_unique<TVoidNode>());
        InsertBeforeIndex(root, last, std::make_unique<TRuikeiNode>());
    }
    for (int32_t i = 0; i < root.Count(); ++i) {
        if (root.ChildNode(i)->NameText() == "経費") {
            InsertBeforeIndex(root, i, std::make_unique<TVoidNode>());
            InsertBeforeIndex(root, i, std::make_unique<TSyokeiNode>());
            break;
        }
    }
}

struct DosData {
    TYearMonth StartMonth;
    // A breakdown table whose rows, its total row last, become the rows of
    // the document's root table.
    std::unique_ptr<TNodeBase> Rows;
};

bool ReadHeader(std::string_view bytes, TYearMonth& start, std::string& errorText)
{
    const std::string_view field = bytes.substr(0, kSignatureField);
    if (field.size() < kSignatureField || field.substr(0, field.find('\0')) != kSignature) {
        errorText = kDosSignatureMessage;
        return false;
    }
    if (bytes.size() < kDosHeaderBytes) {
        errorText = kDosShortHeaderMessage;
        return false;
    }
    const int year = Int16At(bytes, kStartYearAt);
    const int month = Int16At(bytes, kStartMonthAt);
    // The native reader takes no other start month; billing months are
    // counted from it.
    if (year < TJQData::kMinYear || year > TJQData::kMaxYear || month < 1 || month > 12) {
        errorText = kDosStartMonthMessage;
        return false;
    }
    start = TYearMonth(year, month, 0);
    return true;
}

bool ReadDosData(std::string_view bytes, DosData& result, std::string& errorText)
{
    if (bytes.size() > kDosMaxFileBytes) {
        errorText = kDosTooLargeMessage;
        return false;
    }
    TYearMonth start;
    if (!ReadHeader(bytes, start, errorText))
        return false;

    // A record cut off by the end of the file is dropped.
    const std::size_t count = (bytes.size() - kDosHeaderBytes) / kDosRecordBytes;
    auto record = [&](std::size_t i) { return bytes.substr(kDosHeaderBytes + i * kDosRecordBytes, kDosRecordBytes); };
    auto levelOf = [&](std::size_t i) { return static_cast<int>(Int16At(record(i), kLevelAt)); };

    // Every level must have a slot before any row is made.
    for (std::size_t i = kFirstUsedRecord; i < count; ++i) {
        const int level = levelOf(i);
        if (level < 0 || level >= kDosLevelSlots) {
            errorText = RecordMessage(i, "階層 " + std::to_string(level) + " は読み込めません。");
            return false;
        }
    }

    auto root = std::make_unique<TUtiwakeNode>();  // comes with its total row
    std::array<TNodeBase*, kDosLevelSlots> slots{root.get(), root.get(), root.get()};
    for (std::size_t i = kFirstUsedRecord; i < count; ++i) {
        const DosRecord r = ParseRecord(record(i));
        const int next = i + 1 < count ? levelOf(i + 1) : -1;
        TNodeBase* table = slots[r.level];
        if (!table) {
            errorText = RecordMessage(i, "階層 " + std::to_string(r.level) + " の行を入れる表がありません。");
            return false;
        }
        if (r.level < next) {
            // A group; next <= 7, so slot level + 1 exists.
            std::unique_ptr<TNodeBase> group;
            if (r.level == kTitleLevel) {
                group = std::make_unique<TTytleNode>();
                slots[r.level + 1] = table;
            } else {
                group = std::make_unique<TUtiwakeNode>();
                if (r.level > 1)
                    slots[r.level + 1] = group.get();
            }
            group->SetName(r.name);
            group->SetRemarks(r.remarks);
            InsertBeforeTotal(*table, std::move(group));
            continue;
        }
        std::unique_ptr<TNodeBase> item = MakeItem(r);
        if (!item) {
            errorText = RecordMessage(i, "数値が正しくありません。");
            return false;
        }
        InsertBeforeTotal(*table, std::move(item));
        // The end of a run of level-4 items gets a subtotal and a blank row.
        TNodeBase* itemTable = slots[kItemLevel];
        if (r.level == kItemLevel && next != kItemLevel && itemTable->Count() - 1 >= 2) {
            InsertBeforeTotal(*itemTable, std::make_unique<TSyokeiNode>());
            InsertBeforeTotal(*itemTable, std::make_unique<TVoidNode>());
        }
    }
    AddImpliedRootRows(*root);

    result.StartMonth = start;
    result.Rows = std::move(root);
    return true;
}

}  // namespace

bool ImportDosBytes(TJQData& document, std::string_view bytes, std::string& errorText)
{
    DosData data;
    if (!ReadDosData(bytes, data, errorText))
        return false;
    // Undo entries point into the rows being replaced.
    document.ClearUndo();
    TNodeBase& root = *document.GetRoot();
    root.ClearChildren();
    root.InsertChildren(data.Rows.get(), 0);
    document.SetStartMonth(data.StartMonth);
    return true;
}

bool ImportDosData(TJQData& document, std::string& errorText)
{
    std::vector<uint8_t> bytes;
    std::string reason;
    switch (ReadWholeFile(document.GetFileName(), kDosMaxFileBytes, bytes, reason)) {
        case FileRead::Ok:
            return ImportDosBytes(document, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, errorText);
        case FileRead::TooLarge:
            errorText = kDosTooLargeMessage;
            return false;
        case FileRead::NotRegular:
            // Refused at once: a FIFO would never end its reading.
            errorText = std::string(kDosOpenFailedMessage) + "\n" + document.GetFileName() + ": " + reason;
            return false;
        default:
            errorText = kDosOpenFailedMessage;
            return false;
    }
}

}  // namespace jq
