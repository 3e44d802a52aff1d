#include "platform/qt/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <optional>

namespace sorvi::platform::qt {

namespace {

// The picture once drawn, shared by the engine and its clones (an icon
// that is copied and changed clones its engine).
struct DeferredPicture {
    std::function<QPixmap()> draw;
    std::optional<QIcon> drawn;

    const QIcon& Icon()
    {
        if (!drawn) {
            drawn.emplace(draw());
            draw = nullptr;
        }
        return *drawn;
    }
};

// Each call is handed to the icon of the drawn picture at the level at which
// Qt called it: QIcon's own calls with a device pixel ratio of exactly 1 go
// straight to that icon's engine, unscaled, as Qt has already scaled what it
// asks of this one.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<DeferredPicture> picture) : picture_(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture_->Icon().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return picture_->Icon().availableSizes(mode, state);
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(picture_); }

private:
    std::shared_ptr<DeferredPicture> picture_;
};

} // namespace

QIcon DeferredIcon(std::function<QPixmap()> draw)
{
    auto picture = std::make_shared<DeferredPicture>();
    picture->draw = std::move(draw);
    return QIcon(new DeferredIconEngine(std::move(picture)));
}

} // namespace sorvi::platform::qt
