#pragma once
// A printer with fixed metrics whose pages are recording canvases: the
// printed pages are read back as display lists. It can be made to fail
// giving its metrics or beginning its document.
#include "common/canvas/PrintDevice.h"
#include "common/canvas/RecordingCanvas.h"

#include <memory>
#include <string>
#include <vector>

namespace sorvi::test {

class FakePrintDevice final : public canvas::PrintDevice {
public:
    // The list-print grid's device: 4680 x 3180 printable pixels.
    static canvas::DeviceMetrics GridMetrics()
    {
        return {.horzRes = 4680,
                .vertRes = 3180,
                .physicalWidth = 4800,
                .physicalHeight = 3300,
                .physicalOffsetX = 60,
                .physicalOffsetY = 60,
                .logPixelsX = 600,
                .logPixelsY = 600};
    }

    // A4 landscape at 600 pixels an inch, printable to the paper's edge (a
    // PDF printer, the page without a printer).
    static canvas::DeviceMetrics EdgeToEdgeMetrics()
    {
        return {.horzRes = 7016,
                .vertRes = 4960,
                .physicalWidth = 7016,
                .physicalHeight = 4960,
                .physicalOffsetX = 0,
                .physicalOffsetY = 0,
                .logPixelsX = 600,
                .logPixelsY = 600};
    }

    explicit FakePrintDevice(canvas::DeviceMetrics metrics = GridMetrics()) : metrics_(metrics) {}

    bool HasPrinter() const override { return true; }
    std::optional<canvas::DeviceMetrics> Metrics() const override
    {
        if (failMetrics)
            return std::nullopt;
        return metrics_;
    }
    std::string PrinterName() const override { return "fake"; }
    int PaperCode() const override { return paper_; }
    void SetPaperCode(int paperCode) override { paper_ = paperCode; }
    int Orientation() const override { return orientation_; }
    void SetOrientation(int orientation) override { orientation_ = orientation; }
    void SetDocumentTitle(std::string_view cp932) override { documentTitle = cp932; }
    canvas::Canvas* BeginDocument() override
    {
        if (failDocument)
            return nullptr;
        ++documents;
        pages.clear();
        return NewPage();
    }
    canvas::Canvas* NewPage() override
    {
        pages.push_back(std::make_unique<canvas::RecordingCanvas>());
        return pages.back().get();
    }
    bool EndDocument() override
    {
        ++endedDocuments;
        return true;
    }

    // The dump of page i.
    std::string PageDump(std::size_t i) const { return pages.at(i)->Dump(); }

    bool failMetrics = false;
    bool failDocument = false;
    int documents = 0;
    int endedDocuments = 0;
    std::string documentTitle;
    std::vector<std::unique_ptr<canvas::RecordingCanvas>> pages;

private:
    canvas::DeviceMetrics metrics_;
    int paper_ = canvas::kPaperA4;
    int orientation_ = canvas::kLandscape;
};

} // namespace sorvi::test
