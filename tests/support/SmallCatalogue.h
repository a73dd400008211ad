#pragma once
// A catalogue file of the test's own: the categories of its records, then
// the records.

#include <gtest/gtest.h>

#include <vector>

#include <QString>

#include "CatalogueDatabase.h"

namespace jq::test {

inline ::testing::AssertionResult WriteCatalogue(const QString& path, std::vector<CatalogueRecord> records)
{
    CatalogueDatabase db(path);
    if (!db.Open())
        return ::testing::AssertionFailure() << "the catalogue " << path.toStdString() << " does not open";
    std::vector<CategoryPair> categories;
    for (const CatalogueRecord& record : records)
        categories.push_back({record.type1, record.type2});
    if (!db.ReplaceCategoryRows(categories) || !db.AppendRecords(records))
        return ::testing::AssertionFailure() << "the catalogue " << path.toStdString() << " takes no records";
    return ::testing::AssertionSuccess();
}

}  // namespace jq::test
