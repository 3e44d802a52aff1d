// Any legacy estimate file ("Sorvi.Data"): no crash, and after the load and
// the link repair every live row is a valid tree row whose texts end on
// whole characters; the full load (with the recalculation) takes the file. The input is written to a file because the loader reads
// through the retrying file wrapper, as the program does.
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/KojiInformation.h"
#include "common/text/Sjis.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

using sorvi::fuzz::WholeCharacters;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorvi::fuzz::ScratchFolder folder;
    const std::filesystem::path path =
        folder.Write("input.dat", std::string_view(reinterpret_cast<const char*>(data), size));

    KojiInformation header;
    const int kind = header.Read(path);
    if (kind == KojiInformation::kUnknownFile && std::strcmp(header.projectName, "") != 0)
        __builtin_trap(); // a refused file leaves a reset header

    // One document for the run: the load empties it first, as it does in the
    // program (and a fresh pool of rows per input would cost most of the time).
    static KojiEstim& doc = *new KojiEstim();
    const int loaded = doc.LoadLegacy(path);
    if (loaded != (kind == KojiInformation::kLegacyFile ? 1 : 0))
        __builtin_trap();
    if (!WholeCharacters(doc.header.projectName, sizeof doc.header.projectName) ||
        !WholeCharacters(doc.header.notes[2], sizeof doc.header.notes[2]) ||
        !WholeCharacters(doc.header.validity, sizeof doc.header.validity))
        __builtin_trap();
    doc.RepairLinks();
    doc.BuildFullOrder();
    for (int pos = 0; pos < doc.Used; ++pos) {
        const KojiEstim_Tag* row = doc.Row(doc.Items[pos]);
        if (!row->inUse || row->hidden || row->level < 0 || row->level > KojiEstim::kMaxLevel || row->kind < 0 ||
            row->kind > RowTax || row->kind == RowExpense)
            __builtin_trap();
        if (row->parentId != -1 &&
            (row->parentId < 0 || row->parentId >= doc.RowCount() || doc.Row(row->parentId)->level != row->level - 1))
            __builtin_trap();
        if (!WholeCharacters(row->name, decltype(row->name)::kLimit) || !WholeCharacters(row->unit, sizeof row->unit) ||
            !WholeCharacters(row->remark, decltype(row->remark)::kLimit))
            __builtin_trap();
        (void)row->FormatLine();
    }

    // The whole load as the program runs it: the legacy rows recalculated.
    static KojiEstim& whole = *new KojiEstim();
    if (whole.Load(path) != (kind == KojiInformation::kUnknownFile ? 0 : 1))
        __builtin_trap();
    return 0;
}
