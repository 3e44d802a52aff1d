// Any bytes as a preview page file of the print job engine, painted into a
// preview box: the page is read with checked counts and sizes, and every
// coordinate, font height and pen width it holds is scaled into the box
// without overflow.
#include "common/canvas/PrintDevice.h"
#include "common/canvas/RecordingCanvas.h"
#include "printing/engine/PrintUi.h"
#include "printing/engine/PrinterManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh engine for each input: its private page folder goes with it.
    PrinterManager engine(std::make_shared<sorvi::printing::HeadlessPrintUi>(),
                          std::make_shared<sorvi::canvas::PaperPageDevice>());
    if (engine.BeginJobTo("page", sorvi::printing::kPreviewMode) != 1)
        std::abort();
    std::FILE* file = std::fopen(engine.PreviewPagePath(0).c_str(), "wb");
    if (file == nullptr || (size != 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        std::abort();
    for (const auto& [width, height] : {std::pair{300, 400}, std::pair{1000, 50}}) {
        sorvi::canvas::RecordingCanvas box;
        engine.PaintPreviewPage(box, width, height, 0);
        // Nothing beyond the white pen and brush when the page did not read.
        if (box.Items().size() < 2)
            std::abort();
        engine.DeletePageFiles();
    }
    return 0;
}
