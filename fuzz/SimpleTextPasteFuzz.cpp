// Any simple text on the clipboard: the paste makes no crash, and every row
// it adds lands on or below the paste level, under the paste parent or
// under a row of the same paste one level up.
#include "common/clipboard/ClipboardStream.h"
#include "estimate/document/KojiEstim.h"
#include "common/io/MemoryStream.h"
#include "platform/Clipboard.h"
#include "platform/MemoryClipboard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sorvi::platform::MemoryClipboard clipboard;
    sorvi::platform::SetClipboard(&clipboard);
    clipboard.Empty();
    sorvi::io::MemoryStream text;
    text.Write(data, size);
    text.Write("", 1);
    ClipboardPutStream(text, sorvi::clip::kTextFormat);

    KojiEstim doc;
    doc.maxRows = 1000;
    doc.Clear();
    doc.BuildChildOrder(-1, 1);
    const int top = doc.NewRow(0, -1, RowItem, 0);
    const int parent = doc.NewRow(1, top, RowItem, 0);
    std::vector<char> pasted(static_cast<std::size_t>(doc.maxRows), 0);
    const int before = doc.Used;
    const int count = doc.PasteSimpleText(2, parent, 0);
    if (count != doc.Used - before)
        __builtin_trap();
    for (int pos = before; pos < doc.Used; ++pos)
        pasted[static_cast<std::size_t>(doc.Items[pos])] = 1;
    for (int pos = before; pos < doc.Used; ++pos) {
        const KojiEstim_Tag* row = doc.Row(doc.Items[pos]);
        if (row->level < 2 || row->level > KojiEstim::kMaxLevel || row->kind < RowItem || row->kind > RowTax)
            __builtin_trap();
        const int up = row->parentId;
        if (up == parent) {
            if (row->level != 2)
                __builtin_trap();
        } else if (up < 0 || up >= doc.RowCount() || !pasted[static_cast<std::size_t>(up)] ||
                   doc.Row(up)->level != row->level - 1) {
            __builtin_trap();
        }
    }
    sorvi::platform::SetClipboard(nullptr);
    return 0;
}
