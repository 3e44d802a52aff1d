// Dragging out of the explorer's list: the third move after a press starts
// one drag, only with a selection; the flag of a drag from here is set
// while it runs and clear whenever it returns.
#include "explorer/core/ListDragStart.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using sorvi::explorer::ListDragStart;

struct DragRecord {
    std::vector<fs::path> selection{"/f/a.qzDat"};
    int drags = 0;
    bool flagDuringDrag = false;
    bool starts = true;
};

ListDragStart MakeStart(DragRecord& r, ListDragStart*& self)
{
    return ListDragStart([&r] { return r.selection; },
                         [&r, &self](const std::vector<fs::path>&) {
                             ++r.drags;
                             r.flagDuringDrag = self->DraggingFromHere();
                             return r.starts;
                         });
}

TEST(ListDragStartTest, TheThirdMoveAfterAPressStartsOneDrag)
{
    DragRecord r;
    ListDragStart* self = nullptr;
    ListDragStart start = MakeStart(r, self);
    self = &start;

    EXPECT_FALSE(start.MouseMove()) << "a move without a press";
    start.MouseDown();
    EXPECT_FALSE(start.MouseMove());
    EXPECT_FALSE(start.MouseMove());
    EXPECT_EQ(r.drags, 0);
    EXPECT_TRUE(start.MouseMove());
    EXPECT_EQ(r.drags, 1);
    EXPECT_TRUE(r.flagDuringDrag);
    EXPECT_FALSE(start.DraggingFromHere());
    EXPECT_FALSE(start.MouseMove()) << "the count starts again only at the next press";
    EXPECT_EQ(r.drags, 1);

    // A release before the third move ends the count.
    start.MouseDown();
    start.MouseMove();
    start.MouseUp();
    start.MouseMove();
    start.MouseMove();
    EXPECT_EQ(r.drags, 1);
}

TEST(ListDragStartTest, NoDragWithoutASelectionAndTheFlagClearsWhateverHappened)
{
    DragRecord r;
    r.selection.clear();
    ListDragStart* self = nullptr;
    ListDragStart start = MakeStart(r, self);
    self = &start;
    start.MouseDown();
    for (int n = 0; n < 5; ++n)
        EXPECT_FALSE(start.MouseMove());
    EXPECT_EQ(r.drags, 0);

    // A drag that did not start leaves the flag clear as well.
    r.selection = {"/f/a.qzDat"};
    r.starts = false;
    EXPECT_TRUE(start.MouseMove());
    EXPECT_EQ(r.drags, 1);
    EXPECT_FALSE(start.DraggingFromHere());
}

TEST(ListDragStartTest, MoreThan1023FilesStartNoDrag)
{
    DragRecord r;
    ListDragStart* self = nullptr;
    ListDragStart start = MakeStart(r, self);
    self = &start;
    EXPECT_FALSE(start.StartDrag(std::vector<fs::path>(1024, "/f/a.qzDat")));
    EXPECT_EQ(r.drags, 0);
    EXPECT_TRUE(start.StartDrag(std::vector<fs::path>(1023, "/f/a.qzDat")));
    EXPECT_EQ(r.drags, 1);
}

} // namespace
