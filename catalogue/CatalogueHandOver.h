#pragma once
// What passes between the catalogue and an estimate: catalogue records become
// unit-priced items of a table, and priced estimate rows become catalogue
// records.

#include <QString>
#include <vector>

#include "CatalogueDatabase.h"
#include "TNodeBase.h"

namespace jq {

class TJQData;

// Inserts each record as a unit-priced item (name, spec, unit, quantity,
// unit price) at index of the table and on, one insert undo entry each; the
// table's total row stays last. Stops at the first record the table
// refuses. Gives the number inserted; the document tells its observers of
// a change of the whole tree when one was.
int InsertCatalogueRecords(TJQData& data, TNodeBase* table, int index, const std::vector<CatalogueRecord>& records);

// Whether the row carries a price worth keeping: unit-priced and lump-sum
// items; titles, blanks, totals, expense rows and tables do not.
bool IsRegistrable(const TNodeBase& row);

// The records for the registrable rows, in the rows' order, in the category
// and with the note. A lump sum becomes one "式" at its amount.
std::vector<CatalogueRecord> RecordsOfRows(const TPNodeBaseArray& rows, const CategoryPair& category,
                                           const QString& note);

}  // namespace jq
