#pragma once
// A report of n landscape A4 pages, each with its number ("P1", "P2", ...)
// as a word at (100 mm, 50 mm), and a printer that writes a PDF file.

#include <QPrinter>
#include <memory>

#include "TQuickRep.h"

namespace jq::test {

class PagesReport : public TQuickRep {
public:
    explicit PagesReport(int pages) : TQuickRep("頁"), pages_(pages)
    {
        Page = {297, 210, 10, 10, 10, 10, false};
        Detail.Height = 190;
        cell_ = Detail.Add<TQRLabel>("Cell");
        cell_->SetBounds(100, 40, 50, 6);
        cell_->Font = FormFont(12);
    }

protected:
    void BeforePrint() override { next_ = 0; }
    void NeedData(bool& more) override
    {
        more = next_ < pages_;
        if (more)
            cell_->Caption = QStringLiteral("P%1").arg(++next_);
    }

private:
    int pages_, next_ = 0;
    TQRLabel* cell_;
};

inline std::unique_ptr<QPrinter> PdfPrinter(const QString& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
}

}  // namespace jq::test
