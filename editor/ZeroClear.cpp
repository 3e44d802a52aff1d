// Zero clearing of the quantities or unit prices of the rows below the
// level, or of the range's rows, after a question; and the dispatch of the
// row-editing commands.
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "screen/program/CommandIds.h"
#include "screen/KeyCodes.h"

#include <algorithm>

namespace cmd = sorvi::commands::cmd;

namespace {

struct ZeroClearTexts {
    const char* question;
    const char* caption;
};

constexpr ZeroClearTexts kLevelQuantities{"現在のﾚﾍﾞﾙ以下のすべての項目の数量を 0 にします\nよろしいですか?"_sj,
                                          "数量のゼロクリア"_sj};
constexpr ZeroClearTexts kLevelUnitPrices{"現在のﾚﾍﾞﾙ以下のすべての項目の単価を 0 にします\nよろしいですか?"_sj,
                                          "単価のゼロクリア"_sj};
constexpr ZeroClearTexts kSelectedQuantities{"選択された範囲の項目の数量を 0 にします\nよろしいですか?"_sj,
                                             "選択されたデータの数量ゼロクリア"_sj};
constexpr ZeroClearTexts kSelectedUnitPrices{"選択された範囲の項目の単価を 0 にします\nよろしいですか?"_sj,
                                             "選択されたデータの単価ゼロクリア"_sj};

// RunRowCommand's default case subtracts kFirstRowKind, so the id range must map onto row kinds 0
// through RowTax exactly.
static_assert(cmd::kLastRowKind - cmd::kFirstRowKind == RowTax, "one row-kind command per row kind");

} // namespace

bool KojiEstimClass::ZeroQuantities(bool selectionOnly)
{
    return ZeroClear(selectionOnly, false);
}

bool KojiEstimClass::ZeroUnitPrices(bool selectionOnly)
{
    return ZeroClear(selectionOnly, true);
}

bool KojiEstimClass::ZeroClear(bool selectionOnly, bool unitPrices)
{
    // Two flags pick one of four text pairs: selectionOnly true with unitPrices false gives
    // kSelectedQuantities.
    const ZeroClearTexts& texts = selectionOnly ? (unitPrices ? kSelectedUnitPrices : kSelectedQuantities)
                                                : (unitPrices ? kLevelUnitPrices : kLevelQuantities);
    // A "no" returns false before anything changes, so RunRowCommand skips Recalculate.
    if (!Screen->AskYesNo(texts.question, texts.caption))
        return false;
    // The rows cleared: the selection with its descendants, or everything
    // below the level's parent row.
    const TIndexIterator* rows = &state.selection;
    if (selectionOnly) {
        // An empty selection also returns false before the document is marked modified.
        if (grid->CollectSelection() == 0)
            return false;
    } else {
        // The document's own index list is rebuilt to the rows below parentRow, and the document
        // is then walked as the row list.
        document->BuildSubtreeOrder(parentRow, 1);
        rows = document;
    }
    MarkModified();
    for (int pos = 0; pos < rows->Used; ++pos) {
        KojiEstim_Tag* row = document->Row(rows->Items[pos]);
        if (unitPrices)
            row->ClearUnitPrices();
        else
            row->ClearQuantities();
    }
    // Rebuilt in both cases, so the document's index list again holds the children of parentRow
    // after the subtree order replaced it.
    document->BuildChildOrder(parentRow, 1);
    return true;
}

void KojiEstimClass::RunRowCommand(int id)
{
    switch (id) {
    case cmd::EditCt: CutRow(); break;
    case cmd::EditCopy: CopyRows(); break;
    // Both paste ids reach PasteRows, which tells them apart by the id.
    case kPasteClearingQuantities:
    case kPasteAsIs: PasteRows(id); break;
    case cmd::EditCalcTextCopy: CopySimpleText(); break;
    case cmd::EditCalcTextPaste: PasteSimpleTextRows(); break;
    case cmd::EditInsertBlanc: InsertBlankRow(); break;
    case cmd::EditNumZero:
        // The totals are recalculated only when the clear went through.
        if (ZeroQuantities(false))
            Recalculate(false);
        break;
    case cmd::EditTankaZero:
        if (ZeroUnitPrices(false))
            Recalculate(false);
        break;
    case cmd::EditSelectedNumZero:
        if (ZeroQuantities(true))
            Recalculate(false);
        break;
    case cmd::EditSelectedTankaZero:
        if (ZeroUnitPrices(true))
            Recalculate(false);
        break;
    // The row is the pixel y over the line height plus one; the max keeps a zero height from
    // dividing: CommandY 45 with LineHeight 20 gives 3.
    case cmd::MouseDrag: grid->MouseRowJump(Screen->CommandY / std::max(Screen->LineHeight, 1) + 1); break;
    default:
        // Ids in the row-kind range set the kind at their offset, so kFirstRowKind + 2 sets kind
        // 2; other ids do nothing.
        if (id >= cmd::kFirstRowKind && id <= cmd::kLastRowKind)
            SetRowKind(id - cmd::kFirstRowKind);
        break;
    }
}
