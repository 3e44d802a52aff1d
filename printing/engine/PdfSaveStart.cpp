/*
 * PdfSaveDialogStart picks the first existing folder among the last PDF folder, the estimate's
 * folder and home, and proposes a file name from the estimate's file or its project name.
 */
#include "printing/engine/PdfSaveStart.h"

#include "common/text/Sjis.h"

#include <system_error>

namespace sorvi::printing {

namespace {

bool IsFolder(const std::filesystem::path& path)
{
    std::error_code error;
    // An empty path is never a folder, and a failed check counts as none.
    return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

PdfSaveStart PdfSaveDialogStart(const std::filesystem::path& lastPdfFolder, const std::filesystem::path& document,
                                std::string_view projectName, const std::filesystem::path& home)
{
    PdfSaveStart start;
    std::filesystem::path documentFolder;
    if (!document.empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(document, error);
        // Made absolute first, so a bare name such as "a.est" yields the working folder rather
        // than an empty parent; if that fails, the given path's own parent is used.
        documentFolder = (error ? document : absolute).parent_path();
    }
    if (IsFolder(lastPdfFolder))
        start.folder = lastPdfFolder;
    else if (IsFolder(documentFolder))
        start.folder = documentFolder;
    else if (IsFolder(home))
        start.folder = home;

    // A saved estimate whose stem cannot be converted to CP932 gets no proposed name, and the
    // project name is not tried.
    if (!document.empty() && document.has_stem()) {
        if (const std::optional<std::string> stem = sjis::PathToSjis(document.stem()); stem && !stem->empty())
            start.fileName = *stem + ".pdf";
    } else if (!projectName.empty() && projectName.find('/') == std::string_view::npos) {
        start.fileName = std::string(projectName) + ".pdf";
    }
    return start;
}

} // namespace sorvi::printing
