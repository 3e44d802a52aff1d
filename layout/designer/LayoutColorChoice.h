#pragma once
// The designer's colour dialog: Qt's colour dialog opened on a colour, its
// sixteen custom colours kept in "CColor.dat" in the data folder (read when
// the window opens, written when it closes).
#include <cstdint>
#include <filesystem>
#include <optional>

class QWidget;

namespace sorvi::designer {

std::filesystem::path CustomColourPath();
// Gives the colour dialog the colours the file holds; the others stay.
void LoadDialogCustomColours(const std::filesystem::path& file);
// Writes the dialog's sixteen custom colours; false leaves the former file.
bool SaveDialogCustomColours(const std::filesystem::path& file);
// The colour dialog on a colour (0x00BBGGRR); none when cancelled.
std::optional<std::uint32_t> ChooseColour(QWidget* parent, std::uint32_t colour);

} // namespace sorvi::designer
