#pragma once
// What the estimate print's set-up dialog chose at its last close with a
// print, PDF or preview button: the options, the layout and the output
// target. The dialog's request answers only 1 or 0, so the print job reads
// the choice here after an answer of 1; the job guard keeps it to one job
// at a time. Safe from any thread.
#include "printing/estimprint/EstimPrintParam.h"

#include <filesystem>
#include <string>

namespace sorvi::estimprint {

struct EstimPrintChoice {
    EstimPrintParam options = EstimPrintParam::Defaults();
    std::string layoutName; // CP932
    std::filesystem::path layoutPath;
    int target = 0; // 0 printer, 1 preview, 3 PDF file
};

void SetEstimPrintChoice(const EstimPrintChoice& choice);
EstimPrintChoice CurrentEstimPrintChoice();

} // namespace sorvi::estimprint
