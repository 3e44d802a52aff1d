// Any price-survey data file: no crash, at most the records the reader
// keeps, and the rows it adds form a tree of at most three levels whose
// texts end on whole characters. The first input byte picks the publisher
// and the file name (which takes part in the choice of the data type); the
// rest is the file. The category and unit files are small fixed ones.
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/import/ReadKeizaiFD.h"
#include "platform/Services.h"
#include "common/text/Sjis.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

using sorvi::fuzz::WholeCharacters;

namespace {

// The category and unit files of the program folder: "11001Earthwork" and a
// quoted entry; the second body's files in CP932.
void WriteTables(const sorvi::fuzz::ScratchFolder& folder)
{
    folder.Write("DAICHU.K3", "11001Earthwork\r\n\"21001\",\"\x8b\xe0\x95\xa8\"\r\n");
    folder.Write(std::filesystem::path(u8"物価調査会大項目.txt"), "0101\x8d\xbb\x97\x98\r\n0102Cement\r\n");
    folder.Write(std::filesystem::path(u8"物価調査会単位.txt"), "t\r\nm3\r\nabc\x96\x7b\r\n");
}

constexpr const char* kNames[] = {"DATA.TXT", "COST.DAT", "cost2.dat", "SEKOTAN.DAT"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const sorvi::fuzz::ScratchFolder folder;
    WriteTables(folder);
    const int publisher = data[0] & 1;
    const char* name = kNames[(data[0] >> 1) & 3];
    std::FILE* file = size > 1 ? fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "rb") : std::tmpfile();
    if (file == nullptr)
        return 0;

    sorvi::platform::ScopedRecordingServices services; // no box waits, none piles up
    KojiEstim doc;
    doc.Clear();
    doc.BuildChildOrder(-1, 1);
    int count = 0;
    {
        ReadKeizaiFD reader(&doc, publisher);
        count = reader.ReadOpenFile(file, std::filesystem::path("/floppy") / name);
        if (count < 0 || count > ReadKeizaiFD::kMaxRecords || reader.order.Used != (count > 0 ? count : 0))
            __builtin_trap();
    }
    std::fclose(file);

    int live = 0;
    for (int id = 0; id < doc.RowCount(); ++id) {
        const KojiEstim_Tag* row = doc.Row(id);
        if (!row->inUse)
            continue;
        ++live;
        if (row->level < 0 || row->level > 2 || row->kind != RowItem || row->hidden)
            __builtin_trap();
        if ((row->level == 0) != (row->parentId == -1))
            __builtin_trap();
        if (row->parentId != -1 && doc.Row(row->parentId)->level != row->level - 1)
            __builtin_trap();
        if (!WholeCharacters(row->name, decltype(row->name)::kLimit) ||
            !WholeCharacters(row->name2, decltype(row->name2)::kLimit) ||
            !WholeCharacters(row->unit, sizeof row->unit) || !WholeCharacters(row->itemCode, sizeof row->itemCode))
            __builtin_trap();
        if (row->budgetUnitPrice != row->standardUnitPrice || row->budgetUnitPrice != row->submittedUnitPrice)
            __builtin_trap();
    }
    if (count == 0 && live != 0)
        __builtin_trap();
    return 0;
}
