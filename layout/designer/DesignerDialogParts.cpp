/*
 * Provides helpers shared by the designer's dialogs: CP932 text conversion, a millimetre length
 * edit and its labelled row, and a help action bound to a topic. It also places a dialog at the
 * cursor or the screen centre, using the available area of the screen under that point.
 */
#include "layout/designer/DesignerDialogParts.h"

#include "layout/designer-core/LayoutHelp.h"
#include "platform/Help.h"
#include "platform/qt/DialogControls.h"

#include <QCursor>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace sorvi::designer {

QString Shown(std::string_view cp932)
{
    return sorvi::shellqt::ShownText(cp932);
}

QLineEdit* MakeLengthEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    sorvi::shellqt::SetInputMethodOpen(*edit, false);
    // The edit is wide enough for a sign, four digits and a tenth, plus 16 pixels of margin.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-0000.0")) + 16);
    return edit;
}

void AddLengthRow(QGridLayout& grid, int row, const char* caption, QLineEdit* edit)
{
    auto* label = new QLabel(Shown(caption), edit->parentWidget());
    label->setBuddy(edit);
    grid.addWidget(label, row, 0, Qt::AlignRight);
    grid.addWidget(edit, row, 1);
    grid.addWidget(new QLabel(QStringLiteral("mm"), edit->parentWidget()), row, 2);
}

std::function<void()> HelpOn(long topic)
{
    // The topic is captured by value, so the action stays valid after this call returns.
    return [topic] { ShowLayoutHelp(sorvi::platform::kHelpContext, topic); };
}

namespace {

QRect ScreenArea(const QPoint& at)
{
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a fixed 1024 x 768 area is used.
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void PlaceAtCursor(QDialog& dialog)
{
    dialog.adjustSize();
    const QPoint at = QCursor::pos();
    const QRect area = ScreenArea(at);
    const QSize size = dialog.frameGeometry().size();
    // max keeps the upper bound no lower than area.left when the dialog is wider than the screen,
    // so clamp's bounds stay ordered and the dialog pins to the left edge.
    const int x = std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width()));
    const int y = std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height()));
    dialog.move(x, y);
}

void CentreOnScreen(QDialog& dialog)
{
    dialog.adjustSize();
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(ScreenArea(frame.center()).center());
    dialog.move(frame.topLeft());
}

} // namespace sorvi::designer
