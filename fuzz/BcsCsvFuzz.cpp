// Any bytes as a BCS.CSV file read into a document, at the top of an empty
// one and below a row at level 2 of another: no crash, the stored count
// matches the new live rows, and every row stands in a sound tree (levels 0
// to 6, each below a live item row one level up, new rows never above the
// insertion level) with its texts on whole characters.
#include "fuzz/FuzzInput.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/Inform.h"
#include "common/text/Sjis.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

using sorvi::fuzz::WholeCharacters;

namespace {

void Setup()
{
    LabourColumnCount = 5;
    INFORM record = INFORM::Fresh();
    record.Validate();
    sorvi::settings::SetInform(record);
}

void Check(KojiEstim& doc, const std::vector<char>& wasLive, int stored, int insertionLevel, int holder)
{
    int live = 0;
    int before = 0;
    for (const char was : wasLive)
        before += was;
    for (int id = 0; id < doc.RowCount(); ++id) {
        const KojiEstim_Tag* row = doc.Row(id);
        if (!row->inUse)
            continue;
        ++live;
        if (row->level < 0 || row->level > KojiEstim::kMaxLevel)
            __builtin_trap();
        const int parent = row->parentId;
        if (parent == -1) {
            if (row->level != 0)
                __builtin_trap();
        } else {
            if (parent < 0 || parent >= doc.RowCount() || parent == id)
                __builtin_trap();
            const KojiEstim_Tag* above = doc.Row(parent);
            if (!above->inUse || above->kind != RowItem || above->level != row->level - 1)
                __builtin_trap();
        }
        const bool isNew = static_cast<std::size_t>(id) >= wasLive.size() || !wasLive[static_cast<std::size_t>(id)];
        if (isNew) {
            if (row->level < insertionLevel)
                __builtin_trap();
            // Every new row lies below the row inserted under.
            int up = row->parentId;
            for (int step = 0; step <= KojiEstim::kMaxLevel && up != holder && up >= 0; ++step)
                up = doc.Row(up)->parentId;
            if (up != holder)
                __builtin_trap();
        }
        if (!WholeCharacters(row->name, decltype(row->name)::kLimit) ||
            !WholeCharacters(row->name2, decltype(row->name2)::kLimit) ||
            !WholeCharacters(row->unit, sizeof row->unit) ||
            !WholeCharacters(row->remark, decltype(row->remark)::kLimit))
            __builtin_trap();
    }
    // Stored rows minus the lone total rows dropped afterwards.
    if (live > before + stored || live < before)
        __builtin_trap();
    if (!WholeCharacters(doc.header.projectName, sizeof doc.header.projectName))
        __builtin_trap();
}

void ReadInto(std::vector<std::uint8_t>& bytes, bool deeper)
{
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr)
        return;
    KojiEstim doc;
    doc.Clear();
    doc.BuildChildOrder(-1, 1);
    int holder = -1;
    int level = 0;
    if (deeper) {
        const int top = doc.NewRow(0, -1, RowItem, 0);
        holder = doc.NewRow(1, top, RowItem, 0);
        doc.NewRow(2, holder, RowItem, 0);
        doc.NewRow(2, holder, RowItem, 1);
        doc.RepairLinks();
        doc.BuildChildOrder(holder, 1);
        level = 2;
    }
    std::vector<char> wasLive;
    for (int id = 0; id < doc.RowCount(); ++id)
        wasLive.push_back(static_cast<char>(doc.Row(id)->inUse));
    const int stored = doc.ReadBcsCsv(file, level, holder, deeper ? 0 : 100000, bytes.size() % 2);
    std::fclose(file);
    Check(doc, wasLive, stored, level, holder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (Setup(), true);
    (void)ready;
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    ReadInto(bytes, false);
    ReadInto(bytes, true);
    return 0;
}
