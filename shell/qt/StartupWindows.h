#pragma once
// The two small windows that show the program's identity: the splash window
// shown while the program starts, and the version dialog of the help menu.
// Both show the data folder's "Sorvimax.bmp" (nothing where it is missing)
// and texts of the program's version block.
#include "common/image/Bitmap.h"

#include <QDialog>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>

class TExeFileVersion;

// A CP932 text of the start-up windows as Qt shows it.
QString StartupText(std::string_view cp932);

// A text that acts as a link: the hand cursor, navy, blue while the pointer
// is over it, and a call when clicked.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(const QString& text, const QString& hint, std::function<void()> click, QWidget* parent);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetColour(const QColor& colour);

    std::function<void()> click_;
};

// No border, on top of the other windows, centred on the screen: the
// picture (the data folder's, as read) on white in a teal frame, the
// copyright at the bottom right.
class TOpeningSplashForm : public QWidget {
    Q_OBJECT

public:
    TOpeningSplashForm(const TExeFileVersion& version, const std::optional<sorvi::image::DecodedBitmap>& picture);
};

// "Sorviのバージョン情報": the picture, the product name (its home page),
// the version and build date (the update check), the copyright (the maker's
// site), and OK.
class TVersionInfoForm : public QDialog {
    Q_OBJECT

public:
    TVersionInfoForm(const TExeFileVersion& version, QWidget* parent = nullptr);

    LinkLabel* StaticTextAppName = nullptr;
    LinkLabel* StaticTextVersion = nullptr;
    LinkLabel* StaticTextCompany = nullptr;
};
