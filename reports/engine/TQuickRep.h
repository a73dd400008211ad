#pragma once
// A small banded report engine. A report has a page set-up in millimetres,
// a page header band, one fixed-height detail band and parts placed on the
// page itself. Prepare raises BeforePrint once, then NeedData for every
// detail row; a page opens when a band does not fit (the first band
// included) or when NeedData calls NewPage, and StartPage runs as it
// opens. The parts on the page print when the page is finished, with the
// texts the page start gave them.

#include <QString>
#include <memory>
#include <vector>

#include "QRPrintables.h"
#include "TQRPrinter.h"

namespace jq {

struct TQRPageSetup {
    double PaperWidth = 297;   // mm
    double PaperLength = 210;  // mm
    double TopMargin = 0;
    double BottomMargin = 0;
    double LeftMargin = 0;
    double RightMargin = 0;
    bool Frame = false;  // a frame around the area inside the margins
};

class TQRBand {
public:
    double Height = 0;
    bool Enabled = true;
    QColor Fill;              // invalid: not filled
    bool BottomRule = false;  // a rule along the band's bottom edge

    template <class Part>
    Part* Add(const QString& name)
    {
        parts_.push_back(std::make_unique<Part>(name));
        return static_cast<Part*>(parts_.back().get());
    }
    void Print(TQuickRep& report, TQRPage& page, double left, double top, double width);

private:
    std::vector<std::unique_ptr<TQRPrintable>> parts_;
};

class TQuickRep {
public:
    explicit TQuickRep(QString title);
    virtual ~TQuickRep();
    TQuickRep(const TQuickRep&) = delete;
    TQuickRep& operator=(const TQuickRep&) = delete;

    // Generates every page into a new page store.
    void Prepare();
    // The page store of the last Prepare; null before one.
    TQRPrinter* QRPrinter() const { return store_.get(); }
    std::unique_ptr<TQRPrinter> TakeQRPrinter() { return std::move(store_); }

    // Pages opened so far in this generation.
    int PageNumber() const { return pageNumber_; }
    // Opens a new page at once (inside NeedData).
    void NewPage();

    QString ReportTitle;
    TQRPageSetup Page;
    TQRBand PageHeader;
    TQRBand Detail;
    // An empty report still gives one page with its header and furniture.
    bool PrintIfEmpty = false;
    // Printing shows the progress window page by page.
    bool ShowProgress = false;
    int Tag = 0;

    template <class Part>
    Part* AddToPage(const QString& name)
    {
        pageParts_.push_back(std::make_unique<Part>(name));
        return static_cast<Part*>(pageParts_.back().get());
    }

protected:
    virtual void BeforePrint() {}
    virtual void NeedData(bool& moreData) { moreData = false; }
    virtual void StartPage() {}

private:
    void OpenPage();
    void FinishPage();
    void PrintDetail();

    std::unique_ptr<TQRPrinter> store_;
    std::vector<std::unique_ptr<TQRPrintable>> pageParts_;
    int pageNumber_ = 0;
    bool pageOpen_ = false;
    double cursorY_ = 0;
};

}  // namespace jq
