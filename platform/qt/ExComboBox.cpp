#include "platform/qt/ExComboBox.h"

#include <QAbstractItemView>
#include <QEvent>

TExComboBox::TExComboBox(QWidget* parent) : QComboBox(parent)
{
}

void TExComboBox::showPopup()
{
    // The list's window is made with the first drop-down. Every way of
    // closing it hides that window, which is what is watched: hidePopup is
    // not called when a click outside closes the list.
    QWidget* window = view()->window();
    if (window != popup_ && window != this) {
        if (popup_)
            popup_->removeEventFilter(this);
        popup_ = window;
        popup_->installEventFilter(this);
    }
    QComboBox::showPopup();
}

bool TExComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == popup_ && event->type() == QEvent::Hide)
        emit OnDropDownClose(this);
    return QComboBox::eventFilter(watched, event);
}
