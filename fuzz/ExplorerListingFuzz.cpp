// Any file in a folder the explorer lists, under an estimate's name and an
// item master's: no crash, at most one row each, every row text ends on
// whole characters, the amount text is at least twelve characters, and the
// details pane of the file is made without a crash. The input is written to
// files because the explorer finds and reads them as the program does.
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "explorer/core/ExplorerList.h"
#include "explorer/core/FileDetails.h"
#include "common/text/Sjis.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

using sorvi::fuzz::WholeCharacters;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorvi::fuzz::ScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path estimate = folder.Write("input.qzDat", bytes);
    folder.Write("input.QZITM", bytes);

    sorvi::explorer::ExplorerList list;
    const int rows = list.ListFiles(estimate.parent_path());
    if (rows < 0 || rows > 2)
        __builtin_trap();
    list.Sort({7, -10, 1});
    for (const sorvi::explorer::ExplorerRow& row : list.Rows()) {
        for (const std::string& text : row.texts)
            if (!WholeCharacters(text.c_str(), text.size() + 1))
                __builtin_trap();
        if (row.texts[sorvi::explorer::kSubmittedAmount].size() < 12)
            __builtin_trap();
    }
    // A second pass over the unchanged folder keeps the rows.
    if (list.ListFiles(estimate.parent_path()) != rows)
        __builtin_trap();
    (void)sorvi::explorer::ShowFileDetails({estimate}, sorvi::explorer::ProjectHeaderReader());
    return 0;
}
