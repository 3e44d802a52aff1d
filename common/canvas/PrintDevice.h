#pragma once
// A device that prints pages: its metrics, paper and orientation, and a
// document of pages, each drawn on a canvas. The print job engine prints on
// one; the program installs the printer of the desktop when there is one and
// otherwise the printer-less page device below, on which preview, clipboard
// and PDF jobs still work.
#include "common/canvas/Canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvi::canvas {

// The eight device metrics, all in device pixels except the last two.
struct DeviceMetrics {
    std::int32_t horzRes = 0;         // printable width
    std::int32_t vertRes = 0;         // printable height
    std::int32_t physicalWidth = 0;   // paper width
    std::int32_t physicalHeight = 0;  // paper height
    std::int32_t physicalOffsetX = 0; // left edge of the printable area on the paper
    std::int32_t physicalOffsetY = 0; // top edge of the printable area on the paper
    std::int32_t logPixelsX = 0;      // pixels per inch
    std::int32_t logPixelsY = 0;
    bool operator==(const DeviceMetrics&) const = default;
};

// Paper codes of the printer settings and the orientation codes.
inline constexpr int kPaperA3 = 8;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperA5 = 11;
inline constexpr int kPaperB4 = 12; // JIS B4
inline constexpr int kPaperB5 = 13; // JIS B5
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

struct PaperSize {
    int widthMm = 0; // portrait
    int heightMm = 0;
};

// The portrait size of a paper code; nothing for a code not listed above.
std::optional<PaperSize> PaperSizeOf(int paperCode);

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // True when pages can be printed on it (a printer is there).
    virtual bool HasPrinter() const = 0;
    // The metrics with the paper and orientation set now; nothing when the
    // device cannot give them.
    virtual std::optional<DeviceMetrics> Metrics() const = 0;

    virtual std::string PrinterName() const = 0; // native text (UTF-8)
    virtual int PaperCode() const = 0;
    // A code the device does not know leaves the paper as it was.
    virtual void SetPaperCode(int paperCode) = 0;
    virtual int Orientation() const = 0; // kPortrait or kLandscape
    virtual void SetOrientation(int orientation) = 0;
    virtual void SetDocumentTitle(std::string_view cp932) = 0;

    // Begins a document; the canvas of its first page, or null when the
    // document cannot be begun. The canvas stays valid until the next page
    // or the end of the document.
    virtual Canvas* BeginDocument() = 0;
    // Ends the current page and begins the next one; its canvas, or null.
    virtual Canvas* NewPage() = 0;
    // Ends the document; false when it could not be completed.
    virtual bool EndDocument() = 0;
};

// The device of a computer without a printer: a page of the paper set on it
// (A4 portrait at first) at 600 pixels per inch, all of it printable. Its
// metrics serve preview and clipboard jobs; it prints nothing.
class PaperPageDevice final : public PrintDevice {
public:
    static constexpr std::int32_t kPixelsPerInch = 600;

    bool HasPrinter() const override { return false; }
    std::optional<DeviceMetrics> Metrics() const override;
    std::string PrinterName() const override { return {}; }
    int PaperCode() const override { return paperCode_; }
    void SetPaperCode(int paperCode) override;
    int Orientation() const override { return orientation_; }
    void SetOrientation(int orientation) override;
    void SetDocumentTitle(std::string_view) override {}
    Canvas* BeginDocument() override { return nullptr; }
    Canvas* NewPage() override { return nullptr; }
    bool EndDocument() override { return false; }

private:
    int paperCode_ = kPaperA4;
    int orientation_ = kPortrait;
};

} // namespace sorvi::canvas
