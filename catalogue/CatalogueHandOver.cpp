#include "CatalogueHandOver.h"

#include <algorithm>
#include <memory>

#include "Cp932.h"
#include "TJQData.h"

namespace jq {

namespace {

std::string DocumentText(const QString& text)
{
    // What the file cannot keep is shown as it will be kept.
    return Cp932Safe(text.toStdString());
}

}  // namespace

int InsertCatalogueRecords(TJQData& data, TNodeBase* table, int index, const std::vector<CatalogueRecord>& records)
{
    if (!table)
        return 0;
    // The records are one insert; the job is worked out and its tree built
    // again as a whole.
    TEditGroup group(data);
    int inserted = 0;
    for (const CatalogueRecord& record : records) {
        std::unique_ptr<TNodeBase> row = CreateNodeByType(kNode);
        row->SetName(DocumentText(record.name));
        row->SetSpec(DocumentText(record.kikaku));
        row->SetUnit(DocumentText(record.tani));
        row->SetQuantity(record.suryo);
        row->SetUnitPrice(PriceToDouble(record.tanka));
        // Never behind the total row, which closes the table.
        const int at = std::clamp(index + inserted, 0, std::max(0, table->Count() - 1));
        if (!data.InsertRow(table, std::move(row), at, TEditScope::Tree))
            break;
        ++inserted;
    }
    return inserted;
}

bool IsRegistrable(const TNodeBase& row)
{
    return row.GetKind() == kNode || row.GetKind() == kIssikiNode;
}

std::vector<CatalogueRecord> RecordsOfRows(const TPNodeBaseArray& rows, const CategoryPair& category,
                                           const QString& note)
{
    std::vector<CatalogueRecord> records;
    for (const TNodeBase* row : rows) {
        if (!row || !IsRegistrable(*row))
            continue;
        CatalogueRecord record;
        record.type1 = category.type1;
        record.type2 = category.type2;
        record.name = QString::fromStdString(row->NameText());
        record.kikaku = QString::fromStdString(row->SpecText());
        record.tani = QString::fromStdString(row->UnitText());
        const bool lumpSum = row->GetKind() == kIssikiNode;
        record.suryo = lumpSum ? 1.0 : row->Quantity();
        record.tanka = PriceFromDouble(lumpSum ? row->Amount(0) : row->UnitPrice()).value_or(0);
        record.sansyo = note;
        records.push_back(record);
    }
    return records;
}

}  // namespace jq
