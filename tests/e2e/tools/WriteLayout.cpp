// Writes a layout file for the end-to-end journeys from lines on standard
// input, one object each, TAB-separated: kind, left, top, right, bottom,
// insert-data type, font size, text (UTF-8); all on the cover of a B5
// landscape layout, in front of one another in the order given, the texts
// in "ＭＳ 明朝".
//
// Usage: write_layout <file> < objects; exit code 1 when it cannot be
// written or a line cannot be read.
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "layout/model/LayoutDocument.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_layout <file> < objects\n");
        return 2;
    }
    const std::string face = "ＭＳ 明朝"_sj;
    LayoutDocument doc;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        int kind = 0;
        LayoutRect r;
        int type = 0;
        int size = 0;
        if (!(fields >> kind >> r.left >> r.top >> r.right >> r.bottom >> type >> size)) {
            std::fprintf(stderr, "cannot read: %s\n", line.c_str());
            return 1;
        }
        std::string text;
        std::getline(fields >> std::ws, text);
        EstimFormData& o = *doc.Object(doc.NewObject());
        o.kind = static_cast<LayoutObjectKind>(kind);
        o.SetBounds(r);
        if (o.kind == LayoutObjectKind::FreeString || o.kind == LayoutObjectKind::InsertData) {
            o.SetText(sorvi::sjis::FromUtf8(text).text);
            o.SetFontName(face);
            o.fontSize = size;
            if (o.kind == LayoutObjectKind::InsertData)
                o.SetInsertType(type);
        }
    }
    return doc.SaveLayoutFile(argv[1]) ? 0 : 1;
}
