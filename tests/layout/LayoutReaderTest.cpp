// Layout files of every version built byte by byte and read back.
#include "tests/layout/LayoutBytes.h"
#include "layout/model/LayoutFile.h"
#include "layout/model/PaperType.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace layout_test;

namespace {

// The four default titles of a fresh header, each 10 bytes in Shift JIS, plus an empty fifth.
const Titles kTitles{{"総  括  書"_sj, "総括明細書"_sj, "内  訳  書"_sj, "代  価  表"_sj, ""}};

// Runs ReadLayout once on the given bytes and keeps the header, store and result. live skips dead
// slots, so its indexes count only objects that were read.
struct Read {
    LayoutHeader header;
    LayoutObjectStore store;
    LayoutReadResult result;
    std::vector<const EstimFormData*> live; // live objects in slot order

    explicit Read(const Bytes& file)
    {
        const auto bytes = file.Vec();
        result = ReadLayout(bytes, header, store);
        for (int id = 0; id < store.Count; ++id)
            if (store.Item(id)->live != 0)
                live.push_back(store.Item(id));
    }
};

} // namespace

TEST(LayoutReader, FreshHeaderHasTheDefaultTitlesAtTheirOffsets)
{
    LayoutHeader h;
    h.Init();
    std::string out;
    h.Write(out);
    // Titles start at offset 24 and recur every 31 bytes: 24, 55, 86, 117, 148. The empty fifth
    // title fills the last 31 bytes with zeros up to 179.
    ASSERT_EQ(out.size(), 179u);
    EXPECT_EQ(out, Header(6, 0, 0, 0, 0, kTitles).Str());
    EXPECT_EQ(out.substr(24, 10), std::string("総  括  書"_sj));
    EXPECT_EQ(out.substr(55, 10), std::string("総括明細書"_sj));
    EXPECT_EQ(out.substr(86, 10), std::string("内  訳  書"_sj));
    EXPECT_EQ(out.substr(117, 10), std::string("代  価  表"_sj));
    EXPECT_EQ(out.substr(148), std::string(31, '\0'));
}

TEST(LayoutReader, HeaderRefusedOrTruncatedLeavesAFreshHeader)
{
    LayoutHeader fresh;
    fresh.Init();
    std::string freshBytes;
    fresh.Write(freshBytes);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string foreignMagic = Header(6, 1, 10, 20, 0, kTitles).Str();
    foreignMagic[3] = 'x'; // "Hdrx" is not "Hdr" and its NUL
    std::string truncated = Header(6, 1, 10, 20, 0, kTitles).Str();
    // One byte short of a full header.
    truncated.resize(178);
    std::string truncated1 = Header1(1, 0, kTitles).Str();
    // A version-1 header that is cut short is refused as well.
    truncated1.resize(171);
    const Case cases[] = {
        {"empty", ""}, {"foreign magic", foreignMagic}, {"truncated", truncated}, {"truncated v1", truncated1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Read r(Bytes().Raw(c.bytes));
        // A refused header yields "not ok", no slots, and a header equal to a freshly initialised
        // one.
        EXPECT_FALSE(r.result.ok);
        EXPECT_EQ(r.store.Count, 0);
        std::string again;
        r.header.Write(again);
        EXPECT_EQ(again, freshBytes);
    }
}

TEST(LayoutReader, Version1HeaderAndRecords)
{
    // A version-1 header carries the paper type and the reserved value but no margins; the margins
    // read as 0.
    Bytes file = Header1(A4Landscape, 77, kTitles);
    Record date;
    date.kind = LayoutObjectKind::InsertData;
    date.type = 5;
    date.left = 100;
    date.top = 200;
    date.right = 300;
    date.bottom = 250;
    date.fontColor = 0x0000FF;
    date.fontSize = 120;
    date.bold = 1;
    date.alignment = 1;
    date.lineWidth = 3;
    date.lineStyle = 2;
    date.lineColor = 0x112233;
    date.paint = 1;
    date.paintColor = 0x445566;
    // Each first-version record is followed by the stored text and the face name, both
    // NUL-terminated.
    file.Append(Rec1(date)).Cstr("stored").Cstr("ＭＳ ゴシック"_sj);
    Record number = date;
    number.type = 1;
    // Type 1 has no formats, and its empty face name reads back as Mincho.
    file.Append(Rec1(number)).Cstr("x").Cstr("");
    Record old8 = date;
    old8.type = 8;
    file.Append(Rec1(old8)).Cstr("").Cstr("");

    Read r(file);
    ASSERT_TRUE(r.result.ok);
    EXPECT_TRUE(r.result.complete);
    EXPECT_EQ(r.header.version, 1);
    EXPECT_EQ(r.header.paperType, A4Landscape);
    EXPECT_EQ(r.header.reserved, 77);
    EXPECT_EQ(r.header.leftMargin, 0);
    EXPECT_EQ(r.header.topMargin, 0);
    EXPECT_EQ(r.header.TitleText(LayoutHeader::BreakdownTitle), "内  訳  書"_sj);
    ASSERT_EQ(r.live.size(), 3u);

    const EstimFormData& a = *r.live[0];
    // Type 5 has formats, so the record gets format 0; its type then passes
    // both maps (5 -> 5 -> 6) and the text is format 0 of type 6's group.
    EXPECT_EQ(a.insertType, 6);
    EXPECT_EQ(a.formatIndex, 0);
    EXPECT_EQ(a.Text(), "￥９９，９９９，９９９，９９９－"_sj);
    EXPECT_EQ(a.Bounds().left, 100);
    EXPECT_EQ(a.Bounds().bottom, 250);
    EXPECT_EQ(a.fontColor, 0x0000FF);
    EXPECT_EQ(a.fontSize, 120);
    EXPECT_EQ(a.bold, 1);
    EXPECT_EQ(a.alignment, 1);
    EXPECT_EQ(a.lineWidthIndex, 3);
    EXPECT_EQ(a.lineStyleIndex, 2);
    EXPECT_EQ(a.lineColor, 0x112233);
    EXPECT_EQ(a.paint, 1);
    EXPECT_EQ(a.paintColor, 0x445566);
    EXPECT_EQ(a.FontName(), "ＭＳ ゴシック"_sj);

    const EstimFormData& b = *r.live[1];
    EXPECT_EQ(b.insertType, 1);
    EXPECT_EQ(b.formatIndex, -1);
    // Without a format, the stored "x" gives way to the type's placeholder.
    EXPECT_EQ(b.Text(), "<見積書No>"_sj);
    EXPECT_EQ(b.FontName(), "ＭＳ 明朝"_sj);

    // Old type 8 becomes 11 in the third version and 14 in the sixth.
    const EstimFormData& c = *r.live[2];
    EXPECT_EQ(c.insertType, 14);
    EXPECT_EQ(c.Text(), "<工事名称>ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj);
    // Orders follow slot order, so the third object gets order 2.
    EXPECT_EQ(c.zOrder, 2);
}

TEST(LayoutReader, Version2And3UpgradesOfTypesAndNarrowFields)
{
    Record r;
    r.kind = LayoutObjectKind::InsertData;
    // A field 50 units high for the given type, horizontal extent and alignment, followed by an
    // empty text and an empty face.
    const auto field = [&](std::int32_t type, std::int32_t left, std::int32_t right, std::int32_t alignment) {
        Record f = r;
        f.type = type;
        f.left = left;
        f.right = right;
        f.top = 10;
        f.bottom = 60;
        f.alignment = alignment;
        return Rec(f).Cstr("").Cstr("");
    };
    Bytes v2 = Header(2, 0, 0, 0, 0, kTitles);
    v2.Append(field(8, 0, 100, 0));    // 8 -> 11 -> 14
    v2.Append(field(32, 0, 100, 0));   // 32 -> 32 -> 35
    v2.Append(field(21, 100, 150, 2)); // 21 -> 24, narrow: widened, then 24 -> 26
    v2.Append(field(34, 0, 100, 0));   // 34 -> 34 -> 37
    Read a(v2);
    ASSERT_EQ(a.live.size(), 4u);
    EXPECT_EQ(a.live[0]->insertType, 14);
    EXPECT_EQ(a.live[1]->insertType, 35);
    EXPECT_EQ(a.live[1]->formatIndex, -1); // stored -1, group 3: no format
    EXPECT_EQ(a.live[1]->Text(), "999,999,999");
    EXPECT_EQ(a.live[2]->insertType, 26);
    // Version 2's 21 becomes 24 first, so the version-3 widening applies. Width 50 is below 70 and
    // the field is right-aligned, so the left edge moves by 25 to 75.
    EXPECT_EQ(a.live[2]->left, 75);
    EXPECT_EQ(a.live[3]->insertType, 37);

    // Version 3: a type-24 field narrower than 70 grows by half its width
    // away from its alignment; the type then becomes 26.
    Bytes v3 = Header(3, 0, 0, 0, 0, kTitles);
    v3.Append(field(24, 100, 150, 2)); // right-aligned: left moves left by 25
    v3.Append(field(24, 100, 150, 0)); // left-aligned: right moves right by 25
    v3.Append(field(24, 100, 170, 0)); // 70 wide: unchanged
    v3.Append(field(24, 100, 169, 1)); // 69 wide: right + 34
    v3.Append(field(24, 150, 100, 0)); // reversed: -50 / 2 = -25 on the right, then normalised
    v3.Append(field(23, 100, 150, 0)); // another type: unchanged, 23 -> 25
    Read b(v3);
    ASSERT_EQ(b.live.size(), 6u);
    const std::int32_t expected[][3] = {
        {75, 150, 26}, {100, 175, 26}, {100, 170, 26}, {100, 203, 26}, {75, 150, 26}, {100, 150, 25},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.live[i]->left, expected[i][0]);
        EXPECT_EQ(b.live[i]->right, expected[i][1]);
        EXPECT_EQ(b.live[i]->insertType, expected[i][2]);
    }

    // The sixth version's numbering is stored as it stands; so is a type
    // beyond 38 in an older file, which the reader then clears.
    Bytes v6 = Header(6, 0, 0, 0, 0, kTitles);
    v6.Append(field(24, 100, 150, 2));
    Bytes v5 = Header(5, 0, 0, 0, 0, kTitles);
    // In version 5, 22 still moves to 24, while 40 is stored unchanged.
    v5.Append(field(22, 0, 10, 0)).Append(field(40, 0, 10, 0));
    Read c(v6), d(v5);
    ASSERT_EQ(c.live.size(), 1u);
    EXPECT_EQ(c.live[0]->insertType, 24);
    EXPECT_EQ(c.live[0]->left, 100);
    ASSERT_EQ(d.live.size(), 2u);
    EXPECT_EQ(d.live[0]->insertType, 24);
    EXPECT_EQ(d.live[1]->insertType, 40);
}

TEST(LayoutReader, OldPicturesAreSkippedAndTheNextRecordTakesTheirSlot)
{
    Record pic;
    pic.kind = LayoutObjectKind::Bitmap;
    pic.z = 1;
    pic.left = 10;
    pic.right = 20;
    Record text;
    text.kind = LayoutObjectKind::FreeString;
    text.left = 30;
    text.right = 40;
    Record line;
    line.kind = LayoutObjectKind::Line;
    // A line carrying a type and a format, with its corners given reversed.
    line.type = 7;
    line.format = 2;
    line.left = 500;
    line.top = 600;
    line.right = 100;
    line.bottom = 50;

    Bytes v4 = Header(4, 0, 0, 0, 0, kTitles);
    v4.Append(Rec(line));
    // In version 4 the bitmap bytes behind a picture record are skipped, and the text record after
    // them takes the picture's slot.
    v4.Append(Rec(pic)).Append(SmallBitmap()).Append(Rec(text)).Cstr("見出し"_sj).Cstr("");
    v4.Append(Rec(pic)).Append(SmallBitmap()); // nothing behind it
    Read a(v4);
    ASSERT_TRUE(a.result.ok);
    EXPECT_TRUE(a.result.complete);
    ASSERT_EQ(a.live.size(), 2u);
    EXPECT_EQ(a.live[0]->kind, LayoutObjectKind::Line);
    EXPECT_EQ(a.live[0]->insertType, 0);
    EXPECT_EQ(a.live[0]->formatIndex, -1);
    EXPECT_EQ(a.live[0]->Bounds().left, 100); // exchanged
    EXPECT_EQ(a.live[0]->Bounds().top, 50);
    EXPECT_EQ(a.live[0]->Bounds().right, 500);
    EXPECT_EQ(a.live[0]->Bounds().bottom, 600);
    EXPECT_EQ(a.live[1]->kind, LayoutObjectKind::FreeString);
    EXPECT_EQ(a.live[1]->Text(), "見出し"_sj);
    EXPECT_EQ(a.live[1]->FontName(), "ＭＳ 明朝"_sj);
    EXPECT_EQ(a.live[1]->left, 30);
    // Skipped pictures take neither an order nor a count: two objects, with orders 0 and 1.
    EXPECT_EQ(a.live[0]->zOrder, 0);
    EXPECT_EQ(a.live[1]->zOrder, 1);
    EXPECT_EQ(a.result.objectCount, 2);

    // In a version-1 file the record behind a picture is the first
    // version's 80-byte record as well.
    Record field;
    field.kind = LayoutObjectKind::InsertData;
    field.type = 1;
    field.fontSize = 90;
    field.paintColor = 0x123456;
    Bytes v1 = Header1(0, 0, kTitles);
    v1.Append(Rec1(pic)).Append(SmallBitmap()).Append(Rec1(field)).Cstr("").Cstr("");
    Read b(v1);
    EXPECT_TRUE(b.result.complete);
    ASSERT_EQ(b.live.size(), 1u);
    EXPECT_EQ(b.live[0]->kind, LayoutObjectKind::InsertData);
    EXPECT_EQ(b.live[0]->fontSize, 90);
    EXPECT_EQ(b.live[0]->paintColor, 0x123456);
    EXPECT_EQ(b.live[0]->Text(), "<見積書No>"_sj);
}

TEST(LayoutReader, PicturesOfTheCurrentVersionAreCheckedAndKept)
{
    Record pic;
    pic.kind = LayoutObjectKind::Bitmap;
    Record text;
    text.kind = LayoutObjectKind::FreeString;
    Bytes good = Header(6, 0, 0, 0, 0, kTitles);
    good.Append(Rec(pic)).Append(SmallBitmap()).Append(Rec(text)).Cstr("a").Cstr("b");
    Read a(good);
    ASSERT_EQ(a.live.size(), 2u);
    // In version 6 the bitmap bytes behind the record become the object's picture.
    EXPECT_EQ(a.live[0]->Picture(), SmallBitmap().Vec());
    EXPECT_EQ(a.live[1]->Text(), "a");
    EXPECT_TRUE(a.result.complete);

    // A picture that is not a bitmap file ends the reading; the picture
    // object is dropped, the objects before it stay.
    std::string spoiled = SmallBitmap().Str();
    // The first byte is changed, so the bytes no longer form a bitmap file.
    spoiled[0] = 'X';
    Bytes bad = Header(5, 0, 0, 0, 0, kTitles);
    // A text, then the spoiled picture, then a text the reader never reaches.
    bad.Append(Rec(text)).Cstr("a").Cstr("b").Append(Rec(pic)).Raw(spoiled).Append(Rec(text)).Cstr("c").Cstr("d");
    Read b(bad);
    ASSERT_TRUE(b.result.ok);
    EXPECT_FALSE(b.result.complete);
    ASSERT_EQ(b.live.size(), 1u);
    EXPECT_EQ(b.store.Count, 2); // the failed slot stays, cleared
    const EstimFormData& failed = *b.store.Item(1);
    EXPECT_EQ(failed.live, 0);
    EXPECT_EQ(failed.kind, LayoutObjectKind::FreeString);
    EXPECT_TRUE(failed.Picture().empty());
    // The failed slot carries the kind and line index of a cleared record.
    EXPECT_EQ(failed.lineIndex, -1);
}

TEST(LayoutReader, EndsAtTheFirstRecordThatCannotBeRead)
{
    Record text;
    text.kind = LayoutObjectKind::FreeString;
    text.fontSize = 140;
    const Bytes head = Header(6, 0, 0, 0, 0, kTitles);
    const Bytes one = Bytes().Append(Rec(text)).Cstr("ok").Cstr("f");
    struct Case {
        const char* name;
        Bytes tail;
        bool complete;
    };
    // Each is one byte longer than its field can hold, so no NUL falls inside 100 or 40 bytes.
    const std::string longText(100, 'x');
    const std::string longFace(40, 'y');
    const Case cases[] = {
        {"end of file", Bytes(), true},
        {"foreign magic", Rec(text, "Chx").Cstr("a").Cstr("b"), false},
        {"truncated record", Bytes().Raw(Rec(text).Str().substr(0, 83)), false},
        {"text without NUL in 100 bytes", Rec(text).Raw(longText).Cstr("").Cstr("f"), false},
        {"face without NUL in 40 bytes", Rec(text).Cstr("a").Raw(longFace).Cstr(""), false},
        {"text cut off by the end", Rec(text).Raw("abc"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = head;
        file.Append(one).Append(c.tail);
        Read r(file);
        ASSERT_TRUE(r.result.ok);
        EXPECT_EQ(r.result.complete, c.complete);
        // Whatever stops the second record, the first record stays. The failed slot is left dead,
        // without text and with font size 0.
        ASSERT_EQ(r.live.size(), 1u);
        EXPECT_EQ(r.live[0]->Text(), "ok");
        EXPECT_EQ(r.store.Count, 2);
        EXPECT_EQ(r.store.Item(1)->live, 0);
        EXPECT_FALSE(r.store.Item(1)->HasText());
        EXPECT_EQ(r.store.Item(1)->fontSize, 0);
    }
    // 99 bytes of text and 39 of face name are the longest that read.
    Bytes fits = head;
    fits.Append(Rec(text)).Cstr(std::string(99, 't')).Cstr(std::string(39, 'f'));
    Read r(fits);
    ASSERT_EQ(r.live.size(), 1u);
    EXPECT_EQ(r.live[0]->Text().size(), 99u);
    EXPECT_EQ(r.live[0]->FontName().size(), 39u);
}

TEST(LayoutReader, UnknownKindsAndFieldsOutsideTheCatalogue)
{
    Record odd;
    odd.kind = static_cast<LayoutObjectKind>(9);
    odd.type = 5;
    odd.fontSize = 300;
    Record field;
    field.kind = LayoutObjectKind::InsertData;
    Bytes file = Header(7, 0, 0, 0, 0, kTitles); // above 6: read as 6
    field.type = 44;
    // Types 44 and -3 lie outside the catalogue; both read as type 0 with an empty text.
    file.Append(Rec(field)).Cstr("stored").Cstr("");
    field.type = -3;
    file.Append(Rec(field)).Cstr("stored").Cstr("");
    field.type = 24;
    field.format = 3;
    // Type 24 has no format group, so format 3 becomes -1 and the text becomes the placeholder.
    file.Append(Rec(field)).Cstr("stored").Cstr("");
    field.type = 33;
    field.format = 9; // beyond the group's eight formats
    file.Append(Rec(field)).Cstr("stored").Cstr("");
    // An unknown kind is followed by no strings, and the text record after it still reads.
    file.Append(Rec(odd));
    Record text;
    text.kind = LayoutObjectKind::FreeString;
    file.Append(Rec(text)).Cstr("after").Cstr("");

    Read r(file);
    EXPECT_TRUE(r.result.complete);
    ASSERT_EQ(r.live.size(), 6u);
    EXPECT_EQ(r.live[0]->insertType, 0);
    EXPECT_EQ(r.live[0]->Text(), "");
    EXPECT_EQ(r.live[1]->insertType, 0);
    EXPECT_EQ(r.live[1]->Text(), "");
    EXPECT_EQ(r.live[2]->insertType, 24);
    EXPECT_EQ(r.live[2]->formatIndex, -1);
    EXPECT_EQ(r.live[2]->Text(), "<担当者>"_sj);
    // Format 9 is kept as stored, and the text is the group's sample.
    EXPECT_EQ(r.live[3]->formatIndex, 9);
    EXPECT_EQ(r.live[3]->Text(), "999,999,999");
    // An unknown kind reads as an empty object that carries no text.
    EXPECT_EQ(r.live[4]->kind, LayoutObjectKind::FreeString);
    EXPECT_EQ(r.live[4]->fontSize, 0);
    EXPECT_FALSE(r.live[4]->HasText());
    EXPECT_EQ(r.live[5]->Text(), "after");
}

TEST(LayoutReader, Version6FileReadsToItsObjectsAndWritesBackTheSameBytes)
{
    Record text;
    text.kind = LayoutObjectKind::FreeString;
    text.page = 1;
    text.left = 100;
    text.top = 120;
    text.right = 900;
    text.bottom = 160;
    text.fontColor = 0x0000FF;
    text.fontSize = 105;
    text.italic = 1;
    text.alignment = 2;
    Record field;
    field.kind = LayoutObjectKind::InsertData;
    field.z = 1;
    field.type = 36;
    field.format = 5;
    field.left = 10;
    field.right = 400;
    field.bottom = 40;
    Record pic;
    pic.kind = LayoutObjectKind::Bitmap;
    pic.z = 2;
    pic.right = 20;
    pic.bottom = 10;
    Bytes file = Header(6, A4Portrait, 15, -20, 99, {{"a", "総括明細書"_sj, "c", "d", ""}});
    file.Append(Rec(text)).Cstr("御見積書"_sj).Cstr("ＭＳ ゴシック"_sj);
    file.Append(Rec(field)).Cstr(" 999,999,999._").Cstr("ＭＳ 明朝"_sj);
    file.Append(Rec(pic)).Append(SmallBitmap());

    Read r(file);
    ASSERT_TRUE(r.result.ok);
    EXPECT_TRUE(r.result.complete);
    EXPECT_EQ(r.header.leftMargin, 15);
    EXPECT_EQ(r.header.topMargin, -20);
    EXPECT_EQ(r.header.reserved, 99);
    EXPECT_EQ(r.header.TitleText(1), "総括明細書"_sj);
    ASSERT_EQ(r.live.size(), 3u);
    const EstimFormData& t = *r.live[0];
    EXPECT_EQ(t.page, 1);
    EXPECT_EQ(t.Text(), "御見積書"_sj);
    EXPECT_EQ(t.FontName(), "ＭＳ ゴシック"_sj);
    EXPECT_EQ(t.fontColor, 0x0000FF);
    EXPECT_EQ(t.fontSize, 105);
    EXPECT_EQ(t.italic, 1);
    EXPECT_EQ(t.alignment, 2);
    EXPECT_EQ(t.insertType, 0);
    EXPECT_EQ(t.formatIndex, -1);
    EXPECT_EQ(t.lineIndex, -1);
    EXPECT_EQ(r.live[1]->Text(), " 999,999,999._");
    // The bitmap's 62 bytes are kept whole.
    EXPECT_EQ(r.live[2]->Picture().size(), 62u);

    // Encoding the header and store gives back exactly the bytes that were read, picture included.
    EXPECT_EQ(EncodeLayout(r.header, r.store), file.Str());
}
