#pragma once
// What the windows, reports and exporters may ask of the user's settings.
// The settings dialog of the shell is the store and answers these; until it
// exists (tests of a window, start-up) the design defaults answer.

namespace jq {

// Design defaults of the settings, shared by the store and the stand-in.
namespace OptionDefault {
inline constexpr int kMitsumoriStyle = 1;  // 0 general form, 1 the contractor's form
inline constexpr bool kNoMoneyPrint = false;
inline constexpr bool kMitsumoriPrint = true;
inline constexpr bool kKaiteiPrint = true;
inline constexpr bool kGridColor = true;
inline constexpr bool kNoUndo = false;
inline constexpr bool kNoTreeCopy = false;
inline constexpr bool kEnterMove = false;
inline constexpr char kSuryoFormat[] = "0.000";
inline constexpr char kMSuryoFormat[] = "0.0";
inline constexpr char kMoneyFormat[] = "#,##0";
inline constexpr bool kUseStanderPrinter = false;
inline constexpr bool kSeikyuDispKikaku = false;
inline constexpr bool kPrintScaleCheck = false;
inline constexpr double kPrintScale = 98.5;
}  // namespace OptionDefault

class TOptionAccess {
public:
    virtual ~TOptionAccess() = default;

    virtual int GetMitsumoriStyle() const = 0;  // 0 general form, 1 the contractor's form
    virtual bool GetNoMoneyPrint() const = 0;
    virtual bool GetMitsumoriPrint() const = 0;
    virtual bool GetKaiteiPrint() const = 0;
    virtual bool GetNoUndo() const = 0;
    virtual bool GetNoTreeCopy() const = 0;
    virtual bool GetEnterMove() const = 0;
    virtual bool GetSeikyuDispKikaku() const = 0;
};

// The settings in force; never null.
extern TOptionAccess* OptionDlg;
// The stand-in that answers the design defaults.
TOptionAccess* DefaultOptions();

}  // namespace jq
