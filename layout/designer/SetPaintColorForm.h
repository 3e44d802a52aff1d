#pragma once
// The paint dialog "塗りつぶし色の設定": none or a colour, the colour chosen
// with the colour dialog, and a sample of it.
#include "layout/designer-core/DesignerUi.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QPushButton;
class QRadioButton;

class TSetPaintColorForm final : public QDialog {
    Q_OBJECT

public:
    // chooseColour opens the colour dialog on a colour; none when cancelled.
    using ColourChooser = std::function<std::optional<std::uint32_t>(std::uint32_t)>;
    TSetPaintColorForm(ColourChooser chooseColour, QWidget* parent = nullptr);

    // The paint flag and colour shown: "あり" checked for a non-zero flag.
    void SetTarget(const PaintChoice& paint);
    // "あり" checked gives 1, and the working colour.
    PaintChoice Target() const;

    QRadioButton* RadioButtonNoPaint = nullptr;
    QRadioButton* RadioButtonColorPaint = nullptr;
    QPushButton* SetColorButton = nullptr;
    QWidget* PaintBoxSampleColor = nullptr;

private:
    // Enables "色の設定" with "あり" and redraws the sample.
    void Changed();

    ColourChooser chooseColour_;
    std::uint32_t colour_ = 0; // the working colour
    bool painted_ = false;
};
