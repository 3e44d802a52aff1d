// The row edits of a level as the user makes them with keys and menu
// commands: cut, copy and paste through the clipboard, simple text, blank
// rows, moving rows, row kinds and zero clearing.
#include "tests/editor/RowEditFixture.h"

#include "estimate/document/KojiEstim.h"
#include "shell/commands/MainActions.h"
#include "screen/WindowMessages.h"

#include <string>
#include <vector>

namespace sorvi::editor::test {
namespace {

using Texts = std::vector<std::string>;

// Puts rows of another estimate on the clipboard as a copy in another
// window would: a parent "P" (quantity 2, unit price 100) with two children
// "P1" and "P2", and a leaf "L".
void CopyFourRows()
{
    // Builds the rows in a separate estimate, so the paste tests start from a clipboard filled the
    // way another window would fill it, with the editor's own document untouched.
    KojiEstim source;
    TreeBuilder tree(source);
    const int p = tree.Add(-1, RowItem, Yen(2), Yen(100));
    source.Row(p)->name.SetCut("P");
    source.Row(tree.Item(p, 30))->name.SetCut("P1");
    source.Row(tree.Item(p, 70))->name.SetCut("P2");
    // L is quantity 3 at unit price 5, so its amount is 15 after the recalculation below.
    source.Row(tree.Add(-1, RowItem, Yen(3), Yen(5)))->name.SetCut("L");
    tree.Finish();
    // Recalculates before copying, so P's amount comes from its breakdown: 30 + 70 = 100, not its
    // own 2 × 100.
    source.RecalculateAll();
    TIndexIterator all(100);
    // Collects every live row in id order, children included; the copy gets the whole tree, not
    // just the top rows.
    for (int id = 0; id < source.RowCount(); ++id)
        if (source.Row(id)->inUse != 0)
            all.Append(id);
    // The copy reports success as 1; the paste tests below rely on the clipboard holding these
    // four rows.
    ASSERT_EQ(source.CopyRowsToClipboard(all), 1);
}

TEST_F(RowEditTest, PasteAsIsGoesBeforeTheCursorRowAndWithClearingOnTheEmptyLineAppends)
{
    Named(-1, "A", 10);
    Named(-1, "B", 20);
    // The copy is made before the editor starts, so the first paste finds the rows already
    // waiting.
    CopyFourRows();
    StartEditor();

    Feed(Key(VK_DOWN)); // on B
    surface->Forget();
    Command(1035);
    EXPECT_TRUE(Drew("ただいまコピー中..."_sj));
    // The pasted top rows P and L land between A and B because the cursor was on B; P's children
    // follow their parent.
    EXPECT_EQ(Names(-1), (Texts{"A", "P", "L", "B"}));
    const int p = IdOf("P");
    EXPECT_EQ(Names(p), (Texts{"P1", "P2"}));
    EXPECT_EQ(document->Row(p)->childCount, 2);
    EXPECT_EQ(document->Row(p)->budgetAmount, Yen(100)); // its breakdown, recalculated
    EXPECT_EQ(document->Row(IdOf("L"))->budgetAmount, Yen(15));
    // 10 (A) + 100 (P) + 15 (L) + 20 (B) = 145.
    EXPECT_EQ(Level()->totals.budget, Yen(145));
    EXPECT_EQ(Row(kFirstGridLine + 1, kNameColumn, kNameColumn), "P"); // on the cursor's line
    // Six rows are in use now: A, B, P, P1, P2 and L.
    EXPECT_EQ(Row(1, 80, 85), "     6");
    EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
    EXPECT_TRUE(Boxes().empty());

    // On the empty line after the last row: appended, quantities cleared.
    for (int i = 0; i < 4; ++i)
        Feed(Key(VK_DOWN));
    // The clearing paste on the empty line appends after B instead of inserting before a row.
    Command(1034);
    EXPECT_EQ(Names(-1), (Texts{"A", "P", "L", "B", "P", "L"}));
    // The new P with its children and the new L: quantities and amounts 0.
    const std::vector<int> top = Ids(-1);
    std::vector<int> pasted{top[4], top[5]};
    for (const int id : Ids(top[4]))
        pasted.push_back(id);
    ASSERT_EQ(pasted.size(), 4u);
    for (const int id : pasted) {
        const KojiEstim_Tag& row = *document->Row(id);
        SCOPED_TRACE(row.name);
        // Only leaves are checked for quantity, since P's quantity is derived from its children.
        if (row.childCount == 0) { // a parent's quantity comes from its breakdown
            EXPECT_EQ(row.budgetQuantity, fixed());
            EXPECT_EQ(row.submittedQuantity, fixed());
        }
        EXPECT_EQ(row.budgetAmount, fixed());
        EXPECT_EQ(row.submittedAmount, fixed());
    }
    EXPECT_EQ(document->Row(top[5])->budgetUnitPrice, Yen(5)); // unit prices stay
    EXPECT_EQ(Level()->totals.budget, Yen(145));               // the cleared rows add nothing
}

TEST_F(RowEditTest, PasteIntoAFullPoolWarnsAndKeepsTheRowsThatFitted)
{
    Named(-1, "A", 10);
    // Capping maxRows at the current count keeps the pool from growing, so the spare rows are the
    // only room a paste has.
    document->maxRows = document->RowCount();
    // Comment rows under A use up the pool but three rows, which the empty
    // line offers to the paste.
    while (document->Assigned - document->Used > 3 && document->NewRow(1, 0, RowComment, 0) >= 0) {
    }
    CopyFourRows();
    StartEditor();
    // With three spare rows, P, P1 and P2 fit and L, the fourth, does not.
    ASSERT_EQ(document->Assigned - document->Used, 3);
    Feed(Key(VK_DOWN));
    Command(1035);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "データが一杯です."_sj);
    EXPECT_EQ(Boxes()[0].caption, "Sorvi見積書の編集"_sj);
    // The rows that fitted stay after the warning, so P keeps both children and L is missing.
    EXPECT_EQ(Names(-1), (Texts{"A", "P"}));
    EXPECT_EQ(Names(IdOf("P")), (Texts{"P1", "P2"}));
}

TEST_F(RowEditTest, CutAsksByChildrenAndTakesTheSubtreeToTheClipboard)
{
    // Each case names the row to cut, the question expected for it, the answer given and the top
    // rows left afterwards.
    const struct {
        const char* row;
        const char* question;
        bool yes;
        Texts left;
    } cases[] = {
        {"P", "下位にデータがありますが削除しますか？"_sj, true, {"A", "L"}},
        {"L", "削除しますか？"_sj, true, {"A", "P"}},
        {"P", "下位にデータがありますが削除しますか？"_sj, false, {"A", "P", "L"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.row) + (test.yes ? " yes" : " no"));
        // Every case starts from a closed editor, cleared boxes and a fresh tree, so the rows and
        // clipboard of one case cannot leak into the next.
        Close();
        services.boxes->Clear();
        tree->Reset();
        Named(-1, "A", 10);
        const int p = Named(-1, "P", 0);
        Named(p, "P1", 30);
        // P1a under P1 makes P's subtree three rows deep, which the clipboard check below expects
        // in full.
        Named(IdOf("P1"), "P1a", 5);
        Named(-1, "L", 40);
        // The format table is reset again, as in SetUp, before the editor is started anew.
        sorvi::clip::ResetFormatTable();
        StartAgain();
        Feed(Key(VK_DOWN));
        // One Down reaches P at index 1; a second reaches L at index 2.
        if (test.row == std::string("L"))
            Feed(Key(VK_DOWN));
        if (test.yes)
            AnswerYes();
        Feed(F(7));
        ASSERT_EQ(Boxes().size(), 1u);
        // P has children and so gets the other question; L gets the plain one.
        EXPECT_EQ(Boxes()[0].text, test.question);
        EXPECT_EQ(Boxes()[0].caption, "データの切り取り"_sj);
        EXPECT_EQ(Names(-1), test.left);
        if (!test.yes) {
            EXPECT_TRUE(ClipboardRows().empty());
            EXPECT_EQ(document->changed, 0);
            continue;
        }
        EXPECT_EQ(ClipboardRows(), test.row == std::string("P") ? (Texts{"P", "P1", "P1a"}) : (Texts{"L"}));
        // Cutting P leaves A and L, two rows; cutting L leaves A, P, P1 and P1a, four.
        EXPECT_EQ(document->UsedRowCount(), test.row == std::string("P") ? 2 : 4);
        EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
        // With P gone: 10 + 40 = 50. With L gone: P1's amount comes from P1a's 5, so P is 5 and
        // the total is 10 + 5 = 15.
        EXPECT_EQ(Level()->totals.budget, test.row == std::string("P") ? Yen(50) : Yen(15));
    }
}

TEST_F(RowEditTest, CutThatTheClipboardRefusesWarnsAndKeepsTheRows)
{
    Named(-1, "A", 10);
    const int p = Named(-1, "P", 0);
    Named(p, "P1", 30);
    StartEditor();
    Feed(Key(VK_DOWN));
    // Keeps the clipboard held so the write fails after the Yes answer below.
    clipboard.HoldOpenByOtherProgram(1000);
    AnswerYes();
    Feed(F(7));
    // The first box is the question; the second is the failure notice.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, "クリップボードに書き込めませんでした.\nデータは削除されていません."_sj);
    EXPECT_EQ(Boxes()[1].caption, "データの切り取り"_sj);
    EXPECT_EQ(Names(-1), (Texts{"A", "P"}));
    EXPECT_EQ(Names(p), (Texts{"P1"}));
    EXPECT_EQ(document->changed, 0);
    // The grid is redrawn unchanged, P still on the cursor's line.
    EXPECT_EQ(Row(kFirstGridLine + 1, kNameColumn, kNameColumn), "P");

    // The same command from the menu, with the clipboard free again.
    clipboard.HoldOpenByOtherProgram(0);
    AnswerYes();
    Command(1032);
    EXPECT_EQ(Names(-1), (Texts{"A"}));
    EXPECT_EQ(ClipboardRows(), (Texts{"P", "P1"}));
}

TEST_F(RowEditTest, BlankRowTakesTheCursorLineAndAFullPoolRefusesIt)
{
    for (const char* name : {"R1", "R2", "R3", "R4", "R5"})
        Named(-1, name, 10);
    StartEditor();
    for (int i = 0; i < 3; ++i)
        Feed(Key(VK_DOWN));
    // Cursor is on index 3 (R4); the blank row goes in at that index and R4 moves down.
    Feed(F(5, true)); // Shift+F5 on row 4
    EXPECT_EQ(Names(-1), (Texts{"R1", "R2", "R3", "", "R4", "R5"}));
    EXPECT_EQ(Row(kFirstGridLine + 3, kNameColumn, kNameColumn + 1), "  ");
    EXPECT_EQ(Row(kFirstGridLine + 4, kNameColumn, kNameColumn + 1), "R4");
    EXPECT_EQ(CursorIndex(), 3);
    EXPECT_EQ(Row(1, 80, 85), "     6");
    EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
    // Sequences are renumbered 0 to 5 in view order after the insert, with no gaps or repeats.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(document->Row(document->Items[k])->sequence, k);

    Command(1085); // the menu's blank row, on the same line
    EXPECT_EQ(Names(-1), (Texts{"R1", "R2", "R3", "", "", "R4", "R5"}));

    // With no spare row left.
    Close();
    tree->Reset();
    Named(-1, "R1", 10);
    document->maxRows = document->RowCount();
    // Fills the pool until no spare row is left or NewRow fails, so the Insert key below finds no
    // room.
    while (document->Assigned > document->Used && document->NewRow(1, 0, RowComment, 0) >= 0) {
    }
    services.boxes->Clear();
    StartAgain();
    Feed(Key(VK_INSERT));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "データが一杯です."_sj);
    EXPECT_EQ(Boxes()[0].caption, "空白行の挿入"_sj);
    EXPECT_EQ(Names(-1), (Texts{"R1"}));
}

TEST_F(RowEditTest, MovedRowsSwapPlacesAndTheCursorFollows)
{
    for (const char* name : {"R1", "R2", "R3"})
        Named(-1, name, 10);
    StartEditor();
    Feed(Key(VK_DOWN));
    // R2 at index 1 trades places with R3, and the cursor moves with R2 to index 2.
    Feed(F(3, true)); // Shift+F3: down
    EXPECT_EQ(Names(-1), (Texts{"R1", "R3", "R2"}));
    EXPECT_EQ(CursorIndex(), 2);
    EXPECT_EQ(Row(kFirstGridLine + 2, kNameColumn, kNameColumn + 1), "R2");
    // Moving down from the last index changes nothing.
    Feed(F(3, true)); // the last row stays
    EXPECT_EQ(Names(-1), (Texts{"R1", "R3", "R2"}));
    Feed(F(4, true)); // Shift+F4: up
    // Two moves up take R2 from index 2 to index 0.
    Feed(F(4, true));
    EXPECT_EQ(Names(-1), (Texts{"R2", "R1", "R3"}));
    EXPECT_EQ(CursorIndex(), 0);
    EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
}

TEST_F(RowEditTest, RowKindsNameEmptyRowsAndFixTheirValues)
{
    const struct {
        int kind;
        const char* name;
    } cases[] = {{RowSubtotal, "  ＊ 小 計 ＊"_sj},
                 {RowTotal, "  合      計"_sj},
                 {RowExpense, "  経     費"_sj},
                 {RowComment, ""},
                 {RowDiscount, "  値 引 き"_sj},
                 {RowTax, "  消 費 税"_sj},
                 {RowItem, ""}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind);
        Close();
        tree->Reset();
        Named(-1, "A", 10);
        // The row under test has quantity 2, unit price 50 and a submitted amount of 100, so each
        // kind's effect on the values can be seen.
        const int id = tree->Add(-1, RowItem, Yen(2), Yen(50));
        document->Row(id)->submittedAmount = Yen(100);
        StartAgain();
        Feed(Key(VK_DOWN));
        // Each kind has its own command, numbered 1144 plus the kind.
        Command(1144 + test.kind);
        const KojiEstim_Tag& row = *document->Row(id);
        EXPECT_EQ(row.kind, test.kind);
        EXPECT_STREQ(row.name, test.name);
        EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
        switch (test.kind) {
        case RowTotal:
            // 10 is A's amount, the only row above.
            EXPECT_EQ(row.submittedAmount, Yen(10)); // the total of the rows above
            EXPECT_EQ(row.budgetUnitPrice, fixed());
            EXPECT_EQ(row.submittedUnitPrice, fixed());
            break;
        case RowExpense:
        case RowDiscount:
            EXPECT_EQ(row.submittedQuantity, Yen(1));
            EXPECT_EQ(row.submittedUnitPrice, row.submittedAmount);
            break;
        case RowComment:
            EXPECT_EQ(row.budgetQuantity, fixed());
            EXPECT_EQ(row.budgetUnitPrice, fixed());
            break;
        case RowTax: EXPECT_EQ(document->header.hasTaxRow, 1); break;
        // Back to an item, the amount is recalculated as 2 × 50 = 100.
        case RowItem: EXPECT_EQ(row.budgetAmount, Yen(100)); break;
        default: break;
        }
    }
}

TEST_F(RowEditTest, RowKindOfTheEmptyLineMakesARowAndF8AsksForTheMenu)
{
    const int p = Named(-1, "P", 0);
    Named(p, "P1", 30);
    StartEditor();

    // A row with children keeps its kind, from the menu and from F8.
    Command(1145);
    Feed(F(8));
    ASSERT_EQ(Boxes().size(), 2u);
    for (const auto& box : Boxes()) {
        EXPECT_EQ(box.text, "下位データを持っている行の属性変更はできません."_sj);
        EXPECT_EQ(box.caption, "行属性の変更"_sj);
    }
    EXPECT_EQ(document->Row(p)->kind, RowItem);
    EXPECT_TRUE(host.RequestsFor(UM_POPUP_MENU).empty());

    // F8 posts the main window's row-kind menu, whose choice comes back as
    // a command; on the empty line that makes the row first.
    Feed(Key(VK_DOWN));
    // On the empty line F8 only posts the menu; no row exists until the menu's command comes back.
    Feed(F(8));
    const auto posted = host.RequestsFor(UM_POPUP_MENU);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].posted);
    EXPECT_EQ(posted[0].lParam, static_cast<std::intptr_t>(sorvi::commands::Bar::LineTypePopupMenu));
    EXPECT_EQ(Names(-1), (Texts{"P"}));
    Command(1145);
    EXPECT_EQ(Names(-1), (Texts{"P", "  ＊ 小 計 ＊"_sj}));
    EXPECT_EQ(document->Row(IdOf("  ＊ 小 計 ＊"_sj))->kind, RowSubtotal);
    // Three rows now: P, P1 and the new subtotal row.
    EXPECT_EQ(Row(1, 80, 85), "     3");
    EXPECT_EQ(Row(kFirstGridLine + 1, kNameColumn, kNameColumn + 9), "  ＊ 小 計"_sj);
    EXPECT_EQ(Fore(kNameColumn, kFirstGridLine + 1), 1);
}

TEST_F(RowEditTest, ZeroClearingAsksAndAnswerNoChangesAndRecalculatesNothing)
{
    const struct {
        int command;
        const char* question;
        const char* caption;
        bool prices;
    } cases[] = {
        {1042, "現在のﾚﾍﾞﾙ以下のすべての項目の数量を 0 にします\nよろしいですか?"_sj, "数量のゼロクリア"_sj, false},
        {1091, "現在のﾚﾍﾞﾙ以下のすべての項目の単価を 0 にします\nよろしいですか?"_sj, "単価のゼロクリア"_sj, true},
        {1104, "選択された範囲の項目の数量を 0 にします\nよろしいですか?"_sj, "選択されたデータの数量ゼロクリア"_sj,
         false},
        {1105, "選択された範囲の項目の単価を 0 にします\nよろしいですか?"_sj, "選択されたデータの単価ゼロクリア"_sj,
         true},
    };
    // Each command is run first with no answer queued, then with Yes.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.command);
        Close();
        services.boxes->Clear();
        tree->Reset();
        const int a = Named(-1, "A", 10);
        const int p = Named(-1, "P", 0);
        const int child = Named(p, "P1", 30);
        StartAgain();
        surface->Forget();
        // Without a queued answer the box gets No, and nothing is changed or recalculated.
        Command(test.command); // answered No
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, test.question);
        EXPECT_EQ(Boxes()[0].caption, test.caption);
        EXPECT_EQ(document->Row(a)->budgetQuantity, Yen(1));
        EXPECT_EQ(document->changed, 0);
        EXPECT_FALSE(Drew("再計算中 お待ち下さい..."_sj));

        // Yes: the whole level, or the cursor row with its descendants.
        Feed(Key(VK_DOWN));
        AnswerYes();
        surface->Forget();
        Command(test.command);
        EXPECT_TRUE(Drew("再計算中 お待ち下さい..."_sj));
        // The two selection commands have the higher ids, so that comparison splits the cases.
        const bool selection = test.command >= 1104;
        const KojiEstim_Tag& first = *document->Row(a);
        const KojiEstim_Tag& leaf = *document->Row(child);
        if (test.prices) {
            EXPECT_EQ(leaf.budgetUnitPrice, fixed());
            // The selection commands touch only P and its descendants, so A keeps its unit price
            // of 10 and quantity of 1.
            EXPECT_EQ(first.budgetUnitPrice, selection ? Yen(10) : fixed());
        } else {
            EXPECT_EQ(leaf.budgetQuantity, fixed());
            EXPECT_EQ(first.budgetQuantity, selection ? Yen(1) : fixed());
        }
        EXPECT_EQ(leaf.budgetAmount, fixed());
        EXPECT_EQ(document->Row(p)->budgetAmount, fixed()); // recalculated
        // With P zeroed, only A's 10 is left; level-wide clearing leaves nothing.
        EXPECT_EQ(Level()->totals.budget, selection ? Yen(10) : fixed());
        EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
    }
}

TEST_F(RowEditTest, SimpleTextCopiesTheCursorRowsAndPastesThemBack)
{
    Named(-1, "A", 10);
    const int p = Named(-1, "P", 0);
    Named(p, "P1", 30);
    StartEditor();
    Feed(Key(VK_DOWN));
    Command(1037);
    sorvi::io::MemoryStream stream;
    ASSERT_TRUE(ClipboardGetStream(stream, sorvi::clip::kTextFormat));
    const std::string copied(stream.View());
    EXPECT_NE(copied.find("P1"), std::string::npos);
    // A is not in the copied text: only the cursor row and its descendants are copied.
    EXPECT_EQ(copied.find("\tA\t"), std::string::npos);
    // The copy returns to the level's view of two rows, and A is not left hidden.
    EXPECT_EQ(document->Used, 2); // the level's view again
    EXPECT_EQ(document->Row(IdOf("A"))->hidden, 0);

    Feed(Key(VK_DOWN)); // the empty line
    surface->Forget();
    Command(1038);
    EXPECT_TRUE(Drew("ﾃｷｽﾄﾃﾞｰﾀ読み込み中..."_sj));
    // The pasted text brings back P with P1, so five rows are in use and the total is 10 + 30 + 30
    // = 70.
    EXPECT_EQ(Names(-1), (Texts{"A", "P", "P"}));
    EXPECT_EQ(document->UsedRowCount(), 5);
    EXPECT_EQ(Level()->totals.budget, Yen(70));
    EXPECT_EQ(Row(1, 80, 85), "     5");
}

} // namespace
} // namespace sorvi::editor::test
