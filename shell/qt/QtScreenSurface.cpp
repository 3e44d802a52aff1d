#include "shell/qt/QtScreenSurface.h"

#include "common/canvas/FontSubstitution.h"
#include "screen/CoveredDrawings.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <optional>
#include <span>

namespace sorvi::shellqt {

namespace {

QRgb ToQRgb(sorvi::screen::Rgb c)
{
    return qRgb(c.red, c.green, c.blue);
}

// One character of a run: where it starts in the bytes, how many bytes (and
// cells) it takes.
struct RunChar {
    std::size_t offset = 0;
    std::size_t size = 1;
};

std::vector<RunChar> SplitCharacters(std::string_view bytes)
{
    std::vector<RunChar> chars;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t size = sorvi::sjis::CharLength(bytes, i);
        chars.push_back({i, size});
        i += size;
    }
    return chars;
}

// The text shown for each character of the run: a character that is no
// CP932 text (or a control byte) shows as a blank.
std::vector<QString> CharacterTexts(std::string_view bytes, const std::vector<RunChar>& chars)
{
    std::vector<QString> texts;
    texts.reserve(chars.size());
    // The run converts whole when it can: every CP932 character is one
    // UTF-16 unit.
    if (const std::optional<QString> whole = sorvi::platform::qt::TryToQString(bytes);
        whole && static_cast<std::size_t>(whole->size()) == chars.size()) {
        for (qsizetype i = 0; i < whole->size(); ++i)
            texts.emplace_back(whole->at(i));
    } else {
        for (const RunChar& c : chars) {
            const std::optional<QString> one = sorvi::platform::qt::TryToQString(bytes.substr(c.offset, c.size));
            texts.push_back(one.value_or(QString()));
        }
    }
    for (QString& text : texts) {
        if (text.size() == 1 && (text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F))
            text.clear();
    }
    return texts;
}

} // namespace

sorvi::screen::FontMetrics QtScreenSurface::CreateScreenFont(int pixelHeight)
{
    std::lock_guard lock(mutex_);
    cellHeight_ = std::max(pixelHeight, 2);
    // Half-width characters of IPAGothic are half an em wide, and the font
    // height the screen asks for is always even (twice the font size).
    cellWidth_ = cellHeight_ / 2;
    const QString family = QString::fromStdString(sorvi::canvas::FontFamilyFor("ＭＳ ゴシック"_sj));
    QFont font(family);
    font.setPixelSize(cellHeight_);
    font.setStyleHint(QFont::Monospace);
    if (!QFontDatabase::families().contains(family)) {
        // A stand-in keeps the cells: it is made small enough that its
        // characters fit them.
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        int size = cellHeight_;
        do {
            font.setPixelSize(size--);
        } while (size > 1 && QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) > cellWidth_);
    }
    font_ = font;
    // The ascent is measured where the glyphs are drawn: measuring it here
    // would load the font on the document thread.
    ascent_ = -1;
    return {cellWidth_, cellHeight_};
}

void QtScreenSurface::CreateBackBuffer(int width, int height)
{
    std::lock_guard lock(mutex_);
    // What was kept for the old screen goes with it.
    kept_.clear();
    forgetAt_ = kForgetAfter;
    screen_ = QRect(0, 0, std::max(width, 1), std::max(height, 1));
}

void QtScreenSurface::SetTextColour(sorvi::screen::Rgb colour)
{
    std::lock_guard lock(mutex_);
    text_ = ToQRgb(colour);
}

void QtScreenSurface::SetTextBackground(sorvi::screen::Rgb colour)
{
    std::lock_guard lock(mutex_);
    background_ = ToQRgb(colour);
}

void QtScreenSurface::DrawText(int x, int y, std::string_view bytes, bool toWindow)
{
    Drawing drawing;
    drawing.kind = Drawing::Kind::Text;
    drawing.bytes.assign(bytes);
    bool notify = false;
    {
        std::lock_guard lock(mutex_);
        drawing.rect = QRect(x, y, static_cast<int>(bytes.size()) * cellWidth_, cellHeight_);
        drawing.colour = text_;
        drawing.background = background_;
        notify = KeepLocked(std::move(drawing), toWindow);
    }
    Notify(notify);
}

void QtScreenSurface::DrawPolyline(const sorvi::screen::PixelPoint* points, int count, sorvi::screen::Rgb colour,
                                   bool toWindow)
{
    if (points == nullptr || count <= 0)
        return;
    Drawing drawing;
    drawing.kind = Drawing::Kind::Polyline;
    for (int i = 0; i < count; ++i)
        drawing.points << QPoint(points[i].x, points[i].y);
    drawing.rect = drawing.points.boundingRect();
    drawing.colour = ToQRgb(colour);
    Keep(std::move(drawing), toWindow);
}

void QtScreenSurface::FillRectangle(int left, int top, int right, int bottom, sorvi::screen::Rgb colour, bool toWindow)
{
    Drawing drawing;
    drawing.kind = Drawing::Kind::Fill;
    // Painted as Qt paints the rectangle given by its corners: turned the
    // right way round when its corners are swapped.
    drawing.rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    drawing.colour = ToQRgb(colour);
    Keep(std::move(drawing), toWindow);
}

void QtScreenSurface::CopyToWindow(int left, int top, int right, int bottom)
{
    bool notify = false;
    {
        std::lock_guard lock(mutex_);
        notify = MarkChanged(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
    Notify(notify);
}

void QtScreenSurface::Keep(Drawing&& drawing, bool toWindow)
{
    bool notify = false;
    {
        std::lock_guard lock(mutex_);
        notify = KeepLocked(std::move(drawing), toWindow);
    }
    Notify(notify);
}

bool QtScreenSurface::KeepLocked(Drawing&& drawing, bool toWindow)
{
    const QRect area = drawing.rect;
    // A fill or text over the whole screen draws over everything kept.
    if (drawing.kind != Drawing::Kind::Polyline && area.contains(screen_))
        kept_.clear();
    kept_.push_back(std::move(drawing));
    if (kept_.size() >= forgetAt_)
        ForgetDrawnOver();
    return toWindow && MarkChanged(area);
}

void QtScreenSurface::ForgetDrawnOver()
{
    using sorvi::screen::DrawingFootprint;
    std::size_t pointCount = 0;
    for (const Drawing& drawing : kept_)
        pointCount += static_cast<std::size_t>(drawing.points.size());
    std::vector<sorvi::screen::PixelPoint> points;
    points.reserve(pointCount);
    std::vector<DrawingFootprint> footprints;
    footprints.reserve(kept_.size());
    for (const Drawing& drawing : kept_) {
        DrawingFootprint footprint;
        if (drawing.kind == Drawing::Kind::Polyline) {
            footprint.kind = DrawingFootprint::Kind::Lines;
            const std::size_t first = points.size();
            for (const QPoint& p : drawing.points)
                points.push_back({p.x(), p.y()});
            footprint.points = std::span<const sorvi::screen::PixelPoint>(points).subspan(first);
        } else {
            footprint.left = drawing.rect.left();
            footprint.top = drawing.rect.top();
            footprint.right = drawing.rect.left() + drawing.rect.width();
            footprint.bottom = drawing.rect.top() + drawing.rect.height();
        }
        footprints.push_back(footprint);
    }
    const std::vector<bool> showing = sorvi::screen::StillShowing(footprints, screen_.width(), screen_.height());
    std::size_t at = 0;
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](const Drawing&) { return !showing[at++]; }),
                kept_.end());
    forgetAt_ = std::max(kForgetAfter, 2 * kept_.size());
}

std::size_t QtScreenSurface::Kept() const
{
    std::lock_guard lock(mutex_);
    return kept_.size();
}

void QtScreenSurface::Paint(QPainter& painter, const QRect& rect)
{
    std::lock_guard lock(mutex_);
    const QRect area = rect.intersected(screen_);
    if (area.isEmpty())
        return;
    const QPaintDevice* device = painter.device();
    if (device != nullptr && device->devicePixelRatioF() != 1.0) {
        // A scaled window shows the screen at its own pixel size scaled up,
        // as a picture: the screen's arithmetic is in its own pixels.
        QImage part(area.size(), QImage::Format_RGB32);
        QPainter partPainter(&part);
        partPainter.translate(-area.topLeft());
        DrawKept(partPainter, area);
        partPainter.end();
        painter.drawImage(area.topLeft(), part);
        return;
    }
    painter.save();
    DrawKept(painter, area);
    painter.restore();
}

void QtScreenSurface::DrawKept(QPainter& painter, const QRect& area)
{
    painter.setClipping(false);
    painter.fillRect(area, Qt::white);
    for (const Drawing& drawing : kept_) {
        if (!drawing.rect.intersects(area))
            continue;
        switch (drawing.kind) {
        case Drawing::Kind::Text: DrawTextCall(painter, drawing, area); break;
        case Drawing::Kind::Polyline:
            painter.setClipRect(area);
            painter.setPen(QPen(QColor(drawing.colour), 0));
            if (drawing.points.size() == 1)
                painter.drawPoint(drawing.points.first());
            else
                painter.drawPolyline(drawing.points);
            break;
        case Drawing::Kind::Fill:
            painter.setClipping(false);
            painter.fillRect(drawing.rect.intersected(area), QColor(drawing.colour));
            break;
        }
    }
}

void QtScreenSurface::DrawTextCall(QPainter& painter, const Drawing& drawing, const QRect& area)
{
    const std::vector<RunChar> chars = SplitCharacters(drawing.bytes);
    const std::vector<QString> texts = CharacterTexts(drawing.bytes, chars);
    if (ascent_ < 0)
        ascent_ = std::min(QFontMetrics(font_).ascent(), cellHeight_);
    const QRect& run = drawing.rect;
    painter.setClipRect(run.intersected(area));
    painter.fillRect(run, QColor(drawing.background));
    painter.setFont(font_);
    painter.setPen(QColor(drawing.colour));
    const QFontMetrics metrics(font_);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        const QPoint origin(run.x() + static_cast<int>(chars[i].offset) * cellWidth_, run.y() + ascent_);
        // A character keeps to its cells (one a byte): a glyph the font
        // makes wider, such as IPAGothic's full-width yen sign shown for
        // 0x5C, is narrowed to them instead of being cut by the next cell.
        const int room = static_cast<int>(chars[i].size) * cellWidth_;
        const int advance = metrics.horizontalAdvance(texts[i]);
        if (advance > room) {
            painter.save();
            painter.translate(origin);
            painter.scale(static_cast<double>(room) / advance, 1.0);
            painter.drawText(QPoint(0, 0), texts[i]);
            painter.restore();
        } else {
            painter.drawText(origin, texts[i]);
        }
    }
}

QRect QtScreenSurface::TakeChanged()
{
    std::lock_guard lock(mutex_);
    const QRect changed = changed_;
    changed_ = QRect();
    notified_ = false;
    return changed;
}

QFont QtScreenSurface::Font() const
{
    std::lock_guard lock(mutex_);
    return font_;
}

int QtScreenSurface::CellWidth() const
{
    std::lock_guard lock(mutex_);
    return cellWidth_;
}

int QtScreenSurface::CellHeight() const
{
    std::lock_guard lock(mutex_);
    return cellHeight_;
}

bool QtScreenSurface::MarkChanged(const QRect& rect)
{
    if (rect.isEmpty())
        return false;
    changed_ |= rect;
    if (notified_)
        return false;
    notified_ = true;
    return true;
}

void QtScreenSurface::Notify(bool needed)
{
    if (needed)
        emit Changed();
}

} // namespace sorvi::shellqt
