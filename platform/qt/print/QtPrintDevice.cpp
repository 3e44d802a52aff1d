/*
 * Wraps an owned QPrinter as a print device. Paper, orientation and metrics are read from and
 * written to the printer's page layout, and pages are drawn through a canvas that the host builds
 * on a QPainter. BeginDocument opens the painter and the canvas, and NewPage advances the printer
 * while the painter is active. EndDocument or the destructor drops the canvas before it ends the
 * painter.
 */
#include "platform/qt/print/QtPrintDevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <array>
#include <utility>

namespace sorvi::platform::qt {

namespace {

struct PaperId {
    int code;
    QPageSize::PageSizeId id;
};

// Maps the program's paper codes to Qt page sizes; a code or size outside these five has no match.
constexpr std::array<PaperId, 5> kPapers = {{
    {canvas::kPaperA3, QPageSize::A3},
    {canvas::kPaperA4, QPageSize::A4},
    {canvas::kPaperA5, QPageSize::A5},
    {canvas::kPaperB4, QPageSize::JisB4},
    {canvas::kPaperB5, QPageSize::JisB5},
}};

} // namespace

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer, const PrintDeviceHost& host)
    : printer_(std::move(printer)), host_(host)
{
}

QtPrintDevice::~QtPrintDevice()
{
    // The canvas was built on the painter, so it goes before the painter ends.
    canvas_.reset();
    if (painter_ && painter_->isActive())
        painter_->end();
}

std::optional<canvas::DeviceMetrics> QtPrintDevice::Metrics() const
{
    const int dpi = printer_->resolution();
    if (dpi <= 0)
        return std::nullopt;
    const QPageLayout layout = printer_->pageLayout();
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    // An empty printable rectangle gives no metrics, not zero sizes.
    if (paint.isEmpty())
        return std::nullopt;
    canvas::DeviceMetrics m;
    m.horzRes = paint.width();
    m.vertRes = paint.height();
    m.physicalWidth = full.width();
    m.physicalHeight = full.height();
    // The offset is the printable area's top-left within the whole paper, in pixels at dpi; at 600
    // dpi a 5 mm margin is about 118 pixels.
    m.physicalOffsetX = paint.left();
    m.physicalOffsetY = paint.top();
    m.logPixelsX = dpi;
    m.logPixelsY = dpi;
    return m;
}

std::string QtPrintDevice::PrinterName() const
{
    return printer_->printerName().toStdString();
}

int QtPrintDevice::PaperCode() const
{
    const QPageSize::PageSizeId id = printer_->pageLayout().pageSize().id();
    for (const PaperId& paper : kPapers)
        if (paper.id == id)
            return paper.code;
    // 0 stands for any page size outside the five mapped ones.
    return 0;
}

void QtPrintDevice::SetPaperCode(int paperCode)
{
    // An unknown code leaves the page size as it was.
    for (const PaperId& paper : kPapers)
        if (paper.code == paperCode)
            printer_->setPageSize(QPageSize(paper.id));
}

int QtPrintDevice::Orientation() const
{
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? canvas::kLandscape : canvas::kPortrait;
}

void QtPrintDevice::SetOrientation(int orientation)
{
    if (orientation == canvas::kPortrait)
        printer_->setPageOrientation(QPageLayout::Portrait);
    else if (orientation == canvas::kLandscape)
        printer_->setPageOrientation(QPageLayout::Landscape);
}

void QtPrintDevice::SetDocumentTitle(std::string_view cp932)
{
    printer_->setDocName(host_.Text(cp932));
}

canvas::Canvas* QtPrintDevice::BeginDocument()
{
    // Any canvas from an earlier document goes first. A failed begin leaves no painter, so NewPage
    // and EndDocument then fail as well.
    canvas_.reset();
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        return nullptr;
    }
    canvas_ = host_.MakeCanvas(*painter_);
    return canvas_.get();
}

canvas::Canvas* QtPrintDevice::NewPage()
{
    if (!painter_ || !painter_->isActive() || !printer_->newPage())
        return nullptr;
    return canvas_.get();
}

bool QtPrintDevice::EndDocument()
{
    canvas_.reset();
    if (!painter_)
        return false;
    // end tells whether the job was finished; the painter is released either way, so the next
    // BeginDocument starts afresh.
    const bool ended = painter_->end();
    painter_.reset();
    return ended;
}

} // namespace sorvi::platform::qt
