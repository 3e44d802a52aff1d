#include "shell/qt/MenuMarkStyle.h"

#include <QApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace sorvi::shellqt {

namespace {

// The left margin of the application's menu items before their check
// column.
constexpr int kItemMargin = 2;
// The smallest check column of the application's style.
constexpr int kCheckColumn = 21;

// A menu with icons and checkable items; its separators keep their look.
bool MarksBesideIcons(const QStyleOptionMenuItem& item)
{
    return item.menuHasCheckableItems && item.maxIconWidth > 0 && item.menuItemType != QStyleOptionMenuItem::Separator;
}

} // namespace

MenuMarkStyle::MenuMarkStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
}

QSize MenuMarkStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const
{
    if (type == CT_MenuItem)
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item != nullptr && MarksBesideIcons(*item)) {
            // The icon column widened by the mark column.
            QStyleOptionMenuItem wider(*item);
            wider.maxIconWidth += kMarkColumn;
            return QProxyStyle::sizeFromContents(type, &wider, size, widget);
        }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void MenuMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const auto* item = element == CE_MenuItem ? qstyleoption_cast<const QStyleOptionMenuItem*>(option) : nullptr;
    if (item == nullptr || !MarksBesideIcons(*item)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The background, the text, the shortcut and the sub-menu arrow as the
    // application's style draws them for an item without mark and icon,
    // the text moved right past the mark column.
    QStyleOptionMenuItem plain(*item);
    plain.maxIconWidth += kMarkColumn;
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.checked = false;
    plain.icon = QIcon();
    QProxyStyle::drawControl(element, &plain, painter, widget);

    const QRect r = item->rect;
    const bool enabled = (item->state & State_Enabled) != 0;
    const bool selected = (item->state & State_Selected) != 0;
    const QRect markColumn(r.left() + kItemMargin, r.top(), kMarkColumn, r.height());
    const int iconWidth = std::max({item->maxIconWidth, kCheckColumn, r.height() * 79 / 100});
    const QRect iconColumn(markColumn.right() + 1, r.top(), iconWidth, r.height());

    if (!item->icon.isNull()) {
        const int side = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Active : QIcon::Normal;
        const QPixmap pixmap = item->icon.pixmap(QSize(side, side), painter->device()->devicePixelRatio(), mode,
                                                 item->checked ? QIcon::On : QIcon::Off);
        QRect place(QPoint(0, 0), pixmap.deviceIndependentSize().toSize());
        place.moveCenter(iconColumn.center());
        painter->drawPixmap(place.topLeft(), pixmap);
    }

    if (item->checkType == QStyleOptionMenuItem::NotCheckable)
        return;
    const int box = std::min(kMarkColumn - 6, r.height() - 6);
    QRect mark(0, 0, box, box);
    mark.moveCenter(markColumn.center());
    if (item->checkType == QStyleOptionMenuItem::Exclusive) {
        // The checked item of a group: a dot in the text's colour.
        if (!item->checked)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const QPalette::ColorRole role = selected && enabled ? QPalette::HighlightedText : QPalette::Text;
        painter->setBrush(item->palette.brush(enabled ? QPalette::Active : QPalette::Disabled, role));
        const int inset = box / 5;
        painter->drawEllipse(mark.adjusted(inset, inset, -inset, -inset));
        painter->restore();
        return;
    }
    // A check item: a check box, ticked while the item is checked.
    QStyleOptionButton check;
    check.QStyleOption::operator=(*option);
    check.rect = mark;
    check.state &= ~(State_On | State_Off | State_Selected | State_HasFocus | State_MouseOver);
    check.state |= item->checked ? State_On : State_Off;
    proxy()->drawPrimitive(PE_IndicatorCheckBox, &check, painter, widget);
}

} // namespace sorvi::shellqt
