#pragma once
// The user's settings as one value. Each member's initialiser is the
// setting's only default: a first run stores these, a missing or damaged
// stored value reads as these, and the settings dialog's "標準に戻す" puts
// the formats back to these.

#include <string>

namespace jq {

struct UserSettings {
    int mitsumoriStyle = 1;             // estimate print style: 0 general form, 1 the contractor's form
    bool noMoneyPrint = false;          // print without unit prices and amounts
    bool mitsumoriPrint = true;         // print the estimate (previous) columns
    bool kaiteiPrint = true;            // print the revised columns
    bool gridColor = true;              // editable cells get the input colour
    bool noUndo = false;                // record no undo
    bool noTreeCopy = false;            // copy rows with sub-tables only when whole rows are selected
    bool enterMove = false;             // Enter moves to the next cell
    std::string suryoFormat = "0.000";  // billing quantities
    std::string mSuryoFormat = "0.0";   // estimate quantities and expense rates
    std::string moneyFormat = "#,##0";  // unit prices, amounts, taxes
    std::string homePage;               // the maker's home page the Help menu opens
    // Kept and stored for other installations; nothing here acts on them.
    bool useStanderPrinter = false;
    bool seikyuDispKikaku = false;  // bill mode shows the 規格 text in parentheses after the name
    bool printScaleCheck = false;
    double printScale = 98.5;  // percent, 10 to 400 when stored

    bool operator==(const UserSettings&) const = default;
};

}  // namespace jq
