// The designer's print command and its version dialog.
#include "layout/designer-core/DesignerController.h"

#include "common/system/BusyCursor.h"
#include "common/text/SjisLiteral.h"
#include "layout/designer-core/LayoutPrinting.h"
#include "layout/model/PaperType.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"

#include <algorithm>

namespace {

constexpr const char* kDesignerTitle = "QzLayout";

// Shared by the printer check before the dialog and by a print that finds no printer.
void PrinterUnavailable()
{
    sorvi::platform::CurrentMessageBoxes()->Show(
        {sorvi::platform::MessageIcon::Warning, sorvi::platform::MessageButtons::Ok,
         "ﾌﾟﾘﾝﾀｰの情報が取得できません.\n処理を中止します."_sj, kDesignerTitle});
}

} // namespace

void DesignerController::FilePrintClick()
{
    // Committed first so that text still in the editor is printed.
    CommitEditor();
    sorvi::canvas::PrintDevice& printer = ui_.Printer();
    {
        TSetCursor hourglass;
        const bool ready = printer.Metrics().has_value();
        hourglass.Restore();
        if (!ready) {
            PrinterUnavailable();
            return;
        }
    }
    const PaperTypeInfo* paper = FindPaperType(document_.header.paperType);
    // An unknown paper type prints as B5 landscape.
    if (paper == nullptr)
        paper = FindPaperType(B5Landscape);
    printer.SetPaperCode(paper->printerPaper);
    printer.SetOrientation(paper->orientation);

    // The print dialog offers both pages with the page shown chosen; the
    // hourglass is not shown over it.
    PrintPagesChoice pages;
    // currentPage counts from 0 while the dialog counts from 1.
    pages.fromPage = document_.currentPage + 1;
    pages.toPage = document_.currentPage + 1;
    const std::optional<PrintPagesChoice> chosen = ui_.ChoosePrintPages(pages);
    if (!chosen)
        return;
    // The choice is clamped to the dialog's page range and passed on counted from 0. With minPage
    // 1, maxPage 2 and a chosen 0 to 5, pages 1 to 2 are asked for, which arrive as 0 to 1.
    const int first = chosen->allPages ? pages.minPage : std::max(chosen->fromPage, pages.minPage);
    const int last = chosen->allPages ? pages.maxPage : std::min(chosen->toPage, pages.maxPage);
    TSetCursor hourglass;
    printer.SetDocumentTitle(kDesignerTitle);
    const LayoutPrintResult result = PrintLayoutPages(document_, printer, first - 1, last - 1);
    hourglass.Restore();
    if (result.outcome == LayoutPrintOutcome::NoPrinter)
        PrinterUnavailable();
}

void DesignerController::AboutClick()
{
    ui_.ShowVersion();
}
