/*
 * Converts the file cut-or-copy mark between the clipboard's own one-byte form and the gnome and
 * kde conventions.
 */
#include "platform/FileCutMark.h"

namespace sorvi::platform {

std::string_view FileCutMark(bool cut)
{
    return cut ? kCutMark : kCopyMark;
}

bool IsCutMark(std::string_view mark)
{
    // Only the first byte counts, so "10" is a cut; empty data is a copy.
    return !mark.empty() && mark.front() == '1';
}

std::string GnomeCopiedFiles(bool cut, const std::vector<std::string>& urls)
{
    std::string bytes = cut ? "cut" : "copy";
    for (const std::string& url : urls) {
        bytes += '\n';
        bytes += url;
    }
    return bytes;
}

std::optional<bool> GnomeCopiedFilesCut(std::string_view bytes)
{
    std::string_view first = bytes.substr(0, std::min(bytes.find('\n'), bytes.size()));
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    if (first == "cut")
        return true;
    if (first == "copy")
        return false;
    return std::nullopt;
}

bool KdeCutSelectionCut(std::string_view bytes)
{
    // NUL is trimmed with the blanks, so "1\0" still reads as a cut.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    while (!bytes.empty() && blank(bytes.front()))
        bytes.remove_prefix(1);
    while (!bytes.empty() && blank(bytes.back()))
        bytes.remove_suffix(1);
    return bytes == "1";
}

} // namespace sorvi::platform
