#pragma once
// Where the PDF save dialog starts and the name it proposes: the folder of
// the last PDF written while it still exists, else the folder of the
// estimate being printed, else the home folder; the estimate's file name
// with ".pdf" (an estimate never saved: its project name). A dialog given
// no folder would open wherever another dialog was last, a removable
// medium's folder for instance.
#include <filesystem>
#include <string>
#include <string_view>

namespace sorvi::printing {

struct PdfSaveStart {
    std::filesystem::path folder;
    std::string fileName; // CP932; empty when there is none to propose
};

// lastPdfFolder: the folder the last PDF was written to (empty: none yet);
// document: the estimate's file (empty: never saved); projectName: its
// project name (CP932); home: the user's home folder.
PdfSaveStart PdfSaveDialogStart(const std::filesystem::path& lastPdfFolder, const std::filesystem::path& document,
                                std::string_view projectName, const std::filesystem::path& home);

} // namespace sorvi::printing
