// Reads a layout file with the layout reader and prints what the end-to-end
// journeys check: "paper <type> complete <0|1> margins <left> <top>", then
// one line per live object in file order: kind, left, top, right, bottom,
// z-order, font size, text and face name (both as UTF-8) and line width
// index, TAB-separated.
//
// Usage: read_layout <file>; exit code 1 when the file is not a layout.
#include "common/text/Sjis.h"
#include "layout/model/LayoutFile.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_layout <file>\n");
        return 2;
    }
    LayoutHeader header;
    header.Init();
    LayoutObjectStore store;
    const LayoutReadResult result = ReadLayoutFile(argv[1], header, store);
    if (!result.ok)
        return 1;
    std::printf("paper %d complete %d margins %d %d\n", static_cast<int>(header.paperType), result.complete ? 1 : 0,
                header.leftMargin, header.topMargin);
    for (int id = 0; id < store.Count; ++id) {
        const EstimFormData& o = *store.Item(id);
        if (o.live == 0)
            continue;
        std::printf("%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%s\t%d\n", static_cast<int>(o.kind), o.left, o.top, o.right,
                    o.bottom, o.zOrder, o.fontSize, sorvi::sjis::ToDisplayUtf8(o.Text()).c_str(),
                    sorvi::sjis::ToDisplayUtf8(o.FontName()).c_str(), o.lineWidthIndex);
    }
    return 0;
}
