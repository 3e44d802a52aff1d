/*
 * Holds the tables that each window's editing state points to by default (the accepted key lists,
 * the empty first-cell list and the function-key labels), the pixel rectangle of a run of screen
 * cells used for click tests, and the state's constructor. Every table ending in -1 is read up to
 * that terminator, and the top-level lists are tails of the full ones, so both share one order.
 */
#include "editor/EditingState.h"

#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimClass.h"

namespace sorvi::editor {

ClickRect CellRect(int first, int last, int line, int charWidth, int lineHeight)
{
    return ClickRect{(first - 1) * charWidth, (line - 1) * lineHeight, last * charWidth - 1, line * lineHeight - 1};
}

// F2, F3, F4 lead both lists, so that the top level's lists are their tails.
// Key codes: 1048 and 1029 are Alt+Down and Alt+Up, 513, 516, 517 and 536
// Ctrl+Left, Right, Up and Down (numbers that command ids also have; a
// command comes as 0xFFFFFF).
const int kInputKeys[] = {130, 131, 132, 136, 129, 135, 146, 141, 142, 1048, 1029,     143, 13,
                          27,  150, 149, 151, 9,   5,   24,  1,   4,   261,  280,      257, 260,
                          517, 536, 513, 516, 26,  23,  22,  18,  278, 274,  0xFFFFFF, -1};
// Differs from kInputKeys only by 147 after the third key, so dropping the first three entries
// again gives the top-level list below.
const int kInputKeysWithShiftF9[] = {130, 131, 132, 147, 136, 129, 135, 146, 141, 142, 1048, 1029,     143,
                                     13,  27,  150, 149, 151, 9,   5,   24,  1,   4,   261,  280,      257,
                                     260, 517, 536, 513, 516, 26,  23,  22,  18,  278, 274,  0xFFFFFF, -1};
const int kTopInputKeys[] = {136, 129, 135, 146, 141, 142, 1048, 1029, 143, 13, 27, 150, 149, 151, 9,   5,        24, 1,
                             4,   261, 280, 257, 260, 517, 536,  513,  516, 26, 23, 22,  18,  278, 274, 0xFFFFFF, -1};
const int kTopInputKeysWithShiftF9[] = {147, 136, 129, 135, 146, 141, 142, 1048, 1029, 143, 13,       27,
                                        150, 149, 151, 9,   5,   24,  1,   4,    261,  280, 257,      260,
                                        517, 536, 513, 516, 26,  23,  22,  18,   278,  274, 0xFFFFFF, -1};
// Only the terminator, so no cell is asked for first.
const int kEnterFirstNone[] = {-1};
// A single space marks a key with no label on these screens.
const char* const kFuncLabels[10] = {"↓階層"_sj, "↑階層"_sj,  "次内訳"_sj, "前内訳"_sj, " ",
                                     " ",        "削  除"_sj, "行属性"_sj, " ",         " "};
const char* const kShiftFuncLabels[10] = {"摘要文"_sj, " ", "↓移動"_sj,  "↑移動"_sj, "行空け"_sj,
                                          " ",         " ", "電  卓"_sj, " ",        " "};

} // namespace sorvi::editor

INPESTIM_STATICOFINSTANSE::INPESTIM_STATICOFINSTANSE(KojiEstim* document_)
    : document(document_), makeScreen(sorvi::editor::MakePlainScreen)
{
    // The settings record is copied once here, so later changes to the settings do not reach the
    // decimals of a window that is already open.
    const INFORM inform = sorvi::settings::CurrentInform();
    quantityDecimals = inform.quantityDecimals;
    unitPriceDecimals = inform.unitPriceDecimals;
}
