/*
 * Keeps the print preview's page and zoom over a printer job, and stores the preview window's
 * placement as a fixed-size binary setting. The setting is six little-endian 32-bit fields
 * followed by a window placement record. Pages are one-based here and zero-based toward the job.
 */
#include "printing/dialogs/PreviewModel.h"

#include "common/io/LittleEndian.h"
#include "common/settings/Registry.h"
#include "printing/engine/PrinterManager.h"

#include <cstdio>

namespace sorvi::printing {

std::string PreviewPlacement::ToBytes() const
{
    std::string bytes;
    bytes.reserve(kSize);
    // This order is the stored layout, 4 bytes each, so the window record starts at byte 24.
    for (const std::int32_t v : {state, left, top, width, height, zoom})
        io::AppendI32LE(bytes, v);
    bytes += window.ToBytes();
    return bytes;
}

std::optional<PreviewPlacement> PreviewPlacement::FromBytes(std::string_view bytes)
{
    // Any size other than kSize, shorter or longer, is refused whole.
    if (bytes.size() != kSize)
        return std::nullopt;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    PreviewPlacement placement;
    std::int32_t* fields[] = {&placement.state, &placement.left,   &placement.top,
                              &placement.width, &placement.height, &placement.zoom};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = io::LoadI32LE(p + i * 4);
    const auto window = settings::WindowPlacement::FromBytes(bytes.substr(std::size(fields) * 4));
    if (!window)
        return std::nullopt;
    placement.window = *window;
    return placement;
}

void PreviewModel::SetJob(PrinterManager* job)
{
    job_ = job;
    // A new job always starts at page 1, even when it has no pages.
    page_ = 1;
}

int PreviewModel::PageCount() const
{
    return job_ != nullptr ? job_->Pages() : 0;
}

std::string PreviewModel::PageLabel() const
{
    char label[32];
    // %2d pads to two columns, so page 3 of 12 reads "Page  3/12".
    std::snprintf(label, sizeof label, "Page %2d/%2d", page_, PageCount());
    return label;
}

bool PreviewModel::Prev()
{
    if (page_ <= 1)
        return false;
    --page_;
    return true;
}

bool PreviewModel::Next()
{
    if (page_ >= PageCount())
        return false;
    ++page_;
    return true;
}

bool PreviewModel::HandleKey(PreviewKey key)
{
    return key == PreviewKey::PageUp ? Prev() : Next();
}

double PreviewModel::ZoomFactor() const
{
    // Each zoom step adds 25%: step 0 is 100% and step 2 is 150%.
    return 1.0 + 0.25 * zoom_;
}

std::string PreviewModel::ZoomLabel() const
{
    // The small addition keeps a product that lands just under a whole percent from truncating one
    // below it.
    return std::to_string(static_cast<int>(ZoomFactor() * 100 + 0.00001)) + "%";
}

bool PreviewModel::ZoomUp()
{
    if (!ZoomUpEnabled())
        return false;
    ++zoom_;
    return true;
}

bool PreviewModel::ZoomDown()
{
    if (!ZoomDownEnabled())
        return false;
    --zoom_;
    return true;
}

void PreviewModel::Paint(canvas::Canvas& box, int width, int height) const
{
    if (job_ != nullptr && PageCount() > 0)
        job_->PaintPreviewPage(box, width, height, page_ - 1);
}

void PreviewModel::Print(PageRange range) const
{
    if (job_ == nullptr)
        return;
    // A range whose first is 0 means no range was chosen, so only the shown page prints.
    if (range.first != 0)
        job_->PrintPreviewPages(range.first - 1, range.last - 1);
    else
        job_->PrintPreviewPages(page_ - 1, page_ - 1);
}

void PreviewModel::LoadPlacement()
{
    std::string bytes(PreviewPlacement::kSize, '\0');
    restore_.reset();
    // A missing or unreadable value leaves restore_ empty and the zoom unchanged.
    if (!RegReadBinary(kPreviewPlacementValue, bytes.data(), bytes.size()))
        return;
    restore_ = PreviewPlacement::FromBytes(bytes);
    if (!restore_)
        return;
    // A stored zoom outside 0 to kMaxZoom is ignored, while the rest of the placement is kept.
    if (restore_->zoom >= 0 && restore_->zoom <= kMaxZoom)
        zoom_ = restore_->zoom;
    // Nobody would find a window that came back minimised.
    if (restore_->state == PreviewPlacement::kMinimised)
        restore_->state = PreviewPlacement::kNormal;
    if (restore_->window.showState == settings::WindowPlacement::kShowMinimised)
        restore_->window.showState = settings::WindowPlacement::kShowNormal;
}

void PreviewModel::SavePlacement(PreviewPlacement placement) const
{
    placement.zoom = zoom_;
    // The record's length is set to its own size whatever the caller passed.
    placement.window.length = static_cast<std::int32_t>(settings::WindowPlacement::kSize);
    const std::string bytes = placement.ToBytes();
    RegWriteBinary(kPreviewPlacementValue, bytes.data(), bytes.size());
}

} // namespace sorvi::printing
