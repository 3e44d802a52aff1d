// The master code cells: a row's vendor and Dorna work type.
#include "editor/cells/EstimateCells.h"

#include "estimate/masters/Bunrui.h"
#include "estimate/masters/DnKoshu.h"
#include "screen/masters/MasterCodeInput.h"
#include "screen/WinManager.h"

#include <memory>

namespace {

// The current table of a master; an empty table when there is none. The
// caller keeps it for the length of its lookup.
template <class Master, class Table>
std::shared_ptr<const Table> CurrentTable()
{
    // Master::Instance() can be null; callers then get one shared empty table, so Format and
    // CodeIndex are always called on a valid table.
    const Master* master = Master::Instance();
    if (master != nullptr)
        return master->Snapshot();
    // Built once per Master/Table pair and reused on every call that finds no master, so a missing
    // master never allocates again.
    static const auto empty = std::make_shared<const Table>();
    return empty;
}

// The text of the code's entry in one snapshot of the master.
template <class Master, class Table>
std::string EntryTextOf(const char* code)
{
    // The shared_ptr holds this snapshot until the text is copied out, so the table cannot be
    // freed while CodeIndex and Format use it.
    const std::shared_ptr<const Table> table = CurrentTable<Master, Table>();
    char text[61];
    table->Format(table->CodeIndex(code), text);
    return text;
}

} // namespace

namespace sorvi::editor {

MasterCodeCell::MasterCodeCell(int column_, int rowOffset_, const int* exitKeys_, RecordText codeField_,
                               RowKindList kinds_, int required_)
    : InpStruct(column_, rowOffset_, exitKeys_, required_), codeField(std::move(codeField_)), kinds(kinds_)
{
}

void MasterCodeCell::Bind()
{
    // Each call rebinds to the current record, because the same cell is reused for different rows;
    // code points into that record through codeField.
    row_ = static_cast<KojiEstim_Tag*>(record);
    code = codeField.In(record);
}

bool MasterCodeCell::Active() const
{
    // The cell takes part only when the record and its code field are bound and the row's kind is
    // in kinds.
    return row_ != nullptr && code != nullptr && kinds.Holds(row_->kind);
}

int MasterCodeCell::AcceptsValue()
{
    Bind();
    return Active() ? 1 : 0;
}

void MasterCodeCell::Clear(int row)
{
    // Clearing draws the entry text for an empty code, not a blank field.
    screen->PutText(column, row + rowOffset, EntryText("").c_str());
}

void MasterCodeCell::Display(int row)
{
    Bind();
    if (!Active()) {
        Clear(row);
        return;
    }
    screen->PutText(column, row + rowOffset, EntryText(code).c_str());
}

int MasterCodeCell::Input(int row)
{
    Bind();
    // On an inactive row the cell only waits for a key and the record is left unchanged.
    if (!Active())
        return WaitKey(row);
    return EditCode(row + rowOffset);
}

int MasterCodeCell::HasValue()
{
    Bind();
    // A code counts as a value only if the master finds it; CodeIndex returning -1 means it is
    // absent.
    return code != nullptr && CodeIndex(code) != -1 ? 1 : 0;
}

} // namespace sorvi::editor

InpStructBunrui::InpStructBunrui(int column_, int rowOffset_, const int* exitKeys_, RecordText codeField_,
                                 sorvi::editor::RowKindList kinds_, int required_)
    : MasterCodeCell(column_, rowOffset_, exitKeys_, std::move(codeField_), kinds_, required_)
{
}

std::string InpStructBunrui::EntryText(const char* text) const
{
    return EntryTextOf<BUNRUI, BunruiTable>(text);
}

int InpStructBunrui::CodeIndex(const char* text) const
{
    return BunruiCodeIndex(text);
}

int InpStructBunrui::EditCode(int line)
{
    // The code is edited in place in the bound record; exitKeys and required pass straight to the
    // master's input.
    return BunruiCodeInput(code, *screen, column, line, exitKeys, required);
}

InpStructDnKoshu::InpStructDnKoshu(int column_, int rowOffset_, const int* exitKeys_, RecordText codeField_,
                                   sorvi::editor::RowKindList kinds_, int required_)
    : MasterCodeCell(column_, rowOffset_, exitKeys_, std::move(codeField_), kinds_, required_)
{
}

std::string InpStructDnKoshu::EntryText(const char* text) const
{
    return EntryTextOf<DNKOSHU, DnKoshuTable>(text);
}

int InpStructDnKoshu::CodeIndex(const char* text) const
{
    return DnKoshuCodeIndex(text);
}

int InpStructDnKoshu::EditCode(int line)
{
    return DnKoshuCodeInput(code, *screen, column, line, exitKeys, required);
}
