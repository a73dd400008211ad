#include "ExportWriters.h"

#include "BcsCSV.h"
#include "KentikuConvert.h"
#include "TJQData.h"

namespace jq {

std::string EstimateTemplate(const TJQData& document, const UserSettings& settings)
{
    if (document.GetChangeNumber() != 0)
        return kHenkoTemplate;
    return settings.mitsumoriStyle == 1 ? kMitsumoriTemplate : kMitsumoriHanyoTemplate;
}

void WriteWorkbook(const ExportJob& job)
{
    TExportKeldoranEXCEL exporter(job.document, job.output, job.templateFolder);
    exporter.Progress = job.progress;
    exporter.Export(job.templateName, job.request.month);
    // Only a complete export reaches its file; a failed one is discarded
    // when the exporter goes.
    exporter.CloseBook();
}

void WriteBcsCsv(const ExportJob& job)
{
    TBcsCSV(job.document, job.output).Write();
}

}  // namespace jq
