// The outline and the search as commands of a window's editor, with a
// scripted outline in place of the window's own: the jump to the row it
// returns ends every level and restarts the routine down to that row
// without loading the file again; no row redraws the level as it was; a
// close request inside the outline ends the routine.
#include "tests/editor/EditorHarness.h"

#include "editor/DispTreeManager.h"
#include "editor/KojiEstimISM.h"
#include "estimate/masters/Bunrui.h"

#include <cstring>

namespace sorvi::editor::test {
namespace {

namespace fs = std::filesystem;

// Answers with the row it is given, after drawing over the screen and
// listing the whole tree as the real outline does; records how it was run.
class ScriptedOutline final : public DispTreeManager {
public:
    using DispTreeManager::DispTreeManager;

    struct RunCall {
        int amountKind;
        int startRow;
        int outlineShown;
    };

    int Run(int kind, int startRow) override
    {
        runs.push_back({kind, startRow, document->outlineShown.load()});
        Screen->ClearBuffers();
        Screen->PutText(2, 1, "OUTLINE");
        document->BuildTreeOrder(1, 0);
        if (vendor != nullptr) // the outline's vendor totals
            document->SetVendorFilter(vendor);
        if (closeInside)
            document->closeRequested = 1;
        return answer;
    }
    bool AskSearchText(bool rebuild) override
    {
        asks.push_back(rebuild);
        return textGiven;
    }

    int answer = -1;
    bool textGiven = true;
    bool closeInside = false;
    const char* vendor = nullptr;
    std::vector<RunCall> runs;
    std::vector<bool> asks;
};

class OutlineJumpTest : public EditorTest {
protected:
    void TearDown() override
    {
        EditorTest::TearDown();
        outline.reset();
    }

    // Opens the estimate with a group A, its group B, its group C with the
    // rows D, E, F, and two rows after A; the scripted outline replaces the
    // window's own.
    void OpenTree()
    {
        const fs::path path = WriteEstimate("tree.qzDat", [this](KojiEstim&, TreeBuilder& tree) {
            tree.Item(-1, 1);
            a = tree.Add(-1, RowItem);
            b = tree.Add(a, RowItem);
            c = tree.Add(b, RowItem);
            for (int i = 0; i < 3; ++i)
                leaves[i] = tree.Item(c, 10 + i);
            tree.Item(-1, 2);
            tree.Item(-1, 3);
        });
        OpenEditor(path);
        outline = std::make_unique<ScriptedOutline>(*screen, &Document());
        State().outline = outline.get();
    }
    int CursorIndex() const
    {
        int top = 0, field = 0, slot = 0;
        Innermost().CurrentScreen()->grid->GetPosition(top, field, slot);
        return top + slot;
    }
    std::vector<std::string> ScreenRows() const
    {
        std::vector<std::string> rows;
        for (int line = 1; line <= Rows; ++line)
            rows.push_back(Row(line));
        return rows;
    }

    int a = -1, b = -1, c = -1;
    int leaves[3] = {-1, -1, -1};
    std::unique_ptr<ScriptedOutline> outline;
};

TEST_F(OutlineJumpTest, ARowThreeLevelsDownIsReachedByRestartingWithoutLoadingAgain)
{
    OpenTree();
    Feed(Key(VK_DOWN));
    Feed(F(1)); // into A, to show that every level ends
    ASSERT_EQ(Innermost().depth, 1);
    KojiEstim* const document = &Document();
    document->Row(leaves[0])->name.SetCut("in memory");
    outline->answer = leaves[1];
    Command(1039);

    ASSERT_EQ(outline->runs.size(), 1u);
    EXPECT_EQ(outline->runs[0].amountKind, 0);
    EXPECT_EQ(outline->runs[0].startRow, b); // the cursor row
    EXPECT_EQ(outline->runs[0].outlineShown, 1);
    EXPECT_EQ(document->outlineShown, 0);
    ASSERT_TRUE(RoutineRunning());
    EXPECT_EQ(&Document(), document);
    EXPECT_STREQ(Document().Row(leaves[0])->name, "in memory");
    EXPECT_EQ(Innermost().depth, 3);
    EXPECT_EQ(Innermost().parentRow, c);
    EXPECT_EQ(State().levels[2]->parentRow, b);
    EXPECT_EQ(State().levels[1]->parentRow, a);
    EXPECT_EQ(CursorIndex(), 1);
    EXPECT_EQ(Document().currentRow, leaves[1]);
    EXPECT_EQ(Document().restartEditor, 0);
    EXPECT_EQ(State().leaveAll, 0);
    EXPECT_EQ(State().keepCursorMemory, 1);
}

TEST_F(OutlineJumpTest, NoRowRedrawsTheLevelAsItWas)
{
    OpenTree();
    Feed(Key(VK_DOWN));
    Feed(Key(VK_DOWN));
    const std::vector<std::string> before = ScreenRows();
    const std::vector<int> view(Document().Items, Document().Items + Document().Used);
    Command(1039);
    ASSERT_EQ(outline->runs.size(), 1u);
    EXPECT_EQ(ScreenRows(), before);
    EXPECT_EQ(std::vector<int>(Document().Items, Document().Items + Document().Used), view);
    EXPECT_EQ(CursorIndex(), 2);
    EXPECT_EQ(Innermost().depth, 0);
    EXPECT_EQ(Document().outlineShown, 0);
}

TEST_F(OutlineJumpTest, ACloseRequestInsideTheOutlineEndsTheRoutine)
{
    OpenTree();
    outline->closeInside = true;
    FeedLast({CommandRecord(1039)});
    EXPECT_FALSE(RoutineRunning());
    EXPECT_EQ(window->Slot()->estim, nullptr);
}

TEST_F(OutlineJumpTest, TheSearchAsksForItsTextFirstAndStartsFromTheFirstHit)
{
    OpenTree();
    for (int id : {1077, 1040}) { // the outline's own search request runs as the search
        SCOPED_TRACE(id);
        outline->runs.clear();
        outline->asks.clear();
        outline->textGiven = false;
        Command(id);
        EXPECT_EQ(outline->asks, std::vector<bool>{true});
        EXPECT_TRUE(outline->runs.empty());

        outline->textGiven = true;
        outline->answer = leaves[2];
        Command(id);
        ASSERT_EQ(outline->runs.size(), 1u);
        EXPECT_EQ(outline->runs[0].startRow, -1);
        EXPECT_EQ(Innermost().depth, 3);
        EXPECT_EQ(CursorIndex(), 2);
        Feed(F(2));
        Feed(F(2));
        Feed(F(2));
        ASSERT_EQ(Innermost().depth, 0);
    }
}

TEST_F(OutlineJumpTest, VendorTotalsChosenInTheOutlineBelowTheTopRestartAtTheTop)
{
    TempFolder folder{"vendors"};
    sorvi::test::WriteWholeFile(BUNRUI::VendorFile(folder.Path(), folder.Path()), "V1,Vendor one\nV2,Vendor two\n");
    BUNRUI vendors;
    vendors.Load(1, folder.Path(), folder.Path());
    int group = -1, kept = -1;
    const fs::path path = WriteEstimate("vendors.qzDat", [&](KojiEstim& document, TreeBuilder& tree) {
        const auto item = [&](int parent, long long yen, const char* code) {
            const int id = tree.Item(parent, yen);
            std::strcpy(document.Row(id)->bunruiCode, code);
            return id;
        };
        item(-1, 1, "V2");
        group = tree.Add(-1, RowItem);
        item(group, 10, "V1");
        item(group, 20, "V2");
        kept = item(-1, 300, "V1");
    });
    OpenEditor(path);
    outline = std::make_unique<ScriptedOutline>(*screen, &Document());
    State().outline = outline.get();
    Feed(Key(VK_DOWN));
    Feed(F(1));
    ASSERT_EQ(Innermost().depth, 1);
    outline->vendor = "V1";
    Command(1039);

    ASSERT_TRUE(RoutineRunning());
    EXPECT_EQ(Innermost().depth, 0);
    EXPECT_STREQ(Innermost().vendorCode, "V1");
    EXPECT_STREQ(Document().vendorFilterCode, "V1");
    EXPECT_EQ(std::vector<int>(Document().Items, Document().Items + Document().Used), (std::vector<int>{group, kept}));
    EXPECT_EQ(Document().header.budgetTotal, Yen(310));
    EXPECT_EQ(CursorIndex(), 0);
    EXPECT_EQ(Document().restartEditor, 0);
}

} // namespace
} // namespace sorvi::editor::test
