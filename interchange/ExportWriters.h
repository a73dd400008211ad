#pragma once
// What an export is handed and the writers of the program's exports. The
// shell registers each writer with its command, file filter and template;
// a writer raises an exception whose text is the failure put to the user,
// and a failed write leaves any earlier file as it was.

#include <cstdint>
#include <functional>
#include <string>

#include "PrintRequest.h"
#include "UserSettings.h"

namespace jq {

class TJQData;

struct ExportJob {
    TJQData& document;
    const UserSettings& settings;
    // What the active window would print; the bill takes its month.
    PrintRequest request;
    std::string output;          // the file to write
    std::string templateFolder;  // "DB" beside the program
    std::string templateName;    // the template the file starts from; empty for none
    std::function<void(int32_t index, int32_t count)> progress;
};

using ExportWriter = std::function<void(const ExportJob& job)>;
// The template an export starts from for a document and the settings.
using TemplateChoice = std::string (*)(const TJQData& document, const UserSettings& settings);

template <const char* Name>
std::string FixedTemplate(const TJQData&, const UserSettings&)
{
    return Name;
}

// The change contract's form for a change contract, otherwise the
// contractor's or the general form as the settings choose.
std::string EstimateTemplate(const TJQData& document, const UserSettings& settings);

// The workbook forms (estimate, bill, monthly table), chosen by the job's
// template.
void WriteWorkbook(const ExportJob& job);
// The BCS.CSV exchange file.
void WriteBcsCsv(const ExportJob& job);

}  // namespace jq
