#pragma once
// The printed list of estimate files: one line per file with its project
// header's texts and totals, 222 characters wide, through the print job
// engine and the column printer, on the thread that calls it (the
// explorer's, the GUI thread). Files whose header cannot be read are left
// out without a message.
#include "explorer/core/ExplorerList.h"

#include <filesystem>
#include <string>
#include <vector>

class PrinterManager;

namespace sorvi::explorer {

// The job's title (CP932): the output-target dialog's caption and the
// guard's warning come from it.
extern const char* const kListPrintTitle;

// One printed line: the texts as printed and the totals in whole yen.
struct ExplorerListRecord {
    std::string projectName;
    std::string site;
    std::string customer; // the second customer line when the first is empty
    std::string estimateNo;
    std::string estimateClass;  // at most 8 bytes
    std::string personInCharge; // at most 12 bytes
    std::string submissionDate; // "yy/mm/dd", blank-padded
    double budget = 0;
    double submitted = 0;
    double profit = 0; // submitted - budget, taken before the conversion
};

ExplorerListRecord ListRecordOf(const KojiInformation& header);

// Prints the files in the given order: the output-target dialog first
// (cancelled: nothing is printed), then a page head on every page, a row
// per readable file, and the preview for the preview target. A job of
// another caller running meanwhile refuses this one with a warning.
void PrintExplorerList(PrinterManager& engine, const std::vector<std::filesystem::path>& files,
                       const HeaderReader& reader);

} // namespace sorvi::explorer
