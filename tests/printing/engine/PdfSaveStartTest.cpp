/*
 * Tests PdfSaveDialogStart on a table of cases. Each case gives a last PDF folder, an estimate
 * file, a project name and a home folder, and expects the start folder and file name of the save
 * dialog. Real folders are made in a temporary folder so that the checks on whether a folder
 * exists have something to find.
 */
#include "printing/engine/PdfSaveStart.h"

#include "common/text/SjisLiteral.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace sorvi::sjis_literal;

namespace fs = std::filesystem;

// The last PDF's folder while it exists, else the estimate's folder, else
// home; the estimate's name with ".pdf", or its project name when it was
// never saved.
TEST(PdfSaveStartTest, TheLastPdfsFolderElseTheEstimatesElseHomeWithTheEstimatesName)
{
    const sorvi::test::TempFolder tmp("pdf-save-start");
    const fs::path last = tmp.Path() / "pdf";
    const fs::path estimates = tmp.Path() / fs::path(u8"見積書");
    const fs::path home = tmp.Path() / "home";
    for (const fs::path& folder : {last, estimates, home})
        fs::create_directories(folder);
    const fs::path estimate = estimates / fs::path(u8"市民会館.qzDat");
    struct Case {
        const char* name;
        fs::path lastFolder;
        fs::path document;
        const char* project;
        fs::path folder;
        std::string fileName;
    };
    // The "A/B" project cannot be a file name, so its case expects no file name.
    const Case cases[] = {
        {"last folder", last, estimate, "工事"_sj, last, "市民会館.pdf"_sj},
        {"last folder gone", tmp.Path() / "removed", estimate, "", estimates, "市民会館.pdf"_sj},
        {"no PDF yet", {}, estimate, "", estimates, "市民会館.pdf"_sj},
        {"never saved", {}, {}, "新築工事"_sj, home, "新築工事.pdf"_sj},
        {"never saved, no project", {}, {}, "", home, ""},
        {"a project name that is no file name", last, {}, "A/B", last, ""},
        {"nothing exists", tmp.Path() / "x", tmp.Path() / "y" / "e.qzDat", "", {}, "e.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the "nothing exists" case gets a home folder that was never made.
        const fs::path homeFolder = std::string(c.name) == "nothing exists" ? tmp.Path() / "z" : home;
        const sorvi::printing::PdfSaveStart start =
            sorvi::printing::PdfSaveDialogStart(c.lastFolder, c.document, c.project, homeFolder);
        EXPECT_EQ(start.folder, c.folder);
        EXPECT_EQ(start.fileName, c.fileName);
    }
}
