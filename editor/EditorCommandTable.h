#pragma once
// The commands the input screens' dispatcher (KojiEstimClass::DoCommand)
// handles, and what each does. Every id here is a named command id
// (screen/program/CommandIds.h); the dispatcher runs what its entry says and
// lets any other id pass unchanged.
#include "screen/program/CommandIds.h"

#include <cstdint>
#include <span>

namespace sorvi::editor {

enum class CommandBody : std::uint8_t {
    ClickCaptions,        // a click on the frame's captions
    Recalculate,          // the whole estimate recalculated (not forced)
    RecalculateAndRedraw, // the same, then the project name, priority caption and modified mark redrawn
    ToggleEnterDirection, // Enter moves the cursor down instead of to the next cell, or back
    TogglePriority,       // the header's priority mode flipped
    LeaveAll,             // the window closes: every level unwinds
    RowCommand,           // cut, copy, pastes, simple text, blank row, zero clearing, drag, row kinds
    Report,               // a list report, then the level's view rebuilt
    PrintEstimate,        // the estimate print (printer or PDF), then the level's view rebuilt
    Outline,              // the outline from the cursor row
    SearchOutline,        // a search, then the outline
    PriceSurvey,          // the price-survey import of the publisher the id names
    BreakdownSheet,       // the cost-breakdown sheet on or off
    BreakdownQuantity,    // the breakdown quantity edited
    VendorAggregation,    // the vendor aggregation set
    ItemPicker,           // the item-master picker
    BcsSave,              // the BCS.CSV file written
    BcsLoad,              // the BCS.CSV file read in
    InputScreen,          // a switch to the input screen of the id
    OutlineOnly,          // used by the outline while it runs; nothing here
};

struct EditorCommand {
    commands::cmd::CommandId id;
    CommandBody body;
};

// The dispatcher's table, one entry per id.
std::span<const EditorCommand> EditorCommandTable();
// The entry of an id; null for an id the dispatcher lets pass.
const EditorCommand* FindEditorCommand(int id);

} // namespace sorvi::editor
