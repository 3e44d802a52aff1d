/*
 * Finds the estimate layouts of the layout folder. ListLayoutFiles first checks the folder through
 * LayoutFolderReachable, which tries to reconnect the folder's network drive and warns when that
 * fails. It then scans the folder's regular files for the extension in any letter case and
 * converts each stem to CP932. LayoutFilePath goes the other way: it builds the path of a name and
 * asks for the letter case the folder stores.
 */
#include "printing/estimprint/LayoutFiles.h"

#include "common/io/PathNames.h"
#include "common/messages/MessageBox.h"
#include "common/settings/ProgramFolders.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <system_error>

namespace sorvi::estimprint {

using namespace sorvi::sjis_literal;

const char* const kLayoutFolderWarning =
    "レイアウトファイルフォルダに接続できませんでした.\n接続するにはシステム情報の設定でレイアウトファイルフォルダを再指定してください."_sj;
const char* const kLayoutFolderCaption = "Sorvimax レイアウトファイルフォルダへの接続"_sj;
const char* const kShippedLayoutName = "見積書A4縦"_sj;

namespace {

constexpr std::string_view kExtension = ".qzlay";

bool EndsWithLayoutExtension(std::string_view name)
{
    if (name.size() <= kExtension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
        // Only the file name's ASCII capitals are lowered, and the constant is already lower case,
        // so ".QZLAY" and ".qzLay" both match.
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

} // namespace

bool LayoutFolderReachable()
{
    if (ReconnectNetworkDrive(GetLayoutFolder()))
        return true;
    MsgWarningBox(kLayoutFolderWarning, kLayoutFolderCaption);
    return false;
}

int ListLayoutFiles(std::vector<std::string>& names)
{
    names.clear();
    if (!LayoutFolderReachable())
        return 0;
    std::error_code ec;
    // An error opening or advancing the iterator ends the scan quietly; the names found so far are
    // still sorted and counted.
    for (std::filesystem::directory_iterator it(GetLayoutFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string file = it->path().filename().native();
        if (!EndsWithLayoutExtension(file))
            continue;
        // Stems that PathToSjis cannot convert give no name and are skipped.
        if (const auto name = sorvi::sjis::PathToSjis(file.substr(0, file.size() - kExtension.size())))
            names.push_back(*name);
    }
    std::sort(names.begin(), names.end());
    return static_cast<int>(names.size());
}

std::filesystem::path LayoutFilePath(std::string_view name)
{
    // A file listed as "見積" may be spelt "見積.QZLAY" in the folder.
    const std::filesystem::path path = LayoutFolderFile(std::string(name) + ".qzLay");
    if (path.empty())
        return path;
    std::filesystem::path exact;
    GetExactPathName(path, exact);
    return exact;
}

} // namespace sorvi::estimprint
