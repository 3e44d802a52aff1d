#pragma once
// The print preview without its window: the job whose pages it shows, the
// page on display with its label and the page buttons' states, the zoom
// (100 % fits the page to the window, then 125 % ... 200 %), the keys, what
// the print button prints, and the window's placement kept from one
// preview and one run to the next.
#include "common/settings/WindowPlacement.h"
#include "printing/dialogs/SetPrintPageModel.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PrinterManager;

namespace sorvi::canvas {
class Canvas;
}

namespace sorvi::printing {

// The placement record of the preview window, stored as
// "PreviewFormPlacement": 68 bytes, seventeen little-endian 32-bit
// integers: show state (0 normal, 1 minimised, 2 maximised), left, top,
// width, height, zoom level, then the 44-byte window placement.
struct PreviewPlacement {
    static constexpr std::size_t kSize = 68;
    static constexpr std::int32_t kNormal = 0;
    static constexpr std::int32_t kMinimised = 1;
    static constexpr std::int32_t kMaximised = 2;

    std::int32_t state = kNormal;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t zoom = 0;
    settings::WindowPlacement window;

    std::string ToBytes() const;
    // Nothing when the bytes are not exactly kSize long.
    static std::optional<PreviewPlacement> FromBytes(std::string_view bytes);
    bool operator==(const PreviewPlacement&) const = default;
};

inline constexpr const char* kPreviewPlacementValue = "PreviewFormPlacement";

// The keys the preview handles itself, whatever the modifiers.
enum class PreviewKey { PageUp, PageDown };

class PreviewModel {
public:
    static constexpr int kMaxZoom = 4;

    // Shows job's pages from the first (null: none).
    void SetJob(PrinterManager* job);
    PrinterManager* Job() const { return job_; }

    int CurrentPage() const { return page_; } // from 1
    int PageCount() const;
    // "Page %2d/%2d" of the page on display and the page count.
    std::string PageLabel() const;
    bool PrevEnabled() const { return page_ > 1; }
    bool NextEnabled() const { return page_ < PageCount(); }
    // One page back / on; true when the page changed.
    bool Prev();
    bool Next();
    // Page Up is Prev, Page Down is Next.
    bool HandleKey(PreviewKey key);

    int Zoom() const { return zoom_; }
    double ZoomFactor() const;
    // "100%" ... "200%".
    std::string ZoomLabel() const;
    bool ZoomUpEnabled() const { return zoom_ < kMaxZoom; }
    bool ZoomDownEnabled() const { return zoom_ > 0; }
    bool ZoomUp();
    bool ZoomDown();

    // Paints the page on display scaled into a box of the size.
    void Paint(canvas::Canvas& box, int width, int height) const;
    // The print button, after the page dialog's OK: the range's pages, or
    // the page on display for {0, 0}, in one printer document.
    void Print(PageRange range) const;

    // Reads the stored placement: its zoom is taken at once, and the rest
    // is to be applied at the window's first show (a minimised window
    // comes back normal). Nothing stored (or a value of another size):
    // nothing to apply, the window opens maximised at 100 %.
    void LoadPlacement();
    const std::optional<PreviewPlacement>& PlacementToRestore() const { return restore_; }
    void PlacementRestored() { restore_.reset(); }
    // Stores the window's placement with the zoom.
    void SavePlacement(PreviewPlacement placement) const;

private:
    PrinterManager* job_ = nullptr;
    int page_ = 1;
    int zoom_ = 0;
    std::optional<PreviewPlacement> restore_;
};

} // namespace sorvi::printing
