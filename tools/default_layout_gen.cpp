// Writes the estimate layout shipped with the program (data/defaults), so
// that a new installation can print an estimate before anyone has drawn a
// layout: A4 portrait, a cover with the customer, the estimate's total and
// the project's particulars, and one following page whose title, rows and
// page number serve the summary (総括書), its detail and the breakdown
// (内訳書). The file is the layout model's own, in the current version.
//
// Usage: default_layout_gen <file>; exit code 1 when it cannot be written.
// The file kept in data/defaults is this program's output; a test writes it
// again and compares.
#include "common/text/SjisLiteral.h"
#include "layout/model/LayoutDocument.h"
#include "layout/model/PaperType.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace {

using namespace sorvi::sjis_literal;

// Insert-data types of the catalogue.
enum Field : int {
    EstimateNo = 1,
    Customer1 = 2,
    Customer2 = 3,
    Honorific = 4,
    SubmitDate = 5,
    SubmittedTotal = 6,
    SubmittedTax = 7,
    SubmittedWithTax = 8,
    ProjectName = 14,
    ProjectSite = 15,
    PeriodStart = 16,
    PeriodEnd = 17,
    Validity = 18,
    PaymentTerms = 19,
    Note1 = 20,
    Note2 = 21,
    Note3 = 22,
    PersonInCharge = 24,
    SheetTitle = 25,
    PageNumber = 26,
    RowNumber = 27,
    ItemName1 = 28,
    ItemName2 = 29,
    Remark = 30,
    Unit = 31,
    SubmittedQuantity = 35,
    SubmittedUnitPrice = 36,
    SubmittedAmount = 37,
};

enum Align : int { Left = 0, Centre = 1, Right = 2 };

const char* const kMincho = "ＭＳ 明朝"_sj;
const char* const kGothic = "ＭＳ ゴシック"_sj;

class LayoutWriter {
public:
    LayoutWriter() { layout_.header.paperType = A4Portrait; }

    void Page(int page) { layout_.currentPage = page; }

    // A free string; sizes in 0.1 pt.
    bool Text(LayoutRect r, std::string_view text, int size, int align = Left, const char* face = kMincho)
    {
        EstimFormData* o = New(LayoutObjectKind::FreeString, r);
        if (o == nullptr)
            return false;
        o->SetText(text);
        Font(*o, size, align, face);
        return true;
    }
    // An insert-data field with its first format.
    bool Data(LayoutRect r, int type, int size, int align = Left, const char* face = kMincho)
    {
        EstimFormData* o = New(LayoutObjectKind::InsertData, r);
        if (o == nullptr)
            return false;
        o->SetInsertType(type);
        Font(*o, size, align, face);
        return true;
    }
    // A line or a rectangle frame; width index 0 is the thinnest pen.
    bool Shape(LayoutObjectKind kind, LayoutRect r, int widthIndex = 0)
    {
        EstimFormData* o = New(kind, r);
        if (o == nullptr)
            return false;
        o->lineWidthIndex = widthIndex;
        return true;
    }

    bool Save(const char* path) { return layout_.SaveLayoutFile(path); }

private:
    EstimFormData* New(LayoutObjectKind kind, LayoutRect r)
    {
        const int id = layout_.NewObject();
        if (id < 0)
            return nullptr;
        EstimFormData* o = layout_.Object(id);
        o->kind = kind;
        o->SetBounds(r);
        return o;
    }
    static void Font(EstimFormData& o, int size, int align, const char* face)
    {
        o.fontSize = size;
        o.alignment = align;
        o.SetFontName(face);
    }

    LayoutDocument layout_;
};

// The cover: title, customer with honorific, the total, the particulars in
// a framed table, date, number and person in charge, and the notes.
bool WriteCover(LayoutWriter& w)
{
    w.Page(0);
    bool ok = w.Text({300, 200, 1800, 330}, "御　見　積　書"_sj, 240, Centre, kGothic);
    ok = ok && w.Shape(LayoutObjectKind::Line, {700, 345, 1400, 345}, 1);
    ok = ok && w.Data({1350, 420, 2000, 480}, SubmitDate, 100, Right);
    ok = ok && w.Text({1350, 490, 1600, 550}, "見積番号"_sj, 100);
    ok = ok && w.Data({1600, 490, 2000, 550}, EstimateNo, 100, Right);
    // The honorific is placed after the customer's name in device units of
    // the page; a PDF page has 25 a inch. A left edge on a whole unit
    // (25.4 mm) and 14.4 points (5 units high) put it right after the name
    // there as on a printer.
    ok = ok && w.Data({254, 508, 1254, 588}, Customer1, 144);
    ok = ok && w.Data({254, 610, 1254, 690}, Customer2, 144);
    ok = ok && w.Data({1254, 610, 1454, 690}, Honorific, 144);
    ok = ok && w.Shape(LayoutObjectKind::Line, {150, 710, 1350, 710}, 1);
    ok = ok && w.Text({150, 760, 1250, 820}, "下記の通り御見積申し上げます。"_sj, 105);
    // The amounts are right-aligned in fields wide enough for the largest
    // an amount holds, 15 digits with its separators, the yen sign and the
    // minus signs in full width (22 characters: 124 mm at 16 points, 70 mm
    // at 9), so that none runs over its label.
    ok = ok && w.Text({150, 900, 500, 990}, "御見積金額"_sj, 160, Left, kGothic);
    ok = ok && w.Data({500, 900, 1800, 990}, SubmittedWithTax, 160, Right, kGothic);
    ok = ok && w.Shape(LayoutObjectKind::Line, {150, 1005, 1800, 1005}, 2);
    ok = ok && w.Text({500, 1030, 800, 1090}, "(税抜金額)"_sj, 90);
    ok = ok && w.Data({800, 1030, 1800, 1090}, SubmittedTotal, 90, Right);
    ok = ok && w.Text({500, 1090, 800, 1150}, "(消費税額)"_sj, 90);
    ok = ok && w.Data({800, 1090, 1800, 1150}, SubmittedTax, 90, Right);
    ok = ok && w.Text({1400, 1170, 1600, 1230}, "担当"_sj, 100);
    ok = ok && w.Data({1600, 1170, 2000, 1230}, PersonInCharge, 100);

    // The particulars: one framed line each.
    struct Line {
        const char* label;
        int field;
    };
    const Line lines[] = {{"工事名称"_sj, ProjectName},
                          {"工事場所"_sj, ProjectSite},
                          {"工　　期"_sj, PeriodStart},
                          {"有効期限"_sj, Validity},
                          {"支払条件"_sj, PaymentTerms}};
    constexpr int kTop = 1300;
    constexpr int kHeight = 100;
    const int bottom = kTop + kHeight * static_cast<int>(std::size(lines));
    ok = ok && w.Shape(LayoutObjectKind::Rectangle, {150, kTop, 2000, bottom}, 1);
    ok = ok && w.Shape(LayoutObjectKind::Line, {450, kTop, 450, bottom});
    for (int i = 0; i < static_cast<int>(std::size(lines)) && ok; ++i) {
        const int top = kTop + i * kHeight;
        if (i > 0)
            ok = w.Shape(LayoutObjectKind::Line, {150, top, 2000, top});
        ok = ok && w.Text({180, top + 25, 440, top + 80}, lines[i].label, 105);
        if (lines[i].field == PeriodStart) {
            ok = ok && w.Data({480, top + 25, 1000, top + 80}, PeriodStart, 105);
            ok = ok && w.Text({1000, top + 25, 1100, top + 80}, "～"_sj, 105, Centre);
            ok = ok && w.Data({1100, top + 25, 1700, top + 80}, PeriodEnd, 105);
        } else {
            ok = ok && w.Data({480, top + 25, 1980, top + 80}, lines[i].field, 105);
        }
    }
    ok = ok && w.Text({150, 1950, 450, 2010}, "備　考"_sj, 105);
    for (int i = 0; i < 3 && ok; ++i)
        ok = w.Data({480, 1950 + i * 80, 1980, 2010 + i * 80}, Note1 + i, 105);
    return ok;
}

// The columns of the rows of the following page, left to right.
struct Column {
    const char* heading;
    int field;
    int left;
    int right;
    int align;
};

// The following page: the sheet's title, the project and page number, and
// a framed table of 30 row lines under a line of column headings.
bool WriteFollowingPage(LayoutWriter& w)
{
    w.Page(1);
    bool ok = w.Data({500, 120, 1600, 230}, SheetTitle, 180, Centre, kGothic);
    ok = ok && w.Data({100, 250, 1500, 310}, ProjectName, 100);
    ok = ok && w.Data({1700, 250, 1900, 310}, PageNumber, 100, Right);
    ok = ok && w.Text({1900, 250, 2000, 310}, "頁"_sj, 100, Right);

    const Column columns[] = {
        {"No"_sj, RowNumber, 100, 180, Centre},
        {"名　　称"_sj, ItemName1, 180, 760, Left},
        {"仕　　様"_sj, ItemName2, 760, 1100, Left},
        {"数　量"_sj, SubmittedQuantity, 1100, 1280, Right},
        {"単位"_sj, Unit, 1280, 1370, Centre},
        {"単　価"_sj, SubmittedUnitPrice, 1370, 1560, Right},
        {"金　　額"_sj, SubmittedAmount, 1560, 1780, Right},
        {"摘　要"_sj, Remark, 1780, 2000, Left},
    };
    constexpr int kHeadTop = 330;
    constexpr int kRowTop = 400;
    constexpr int kRowHeight = 75;
    constexpr int kRows = 30;
    constexpr int kBottom = kRowTop + kRows * kRowHeight;
    ok = ok && w.Shape(LayoutObjectKind::Rectangle, {100, kHeadTop, 2000, kBottom}, 1);
    ok = ok && w.Shape(LayoutObjectKind::Line, {100, kRowTop, 2000, kRowTop}, 1);
    for (const Column& c : columns) {
        if (!ok)
            break;
        if (c.left > 100)
            ok = w.Shape(LayoutObjectKind::Line, {c.left, kHeadTop, c.left, kBottom});
        ok = ok && w.Text({c.left + 10, kHeadTop + 15, c.right - 10, kRowTop - 15}, c.heading, 95, Centre, kGothic);
    }
    for (int row = 0; row < kRows && ok; ++row) {
        const int top = kRowTop + row * kRowHeight;
        if (row > 0)
            ok = w.Shape(LayoutObjectKind::Line, {100, top, 2000, top});
        for (const Column& c : columns) {
            if (!ok)
                break;
            ok = w.Data({c.left + 15, top + 15, c.right - 15, top + kRowHeight - 15}, c.field, 90, c.align);
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: default_layout_gen <file>\n");
        return 2;
    }
    LayoutWriter writer;
    if (!WriteCover(writer) || !WriteFollowingPage(writer) || !writer.Save(argv[1])) {
        std::fprintf(stderr, "default_layout_gen: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
