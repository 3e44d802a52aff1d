// The item-master picker over an item-master file: the pop-up and its list
// lines, the keys, the marks, the rows stored in the clipboard and the copy
// file, the browsing position kept from one run (and one window) to the
// next, and item-master reloads while a picker runs.
#include "editor/ItemPickerShared.h"
#include "editor/SelectItemManager.h"
#include "estimate/masters/ItemMasterHolder.h"
#include "platform/Clipboard.h"
#include "platform/MemoryClipboard.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/screen/DocumentFixture.h"
#include "tests/support/TempFolder.h"

#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace sorvi::editor {
namespace {

using sorvi::estimate::test::TreeBuilder;
using sorvi::estimate::test::Yen;
using namespace sorvi::screen::test;
using sorvi::test::ScopedEnv;
using sorvi::test::TempFolder;

// Names of the fixture's rows.
const std::string kWork = "コンクリート工"_sj;
const std::string kReady = "生コンクリート"_sj;
const std::string kPump = "ポンプ打設"_sj;

class SelectItemManagerTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        INFORM settings = sorvi::estimate::test::DefaultSettings();
        settings.quantityDecimals = 2;
        settings.unitPriceDecimals = 0;
        sorvi::settings::SetInform(settings);
        sorvi::platform::SetClipboard(&clipboard);
        SharedItemPicker().ClearMarkedRows();
        SharedItemPicker().RequestReset();
        ASSERT_EQ(holder.Load(WriteMaster("items.qzItm", false)), 1);
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        sorvi::platform::SetClipboard(nullptr);
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
        SharedItemPicker().ClearMarkedRows();
        SharedItemPicker().Release();
    }

    // The item master: kWork (code 101) with kReady (1011, two sub-items,
    // one of them with its own) and kPump; an item without rows; a chain of
    // seven levels; with many, 40 level-0 rows more.
    std::filesystem::path WriteMaster(const std::string& name, bool many)
    {
        KojiEstim document;
        TreeBuilder tree(document);
        const auto set = [&](int id, const char* code, const std::string& caption, const char* name2 = "") {
            KojiEstim_Tag* row = document.Row(id);
            std::strncpy(row->itemCode, code, sizeof row->itemCode - 1);
            row->name.SetCut(caption.c_str());
            row->name2.SetCut(name2);
            return id;
        };
        const int work = set(tree.Add(-1, RowItem), "101", kWork);
        const int ready = set(tree.Add(work, RowItem), "1011", kReady, "21-8-25");
        document.Row(ready)->breakdownQuantity = Yen(2);
        std::strncpy(document.Row(ready)->unit, "m3", sizeof document.Row(ready)->unit - 1);
        const int sub = set(tree.Add(ready, RowItem), "1", "sub-a");
        set(tree.Add(sub, RowItem), "1", "sub-a-1");
        set(tree.Add(ready, RowItem), "2", "sub-b");
        const int pump = set(tree.Add(work, RowItem), "1012", kPump, "second name running past byte 57");
        KojiEstim_Tag* row = document.Row(pump);
        row->standardQuantity = row->budgetQuantity = row->submittedQuantity = fixed::FromUnits(25) / 2;
        row->standardUnitPrice = Yen(12345);
        row->budgetUnitPrice = Yen(11000);
        std::strncpy(row->unit, "m3", sizeof row->unit - 1);
        set(tree.Add(-1, RowItem), "102", "empty");
        int parent = set(tree.Add(-1, RowItem), "103", "deep-0");
        for (int level = 1; level <= 6; ++level)
            parent = set(tree.Add(parent, RowItem), "9", "deep-" + std::to_string(level));
        for (int k = 0; many && k < 40; ++k)
            set(tree.Add(-1, RowItem), "200", "more-" + std::to_string(k));
        tree.Finish();
        const std::filesystem::path path = temp.Path() / name;
        EXPECT_EQ(document.Save(path), 1);
        return path;
    }

    // Runs pickers on the document thread, one after the other, until the
    // close request; the results of the runs are kept.
    void StartPicker()
    {
        Start([this](WinManager& s) {
            do {
                SelectItemManager picker(s);
                const bool stored = picker.Run();
                const std::lock_guard lock(mutex);
                results.push_back(stored);
            } while (s.Command != CMD_CLOSE_REQUEST);
        });
    }
    std::vector<bool> Results()
    {
        const std::lock_guard lock(mutex);
        return results;
    }

    // 1-based screen row and column where text starts; {0, 0} when absent.
    std::pair<int, int> Find(const std::string& wanted) const
    {
        for (int r = 1; r <= screen->TextYLength; ++r) {
            const std::string line = Row(r);
            const std::size_t at = line.find(wanted);
            if (at != std::string::npos)
                return {r, static_cast<int>(at) + 1};
        }
        return {0, 0};
    }
    // The pop-up's top line and left column.
    std::pair<int, int> Top() const
    {
        const auto [row, column] = Find("<<項目マスター選択>>"_sj);
        return {row, column - 11};
    }
    // The list line of the pop-up that shows text, 97 bytes.
    std::string LineWith(const std::string& wanted) const
    {
        const auto [row, column] = Find(wanted);
        if (row == 0)
            return {};
        return Row(row, Top().second, Top().second + 96);
    }
    // The 0-based list line the cursor is on (drawn in colours 0 on 7).
    int CursorLine(int firstListRow) const
    {
        for (int r = firstListRow; r <= screen->TextYLength; ++r)
            if (Fore(Top().second + 2, r) == 0 && Back(Top().second + 2, r) == 7)
                return r - firstListRow;
        return -1;
    }
    static GETKEY Key(int virtualKey) { return Special(virtualKey); }
    static GETKEY F(int n) { return Special(VK_F1 + n - 1); }
    std::string MessageLine() const { return Row(screen->MessageLine); }

    // The rows the copy file holds: name and level of each row line.
    std::vector<std::pair<std::string, int>> StoredRows() const
    {
        std::ifstream in(data.Path() / "EstimTempData.txt", std::ios::binary);
        std::vector<std::pair<std::string, int>> rows;
        std::string line;
        while (std::getline(in, line) && line.rfind("ItemName", 0) != 0 && line.find('\t') != std::string::npos) {
            std::vector<std::string> fields;
            std::size_t from = 0;
            for (std::size_t tab = 0; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
                fields.push_back(line.substr(from, tab - from));
            rows.emplace_back(fields.at(3), std::stoi(fields.at(0)));
        }
        return rows;
    }

    TempFolder temp{"picker"};
    TempFolder data{"picker-data"};
    ScopedEnv home{"SORVIMAX_HOME", data.Path().c_str()};
    sorvi::platform::MemoryClipboard clipboard;
    ItemMasterHolder holder;
    std::mutex mutex;
    std::vector<bool> results;
};

TEST_F(SelectItemManagerTest, ThePopUpShowsItsCaptionsTheLevelAndTheLinesInTheirColumns)
{
    StartPicker();
    const auto [top, left] = Top();
    ASSERT_NE(top, 0);

    EXPECT_EQ(Row(top, left + 63, left + 67), "数 量"_sj);
    EXPECT_EQ(Row(top, left + 69, left + 72), "単位"_sj);
    EXPECT_EQ(Row(top, left + 75, left + 96), "基準見積単価(実行単価)"_sj);
    EXPECT_EQ(Fore(left + 11, top), 7);
    EXPECT_NE(MessageLine().find("項目マスタをSPACEキーで選択してください."_sj), std::string::npos);
    // The level-0 rows, the cursor on the first.
    EXPECT_EQ(Row(top + 1, left, left + 8), "     101 ");
    EXPECT_EQ(Find(kWork).first, top + 1);
    EXPECT_EQ(CursorLine(top + 1), 0);

    // One level down: the breadcrumb line, then the rows of kWork.
    Feed(F(1));
    EXPECT_EQ(Row(top + 1, left, left + 6), "   101 ");
    const std::string line = LineWith(kPump);
    ASSERT_EQ(line.size(), 97U);
    EXPECT_EQ(line.substr(0, 9), "    1012 ");
    EXPECT_EQ(line.substr(9, kPump.size()), kPump);
    EXPECT_EQ(line.substr(9 + kPump.size(), 35 - 9 - kPump.size()), std::string(35 - 9 - kPump.size(), ' '));
    EXPECT_EQ(line.substr(35, 24), "second name running pa  ");
    EXPECT_EQ(line.substr(59, 9), "    12.50");
    EXPECT_EQ(line.substr(69, 4), "m3  ");
    EXPECT_EQ(line.substr(74, 23), "        12345(   11000)");
    EXPECT_EQ(CursorLine(top + 2), 0);

    // A breakdown sheet in the breadcrumb shows its quantity and unit.
    Feed(F(1));
    const std::string crumb = Row(top + 2, left, left + 96);
    EXPECT_EQ(crumb.substr(0, 9), "    1011 ");
    EXPECT_EQ(crumb.substr(37, 7), "21-8-25");
    EXPECT_EQ(crumb.substr(50, 21), "      代価数量=2   m3"_sj) << crumb;
}

TEST_F(SelectItemManagerTest, APopUpIsNinetySevenWideAndAtMostTwentyThreeHigh)
{
    struct Case {
        int rows;
        int height;
    };
    for (const Case c : {Case{30, 23}, Case{40, 23}, Case{20, 14}}) {
        MakeScreen(100, c.rows);
        SelectItemManager picker(*screen);
        EXPECT_EQ(picker.popupWidth + 2, 97) << c.rows;
        EXPECT_EQ(picker.popupHeight, c.height) << c.rows;
    }
}

TEST_F(SelectItemManagerTest, AnEmptyLevelTakesNoMarkNoStepDownAndEnterStoresNothing)
{
    StartPicker();
    Feed({Key(VK_DOWN), F(1)});
    EXPECT_NE(MessageLine().find("対象データはありません."_sj), std::string::npos);
    EXPECT_EQ(MessageLine().find("してください"_sj), std::string::npos);
    Feed({Char(' '), F(1)});
    EXPECT_EQ(SharedItemPicker().markedRows.Used, 0);
    EXPECT_EQ(Row(Top().first + 1, Top().second, Top().second + 6), "   102 ");
    Feed(Char(13));
    EXPECT_EQ(Results(), std::vector<bool>{false});
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "EstimTempData.txt"));
}

TEST_F(SelectItemManagerTest, TheSeventhLevelIsTheDeepestAndNeighboursEndAtTheEnds)
{
    StartPicker();
    Feed({Key(VK_DOWN), Key(VK_DOWN)});
    for (int k = 0; k < 6; ++k)
        Feed(F(1));
    EXPECT_TRUE(services.boxes->Shown().empty());
    Feed(F(1));
    ASSERT_EQ(services.boxes->Shown().size(), 1U);
    EXPECT_EQ(services.boxes->Shown()[0].text, "これ以上深く入れません."_sj);
    EXPECT_EQ(services.boxes->Shown()[0].caption, "見積書の下層へ移動"_sj);

    // Into kWork's first child; F4 there and F3 on the last beep.
    SharedItemPicker().RequestReset();
    Feed(Char(27)); // the next run opens at the top
    Feed({F(1), F(1)});
    EXPECT_NE(Find("1011 "_sj + kReady).first, 0);
    const std::size_t beeps = services.beeper->Beeps().size();
    Feed(F(4));
    EXPECT_EQ(services.beeper->Beeps().size(), beeps + 1);
    Feed(F(3)); // to kPump's level (empty)
    EXPECT_NE(Find("1012 "_sj + kPump).first, 0);
    EXPECT_EQ(Find("1011 "_sj + kReady).first, 0);
    Feed(F(3));
    EXPECT_EQ(services.beeper->Beeps().size(), beeps + 2);
    EXPECT_NE(Find("1012 "_sj + kPump).first, 0);
}

TEST_F(SelectItemManagerTest, EnterWithoutMarksStoresTheCursorRowWithItsSubItems)
{
    StartPicker();
    Feed({F(1), Char(13)});
    EXPECT_EQ(Results(), std::vector<bool>{true});

    const std::vector<std::pair<std::string, int>> expected = {{kReady, 1}, {"sub-a", 2}, {"sub-a-1", 3}, {"sub-b", 2}};
    EXPECT_EQ(StoredRows(), expected);
    ASSERT_TRUE(clipboard.Open());
    EXPECT_TRUE(clipboard.HasFormat(clipboard.RegisterFormat("SorviEstimData")));
    clipboard.Close();
    // Nothing but the copy file is left in the data folder.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(SelectItemManagerTest, SubItemsComeOnlyFromBelowTheLevelOfTheFirstMark)
{
    StartPicker();
    // kReady on level 1 first, then up and deep-0 on level 0: deep-0 goes
    // without its level-1 child, kReady with its sub-items.
    Feed({F(1), Char(' '), F(2), Key(VK_DOWN), Key(VK_DOWN), Char(' ')});
    Feed(Char(13));
    const std::vector<std::pair<std::string, int>> expected = {
        {kReady, 1}, {"sub-a", 2}, {"sub-a-1", 3}, {"sub-b", 2}, {"deep-0", 0}};
    EXPECT_EQ(StoredRows(), expected);

    // Rows of different parents all go, in the order of the tree:
    SharedItemPicker().ClearMarkedRows();
    Feed({Key(VK_DOWN), Key(VK_DOWN), F(1), F(1), Char(' '), F(2), F(2), Key(VK_UP), Key(VK_UP), F(1), Char(' ')});
    Feed(Char(13));
    // deep-2 (level 2) marked first: kReady goes without its level-2 rows.
    const std::vector<std::pair<std::string, int>> parents = {{kReady, 1},   {"deep-2", 2}, {"deep-3", 3},
                                                              {"deep-4", 4}, {"deep-5", 5}, {"deep-6", 6}};
    EXPECT_EQ(StoredRows(), parents);

    // With sub-items forbidden only the marked rows go.
    INFORM settings = sorvi::settings::CurrentInform();
    settings.noSubItems = 1;
    sorvi::settings::SetInform(settings);
    SharedItemPicker().ClearMarkedRows();
    Feed(Char(13));
    EXPECT_EQ(StoredRows().size(), 1U);
}

TEST_F(SelectItemManagerTest, SpaceMarksAndUnmarksUpToTheLimit)
{
    StartPicker();
    const auto [top, left] = Top();
    Feed(Char(' '));
    EXPECT_EQ(Row(top + 1, left, left), "*");
    EXPECT_EQ(CursorLine(top + 1), 1);
    Feed({Key(VK_UP), Char(' ')});
    EXPECT_EQ(Row(top + 1, left, left), " ");
    EXPECT_EQ(SharedItemPicker().markedRows.Used, 0);
    // Space on the last row marks it and the cursor stays there.
    Feed({Key(VK_DOWN), Key(VK_DOWN), Char(' ')});
    EXPECT_EQ(Row(top + 3, left, left), "*");
    EXPECT_EQ(CursorLine(top + 1), 2);

    // With the list full Space only moves down.
    {
        ItemPickerShared& shared = SharedItemPicker();
        const std::lock_guard lock(shared.mutex);
        while (shared.markedRows.Used < ItemPickerShared::kMaxMarkedRows)
            shared.markedRows.Append(100000 + shared.markedRows.Used);
    }
    Feed({Key(VK_UP), Key(VK_UP), Char(' ')});
    EXPECT_EQ(Row(top + 1, left, left), " ");
    EXPECT_EQ(CursorLine(top + 1), 1);
    EXPECT_EQ(SharedItemPicker().markedRows.Used, ItemPickerShared::kMaxMarkedRows);
}

TEST_F(SelectItemManagerTest, PagesWheelAndScrollBarMoveTheListAndOnlyChangedLinesAreDrawn)
{
    ASSERT_EQ(holder.Load(WriteMaster("many.qzItm", true)), 1);
    StartPicker();
    const auto [top, left] = Top();
    const int lines = 23 - 1; // list lines at the top level
    const auto firstRow = [&]() { return Row(top + 1, left, left + 40); };
    const std::string first = firstRow();

    // The cursor moves: the old and the new cursor lines are drawn.
    surface->Forget();
    Feed(Key(VK_DOWN));
    std::set<int> drawn;
    for (const auto& call : surface->CallsOf(sorvi::screen::SurfaceCall::Kind::Text))
        drawn.insert(call.y);
    EXPECT_EQ(drawn.size(), 2U);

    // 43 rows in 22 lines: the last page, with one blank line below.
    Feed(Key(VK_NEXT));
    EXPECT_NE(firstRow().find("more-19"), std::string::npos) << firstRow();
    Feed(Key(VK_NEXT));
    EXPECT_NE(firstRow().find("more-19"), std::string::npos) << firstRow();
    EXPECT_EQ(Row(top + lines, left, left + 10), std::string(11, ' '));
    Feed(Key(VK_PRIOR));
    Feed(Key(VK_PRIOR));
    EXPECT_EQ(firstRow(), first);
    Feed(Char(26)); // wheel down
    EXPECT_NE(firstRow().find("empty"), std::string::npos) << firstRow();
    Feed(Char(23)); // wheel up
    EXPECT_EQ(firstRow(), first);
    Feed(CommandRecord(CMD_VSCROLL, 0, 3));
    EXPECT_NE(firstRow().find("more-0"), std::string::npos) << firstRow();
    // A click on the fifth list line puts the cursor there.
    Feed(CommandRecord(CMD_MOUSE_CLICK, (left + 5) * screen->CharWidth, (top + 4) * screen->LineHeight + 2));
    EXPECT_EQ(CursorLine(top + 1), 4);
}

TEST_F(SelectItemManagerTest, EscAndTheClosingCommandsEndTheRunStoringNothing)
{
    StartPicker();
    for (const GETKEY key : {Char(27), CommandRecord(1053), CommandRecord(CMD_DEACTIVATE)}) {
        EXPECT_TRUE(SharedItemPicker().Open()); // set while the keys are read
        Feed(key);
    }
    EXPECT_EQ(Results(), (std::vector<bool>{false, false, false}));
    Close();
    EXPECT_EQ(Results(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(SelectItemManagerTest, AnotherWindowsPickerReopensTheLevelAndTheCursorLeft)
{
    StartPicker();
    Feed({F(1), Key(VK_DOWN), Char(27)});
    // The next run (a new picker object, as another window has) opens there.
    const auto [top, left] = Top();
    EXPECT_EQ(Row(top + 1, left, left + 6), "   101 ");
    EXPECT_EQ(CursorLine(top + 2), 1);
    EXPECT_NE(LineWith(kPump).size(), 0U);
    // Back up: the cursor on the row left.
    Feed(F(2));
    EXPECT_EQ(CursorLine(top + 1), 0);
}

TEST_F(SelectItemManagerTest, AReloadWhileAPickerRunsLeavesItItsItemMasterAndResetsTheNextOpening)
{
    StartPicker();
    Feed({F(1), Key(VK_DOWN)});
    // The user-interface thread loads another item master and asks for the
    // reset; the running picker keeps browsing the one it took.
    ASSERT_EQ(holder.Load(WriteMaster("other.qzItm", true)), 1);
    SelectItemManager(*screen).Reset();
    Feed(F(2));
    EXPECT_EQ(Find("more-").first, 0);
    Feed({F(1), Key(VK_DOWN)});
    EXPECT_NE(LineWith(kPump).size(), 0U);
    Feed(Char(13));
    EXPECT_EQ(StoredRows(), (std::vector<std::pair<std::string, int>>{{kPump, 1}}));
    // The next opening starts at the top of the new item master.
    const auto [top, left] = Top();
    EXPECT_EQ(CursorLine(top + 1), 0);
    EXPECT_EQ(Row(top + 1, left, left + 8), "     101 ");
    Feed(Key(VK_NEXT));
    EXPECT_NE(Find("more-").first, 0);
}

TEST_F(SelectItemManagerTest, AResetAskedWhileAPickerRunsWaitsForTheNextOpening)
{
    StartPicker();
    Feed({F(1), Key(VK_DOWN)});
    SelectItemManager(*screen).Reset();
    Feed(Key(VK_UP));
    const auto [top, left] = Top();
    EXPECT_EQ(Row(top + 1, left, left + 6), "   101 ");
    EXPECT_EQ(CursorLine(top + 2), 0);
    Feed(Char(27));
    EXPECT_EQ(Row(top + 1, left, left + 8), "     101 ");
    EXPECT_EQ(CursorLine(top + 1), 0);
}

// The user-interface thread reloads the item master and asks for resets
// while a picker on the document thread pages and marks.
TEST_F(SelectItemManagerTest, ReloadsUnderARunningPickerNeitherRaceNorFreeItsRows)
{
    const std::filesystem::path many = WriteMaster("many.qzItm", true);
    const std::filesystem::path few = WriteMaster("few.qzItm", false);
    StartPicker();
    std::atomic<bool> stop{false};
    std::thread gui([&] {
        for (int k = 0; k < 200; ++k) {
            (void)holder.Load(k % 2 == 0 ? many : few);
            SelectItemManager(*screen).Reset();
        }
        stop = true;
    });
    while (!stop) {
        Feed({Key(VK_NEXT), Char(' '), Key(VK_DOWN), Char(' '), Key(VK_PRIOR), F(1), F(2)});
        Feed({Char(27)});
    }
    gui.join();
    Feed({Char(27)});
    // The top level with the cursor on its first row; the marks stay (the
    // command that opens a picker empties them).
    const auto [top, left] = Top();
    EXPECT_EQ(CursorLine(top + 1), 0);
    EXPECT_EQ(Row(top + 1, left + 1, left + 8), "    101 ");
}

} // namespace
} // namespace sorvi::editor
