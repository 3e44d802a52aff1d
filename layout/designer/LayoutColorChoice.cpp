/*
 * Bridges the stored custom colours and Qt's colour dialog. Colours are read from and written to a
 * file as 0x00BBGGRR values and converted to and from QColor by their red, green and blue bytes.
 * ChooseColour opens a modal dialog and returns the pick in the same packing.
 */
#include "layout/designer/LayoutColorChoice.h"

#include "common/canvas/Canvas.h"
#include "layout/designer-core/CustomColours.h"
#include "platform/DataFolder.h"

#include <QColorDialog>

namespace sorvi::designer {

std::filesystem::path CustomColourPath()
{
    return sorvi::platform::DataFolder() / kCustomColourFile;
}

void LoadDialogCustomColours(const std::filesystem::path& file)
{
    const CustomColourSlots stored = LoadCustomColours(file);
    for (int i = 0; i < kCustomColourCount; ++i)
        if (const std::optional<std::uint32_t> c = stored[static_cast<std::size_t>(i)])
            QColorDialog::setCustomColor(
                i, QColor(sorvi::canvas::Red(*c), sorvi::canvas::Green(*c), sorvi::canvas::Blue(*c)));
}

bool SaveDialogCustomColours(const std::filesystem::path& file)
{
    CustomColours colours{};
    for (int i = 0; i < kCustomColourCount; ++i) {
        const QColor c = QColorDialog::customColor(i);
        // Red goes in the low byte and blue in bits 16-23, matching the 0x00BBGGRR form; alpha is
        // dropped.
        colours[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(c.red()) |
                                               static_cast<std::uint32_t>(c.green()) << 8 |
                                               static_cast<std::uint32_t>(c.blue()) << 16;
    }
    return SaveCustomColours(file, colours);
}

std::optional<std::uint32_t> ChooseColour(QWidget* parent, std::uint32_t colour)
{
    QColorDialog dialog(QColor(sorvi::canvas::Red(colour), sorvi::canvas::Green(colour), sorvi::canvas::Blue(colour)),
                        parent);
    dialog.setObjectName("ColorDialog1");
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Rejecting the dialog returns no value, so the caller's colour is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor c = dialog.selectedColor();
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

} // namespace sorvi::designer
