#pragma once
// Prints the pages of a prepared report by our own means: a page range at a
// scale, each page fitted to the printer's page or at its true size, with
// an optional progress window that can cancel the job. Also the picture
// part that prints its drawing by itself.

#include <QString>
#include <functional>

#include "QRPrintables.h"

class QPainter;
class QPrinter;

namespace jq {

class TQuickRep;
class TQRPrinter;
class TQRProgressDlg;

class TQRForcePrinter {
public:
    TQRForcePrinter() = default;

    TQuickRep* QuickRep = nullptr;  // not owned
    bool UseReportOrientation = true;
    bool AutoAdjust = true;  // fitted to the printer page; off prints at true size
    bool ShowProgress = false;

    int FromPage() const { return fromPage_; }
    int ToPage() const { return toPage_; }
    double Scaling() const { return scaling_; }
    // Below 1 is ignored; the other end follows so that from <= to.
    void SetFromPage(int page);
    void SetToPage(int page);
    // Below 5 % is ignored.
    void SetScaling(double percent);
    // Everything but the scaling back to its start value.
    void SetDefault();

    // Prepares QuickRep and prints its pages; the report is left without
    // its page store. False when there is no report, the range holds no
    // page, the printer fails or the job is cancelled (LastError says which).
    bool Print(QPrinter& printer);
    bool PrintQRPrinter(const TQRPrinter& store, QPrinter& printer);
    // One page onto the printer page the painter is on: the whole page
    // fitted onto the printable page at the scaling, or at true size.
    void PrintMetaFileByScale(QPainter& painter, QPrinter& printer, const TQRPage* page, QSizeF paper) const;
    void PrintMetaFile(QPainter& painter, QPrinter& printer, const TQRPage* page) const;

    QString LastError;
    // Shows a message of the force printer (text, caption).
    std::function<void(const QString&, const QString&)> Message;
    // Called after the progress window shows page p; the progress window
    // is the job's own and goes with it.
    std::function<void(TQRProgressDlg&, int page)> OnProgress;

private:
    int fromPage_ = 1;
    int toPage_ = 9999;
    double scaling_ = 100.0;
};

// A picture that prints by itself: stretched into its box, or at its
// natural size from the box's top-left corner (centred when asked),
// clipped to the box.
class TQRMetaFile : public TQRImage {
public:
    using TQRImage::TQRImage;
    void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) override;

    bool Stretch = false;
    bool Center = false;
};

}  // namespace jq
