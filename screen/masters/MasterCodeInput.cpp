/*
 * Connects the vendor and work-type code fields to the thread's search lists. Each input step
 * takes the list, which refills from the master's current table, and lets InputCode edit the code
 * with the master's prompt and pick list. It then writes the chosen entry's text at the field. The
 * code-cell steps turn the stored code into a starting id first and turn the chosen id back into a
 * code afterwards.
 */
#include "screen/masters/MasterCodeInput.h"

#include "screen/masters/BunruiIndexI.h"
#include "screen/masters/DnKoshuIndexI.h"
#include "screen/WinManager.h"
#include "common/text/SjisLiteral.h"

namespace {

const char* VendorPrompt()
{
    const BUNRUI* master = BUNRUI::Instance();
    // Without a loaded master, the prompt comes from the master's default text, built once.
    static const InpMasterMsg fallback(BUNRUI::kPromptText);
    return (master != nullptr ? master->Prompt() : fallback).Text();
}

const char* WorkTypePrompt()
{
    const DNKOSHU* master = DNKOSHU::Instance();
    static const InpMasterMsg fallback(DNKOSHU::kPromptText);
    return (master != nullptr ? master->Prompt() : fallback).Text();
}

int InputVendor(BunruiIndexI& list, WinManager& screen, int column, int row, const int* exitKeys, int* id, int required)
{
    // The field is as wide as the table's longest code, and the final 1 allows the pick list.
    const int key = list.InputCode(screen, column, row, list.Table().longestCode, exitKeys, id, VendorPrompt(),
                                   "業者"_sj, required, 1);
    // Redraws the text for whatever *id holds after the input, whether it changed or not.
    screen.PutText(column, row, list.DisplayText(*id));
    return key;
}

int InputWorkType(DnKoshuIndexI& list, WinManager& screen, int column, int row, const int* exitKeys, int* id,
                  int required)
{
    const int key = list.InputCode(screen, column, row, list.Table().longestCode, exitKeys, id, WorkTypePrompt(),
                                   "Dorna工種"_sj, required, 1);
    screen.PutText(column, row, list.DisplayText(*id));
    return key;
}

} // namespace

int BunruiInputCode(WinManager& screen, int column, int row, const int* exitKeys, int* id, int required)
{
    return InputVendor(BunruiSearchList(), screen, column, row, exitKeys, id, required);
}

void BunruiDraw(WinManager& screen, int column, int row, int id)
{
    const BUNRUI* master = BUNRUI::Instance();
    if (master != nullptr) {
        screen.PutText(column, row, master->Format(id));
        return;
    }
    // With no master loaded, the text is formatted by an empty table.
    char text[61];
    BunruiTable().Format(id, text);
    screen.PutText(column, row, text);
}

int BunruiCodeInput(char* code, WinManager& screen, int column, int row, const int* exitKeys, int required)
{
    // The list is fetched once and passed on, because another BunruiSearchList call would take the
    // master's table afresh.
    BunruiIndexI& list = BunruiSearchList();
    int id = list.Table().CodeIndex(code);
    const int key = InputVendor(list, screen, column, row, exitKeys, &id, required);
    SetBunruiCode(code, list.CodeText(id));
    return key;
}

int DnKoshuInputCode(WinManager& screen, int column, int row, const int* exitKeys, int* id, int required)
{
    return InputWorkType(DnKoshuSearchList(), screen, column, row, exitKeys, id, required);
}

void DnKoshuDraw(WinManager& screen, int column, int row, int id)
{
    const DNKOSHU* master = DNKOSHU::Instance();
    if (master != nullptr) {
        screen.PutText(column, row, master->Format(id));
        return;
    }
    char text[61];
    DnKoshuTable().Format(id, text);
    screen.PutText(column, row, text);
}

int DnKoshuCodeInput(char* code, WinManager& screen, int column, int row, const int* exitKeys, int required)
{
    // Fetched once for the same reason, so the lookup, the input and the write-back share one
    // table.
    DnKoshuIndexI& list = DnKoshuSearchList();
    int id = list.Table().CodeIndex(code);
    const int key = InputWorkType(list, screen, column, row, exitKeys, &id, required);
    SetDnKoshuCode(code, list.CodeText(id));
    return key;
}
