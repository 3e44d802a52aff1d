#pragma once
// A push button of a print dialog, named for the tests and the journeys'
// click points, that does not take Return for itself (the dialog's default
// button does).
#include "platform/qt/QtText.h"

#include <QPushButton>
#include <QString>

namespace sorvi::printui {

inline QPushButton* MakeNamedButton(const char* name, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(sorvi::platform::qt::ToQString(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace sorvi::printui
