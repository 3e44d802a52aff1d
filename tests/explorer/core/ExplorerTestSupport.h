#pragma once
// What the explorer's tests share: estimate files written with a chosen
// project header, a header reader that counts its reads, and a folder tree
// that selects any existing folder.
#include "explorer/core/ExplorerList.h"
#include "explorer/core/FolderTree.h"
#include "tests/explorer/core/FakeFolderRows.h"
#include "estimate/document/KojiInformation.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sorvi::explorer::test {

// A header with empty texts and zero totals, and the given project name.
inline KojiInformation Header(std::string_view projectName)
{
    KojiInformation h;
    std::memset(h.projectName, 0, sizeof h.projectName);
    std::memcpy(h.projectName, projectName.data(), std::min(projectName.size(), sizeof h.projectName - 1));
    h.lastInputScreen = 0;
    return h;
}

// Writes a current estimate file holding the header line and no rows.
inline void WriteEstimate(const std::filesystem::path& path, const KojiInformation& header)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << KojiInformation::kFileMark << "\r\n" << header.Write() << "\r\n";
}

// KojiInformation::Read, counting the reads.
struct CountingReader {
    std::shared_ptr<int> reads = std::make_shared<int>(0);
    HeaderReader Reader() const
    {
        return [reads = reads](const std::filesystem::path& path, KojiInformation& header) {
            ++*reads;
            return header.Read(path);
        };
    }
    int Reads() const { return *reads; }
    void Reset() const { *reads = 0; }
};

// A tree that selects every existing folder and tells its owner of each
// change of its selection; its drag-and-drop side is FakeFolderRows.
class FakeFolderTree final : public FakeFolderRows {
public:
    std::filesystem::path GetFolderPath() const override { return selected_; }
    void SetFolderPath(const std::filesystem::path& folder) override
    {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec) || folder == selected_)
            return;
        selected_ = folder;
        if (changed)
            changed();
    }
    // The user picks a folder (one that need not exist any more).
    void Pick(const std::filesystem::path& folder)
    {
        selected_ = folder;
        if (changed)
            changed();
    }

    std::function<void()> changed;

private:
    std::filesystem::path selected_;
};

} // namespace sorvi::explorer::test
