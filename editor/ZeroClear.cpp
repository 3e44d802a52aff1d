// Zero clearing of the quantities or unit prices of the rows below the
// level, or of the range's rows, after a question; and the dispatch of the
// row-editing commands.
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "shell/screen/KeyCodes.h"

#include <algorithm>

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

constexpr int kFirstRowKindCommand = 1144;

} // namespace

bool _KojiEstimClass::ZeroQuantities(bool selectionOnly)
{
    return ZeroClear(selectionOnly, false);
}

bool _KojiEstimClass::ZeroUnitPrices(bool selectionOnly)
{
    return ZeroClear(selectionOnly, true);
}

bool _KojiEstimClass::ZeroClear(bool selectionOnly, bool unitPrices)
{
    const ZeroClearTexts& texts = selectionOnly ? (unitPrices ? kSelectedUnitPrices : kSelectedQuantities)
                                                : (unitPrices ? kLevelUnitPrices : kLevelQuantities);
    if (!Screen->AskYesNo(texts.question, texts.caption))
        return false;
    // The rows cleared: the selection with its descendants, or everything
    // below the level's parent row.
    const TIndexIterator* rows = &state.selection;
    if (selectionOnly) {
        if (grid->CollectSelection() == 0)
            return false;
    } else {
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
    document->BuildChildOrder(parentRow, 1);
    return true;
}

void _KojiEstimClass::RunRowCommand(int id)
{
    switch (id) {
    case 1032: CutRow(); break;
    case 1033: CopyRows(); break;
    case kPasteClearingQuantities:
    case kPasteAsIs: PasteRows(id); break;
    case 1037: CopySimpleText(); break;
    case 1038: PasteSimpleTextRows(); break;
    case 1085: InsertBlankRow(); break;
    case 1042:
        if (ZeroQuantities(false))
            Recalculate(false);
        break;
    case 1091:
        if (ZeroUnitPrices(false))
            Recalculate(false);
        break;
    case 1104:
        if (ZeroQuantities(true))
            Recalculate(false);
        break;
    case 1105:
        if (ZeroUnitPrices(true))
            Recalculate(false);
        break;
    case CMD_MOUSE_DRAG: grid->MouseRowJump(Screen->CommandY / std::max(Screen->LineHeight, 1) + 1); break;
    default:
        if (id >= kFirstRowKindCommand && id <= kFirstRowKindCommand + RowTax)
            SetRowKind(id - kFirstRowKindCommand);
        break;
    }
}
