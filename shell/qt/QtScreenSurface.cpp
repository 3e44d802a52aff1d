#include "shell/qt/QtScreenSurface.h"

#include "common/canvas/FontSubstitution.h"
#include "screen/CoveredDrawings.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/InstalledFontFamily.h"
#include "platform/qt/QtText.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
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
    if (!sorvi::platform::qt::FontFamilyInstalled(family)) {
        // A stand-in keeps the cells: it is made small enough that its
        // characters fit them.
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        int size = cellHeight_;
        do {
            font.setPixelSize(size--);
        } while (size > 1 && QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) > cellWidth_);
    }
    font_ = font;
    // The ascent and advances are measured where the glyphs are drawn:
    // measuring them here would load the font on the document thread.
    ascent_ = -1;
    advances_.clear();
    return {cellWidth_, cellHeight_};
}

void QtScreenSurface::CreateBackBuffer(int width, int height)
{
    std::lock_guard lock(mutex_);
    // What was kept for the old screen goes with it.
    kept_.clear();
    texts_.clear();
    points_.clear();
    lastOfHash_.clear();
    forgetAt_ = kForgetAfter;
    screen_ = QRect(0, 0, std::max(width, 1), std::max(height, 1));
    drawnOn_.assign(static_cast<std::size_t>((screen_.height() + kBandHeight - 1) / kBandHeight), {0, 0});
}

// The colours are read only where the text is drawn, on the same thread.
void QtScreenSurface::SetTextColour(sorvi::screen::Rgb colour)
{
    text_ = ToQRgb(colour);
}

void QtScreenSurface::SetTextBackground(sorvi::screen::Rgb colour)
{
    background_ = ToQRgb(colour);
}

void QtScreenSurface::DrawText(int x, int y, std::string_view bytes, bool toWindow)
{
    Drawing drawing;
    drawing.kind = Drawing::Kind::Text;
    // The cells' size is written only by this thread.
    drawing.rect = QRect(x, y, static_cast<int>(bytes.size()) * cellWidth_, cellHeight_);
    drawing.colour = text_;
    drawing.background = background_;
    Keep(drawing, bytes, {}, toWindow);
}

void QtScreenSurface::DrawPolyline(const sorvi::screen::PixelPoint* points, int count, sorvi::screen::Rgb colour,
                                   bool toWindow)
{
    if (points == nullptr || count <= 0)
        return;
    // The points as Qt takes them, in a buffer of the call's own on the
    // stack while they are few.
    constexpr int kOnStack = 16;
    std::array<QPoint, kOnStack> few;
    std::vector<QPoint> many;
    QPoint* qpoints = few.data();
    if (count > kOnStack) {
        many.resize(static_cast<std::size_t>(count));
        qpoints = many.data();
    }
    int left = points[0].x;
    int top = points[0].y;
    int right = left;
    int bottom = top;
    for (int i = 0; i < count; ++i) {
        qpoints[i] = QPoint(points[i].x, points[i].y);
        left = std::min(left, points[i].x);
        top = std::min(top, points[i].y);
        right = std::max(right, points[i].x);
        bottom = std::max(bottom, points[i].y);
    }
    Drawing drawing;
    drawing.kind = Drawing::Kind::Polyline;
    drawing.rect = QRect(QPoint(left, top), QPoint(right, bottom));
    drawing.colour = ToQRgb(colour);
    Keep(drawing, {}, std::span<const QPoint>(qpoints, static_cast<std::size_t>(count)), toWindow);
}

void QtScreenSurface::FillRectangle(int left, int top, int right, int bottom, sorvi::screen::Rgb colour, bool toWindow)
{
    Drawing drawing;
    drawing.kind = Drawing::Kind::Fill;
    // Painted as Qt paints the rectangle given by its corners: turned the
    // right way round when its corners are swapped.
    drawing.rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    drawing.colour = ToQRgb(colour);
    Keep(drawing, {}, {}, toWindow);
}

void QtScreenSurface::CopyToWindow(int left, int top, int right, int bottom)
{
    bool notify = false;
    {
        const std::unique_lock lock = Lock();
        notify = MarkChanged(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
    Notify(notify);
}

std::unique_lock<std::mutex> QtScreenSurface::Lock()
{
    return batch_.owns_lock() ? std::unique_lock<std::mutex>() : std::unique_lock(mutex_);
}

void QtScreenSurface::BeginBatch()
{
    if (batchDepth_++ == 0)
        batch_ = std::unique_lock(mutex_);
}

void QtScreenSurface::EndBatch()
{
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    batch_.unlock();
    Notify(std::exchange(notifyAfterBatch_, false));
}

void QtScreenSurface::Keep(Drawing& drawing, std::string_view bytes, std::span<const QPoint> points, bool toWindow)
{
    bool notify = false;
    {
        const std::unique_lock lock = Lock();
        notify = KeepLocked(drawing, bytes, points, toWindow);
    }
    Notify(notify);
}

bool QtScreenSurface::KeepLocked(Drawing& drawing, std::string_view bytes, std::span<const QPoint> points,
                                 bool toWindow)
{
    const QRect area = drawing.rect;
    // A fill or text over the whole screen draws over everything kept.
    if (drawing.kind != Drawing::Kind::Polyline && area.contains(screen_)) {
        kept_.clear();
        texts_.clear();
        points_.clear();
        lastOfHash_.clear();
    }
    if (drawing.kind == Drawing::Kind::Text) {
        drawing.at = static_cast<std::uint32_t>(texts_.size());
        drawing.size = static_cast<std::uint32_t>(bytes.size());
        texts_.insert(texts_.end(), bytes.begin(), bytes.end());
    } else if (drawing.kind == Drawing::Kind::Polyline) {
        drawing.at = static_cast<std::uint32_t>(points_.size());
        drawing.size = static_cast<std::uint32_t>(points.size());
        points_.insert(points_.end(), points.begin(), points.end());
    }
    drawing.number = nextNumber_++;
    MarkChangedPixels(drawing);
    lastOfHash_[Hash(drawing)] = drawing.number;
    kept_.push_back(drawing);
    if (kept_.size() >= forgetAt_)
        ForgetDrawnOver();
    return toWindow && MarkChanged(area);
}

std::string_view QtScreenSurface::BytesOf(const Drawing& drawing) const
{
    return drawing.kind == Drawing::Kind::Text ? std::string_view(texts_.data() + drawing.at, drawing.size)
                                               : std::string_view();
}

std::span<const QPoint> QtScreenSurface::PointsOf(const Drawing& drawing) const
{
    return drawing.kind == Drawing::Kind::Polyline ? std::span<const QPoint>(points_.data() + drawing.at, drawing.size)
                                                   : std::span<const QPoint>();
}

void QtScreenSurface::CompactPayload()
{
    spareTexts_.clear();
    sparePoints_.clear();
    for (Drawing& drawing : kept_) {
        if (drawing.kind == Drawing::Kind::Text) {
            const std::string_view bytes = BytesOf(drawing);
            drawing.at = static_cast<std::uint32_t>(spareTexts_.size());
            spareTexts_.insert(spareTexts_.end(), bytes.begin(), bytes.end());
        } else if (drawing.kind == Drawing::Kind::Polyline) {
            const std::span<const QPoint> points = PointsOf(drawing);
            drawing.at = static_cast<std::uint32_t>(sparePoints_.size());
            sparePoints_.insert(sparePoints_.end(), points.begin(), points.end());
        }
    }
    texts_.swap(spareTexts_);
    points_.swap(sparePoints_);
}

void QtScreenSurface::MarkChangedPixels(const Drawing& drawing)
{
    // The earlier call that draws the same pixels, when it is still kept.
    const Drawing* same = nullptr;
    if (const auto last = lastOfHash_.find(Hash(drawing)); last != lastOfHash_.end()) {
        const auto at = std::lower_bound(kept_.begin(), kept_.end(), last->second,
                                         [](const Drawing& d, std::uint64_t number) { return d.number < number; });
        if (at != kept_.end() && at->number == last->second && SameAs(*at, drawing))
            same = &*at;
    }
    // Calls after it looked at most: past them the call is marked whole.
    constexpr std::size_t kLookAtMost = 512;
    if (same == nullptr || static_cast<std::size_t>(&kept_.back() - same) > kLookAtMost) {
        MarkDrawnOn(drawing.rect);
        return;
    }
    // The same pixels again change only those later calls drew on (or,
    // where those were forgotten, the calls after them that drew over
    // them).
    std::vector<QRect> pieces;
    const std::span<const QPoint> points = PointsOf(drawing);
    const bool straight = std::adjacent_find(points.begin(), points.end(), [](QPoint a, QPoint b) {
                              return a.x() != b.x() && a.y() != b.y();
                          }) == points.end();
    if (drawing.kind == Drawing::Kind::Polyline && points.size() > 1 && straight) {
        // A level or upright line draws within its segments.
        for (std::size_t i = 1; i < points.size(); ++i) {
            pieces.emplace_back(
                QPoint(std::min(points[i - 1].x(), points[i].x()), std::min(points[i - 1].y(), points[i].y())),
                QPoint(std::max(points[i - 1].x(), points[i].x()), std::max(points[i - 1].y(), points[i].y())));
        }
    } else {
        pieces.push_back(drawing.rect);
    }
    for (const Drawing* later = same + 1; later <= &kept_.back(); ++later) {
        // A line of the same colour left the colour the line draws on the
        // pixels it drew (the lines of a grid, drawn again in turn).
        if (drawing.kind == Drawing::Kind::Polyline && later->kind == Drawing::Kind::Polyline &&
            later->colour == drawing.colour)
            continue;
        for (const QRect& piece : pieces)
            MarkDrawnOn(piece.intersected(later->rect));
    }
}

bool QtScreenSurface::SameAs(const Drawing& one, const Drawing& other) const
{
    using Kind = Drawing::Kind;
    return one.kind == other.kind && one.rect == other.rect && one.colour == other.colour &&
           (one.kind != Kind::Text || (one.background == other.background && BytesOf(one) == BytesOf(other))) &&
           (one.kind != Kind::Polyline || std::ranges::equal(PointsOf(one), PointsOf(other)));
}

std::uint64_t QtScreenSurface::Hash(const Drawing& drawing) const
{
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](std::uint64_t v) {
        hash ^= v;
        hash *= 1099511628211ULL;
    };
    add(static_cast<std::uint64_t>(drawing.kind));
    const QRect& rect = drawing.rect;
    for (const int v : {rect.x(), rect.y(), rect.width(), rect.height()})
        add(static_cast<std::uint32_t>(v));
    add(drawing.colour);
    add(drawing.background);
    for (const char c : BytesOf(drawing))
        add(static_cast<unsigned char>(c));
    for (const QPoint& p : PointsOf(drawing)) {
        add(static_cast<std::uint32_t>(p.x()));
        add(static_cast<std::uint32_t>(p.y()));
    }
    return hash;
}

void QtScreenSurface::ForgetDrawnOver()
{
    std::vector<std::size_t> all(kept_.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    const std::vector<bool> showing = ShowingWithin(all, screen_);
    std::size_t at = 0;
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](const Drawing&) { return !showing[at++]; }),
                kept_.end());
    CompactPayload();
    forgetAt_ = std::max(kForgetAfter, 2 * kept_.size());
    lastOfHash_.clear();
    for (const Drawing& drawing : kept_)
        lastOfHash_[Hash(drawing)] = drawing.number;
}

std::vector<bool> QtScreenSurface::ShowingWithin(const std::vector<std::size_t>& calls, const QRect& area) const
{
    using sorvi::screen::DrawingFootprint;
    using sorvi::screen::PixelPoint;
    // The calls' footprints on the area alone, its top left corner the
    // origin.
    const QPoint origin = area.topLeft();
    std::size_t pointCount = 0;
    for (const std::size_t i : calls)
        pointCount += PointsOf(kept_[i]).size();
    std::vector<PixelPoint> points;
    points.reserve(pointCount);
    std::vector<DrawingFootprint> footprints;
    footprints.reserve(calls.size());
    for (const std::size_t i : calls) {
        const Drawing& drawing = kept_[i];
        DrawingFootprint footprint;
        if (drawing.kind == Drawing::Kind::Polyline) {
            footprint.kind = DrawingFootprint::Kind::Lines;
            const std::size_t first = points.size();
            for (const QPoint& p : PointsOf(drawing))
                points.push_back({p.x() - origin.x(), p.y() - origin.y()});
            footprint.points = std::span<const PixelPoint>(points).subspan(first);
        } else {
            const QRect rect = drawing.rect.translated(-origin);
            footprint.left = rect.left();
            footprint.top = rect.top();
            footprint.right = rect.left() + rect.width();
            footprint.bottom = rect.top() + rect.height();
        }
        footprints.push_back(footprint);
    }
    return sorvi::screen::StillShowing(footprints, area.width(), area.height());
}

std::size_t QtScreenSurface::Kept() const
{
    std::lock_guard lock(mutex_);
    return kept_.size();
}

void QtScreenSurface::Paint(QPainter& painter, const QRegion& region)
{
    std::lock_guard lock(mutex_);
    const QPaintDevice* device = painter.device();
    const bool scaled = device != nullptr && device->devicePixelRatioF() != 1.0;
    // A region of many pieces is painted as its bounding rectangle.
    constexpr int kPiecesAtMost = 32;
    const QRegion parts = region.rectCount() > kPiecesAtMost ? QRegion(region.boundingRect()) : region;
    for (const QRect& rect : parts) {
        const QRect area = rect.intersected(screen_);
        if (area.isEmpty())
            continue;
        if (scaled) {
            // A scaled window shows the screen at its own pixel size scaled
            // up, as a picture: the screen's arithmetic is in its own pixels.
            QImage part(area.size(), QImage::Format_RGB32);
            QPainter partPainter(&part);
            partPainter.translate(-area.topLeft());
            DrawKept(partPainter, area);
            partPainter.end();
            painter.drawImage(area.topLeft(), part);
            continue;
        }
        painter.save();
        DrawKept(painter, area);
        painter.restore();
    }
}

void QtScreenSurface::DrawKept(QPainter& painter, const QRect& area)
{
    painter.setClipping(false);
    painter.fillRect(area, Qt::white);
    // Only the calls that show within the area are drawn: a field drawn
    // again and again is kept as often until the calls drawn over are
    // forgotten, and its place is painted once.
    std::vector<std::size_t> within;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        if (kept_[i].rect.intersects(area))
            within.push_back(i);
    }
    const std::vector<bool> showing = ShowingWithin(within, area);
    for (std::size_t k = 0; k < within.size(); ++k) {
        if (!showing[k])
            continue;
        const Drawing& drawing = kept_[within[k]];
        switch (drawing.kind) {
        case Drawing::Kind::Text: DrawTextCall(painter, drawing, area); break;
        case Drawing::Kind::Polyline:
            painter.setClipRect(area);
            painter.setPen(QPen(QColor(drawing.colour), 0));
            if (const std::span<const QPoint> points = PointsOf(drawing); points.size() == 1)
                painter.drawPoint(points.front());
            else
                painter.drawPolyline(points.data(), static_cast<int>(points.size()));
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
    const std::string_view bytes = BytesOf(drawing);
    const std::vector<RunChar> chars = SplitCharacters(bytes);
    const std::vector<QString> texts = CharacterTexts(bytes, chars);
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
        int advance = 0;
        if (texts[i].size() != 1) {
            advance = metrics.horizontalAdvance(texts[i]);
        } else if (const auto known = advances_.find(texts[i].at(0).unicode()); known != advances_.end()) {
            advance = known->second;
        } else {
            advance = metrics.horizontalAdvance(texts[i]);
            advances_.emplace(texts[i].at(0).unicode(), advance);
        }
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

QRegion QtScreenSurface::TakeChanged()
{
    std::lock_guard lock(mutex_);
    const QRect changed = changed_.intersected(screen_);
    changed_ = QRect();
    notified_ = false;
    // The bands' drawn parts within the changed rectangle, consecutive
    // bands of the same ends in one rectangle.
    std::vector<QRect> parts;
    for (std::size_t b = 0; b < drawnOn_.size(); ++b) {
        auto& [left, right] = drawnOn_[b];
        const QRect band(QPoint(left, static_cast<int>(b) * kBandHeight),
                         QPoint(right - 1, static_cast<int>(b + 1) * kBandHeight - 1));
        if (left >= right || !band.intersects(changed))
            continue;
        const QRect part = band.intersected(changed);
        // A band asked for whole is shown once the window repaints; one
        // asked for in part stays drawn on.
        if (part == band.intersected(screen_))
            left = right = 0;
        if (!parts.empty() && parts.back().left() == part.left() && parts.back().right() == part.right() &&
            parts.back().bottom() + 1 == part.top())
            parts.back().setBottom(part.bottom());
        else
            parts.push_back(part);
    }
    QRegion region;
    region.setRects(parts.data(), static_cast<int>(parts.size()));
    return region;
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

void QtScreenSurface::MarkDrawnOn(const QRect& rect)
{
    const QRect area = rect.intersected(screen_);
    if (area.isEmpty())
        return;
    const int right = area.left() + area.width();
    for (int b = area.top() / kBandHeight; b <= area.bottom() / kBandHeight; ++b) {
        auto& [bandLeft, bandRight] = drawnOn_[static_cast<std::size_t>(b)];
        if (bandLeft >= bandRight) {
            bandLeft = area.left();
            bandRight = right;
        } else {
            bandLeft = std::min(bandLeft, area.left());
            bandRight = std::max(bandRight, right);
        }
    }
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
    if (batch_.owns_lock())
        notifyAfterBatch_ = notifyAfterBatch_ || needed;
    else if (needed)
        emit Changed();
}

} // namespace sorvi::shellqt
