#pragma once
// What the designer's small dialogs share: a length edit in millimetres
// (input method closed), the help button of a topic, and the two places a
// dialog opens at (the mouse cursor, or the middle of the screen).
#include <QString>

#include <functional>
#include <string_view>

class QDialog;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace sorvi::designer {

// An edit of a length: numbers only, the input method closed.
QLineEdit* MakeLengthEdit(QWidget* parent, const char* name);
// Adds "caption", the edit and "mm" as one row of a grid.
void AddLengthRow(QGridLayout& grid, int row, const char* caption, QLineEdit* edit);
// The help button's action: the designer's help on a topic.
std::function<void()> HelpOn(long topic);
// Places the dialog with its top-left corner at the mouse cursor, kept on
// the screen.
void PlaceAtCursor(QDialog& dialog);
void CentreOnScreen(QDialog& dialog);
// A CP932 literal as a QString.
QString Shown(std::string_view cp932);

} // namespace sorvi::designer
