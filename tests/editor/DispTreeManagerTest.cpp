// The structure outline on a fixture estimate, read from the screen's
// cells: its lines, its keys, the string search through the main window's
// request and the vendor aggregation; and the search from a window's editor
// down to a hit three levels deep.
#include "tests/editor/EditorHarness.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/screen/DocumentFixture.h"
#include "tests/support/TempFolder.h"

#include "editor/DispTreeManager.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bunrui.h"
#include "shell/commands/MainWindowRequests.h"
#include "screen/QzAppThread.h"
#include "screen/WindowMessages.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace sorvi::screen::test;
using sorvi::estimate::test::TreeBuilder;
using sorvi::estimate::test::Yen;

namespace {

// The screen is 100 columns by kRows lines; a full window of the list holds 27 lines, as the
// paging test asserts.
constexpr int kRows = 30; // list lines 27, from row 2

// The main window's side of the search request: answers each request with
// the next scripted text (none: cancelled) and keeps what was asked.
class SearchHost : public sorvi::screen::ScriptedHost {
public:
    // Called from the document thread while the test thread queues answers and reads requests, so
    // all state is behind one mutex. Each call records the title and size, then returns 0 with no
    // answer left, or copies the next answer into the record and returns 1 only when
    // CopySearchText succeeds.
    int FindString(sorvi::screen::FindStringRecord& record) override
    {
        const std::lock_guard lock(mutex_);
        asked_.push_back({std::string(record.title), record.size});
        if (answers_.empty())
            return 0;
        const std::string text = answers_.front();
        answers_.pop_front();
        return sorvi::commands::CopySearchText(record, text) ? 1 : 0;
    }
    void Answer(std::string text)
    {
        const std::lock_guard lock(mutex_);
        answers_.push_back(std::move(text));
    }
    // What one request asked for: the dialog title and the record's size.
    struct Asked {
        std::string title;
        int size;
    };
    // Returns a copy taken under the lock, so the caller can read it while requests go on.
    std::vector<Asked> AskedFor() const
    {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    // Mutable so the const AskedFor can lock it.
    mutable std::mutex mutex_;
    std::deque<std::string> answers_;
    std::vector<Asked> asked_;
};

// Builds a screen whose host is searchHost, then runs a DispTreeManager on a QzAppThread while the
// test thread feeds keys and reads the screen.
class OutlineTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Five labour columns and the default settings in every test.
        LabourColumnCount = 5;
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
        // The key input, which refers to the screen, is dropped before the screen is replaced and
        // then rebuilt on the new one.
        input.reset();
        screen = std::make_unique<WinManager>(nullptr, *surface, searchHost, 100, kRows, 8, 4);
        input = std::make_unique<sorvi::screen::FormKeyInput>(*screen, timer);
        tree.Reset();
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        outline.reset();
    }

    // Sets both names and returns the id, so a tree call can be wrapped in it.
    int Named(int id, const char* name, const char* name2 = "")
    {
        KojiEstim_Tag* row = document.Row(id);
        row->name.SetCut(name);
        row->name2.SetCut(name2);
        return id;
    }
    // Level-0 items named "Row 1", "Row 2", ...
    void Flat(int count)
    {
        // Each item carries amount 100; Finish then recalculates.
        for (int i = 1; i <= count; ++i)
            Named(tree.Item(-1, 100), ("Row " + std::to_string(i)).c_str());
        Finish();
    }
    void Finish()
    {
        // The tree is finished before RecalculateAll, so sums are in place before an outline
        // opens.
        tree.Finish();
        document.RecalculateAll();
    }

    // Runs the outline on the document thread, once for each amount kind
    // given; each run's result goes to runResults.
    void Open(std::vector<int> kinds = {0}, int startRow = -1, bool searchFirst = false)
    {
        // A new outline for each Open; the thread body captures kinds, startRow and searchFirst by
        // value.
        outline = std::make_unique<DispTreeManager>(*screen, &document);
        // The input-wait count before the thread starts: Open returns only once the outline waits
        // for a key beyond it, within Patience.
        const int before = screen->InputWaits.Count();
        thread = std::make_unique<QzAppThread>(
            [this, kinds, startRow, searchFirst](WinManager*) {
                // With searchFirst the search request is asked before the first Run, and its
                // result is kept in searched.
                if (searchFirst)
                    searched = outline->AskSearchText(true);
                for (int kind : kinds)
                    runResults.push_back(outline->Run(kind, startRow));
                return 0;
            },
            screen.get());
        thread->Resume();
        ASSERT_TRUE(screen->InputWaits.WaitBeyond(before, Patience));
    }
    // The bytes of the list line k (0-based), from column 1.
    std::string Line(int k) const { return Row(ListTop() + k, 1, 80); }
    int ListTop() const { return outline->listTop; }
    // The label of Fn as the bar shows it, after its number.
    std::string Bar(int n) const
    {
        // Captions are indexed from 0 for F1; the leading number and space are stripped when
        // present.
        const std::string caption = screen->FuncBar.Captions().captions[static_cast<std::size_t>(n - 1)];
        const std::string number = std::to_string(n) + " ";
        return caption.rfind(number, 0) == 0 ? caption.substr(number.size()) : caption;
    }
    std::size_t Beeps() const { return services.beeper->Beeps().size(); }
    static GETKEY Enter() { return Char('\r'); }
    static GETKEY Esc() { return Char(27); }
    // F(n) counts function keys from VK_F1.
    static GETKEY F(int n) { return Special(VK_F1 + n - 1); }

    SearchHost searchHost;
    KojiEstim document;
    // Built on document, which is declared before it and so constructed first.
    TreeBuilder tree{document};
    std::unique_ptr<DispTreeManager> outline;
    std::vector<int> runResults;
    bool searched = false;
};

} // namespace

TEST_F(OutlineTest, LinesShowLevelNamesAndTheChosenAmounts)
{
    // A top item, a level-1 item with amount 1234567 and a second name, a breakdown sheet holding
    // one item, and a comment with amount 777.
    const int top = Named(tree.Item(-1, 0), "基礎工事"_sj);
    const int item = Named(tree.Add(top, RowItem, Yen(1), Yen(1234567)), "掘削"_sj, "名称２の内容"_sj);
    const int sheet = Named(tree.Item(top, 0), "代価表"_sj);
    document.Row(sheet)->isBreakdownSheet = 1;
    Named(tree.Item(sheet, 500), "労務"_sj);
    Named(tree.WithAmount(top, RowComment, 777), "注記"_sj);
    Finish();
    ASSERT_EQ(document.Row(item)->budgetAmount, Yen(1234567));

    // Three runs, for amount kinds 0, 1 and 2; each Esc ends one run, and the next starts with its
    // own kind's title.
    Open({0, 1, 2});
    EXPECT_EQ(Row(1, 2, 15), "見積書構成表示"_sj);
    EXPECT_EQ(Row(1, 54, 65), "実行予算金額"_sj);
    EXPECT_EQ(Row(screen->MessageLine, 1, 32), "ESCで終了､Enterでジャンプします."_sj);
    // The arrow marks the cursor row in columns 1 and 2.
    EXPECT_EQ(Row(2, 1, 2), "→"_sj);
    EXPECT_EQ(Row(2, 3, 11), "|基礎工事"_sj);

    // A level-1 row: its name after "|" at column 7, the second name from
    // byte 30, the amount in bytes 58 to 70.
    const std::string line = Row(3, 7, 7 + 70);
    EXPECT_EQ(line.substr(0, 5), "|掘削"_sj);
    EXPECT_EQ(line.substr(30, 12), "名称２の内容"_sj);
    EXPECT_EQ(line.substr(58, 13), "    1,234,567");
    // Each level moves the bar four columns right: column 3 at level 0, 7 at level 1, 11 at level
    // 2; this line carries no arrow.
    EXPECT_EQ(Row(3, 1, 6), "      ");
    // A row inside a cost-breakdown sheet; a comment shows no amount.
    EXPECT_EQ(Row(5, 11, 15), "+労務"_sj);
    EXPECT_EQ(Row(6, 7, 11), "|注記"_sj);
    // The comment's line is blank from 55 bytes after column 7 to column 80, where an amount would
    // be.
    EXPECT_EQ(Row(6, 7 + 55, 80), std::string(80 - 7 - 55 + 1, ' '));

    Feed(Esc());
    EXPECT_EQ(Row(1, 54, 65), "基準見積金額"_sj);
    Feed(Esc());
    EXPECT_EQ(Row(1, 54, 65), "提出見積金額"_sj);
    FeedLast({Esc()});
    // Each run ended with Esc, so each returned -1.
    EXPECT_EQ(runResults, (std::vector<int>{-1, -1, -1}));
}

// Five rows in a 27-line list: the page keys and character 26 move nothing, and nine Downs stop on
// Row 5.
TEST_F(OutlineTest, AShortListNeitherPagesNorScrollsAndTheCursorStopsAtTheLastRow)
{
    Flat(5);
    Open();
    Feed({Special(VK_NEXT), Special(VK_PRIOR), Char(26)});
    EXPECT_EQ(Line(0).substr(2, 6), "|Row 1");
    EXPECT_EQ(Line(0).substr(0, 2), "→"_sj);
    Feed(std::vector<GETKEY>(9, Special(VK_DOWN)));
    EXPECT_EQ(Line(4).substr(0, 8), "→"_sj
                                    "|Row 5");
    EXPECT_EQ(Line(0).substr(0, 8), "  |Row 1");
    FeedLast({Enter()});
    // Enter returns the row at view position 4, the fifth row.
    EXPECT_EQ(runResults, (std::vector<int>{*document.At(4)}));
}

TEST_F(OutlineTest, DownOnTheLastRowOfAFullWindowScrollsOneLineAndLeavesABlankLine)
{
    Flat(27);
    Open();
    ASSERT_EQ(outline->listLines, 27);
    Feed(std::vector<GETKEY>(26, Special(VK_DOWN)));
    EXPECT_EQ(Line(26).substr(0, 9), "→"_sj
                                     "|Row 27");
    Feed(Special(VK_DOWN));
    EXPECT_EQ(Line(0).substr(2, 6), "|Row 2");
    EXPECT_EQ(Line(25).substr(0, 9), "→"_sj
                                     "|Row 27");
    EXPECT_EQ(Line(26), std::string(80, ' '));
    // The wheel and the pages keep within the list's range.
    Feed({Char(23), Special(VK_NEXT), Special(VK_NEXT)});
    EXPECT_EQ(Line(0).substr(2, 6), "|Row 2");
    FeedLast({Enter()});
    // Enter returns the row at view position 26, Row 27.
    EXPECT_EQ(runResults, (std::vector<int>{*document.At(26)}));
}

TEST_F(OutlineTest, KeysAndCommandsThatEndTheOutline)
{
    Flat(3);
    struct Case {
        const char* name;
        GETKEY key;
        int result; // view position of the row, or -1
        bool closes;
    };
    // Each case opens a fresh outline on three rows, moves to view position 1 and ends the run
    // with one key or command.
    for (const Case& c : std::vector<Case>{{"Enter", Enter(), 1, false},
                                           {"pop-up jump 1075", CommandRecord(1075), 1, false},
                                           {"Esc", Esc(), -1, false},
                                           {"pop-up back 1076", CommandRecord(1076), -1, false},
                                           {"close request", CommandRecord(CMD_CLOSE_REQUEST), -1, true},
                                           {"input screen 2", CommandRecord(1126), 1, false}}) {
        SCOPED_TRACE(c.name);
        runResults.clear();
        // Resets the two document fields a case may set, so one case's result does not carry into
        // the next.
        document.closeRequested = 0;
        document.header.lastInputScreen = -1;
        Open();
        Feed(Special(VK_DOWN));
        FeedLast({c.key});
        // Closed before the checks, so the thread has finished writing its result.
        Close();
        ASSERT_EQ(runResults.size(), 1u);
        EXPECT_EQ(runResults[0], c.result < 0 ? -1 : *document.At(c.result));
        EXPECT_EQ(document.closeRequested.load(), c.closes ? 1 : 0);
        // Only command 1126 records an input screen, 2; every other case leaves -1.
        EXPECT_EQ(document.header.lastInputScreen, c.key.code == 1126 ? 2 : -1);
    }
}

TEST_F(OutlineTest, F9OffersTheAmountSetsAndAChoiceRedrawsTheList)
{
    const int top = Named(tree.Item(-1, 0), "A");
    const int item = tree.Item(top, 100);
    Finish();
    document.Row(item)->submittedAmount = Yen(90);
    Open();
    Feed(F(9));
    std::string shown;
    for (int row = 1; row <= kRows; ++row)
        shown += Row(row);
    EXPECT_NE(shown.find(" 表示金額の設定 "_sj), std::string::npos);
    EXPECT_NE(shown.find(" 提 出 見 積 金 額  "_sj), std::string::npos);
    // Two Downs and Enter in the F9 list pick the submitted-amount set.
    Feed({Special(VK_DOWN), Special(VK_DOWN), Enter()});
    EXPECT_EQ(Row(1, 54, 65), "提出見積金額"_sj);
    // The level-1 line starts at column 7, byte 6 of Line, and its amount sits 58 bytes further,
    // showing the item's 90.
    EXPECT_EQ(Line(1).substr(6 + 58, 13), "           90");
    FeedLast({Esc()});
}

// A byte that only appears as the second byte of a double-byte character does not match, and
// second names are not searched.
TEST_F(OutlineTest, SearchMatchesFirstNamesOnlyAtCharacterStarts)
{
    Named(tree.Item(-1, 0), "ABC");
    Named(tree.Item(-1, 0), "アイ"_sj); // 0x83 0x41 0x83 0x43: 'A' and 'C' as second bytes
    Named(tree.Item(-1, 0), "表"_sj);   // 0x95 0x5C: '\' as the second byte
    Named(tree.Item(-1, 0), "abc", "ABC");
    Named(tree.Item(-1, 0), "ＡＢＣ"_sj);
    Named(tree.Item(-1, 0), "xABx");
    Finish();
    // The outline is made without running it, so FindHits can be called on searchText directly.
    outline = std::make_unique<DispTreeManager>(*screen, &document);
    struct Case {
        const char* text;
        std::vector<int> hits;
    };
    for (const Case& c :
         std::vector<Case>{{"A", {0, 5}}, {"C", {0}}, {"\\", {}}, {"イ"_sj, {1}}, {"abc", {3}}, {"Ｂ"_sj, {4}}}) {
        SCOPED_TRACE(c.text);
        std::strcpy(outline->searchText, c.text);
        EXPECT_EQ(outline->FindHits(), static_cast<int>(c.hits.size()));
        EXPECT_EQ(outline->hits, c.hits);
    }
}

TEST_F(OutlineTest, ASearchLabelsTheHitKeysAndEscDropsIt)
{
    // Every tenth of 40 rows matches, at view positions 9, 19, 29 and 39.
    for (int i = 1; i <= 40; ++i)
        Named(tree.Item(-1, 0), i % 10 == 0 ? "Found here" : "Other");
    Finish();
    searchHost.Answer("Found");
    // Two runs, with the search asked before the first.
    Open({0, 0}, -1, true);
    ASSERT_TRUE(searched);
    const std::vector<SearchHost::Asked> asked = searchHost.AskedFor();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "検索文字列の入力"_sj);
    EXPECT_EQ(asked[0].size, 40);
    // All four matching rows are found before the outline is drawn.
    EXPECT_EQ(outline->hits, (std::vector<int>{9, 19, 29, 39}));
    EXPECT_EQ(document.searchHits.load(), 1);
    EXPECT_EQ(Bar(2), "↓一致"_sj);
    EXPECT_EQ(Bar(3), "↑一致"_sj);
    EXPECT_EQ(Row(1, 20, 36), "検索文字列: Found"_sj);
    // The first hit is in the upper half: the list starts at the top.
    EXPECT_EQ(Line(9).substr(0, 13), "→"_sj
                                     "|Found here");
    EXPECT_EQ(Line(0).substr(2, 6), "|Other");

    // The next hit is centred, 13 lines from the top.
    Feed(F(2));
    EXPECT_EQ(Line(13).substr(0, 13), "→"_sj
                                      "|Found here");
    EXPECT_EQ(outline->currentHit, 1);
    // Two F3s from hit 1 reach hit 0 and then beep without moving; four F2s from 0 reach 3 and
    // beep once at the last.
    Feed({F(3), F(3)});
    EXPECT_EQ(outline->currentHit, 0);
    EXPECT_EQ(Beeps(), 1u);
    Feed({F(2), F(2), F(2), F(2)});
    EXPECT_EQ(outline->currentHit, 3);
    EXPECT_EQ(Beeps(), 2u);

    // Esc drops the search: the next opening shows no hit labels.
    Feed(Esc());
    EXPECT_TRUE(outline->hits.empty());
    EXPECT_EQ(outline->searchText[0], '\0');
    EXPECT_EQ(Bar(2), "");
    EXPECT_EQ(Row(1, 20, 36), std::string(17, ' '));
    // With no search left, F2 and F3 each beep: two more.
    Feed({F(2), F(3)});
    EXPECT_EQ(Beeps(), 4u);
    // The final Esc ends the second run, and searchHits is 0 again.
    FeedLast({Esc()});
    EXPECT_EQ(document.searchHits.load(), 0);
}

TEST_F(OutlineTest, ANewSearchWithoutHitsOrCancelledKeepsTheOutlineWhereItWas)
{
    Flat(3);
    searchHost.Answer("nowhere");
    Open();
    // F1 asks a new search; nowhere matches nothing, so the hits stay empty, its text is shown and
    // one beep sounds.
    Feed(F(1));
    EXPECT_TRUE(outline->hits.empty());
    EXPECT_EQ(Row(1, 20, 38), "検索文字列: nowhere"_sj);
    EXPECT_EQ(Beeps(), 1u);
    // Cancelled: the search stays as it was.
    Feed(CommandRecord(1040));
    EXPECT_STREQ(outline->searchText, "nowhere");
    EXPECT_EQ(searchHost.AskedFor().size(), 2u);
    FeedLast({Esc()});
}

namespace {

// Adds a vendor master in its own temp folder and items carrying vendor codes.
class OutlineVendorTest : public OutlineTest {
protected:
    void LoadVendors(const char* lines)
    {
        sorvi::test::WriteWholeFile(BUNRUI::VendorFile(folder.Path(), folder.Path()), lines);
        vendors.Load(1, folder.Path(), folder.Path());
    }
    int VendorItem(int parent, const char* code, long long yen)
    {
        const int id = tree.Item(parent, yen);
        // Copies at most the field's size minus one bytes of the code.
        std::strncpy(document.Row(id)->bunruiCode, code, sizeof document.Row(id)->bunruiCode - 1);
        return id;
    }

    sorvi::test::TempFolder folder{"outline-vendors"};
    BUNRUI vendors;
};

} // namespace

TEST_F(OutlineVendorTest, AnEmptyVendorMasterWarns)
{
    LoadVendors("");
    Flat(2);
    Open();
    // F5 with an empty vendor master shows one box and nothing else.
    Feed(F(5));
    const auto boxes = services.boxes->Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "業者マスターが登録されていません."_sj);
    EXPECT_EQ(boxes[0].caption, "業者の検索"_sj);
    FeedLast({Esc()});
}

TEST_F(OutlineVendorTest, AKnownVendorListsItsRowsWithTheirAncestorsAndRecalculates)
{
    LoadVendors("V1,First vendor\nV2,Second vendor\n");
    const int top = Named(tree.Item(-1, 0), "Top");
    // V1 on one item under Top; V2 on one item under Top and one under Other.
    const int mine = VendorItem(top, "V1", 100);
    VendorItem(top, "V2", 200);
    const int other = Named(tree.Item(-1, 0), "Other");
    VendorItem(other, "V2", 300);
    Finish();
    Named(mine, "Mine");
    // An amount a recalculation puts right again.
    document.Row(top)->budgetAmount = Yen(1);

    Open();
    // An empty code, which names no vendor: no vendor line, nothing
    // recalculated.
    Feed(F(5));
    // Enter with nothing typed leaves the outline as it was.
    Feed(Enter());
    EXPECT_NE(Row(2, 1, 13), "業者集計表示:"_sj);
    EXPECT_EQ(document.Row(top)->budgetAmount, Yen(1));
    EXPECT_EQ(outline->vendorLineShown, 0);

    Feed(F(5));
    std::vector<GETKEY> typed = Chars("V1");
    typed.push_back(Enter());
    Feed(typed);
    EXPECT_EQ(Row(2, 1, 13), "業者集計表示:"_sj);
    EXPECT_NE(Row(2, 14, 40).find("V1 First vendor"), std::string::npos);
    // Only Top and its V1 child remain; Other and the V2 rows are left out, and the line after
    // them is blank.
    EXPECT_EQ(Line(0).substr(0, 6), "→"_sj
                                    "|Top");
    EXPECT_EQ(Line(1).substr(6, 5), "|Mine");
    EXPECT_EQ(Line(2), std::string(80, ' '));
    // Top's amount is now 100, its V1 item alone, not the 300 of both its items.
    EXPECT_EQ(document.Row(top)->budgetAmount, Yen(100));
    EXPECT_STREQ(document.vendorFilterCode, "V1");

    // Esc under the aggregation returns the cursor row.
    FeedLast({Special(VK_DOWN), Esc()});
    EXPECT_EQ(runResults, (std::vector<int>{mine}));
}

namespace {

// The editor of a window whose main window answers the search request.
class OutlineInTheEditorTest : public sorvi::editor::test::EditorTest {
protected:
    // The same screen replacement as OutlineTest, with site pointed at the new input and screen.
    void SetUp() override
    {
        EditorTest::SetUp();
        input.reset();
        screen = std::make_unique<WinManager>(nullptr, *surface, searchHost, 100, Rows, 8, 4);
        input = std::make_unique<sorvi::screen::FormKeyInput>(*screen, timer);
        site.input = input.get();
        site.screen = screen.get();
    }

    SearchHost searchHost;
};

} // namespace

TEST_F(OutlineInTheEditorTest, EnterOnASearchHitThreeLevelsDownOpensTheEditorAtThatRow)
{
    int a = -1, b = -1, c = -1, target = -1;
    // Items a, b and c nested three deep, the named target the second item under c, with one
    // level-0 item before and one after.
    const std::filesystem::path path = WriteEstimate("tree.qzDat", [&](KojiEstim& doc, TreeBuilder& tree) {
        tree.Item(-1, 1);
        a = tree.Add(-1, RowItem);
        b = tree.Add(a, RowItem);
        c = tree.Add(b, RowItem);
        tree.Item(c, 10);
        target = tree.Item(c, 11);
        doc.Row(target)->name.SetCut("Target row");
        tree.Item(-1, 2);
    });
    OpenEditor(path);
    searchHost.Answer("Target");
    // Command 1077 asks for the search once, with Target as the scripted answer, and the outline
    // opens showing its hits.
    Command(1077);
    ASSERT_EQ(searchHost.AskedFor().size(), 1u);
    EXPECT_EQ(Document().outlineShown.load(), 1);
    EXPECT_EQ(Document().searchHits.load(), 1);

    // Enter on the hit clears both flags and leaves the editor running three levels down, one per
    // ancestor.
    Feed(Char('\r'));
    ASSERT_TRUE(RoutineRunning());
    EXPECT_EQ(Document().outlineShown.load(), 0);
    EXPECT_EQ(Document().searchHits.load(), 0);
    EXPECT_EQ(Innermost().depth, 3);
    EXPECT_EQ(Innermost().parentRow, c);
    // levels[1] and levels[2] have parents a and b, the chain from the top down to the innermost
    // level under c.
    EXPECT_EQ(State().levels[2]->parentRow, b);
    EXPECT_EQ(State().levels[1]->parentRow, a);
    EXPECT_EQ(Document().currentRow.load(), target);
}
