#pragma once
// The designer's font dialog "フォント": face, size in points, bold,
// italic, underline and colour, with a sample. The size comes back as the
// points typed times 10, rounded (10.5 pt is 105).
#include "layout/designer-core/DesignerUi.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TLayoutFontDialog final : public QDialog {
    Q_OBJECT

public:
    using ColourChooser = std::function<std::optional<std::uint32_t>(std::uint32_t)>;
    // faces: the faces offered (CP932).
    TLayoutFontDialog(std::vector<std::string> faces, ColourChooser chooseColour, QWidget* parent = nullptr);

    void SetChoice(const FontChoice& font);
    FontChoice Choice() const;

    QComboBox* FaceComboBox = nullptr;
    QComboBox* SizeComboBox = nullptr;
    QCheckBox* BoldCheckBox = nullptr;
    QCheckBox* ItalicCheckBox = nullptr;
    QCheckBox* UnderlineCheckBox = nullptr;
    QPushButton* ColorButton = nullptr;
    QLabel* SampleLabel = nullptr;

private:
    void UpdateSample();

    std::vector<std::string> faces_;
    ColourChooser chooseColour_;
    std::string face_;        // the face shown when the list does not hold it
    std::int32_t size_ = 100; // kept when the size box holds no size
    std::uint32_t colour_ = 0;
};
