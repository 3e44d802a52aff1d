#pragma once
// The style of the main window's menus: a menu that holds icons and
// checkable items gets a column of its own, left of the icons, for the
// check and radio marks. The application's style draws a checked item's
// mark under its icon, where only a faint frame round the icon is left to
// see; here the mark stands beside the icon (a check box for a check item,
// a dot for the checked item of a group), and the icon is drawn plain.
// Every other menu, and every other control, is drawn by the application's
// style as it is.
#include <QProxyStyle>

namespace sorvi::shellqt {

class MenuMarkStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // Over a new instance of the application's style.
    MenuMarkStyle();

    // The width of the mark column.
    static constexpr int kMarkColumn = 20;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace sorvi::shellqt
