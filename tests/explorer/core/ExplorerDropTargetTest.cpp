// Files dragged over and dropped on the explorer, with the fake tree (rows
// 20 pixels high) and a clock moved by hand: the scroll bands and their
// wait, the hover that expands, the answers, the drop mark, the effects and
// where a drop puts the files.
#include "explorer/core/ExplorerDropTarget.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace sorvi::explorer;
using namespace std::chrono_literals;
using sorvi::explorer::test::FakeFolderTree;
using sorvi::explorer::test::ManualClock;

// The list stands beside the tree: its points are those of the tree moved
// 300 pixels to the left.
DragPlace InTree(int x, int y)
{
    // The last two values are the list's width and height: the list test finds its far corner
    // (400, 300) inside and x 401 outside.
    return {{x, y}, {x - 300, y}, 400, 300};
}
DragPlace InList(int x, int y)
{
    return {{x + 300, y}, {x, y}, 400, 300};
}

class ExplorerDropTargetTest : public sorvi::test::SettingsTestEnvironment {
protected:
    // Seven lines are shown from the top: a, b, b1, b2, b21, c, d. The c1 line stays hidden under
    // the collapsed c, and at 20 pixels a line the first five fill the height.
    ExplorerDropTargetTest()
    {
        // a, b (expanded: b1, b2 (expanded: b21)), c (collapsed: c1), d
        for (const char* top : {"a", "b", "c", "d"})
            tree.AddNode(Made(root_ / top), {}, std::string(top) == "b");
        tree.AddNode(Made(root_ / "b" / "b1"), root_ / "b");
        tree.AddNode(Made(root_ / "b" / "b2"), root_ / "b", true);
        tree.AddNode(Made(root_ / "b" / "b2" / "b21"), root_ / "b" / "b2");
        tree.AddNode(Made(root_ / "c" / "c1"), root_ / "c");
        tree.SetFirstVisibleQuietly(root_ / "a");
        tree.height = 100; // five lines
        // Forwards each change of the fake tree to the logic, so picking a folder relists it.
        tree.changed = [this] { logic.FolderView1Change(true, true); };
    }

    sorvi::platform::ScopedRecordingServices services;
    FakeFolderTree tree;
    ManualClock clock;
    SelectEstimFileLogic logic{tree};
    // Declared after the logic, tree and clock it refers to, so those are built before it and
    // outlive it.
    ExplorerDropTarget target{logic, tree, clock};
};

TEST_F(ExplorerDropTargetTest, TheAnswersAndTheBandsBoundsIncluded)
{
    // The answer is 0 where nothing can drop, 1 over a drop place and 2 in a scroll band. The
    // second argument marks files dragged from the list itself, which the tree takes either way.
    EXPECT_EQ(target.OnDragOver(InTree(-1, 50), true), 0) << "outside both";
    EXPECT_EQ(target.OnDragOver(InTree(100, 50), false), 1);
    const struct {
        int y;
        int answer;
    } cases[] = {{0, 2}, {11, 2}, {12, 1}, {88, 1}, {89, 2}, {100, 2}, {101, 0}};
    for (const auto& c : cases) {
        // Each case begins after a leave, as a fresh drag.
        target.OnDragLeave();
        EXPECT_EQ(target.OnDragOver(InTree(200, c.y), true), c.answer) << "y " << c.y;
    }
    // The tree reaches from x 0 to its width of 200, both counted.
    EXPECT_EQ(target.OnDragOver(InTree(0, 50), true), 1) << "x 0 is inside";
    EXPECT_EQ(target.OnDragOver(InTree(200, 50), true), 1) << "x = width is inside";
}

TEST_F(ExplorerDropTargetTest, TheListTakesFilesOnlyFromOtherWindows)
{
    EXPECT_EQ(target.OnDragOver(InList(10, 10), false), 1);
    EXPECT_EQ(target.OnDragOver(InList(10, 10), true), 0) << "files dragged from the list itself";
    EXPECT_EQ(target.OnDragOver(InList(400, 300), false), 1) << "the list's far corner";
    EXPECT_EQ(target.OnDragOver(InList(401, 300), false), 0);
    EXPECT_EQ(target.OnDragOver(InTree(10, 50), true), 1) << "they go to the tree";
}

TEST_F(ExplorerDropTargetTest, TheTreeScrollsOneLineAfterMoreThan50ms)
{
    // The first call in the bottom band only starts the wait, and exactly 50ms later is not yet
    // more than 50.
    target.OnDragOver(InTree(50, 95), true);
    clock.now += 50ms;
    target.OnDragOver(InTree(50, 95), true);
    EXPECT_EQ(tree.scrolls, 0);
    clock.now += 1ms;
    target.OnDragOver(InTree(50, 95), true);
    // At 51ms one line scrolls: the top line goes from a to b.
    EXPECT_EQ(tree.scrolls, 1);
    EXPECT_EQ(tree.FirstVisible(), root_ / "b");
    // The wait starts again after each line.
    clock.now += 1ms;
    target.OnDragOver(InTree(50, 95), true);
    EXPECT_EQ(tree.scrolls, 1);
    // Leaving the band stops the wait.
    clock.now += 40ms;
    target.OnDragOver(InTree(50, 50), true);
    clock.now += 40ms;
    // The pointer is back in the band after 80ms, but the wait began again when it returned, so
    // nothing scrolls.
    target.OnDragOver(InTree(50, 95), true);
    EXPECT_EQ(tree.scrolls, 1);
}

TEST_F(ExplorerDropTargetTest, ScrollingUpLandsOnTheLastShownDescendantOfTheSiblingAbove)
{
    const auto scrollUp = [this] {
        target.OnDragOver(InTree(50, 5), true);
        // 51ms puts the second call more than 50ms after the first, so each call of scrollUp moves
        // one line.
        clock.now += 51ms;
        target.OnDragOver(InTree(50, 5), true);
        clock.now += 1ms;
    };
    // Above c the shown lines are a, b, b1, b2, b21, so each step up must land on the line just
    // above, even inside the subtree of b.
    tree.SetFirstVisibleQuietly(root_ / "c");
    scrollUp();
    EXPECT_EQ(tree.FirstVisible(), root_ / "b" / "b2" / "b21");
    scrollUp();
    EXPECT_EQ(tree.FirstVisible(), root_ / "b" / "b2") << "no sibling above: the parent";
    scrollUp();
    EXPECT_EQ(tree.FirstVisible(), root_ / "b" / "b1");
    scrollUp();
    EXPECT_EQ(tree.FirstVisible(), root_ / "b");
    scrollUp();
    EXPECT_EQ(tree.FirstVisible(), root_ / "a");
    scrollUp();
    EXPECT_EQ(tree.FirstVisible(), root_ / "a") << "nothing above the first";
}

TEST_F(ExplorerDropTargetTest, RestingASecondOnACollapsedFolderExpandsIt)
{
    // Lines: a b b1 b2 b21 | c is on the sixth; scroll it into view first.
    tree.SetFirstVisibleQuietly(root_ / "b2");
    // With b2 on top the shown lines are b2, b21, c, d.
    tree.SetFirstVisibleQuietly(root_ / "b" / "b2");
    // Rows are 20 pixels high, so y 45 falls on the third shown line (40 to 59), which puts c
    // under the pointer.
    const DragPlace overC = InTree(50, 45); // b2, b21, c
    target.OnDragOver(overC, true);
    EXPECT_EQ(tree.DropHighlight(), root_ / "c");
    EXPECT_EQ(target.Highlighted(), root_ / "c");
    // At 999ms c is still collapsed. It expands once the rest reaches 1000ms, so exactly a second
    // is enough.
    clock.now += 999ms;
    target.OnDragOver(overC, true);
    EXPECT_FALSE(tree.IsExpanded(root_ / "c"));
    clock.now += 1ms;
    target.OnDragOver(overC, true);
    EXPECT_TRUE(tree.IsExpanded(root_ / "c"));

    // Another folder starts the wait again; one without children is never
    // expanded.
    const DragPlace overB21 = InTree(50, 25);
    // y 25 is the second line, b21; moving to it starts a new wait and moves the mark.
    target.OnDragOver(overB21, true);
    EXPECT_EQ(tree.DropHighlight(), root_ / "b" / "b2" / "b21");
    // Two seconds pass, but b21 has no children.
    clock.now += 2s;
    target.OnDragOver(overB21, true);
    EXPECT_FALSE(tree.IsExpanded(root_ / "b" / "b2" / "b21"));

    // x -5 lies left of the tree.
    target.OnDragOver(InTree(-5, 25), true);
    EXPECT_TRUE(tree.DropHighlight().empty()) << "leaving the tree removes the mark";
    target.OnDragOver(overB21, true);
    target.OnDragLeave();
    EXPECT_TRUE(tree.DropHighlight().empty());
}

TEST(DropEffectTest, TheKeysChooseAndDataWithoutLocalFilesTakesNothing)
{
    // The two flags mark data holding local files; without them every effect is None.
    const DragData files{true, true};
    const DragData none{false, false};
    // With the first key held, the second chooses a link over a copy. Without the first key the
    // drop moves, whatever the second. Enter and drop choose alike.
    const struct {
        DragKeys keys;
        DropEffect effect;
    } cases[] = {
        {{true, true}, DropEffect::Link},
        {{true, false}, DropEffect::Copy},
        {{false, false}, DropEffect::Move},
        {{false, true}, DropEffect::Move},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DragEnterEffect(files, c.keys), c.effect);
        EXPECT_EQ(DropKeyEffect(files, c.keys), c.effect);
        EXPECT_EQ(DragEnterEffect(none, c.keys), DropEffect::None);
        EXPECT_EQ(DropKeyEffect(none, c.keys), DropEffect::None);
    }
    // The over-effect follows the answer of OnDragOver: 1 or 2 show a copy, and 0 shows nothing.
    EXPECT_EQ(DragOverEffect(files, 1), DropEffect::Copy) << "the cursor shows a copy, also for a move";
    EXPECT_EQ(DragOverEffect(files, 2), DropEffect::Copy);
    EXPECT_EQ(DragOverEffect(files, 0), DropEffect::None);
    EXPECT_EQ(DragOverEffect(none, 1), DropEffect::None);
}

TEST_F(ExplorerDropTargetTest, ADropPutsTheFilesIntoTheFolderUnderThePointOrTheListedOne)
{
    const fs::path source = Made(root_ / "source");
    sorvi::test::WriteWholeFile(source / "x.qzDat", "x");
    const DragData files{true, true};

    // On the folder b (second line).
    EXPECT_EQ(target.Drop(files, {}, InTree(50, 30), false, {source / "x.qzDat"}), DropEffect::Copy);
    EXPECT_TRUE(fs::exists(root_ / "b" / "x.qzDat"));
    EXPECT_FALSE(fs::exists(source / "x.qzDat")) << "within one filesystem a drop moves";
    EXPECT_TRUE(tree.DropHighlight().empty());

    // On the list: into the listed folder.
    tree.Pick(root_ / "d");
    sorvi::test::WriteWholeFile(source / "y.qzDat", "y");
    EXPECT_EQ(target.Drop(files, {true, false}, InList(10, 10), false, {source / "y.qzDat"}), DropEffect::Copy);
    EXPECT_TRUE(fs::exists(root_ / "d" / "y.qzDat"));
    // Not from the list itself.
    sorvi::test::WriteWholeFile(source / "z.qzDat", "z");
    // The last flag says the files come from the list itself, so the list refuses them and the
    // file stays.
    EXPECT_EQ(target.Drop(files, {}, InList(10, 10), true, {source / "z.qzDat"}), DropEffect::None);
    EXPECT_TRUE(fs::exists(source / "z.qzDat"));
}

TEST_F(ExplorerDropTargetTest, ADropThatHandlesNothingReportsNoAction)
{
    const fs::path source = Made(root_ / "source");
    sorvi::test::WriteWholeFile(source / "x.qzDat", "x");
    const DragData files{true, true};
    // An empty part of the tree (below the last line) holds no folder.
    tree.height = 200;
    EXPECT_EQ(target.Drop(files, {}, InTree(50, 190), false, {source / "x.qzDat"}), DropEffect::None);
    EXPECT_TRUE(fs::exists(source / "x.qzDat"));
    EXPECT_EQ(services.boxes->Count(), 0u);
    // A folder dropped is not copied, and is named.
    EXPECT_EQ(target.Drop(files, {}, InTree(50, 10), false, {source}), DropEffect::None);
    EXPECT_TRUE(fs::exists(source / "x.qzDat"));
    EXPECT_EQ(services.boxes->Count(), 1u);
    // Data without files.
    EXPECT_EQ(target.Drop({}, {}, InTree(50, 10), false, {}), DropEffect::None);
}

TEST_F(ExplorerDropTargetTest, TheFilesystemTestDecidesBetweenMoveAndCopy)
{
    const fs::path source = Made(root_ / "source");
    for (const bool same : {true, false}) {
        // The fourth argument decides whether source and target share a filesystem. The keys ask
        // for a copy, yet a shared filesystem still moves the file.
        ExplorerDropTarget t{logic, tree, clock, [same](const fs::path&, const fs::path&) { return same; }};
        sorvi::test::WriteWholeFile(source / "f.qzDat", "f");
        // Clears the target so each pass starts without the file already there.
        fs::remove(root_ / "a" / "f.qzDat");
        EXPECT_EQ(t.Drop({true, true}, {true, false}, InTree(50, 10), false, {source / "f.qzDat"}), DropEffect::Copy);
        EXPECT_TRUE(fs::exists(root_ / "a" / "f.qzDat"));
        EXPECT_EQ(fs::exists(source / "f.qzDat"), !same) << (same ? "same" : "other");
    }
}

} // namespace
