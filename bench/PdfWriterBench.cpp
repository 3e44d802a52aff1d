// The PDF writer against a general-purpose PDF library (libharu) writing
// the same pages: the estimate print of the full 30,000-row document through
// a layout of 40 row lines a page with a frame, rules between the lines, a
// column rule and a filled title band (the pages of bench/EstimPrintBench.cpp
// with the lines and rectangles of a real form).
//
// The pages are printed once, before timing, through our writer; every
// page's content stream is read back into its drawing operations (font and
// size, colours, line width, dash, text runs at their positions, lines,
// rectangles). Each benchmark then writes the whole file from those
// operations: BM_OurWriter through TagPDFContents and TagPDFDocument,
// BM_Libharu through the library's page operators. The layout filling of the
// estimate print is in neither. A check before timing replays the operations
// through our writer and requires the same content bytes as the print wrote.
//
// What differs between the two files:
// - Fonts: ours names two Type 0 fonts over the CMap "90ms-RKSJ-H" with
//   small descriptors; libharu's Japanese fonts over the same CMap
//   ("MS-Mincho" and "MS-Gothic", also not embedded) carry their width
//   tables, and libharu measures every text run through the CMap to advance
//   the text position, which our writer does not do.
// - Numbers: libharu writes its own real-number form (no fixed two
//   decimals); our points are the exact millimetre products rounded to
//   hundredths.
// - Ours parks each finished page in a scratch file and copies it into the
//   PDF at the end; libharu keeps every page's stream in memory.
// - Ours writes a page's "0.00 TL" and the dash and colour state the first
//   time a page uses them; the same calls are made on libharu's pages.
// - Bookmarks: ours adds the print's bookmarks; libharu gets the same
//   outline entries with a destination at the top of their pages.
#include "bench/FullDocument.h"
#include "common/io/AtomicFile.h"
#include "layout/model/LayoutDocument.h"
#include "layout/model/LayoutDraw.h"
#include "printing/estimprint/PrintEstimManager.h"
#include "printing/pdf/PdfContents.h"
#include "printing/pdf/PdfDocument.h"
#include "printing/pdf/PdfNumbers.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"

#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sorvi::estimprint::EstimPrintParam;
using sorvi::pdf::kPointsPerMillimetre;

constexpr int kRowLines = 40;
// The pages written: the first 1,100 of the print's 3,008.
constexpr int kPages = 1100;

// The benchmark's own folder for the files it writes, so that neither
// writer meets a crowded temporary folder; removed at exit.
const fs::path& BenchFolder()
{
    static const struct Folder {
        fs::path path;
        Folder()
        {
            std::string name = (fs::temp_directory_path() / "sorvi-pdf-bench.XXXXXX").string();
            if (::mkdtemp(name.data()) != nullptr)
                path = name;
            else
                path = fs::temp_directory_path();
        }
        ~Folder()
        {
            std::error_code ec;
            if (path != fs::temp_directory_path())
                fs::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

fs::path TempPath(const char* stem, const char* extension)
{
    return BenchFolder() / (std::string(stem) + std::to_string(::getpid()) + extension);
}

// The row layout with, on both pages, a frame around the row lines, a rule
// under every line, a rule between the name and quantity columns and a
// filled band with a title above them.
bool WriteFormLayout(const fs::path& path)
{
    using namespace sorvi::sjis_literal;
    if (!sorvi::test::WriteRowLayout(path, kRowLines, kRowLines))
        return false;
    LayoutDocument layout;
    if (!layout.LoadLayoutFile(path))
        return false;
    const auto add = [&layout](LayoutObjectKind kind, int left, int top, int right, int bottom) -> EstimFormData* {
        const int id = layout.NewObject();
        if (id < 0)
            return nullptr;
        EstimFormData& object = *layout.Object(id);
        object.kind = kind;
        object.left = left;
        object.top = top;
        object.right = right;
        object.bottom = bottom;
        return &object;
    };
    constexpr int kLeft = 80;
    constexpr int kRight = 2300;
    constexpr int kTop = 190;
    constexpr int kBottom = kTop + kRowLines * 50;
    for (int page = 0; page <= 1; ++page) {
        layout.currentPage = page;
        EstimFormData* band = add(LayoutObjectKind::Rectangle, kLeft, 60, kRight, 150);
        EstimFormData* title = add(LayoutObjectKind::FreeString, 900, 80, 1500, 140);
        EstimFormData* frame = add(LayoutObjectKind::Rectangle, kLeft, kTop, kRight, kBottom);
        EstimFormData* column = add(LayoutObjectKind::Line, 1150, kTop, 1150, kBottom);
        if (band == nullptr || title == nullptr || frame == nullptr || column == nullptr)
            return false;
        band->paint = 1;
        band->paintColor = 0x00E0E0E0;
        band->lineWidthIndex = 1;
        title->fontSize = 160;
        title->alignment = 1;
        title->SetText("御　見　積　書"_sj);
        title->SetFontName("ＭＳ ゴシック"_sj);
        frame->lineWidthIndex = 2;
        column->lineStyleIndex = 2;
        column->lineColor = 0x00808080;
        for (int line = 1; line < kRowLines; ++line) {
            EstimFormData* rule = add(LayoutObjectKind::Line, kLeft, kTop + line * 50, kRight, kTop + line * 50);
            if (rule == nullptr)
                return false;
            rule->lineColor = 0x00808080;
        }
    }
    return layout.SaveLayoutFile(path);
}

// One drawing operation of a page, with its values both as our writer takes
// them (millimetres from the top left) and as a PDF content has them
// (points from the bottom left).
struct PageOperation {
    enum Kind { Font, Fill, Stroke, Width, Dash, Leading, Text, Line, Rect };
    Kind kind = Font;
    int index = 0;            // font index, dash style; filled for a rectangle
    std::uint32_t colour = 0; // 0x00BBGGRR
    double rgb[3] = {};       // the colour as fractions
    double mm[4] = {};        // size or width; text x and top; line and rectangle corners
    double pt[4] = {};        // the same in content-stream points
    std::string text;         // the text's bytes
};

// The operations in the compact forms the two benchmarks read, so that
// walking them costs little beside the writing: millimetres and colour
// values for our writer, points and colour fractions for libharu. Texts lie
// in the page's text pool, each followed by a NUL.
struct OurOperation {
    PageOperation::Kind kind = PageOperation::Font;
    int index = 0;
    std::uint32_t colour = 0;
    std::uint32_t text = 0;
    std::uint32_t textLength = 0;
    double mm[4] = {};
};

struct LibharuOperation {
    PageOperation::Kind kind = PageOperation::Font;
    int index = 0;
    std::uint32_t text = 0;
    HPDF_REAL values[4] = {}; // points, or the colour's three fractions
};

struct RecordedPage {
    std::string content; // the bytes the print wrote
    std::vector<OurOperation> ours;
    std::vector<LibharuOperation> libharu;
    std::string texts;

    void Add(const PageOperation& op)
    {
        OurOperation& our = ours.emplace_back();
        LibharuOperation& theirs = libharu.emplace_back();
        our.kind = theirs.kind = op.kind;
        our.index = theirs.index = op.index;
        our.colour = op.colour;
        our.text = theirs.text = static_cast<std::uint32_t>(texts.size());
        our.textLength = static_cast<std::uint32_t>(op.text.size());
        texts += op.text;
        texts += '\0';
        for (int i = 0; i < 4; ++i) {
            our.mm[i] = op.mm[i];
            theirs.values[i] = static_cast<HPDF_REAL>(op.kind == PageOperation::Fill || op.kind == PageOperation::Stroke
                                                          ? (i < 3 ? op.rgb[i] : 0)
                                                          : op.pt[i]);
        }
    }
};

struct RecordedBookmark {
    int page = 0;
    std::string key;
    std::string title;
};

struct RecordedPrint {
    std::vector<RecordedPage> pages;
    std::vector<RecordedBookmark> bookmarks;
    double widthMm = 0;
    double heightMm = 0;
    std::string error; // empty when recorded and checked
};

// Reads the drawing operations back from a content stream our writer made.
class ContentReader {
public:
    ContentReader(std::string_view content, double pageHeightMm) : rest_(content), heightMm_(pageHeightMm) {}

    bool Read(std::vector<PageOperation>& out)
    {
        std::vector<double> path;
        while (!rest_.empty()) {
            const std::size_t end = rest_.find('\n');
            if (end == std::string_view::npos)
                return false;
            std::string_view line = rest_.substr(0, end);
            rest_.remove_prefix(end + 1);
            if (!ReadLine(line, path, out))
                return false;
        }
        return path.empty();
    }

private:
    static bool Number(std::string_view& line, double& value)
    {
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        const auto r = std::from_chars(line.data(), line.data() + line.size(), value);
        if (r.ec != std::errc())
            return false;
        line.remove_prefix(static_cast<std::size_t>(r.ptr - line.data()));
        return true;
    }

    static bool EndsWith(std::string_view line, std::string_view tail)
    {
        return line.size() >= tail.size() && line.substr(line.size() - tail.size()) == tail;
    }

    static int HexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

    static bool ColourOperation(std::string_view line, PageOperation& op)
    {
        for (int i = 0; i < 3; ++i) {
            if (!Number(line, op.rgb[i]))
                return false;
            const auto component = static_cast<std::uint32_t>(std::lround(op.rgb[i] * 255));
            op.colour |= component << (8 * i);
        }
        return true;
    }

    // One line of the rest, taken off it; false at the end.
    bool NextLine(std::string_view& line)
    {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos)
            return false;
        line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return true;
    }

    static bool AppendShown(std::string_view tj, std::string& text)
    {
        if (tj.size() < 4)
            return false;
        const std::string_view body = tj.substr(1, tj.size() - 4);
        if (tj.front() == '(') {
            text.append(body);
        } else {
            for (std::size_t i = 0; i + 1 < body.size(); i += 2)
                text += static_cast<char>(HexValue(body[i]) * 16 + HexValue(body[i + 1]));
        }
        return true;
    }

    bool ReadText(std::string_view line, std::vector<PageOperation>& out)
    {
        // BT, then "x y Td" and the string with "Tj", ET. A text with blanks
        // (or a bar or sigma) comes in runs, each but the first placed by
        // "dx 0 Td", the blanks' runs between "3 Tr" and "0 Tr"; the strokes
        // of a bar or sigma follow ET in "q" ... "Q".
        std::string_view td;
        if (line != "BT" || !NextLine(td) || !EndsWith(td, " Td"))
            return false;
        PageOperation op;
        op.kind = PageOperation::Text;
        if (!Number(td, op.pt[0]) || !Number(td, op.pt[1]))
            return false;
        std::string_view next;
        for (;;) {
            if (!NextLine(next))
                return false;
            if (next == "ET")
                break;
            if (EndsWith(next, "Tj")) {
                if (!AppendShown(next, op.text))
                    return false;
            } else if (!EndsWith(next, " 0 Td") && next != "3 Tr" && next != "0 Tr") {
                return false;
            }
        }
        while (rest_.starts_with("q\n")) {
            const std::size_t end = rest_.find("\nQ\n");
            if (end == std::string_view::npos)
                return false;
            rest_.remove_prefix(end + 3);
        }
        op.mm[0] = op.pt[0] / kPointsPerMillimetre;
        // The writer puts the baseline 0.8 of the font size below the top.
        op.mm[1] = heightMm_ - op.pt[1] / kPointsPerMillimetre - 0.8 * fontSizeMm_;
        out.push_back(std::move(op));
        return true;
    }

    bool ReadLine(std::string_view line, std::vector<double>& path, std::vector<PageOperation>& out)
    {
        PageOperation op;
        if (line == "BT")
            return ReadText(line, out);
        if (line == "S" && path.size() == 4) {
            op.kind = PageOperation::Line;
            if (rest_.substr(0, 2) != "n\n")
                return false;
            rest_.remove_prefix(2);
        } else if ((line == "s" || line == "b") && path.size() == 8) {
            op.kind = PageOperation::Rect;
            op.index = line == "b" ? 1 : 0;
            path = {path[0], path[1], path[4], path[5]};
        } else if (EndsWith(line, " m") || EndsWith(line, " l")) {
            double x = 0;
            double y = 0;
            if (!Number(line, x) || !Number(line, y) || (line == " m") != path.empty())
                return false;
            path.push_back(x);
            path.push_back(y);
            return true;
        } else if (line.front() == '/' && EndsWith(line, " Tf")) {
            op.kind = PageOperation::Font;
            op.index = line.substr(1, 2) == "F1" ? 0 : 1;
            line.remove_prefix(3);
            if (!Number(line, op.pt[0]))
                return false;
            op.mm[0] = fontSizeMm_ = op.pt[0] / kPointsPerMillimetre;
        } else if (EndsWith(line, " rg ") || EndsWith(line, " RG ")) {
            op.kind = EndsWith(line, " rg ") ? PageOperation::Fill : PageOperation::Stroke;
            if (!ColourOperation(line, op))
                return false;
        } else if (EndsWith(line, " w") || EndsWith(line, " TL")) {
            op.kind = EndsWith(line, " w") ? PageOperation::Width : PageOperation::Leading;
            if (!Number(line, op.pt[0]))
                return false;
            op.mm[0] = op.pt[0] / kPointsPerMillimetre;
        } else if (line.front() == '[' && EndsWith(line, " 0 d")) {
            static const std::string_view kDashes[] = {"[]", "[5 2]", "[2 2]", "[4 2 1 2]", "[4 2 2 2 2 2]"};
            op.kind = PageOperation::Dash;
            op.index = -1;
            const std::string_view pattern = line.substr(0, line.size() - 4);
            for (int style = 0; style < 5; ++style)
                if (kDashes[style] == pattern)
                    op.index = style;
            if (op.index < 0)
                return false;
        } else {
            return false; // an operator the benchmark's pages do not use
        }
        if (op.kind == PageOperation::Line || op.kind == PageOperation::Rect) {
            for (int i = 0; i < 4; ++i) {
                op.pt[i] = path[static_cast<std::size_t>(i)];
                op.mm[i] = i % 2 == 0 ? op.pt[i] / kPointsPerMillimetre : heightMm_ - op.pt[i] / kPointsPerMillimetre;
            }
            path.clear();
        }
        out.push_back(std::move(op));
        return true;
    }

    std::string_view rest_;
    double heightMm_;
    double fontSizeMm_ = 10;
};

void Replay(TagPDFContents& contents, const RecordedPage& page)
{
    for (const OurOperation& op : page.ours) {
        switch (op.kind) {
        case PageOperation::Font:
            contents.SetFont(op.index);
            contents.SetFontSize(op.mm[0]);
            break;
        case PageOperation::Fill: contents.SetFillColor(op.colour); break;
        case PageOperation::Stroke: contents.SetStrokeColor(op.colour); break;
        case PageOperation::Width: contents.SetLineWidth(op.mm[0]); break;
        case PageOperation::Dash: contents.SetDash(op.index); break;
        case PageOperation::Leading: break; // written by the writer itself with the first text
        case PageOperation::Text:
            contents.DrawText(op.mm[0], op.mm[1], std::string_view(page.texts).substr(op.text, op.textLength));
            break;
        case PageOperation::Line: contents.DrawLine(op.mm[0], op.mm[1], op.mm[2], op.mm[3]); break;
        case PageOperation::Rect:
            contents.SetFillMode(op.index == 1 ? 0 : 1);
            contents.DrawRect(op.mm[0], op.mm[1], op.mm[2], op.mm[3]);
            break;
        }
    }
}

// Writes the recorded pages through our writer; with check, each page's
// content must be the bytes the print wrote. Empty, or what went wrong.
std::string WriteOurs(const RecordedPrint& print, const fs::path& path, bool check)
{
    TagPDFDocument pdf("Sorvi 3.50");
    auto file = std::make_unique<sorvi::io::AtomicFile>(path);
    if (!file->Open() || !pdf.BeginDocument(std::move(file)))
        return "our document could not begin";
    pdf.SetPaper(9, 2);
    std::size_t bookmark = 0;
    for (std::size_t page = 0; page < print.pages.size(); ++page) {
        TagPDFContents& contents = *pdf.NewPage();
        Replay(contents, print.pages[page]);
        for (; bookmark < print.bookmarks.size() && print.bookmarks[bookmark].page == static_cast<int>(page);
             ++bookmark)
            contents.AddOutline(print.bookmarks[bookmark].key, print.bookmarks[bookmark].title);
        if (check && contents.Buffer() != print.pages[page].content)
            return "page " + std::to_string(page + 1) + " replayed differently";
    }
    return pdf.EndDocument(true) ? std::string() : "our PDF could not be written";
}

// Prints the full estimate once through our writer and reads every page
// back.
RecordedPrint RecordPrint()
{
    RecordedPrint print;
    const fs::path layoutPath = TempPath("sorvi-bench-form-", ".qzLay");
    const fs::path pdfPath = TempPath("sorvi-bench-record-", ".pdf");
    if (!WriteFormLayout(layoutPath)) {
        print.error = "the layout could not be written";
        return print;
    }
    EstimPrintParam options = EstimPrintParam::Defaults();
    options[EstimPrintParam::WithoutZeroQuantity] = 0; // the full document's rows have no quantities
    PrintEstimManager manager(sorvi::bench::FullDocument(), options, layoutPath);
    const int pages = manager.BuildPrintOrder();
    fs::remove(layoutPath);
    LayoutDrawContext context; // a PDF job's resolution
    context.pixelsPerInchX = context.pixelsPerInchY = 25;
    context.scaleX = context.scaleY = 25.0 / 254;
    TagPDFDocument pdf("Sorvi 3.50");
    auto file = std::make_unique<sorvi::io::AtomicFile>(pdfPath);
    if (pages == 0 || !file->Open() || !pdf.BeginDocument(std::move(file))) {
        print.error = "the print could not begin";
        return print;
    }
    pdf.SetPaper(9, 2);
    print.widthMm = pdf.PageWidth;
    print.heightMm = pdf.PageHeight;
    std::vector<const TagPDFPage*> pageObjects;
    for (int page = 0; page < std::min(pages, kPages); ++page) {
        TagPDFContents& contents = *pdf.NewPage();
        pageObjects.push_back(contents.Page());
        manager.PrintPagePdf(context, contents, page);
        RecordedPage recorded;
        recorded.content = contents.Buffer();
        std::vector<PageOperation> operations;
        if (!ContentReader(recorded.content, print.heightMm).Read(operations)) {
            print.error = "page " + std::to_string(page + 1) + " could not be read back";
            return print;
        }
        for (const PageOperation& op : operations)
            recorded.Add(op);
        print.pages.push_back(std::move(recorded));
    }
    // Bookmarks in the order they were added: by object number.
    std::vector<const TagPDFOutLineEntry*> entries;
    for (int i = 0; i < pdf.Outlines().EntryCount(); ++i)
        entries.push_back(pdf.Outlines().EntryAt(i));
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->Number < b->Number; });
    for (const TagPDFOutLineEntry* entry : entries) {
        const auto at = std::find(pageObjects.begin(), pageObjects.end(), entry->Page);
        print.bookmarks.push_back({static_cast<int>(at - pageObjects.begin()), entry->Key, entry->Title});
    }
    pdf.EndDocument(true);
    fs::remove(pdfPath);
    print.error = WriteOurs(print, pdfPath, true);
    fs::remove(pdfPath);
    return print;
}

const RecordedPrint& Recorded()
{
    static const RecordedPrint print = RecordPrint();
    return print;
}

// Writes the recorded print into one file again and again through write
// (a path in, an error text out, empty when written) and reports the
// file's pages, bookmarks and bytes.
template <typename Write>
void RunWriter(benchmark::State& state, const char* prefix, Write write)
{
    const RecordedPrint& print = Recorded();
    if (!print.error.empty()) {
        state.SkipWithError(print.error.c_str());
        return;
    }
    const fs::path path = TempPath(prefix, ".pdf");
    for (auto _ : state) {
        const std::string error = write(print, path);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["pages"] = static_cast<double>(print.pages.size());
    state.counters["bookmarks"] = static_cast<double>(print.bookmarks.size());
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(fs::file_size(path, ec));
    fs::remove(path, ec);
}

void BM_OurWriter(benchmark::State& state)
{
    RunWriter(state, "sorvi-bench-ours-",
              [](const RecordedPrint& print, const fs::path& path) { return WriteOurs(print, path, false); });
}
BENCHMARK(BM_OurWriter)->Unit(benchmark::kMillisecond);

void OnLibharuError(HPDF_STATUS error, HPDF_STATUS detail, void* data)
{
    auto* failed = static_cast<std::optional<std::string>*>(data);
    if (!failed->has_value())
        *failed = "libharu error " + std::to_string(error) + " (" + std::to_string(detail) + ")";
}

void DrawLibharuPage(HPDF_Page page, const RecordedPage& recorded, HPDF_Font* fonts)
{
    // The dash patterns of our styles 0 to 4.
    static const HPDF_UINT16 kDashes[5][6] = {{}, {5, 2}, {2, 2}, {4, 2, 1, 2}, {4, 2, 2, 2, 2, 2}};
    static const HPDF_UINT kDashLengths[5] = {0, 2, 2, 4, 6};
    for (const LibharuOperation& op : recorded.libharu) {
        const HPDF_REAL* v = op.values;
        switch (op.kind) {
        case PageOperation::Font: HPDF_Page_SetFontAndSize(page, fonts[op.index], v[0]); break;
        case PageOperation::Fill: HPDF_Page_SetRGBFill(page, v[0], v[1], v[2]); break;
        case PageOperation::Stroke: HPDF_Page_SetRGBStroke(page, v[0], v[1], v[2]); break;
        case PageOperation::Width: HPDF_Page_SetLineWidth(page, v[0]); break;
        case PageOperation::Dash:
            HPDF_Page_SetDash(page, op.index == 0 ? nullptr : kDashes[op.index], kDashLengths[op.index], 0);
            break;
        case PageOperation::Leading: HPDF_Page_SetTextLeading(page, v[0]); break;
        case PageOperation::Text:
            HPDF_Page_BeginText(page);
            HPDF_Page_MoveTextPos(page, v[0], v[1]);
            HPDF_Page_ShowText(page, recorded.texts.data() + op.text);
            HPDF_Page_EndText(page);
            break;
        case PageOperation::Line:
            HPDF_Page_MoveTo(page, v[0], v[1]);
            HPDF_Page_LineTo(page, v[2], v[3]);
            HPDF_Page_Stroke(page);
            break;
        case PageOperation::Rect:
            HPDF_Page_MoveTo(page, v[0], v[1]);
            HPDF_Page_LineTo(page, v[0], v[3]);
            HPDF_Page_LineTo(page, v[2], v[3]);
            HPDF_Page_LineTo(page, v[2], v[1]);
            if (op.index == 1)
                HPDF_Page_ClosePathFillStroke(page);
            else
                HPDF_Page_ClosePathStroke(page);
            break;
        }
    }
}

// Writes the recorded pages through libharu. Empty, or what went wrong.
std::string WriteLibharu(const RecordedPrint& print, const fs::path& path)
{
    std::optional<std::string> failed;
    HPDF_Doc doc = HPDF_New(OnLibharuError, &failed);
    if (doc == nullptr)
        return "libharu could not make a document";
    HPDF_UseJPFonts(doc);
    HPDF_UseJPEncodings(doc);
    HPDF_Font fonts[2] = {HPDF_GetFont(doc, "MS-Mincho", "90ms-RKSJ-H"), HPDF_GetFont(doc, "MS-Gothic", "90ms-RKSJ-H")};
    const auto width = static_cast<HPDF_REAL>(sorvi::pdf::PointsHundredths(print.widthMm) / 100.0);
    const auto height = static_cast<HPDF_REAL>(sorvi::pdf::PointsHundredths(print.heightMm) / 100.0);
    std::vector<HPDF_Page> pages;
    pages.reserve(print.pages.size());
    for (const RecordedPage& recorded : print.pages) {
        HPDF_Page page = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(page, width);
        HPDF_Page_SetHeight(page, height);
        DrawLibharuPage(page, recorded, fonts);
        pages.push_back(page);
    }
    HPDF_Outline root = nullptr;
    for (const RecordedBookmark& bookmark : print.bookmarks) {
        HPDF_Outline entry = HPDF_CreateOutline(doc, root, bookmark.title.c_str(), nullptr);
        HPDF_Destination dest = HPDF_Page_CreateDestination(pages[static_cast<std::size_t>(bookmark.page)]);
        HPDF_Destination_SetXYZ(dest, 0, height, 1); // libharu refuses ours, 0 (zoom unchanged)
        HPDF_Outline_SetDestination(entry, dest);
    }
    HPDF_SaveToFile(doc, path.c_str());
    HPDF_Free(doc);
    return failed.value_or(std::string());
}

void BM_Libharu(benchmark::State& state)
{
    RunWriter(state, "sorvi-bench-libharu-",
              [](const RecordedPrint& print, const fs::path& path) { return WriteLibharu(print, path); });
}
BENCHMARK(BM_Libharu)->Unit(benchmark::kMillisecond);

double ThreadCpuMilliseconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Both writers in turn within each iteration, so that a machine whose load
// changes treats them alike: the counters are each one's CPU per file and
// the ratio of ours to libharu's.
void BM_OursAgainstLibharu(benchmark::State& state)
{
    const RecordedPrint& print = Recorded();
    if (!print.error.empty()) {
        state.SkipWithError(print.error.c_str());
        return;
    }
    const fs::path ourPath = TempPath("sorvi-bench-ours-", ".pdf");
    const fs::path theirPath = TempPath("sorvi-bench-libharu-", ".pdf");
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMilliseconds();
        std::string error = WriteOurs(print, ourPath, false);
        const double middle = ThreadCpuMilliseconds();
        if (error.empty())
            error = WriteLibharu(print, theirPath);
        const double end = ThreadCpuMilliseconds();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        ours += middle - start;
        theirs += end - middle;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["libharu_ms"] = theirs / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    std::error_code ec;
    fs::remove(ourPath, ec);
    fs::remove(theirPath, ec);
}
BENCHMARK(BM_OursAgainstLibharu)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

// SORVI_PDF_BENCH_KEEP names a file that receives our writer's PDF of the
// recorded pages, to compare the bytes of two builds.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (const char* keep = std::getenv("SORVI_PDF_BENCH_KEEP"); keep != nullptr && *keep != '\0') {
        const std::string error = Recorded().error.empty() ? WriteOurs(Recorded(), keep, false) : Recorded().error;
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
