// The text cells of the estimate rows: item names, item codes and units.
#include "editor/cells/EstimateCells.h"
#include "editor/cells/CellRecords.h"

#include "estimate/files/FileFields.h"
#include "estimate/masters/Bugakari.h"
#include "screen/masters/TanniIndexI.h"
#include "screen/KeyCodes.h"
#include "screen/WinManager.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using sorvi::editor::KeyInList;
using sorvi::editor::RowOf;

using sorvi::screen::EditMode;
namespace Key = ScreenKeyCode;

constexpr const char* kNamePrompt = "項目名を入力してください.(マスター:End)"_sj;
constexpr const char* kSecondNamePrompt = "項目名２を入力してください.(マスター:End)"_sj;
constexpr const char* kCodePrompt = "コードを入力"_sj;
constexpr const char* kCodeCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr const char* kUnitPrompt = "単位を入力してください."_sj;
constexpr const char* kUnitListTitle = "単位"_sj;
// The search field of the unit list: a unit number, 1 to 50.
constexpr int kUnitSearchWidth = 2;

// Palette colours of the second name of an expense row.
constexpr int kNoReferenceColour = 2; // red: neither a rate nor a labour-rate reference
constexpr int kReferenceColour = 9;   // grey
// The colours of a row drawn as part of a range selection.
constexpr int kSelectionFore = 7;
constexpr int kSelectionBack = 0;

} // namespace

// ---- Item names ------------------------------------------------------------------------

InpStructItemString::InpStructItemString(int column_, int rowOffset_, int width, const int* exitKeys_,
                                         RecordText textField_, int displayWidth_, bool secondName_)
    : InpStructString(column_, rowOffset_, width, exitKeys_, std::move(textField_),
                      secondName_ ? kSecondNamePrompt : kNamePrompt, displayWidth_),
      secondName(secondName_), editWidth_(length)
{
}

void InpStructItemString::Bind()
{
    InpStructString::Bind();
    row_ = RowOf(record);
}

bool InpStructItemString::PushSecondNameColours()
{
    if (!secondName || row_ == nullptr || row_->kind != RowExpense)
        return false;
    // The second name of an expense or labour-rate row is a reference, typed
    // without the input method.
    ime = 0;
    if (screen->GetForeColor() == kSelectionFore && screen->BackColor == kSelectionBack)
        return false;
    screen->PushColors();
    screen->SetColors(row_->ExpenseRowKind() == -1 ? kNoReferenceColour : kReferenceColour, -1);
    return true;
}

void InpStructItemString::Display(int row)
{
    Bind();
    if (text == nullptr)
        return;
    const bool pushed = PushSecondNameColours();
    if (!secondName || text[0] != '\0')
        screen->PutField(column, row + rowOffset, -displayWidth, TempCutSjis(text, displayWidth));
    if (pushed)
        screen->PopColors();
    ime = 1;
}

int InpStructItemString::Input(int row)
{
    Bind();
    if (text == nullptr)
        return WaitKey(row);
    const int line = row + rowOffset;
    const bool wide = length != displayWidth;
    if (wide)
        screen->WideEdit = 1;
    const bool pushed = PushSecondNameColours();
    const int lengthBefore = static_cast<int>(std::strlen(text));
    const int memoryBefore = caretMemory;
    screen->Caret = caretMemory;
    screen->KeepCaret = 1;
    screen->TextChanged = 0;
    // A comment row takes the whole width, even where the screen's edge cut
    // the field.
    const int width = row_ != nullptr && row_->kind == RowComment ? editWidth_ : length;
    screen->ShowPrompt(prompt);
    const EditMode mode = ime != 0 ? EditMode::TextWithIme : EditMode::Text;
    int key = 0;
    // A text kept in the row's own storage is edited in a copy of its own,
    // written back when the edit ends.
    void* const edited = record;
    std::vector<char> copy;
    char* editing = text;
    if (textField.Copies()) {
        copy.assign(text, text + textField.Capacity());
        editing = copy.data();
    }
    do {
        key = screen->EditLine(column, line, width, mode, editing, nullptr);
    } while (!KeyInList(exitKeys, key));
    textField.Store(edited, editing);
    screen->FieldChanged = screen->TextChanged;

    if (lengthBefore >= memoryBefore || screen->Caret > memoryBefore)
        caretMemory = screen->Caret;
    if (key == Key::Enter && screen->ModeWord == 0)
        caretMemory = 0;

    screen->WideEdit = 0;
    if ((screen->WideDrawn != 0 || screen->TextChanged != 0) && width > displayWidth)
        screen->BlankField(column + displayWidth, line, width - displayWidth);
    if (pushed)
        screen->PopColors();
    ime = 1;

    // A labour-rate row is named after its column.
    if (secondName && row_ != nullptr && row_->ExpenseRowKind() == 8) {
        const BUGAKARI* columns = BUGAKARI::Instance();
        const int labourColumn = row_->LabourColumn();
        const char* name =
            columns != nullptr ? columns->LongName(labourColumn) : BUGAKARI::DefaultLongName(labourColumn);
        row_->name.Set(name);
    }
    return key;
}

// ---- Item codes ------------------------------------------------------------------------

InpStructItemCode::InpStructItemCode(int column_, int rowOffset_, int width, const int* exitKeys_,
                                     RecordText textField_)
    : InpStructString(column_, rowOffset_, width, exitKeys_, std::move(textField_), kCodePrompt)
{
}

int InpStructItemCode::Input(int row)
{
    Bind();
    if (text == nullptr)
        return WaitKey(row);
    return screen->InputText(column, row + rowOffset, length, exitKeys, text, prompt, 0, kCodeCharacters);
}

// ---- Units -------------------------------------------------------------------------------

InpStructTanni2::InpStructTanni2(int column_, int rowOffset_, const int* exitKeys_, RecordText unitField,
                                 sorvi::editor::RowKindList kinds_)
    : InpStructString(column_, rowOffset_, kWidth, exitKeys_, std::move(unitField), nullptr), kinds(kinds_),
      prompt_(kUnitPrompt)
{
    prompt = prompt_.Text();
}

void InpStructTanni2::Bind()
{
    InpStructString::Bind();
    row_ = RowOf(record);
}

bool InpStructTanni2::Active() const
{
    return row_ != nullptr && text != nullptr && kinds.Holds(row_->kind);
}

int InpStructTanni2::AcceptsValue()
{
    Bind();
    return Active() ? 1 : 0;
}

void InpStructTanni2::Display(int row)
{
    Bind();
    if (!Active()) {
        Clear(row);
        return;
    }
    screen->PutField(column, row + rowOffset, -kWidth, TempCutSjis(text, kWidth));
}

bool InpStructTanni2::PickUnit(int line)
{
    screen->MoveCursor(column + 1, line);
    TanniIndexI& units = TanniSearchList();
    int chosen = -1;
    if (units.PickFromList(*screen, kUnitListTitle, kUnitSearchWidth, &chosen) == 0)
        return false;
    if (chosen >= 0 && chosen < TanniTable::kUnits)
        sorvi::estimate::CopyField(text, static_cast<std::size_t>(textField.Capacity()), units.Table().Name(chosen));
    return true;
}

int InpStructTanni2::Input(int row)
{
    Bind();
    if (!Active())
        return WaitKey(row);
    const int line = row + rowOffset;
    // The unit prompt is shown as it is: it already asks.
    screen->ShowMessage(prompt);
    screen->TextChanged = 0;
    screen->KeepCaret = 0;
    bool listNow = text[0] == '\0' && row_->inUse != 0 && declined_ != record;
    declined_ = nullptr;
    for (;;) {
        int key = Key::End;
        if (!listNow)
            key = screen->EditLine(column, line, length, EditMode::TextWithIme, text, nullptr);
        if (key == Key::End) {
            const bool atOnce = listNow;
            listNow = false;
            if (PickUnit(line)) {
                screen->FieldChanged = 1;
                Display(row);
                screen->KeepCaret = 0;
                return Key::Enter;
            }
            if (screen->RepaintPending != 0) {
                // The screen redraws what the list covered; coming back,
                // the edit starts without the list.
                if (atOnce)
                    declined_ = record;
                screen->FieldChanged = 0;
                return 0;
            }
            Display(row);
            continue;
        }
        if (!KeyInList(exitKeys, key))
            continue;
        if (screen->TextChanged != 0)
            Display(row);
        screen->FieldChanged = screen->TextChanged;
        return key;
    }
}
