// The command ids are named once: every id the editor's dispatcher handles
// is a named id, every id an action queues is named after the action and
// handled by the editor, and the menu movements are the ids the screen maps.
#include "editor/EditorCommandTable.h"

#include "screen/program/CommandIds.h"
#include "shell/commands/MainActions.h"
#include "screen/KeyCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using sorvi::commands::CommandIdDef;
using sorvi::commands::CommandIdTable;
using sorvi::commands::CommandSender;
using sorvi::commands::FindCommandId;
namespace cmd = sorvi::commands::cmd;

TEST(CommandIds, EveryIdTheEditorHandlesIsNamedOnceInTheTable)
{
    std::set<int> seen;
    for (const sorvi::editor::EditorCommand& entry : sorvi::editor::EditorCommandTable()) {
        EXPECT_TRUE(seen.insert(entry.id).second) << "handled twice: " << entry.id;
        EXPECT_NE(FindCommandId(entry.id), nullptr) << "handled but not named: " << entry.id;
    }
    std::set<int> ids;
    for (const CommandIdDef& def : CommandIdTable())
        EXPECT_TRUE(ids.insert(def.id).second) << def.name;
}

// Checks both ways: each queued action maps to a named id, and each id marked as an action's maps
// back to that action.
TEST(CommandIds, EveryQueuingActionCarriesTheIdOfItsNameAndTheEditorHandlesIt)
{
    for (const sorvi::commands::ActionDef& action : sorvi::commands::ActionTable()) {
        // Actions routed to the UI thread are skipped. Only the other routes are expected to carry
        // a named id.
        if (action.route == sorvi::commands::Route::UiThread)
            continue;
        SCOPED_TRACE(action.name);
        const CommandIdDef* def = FindCommandId(action.id);
        ASSERT_NE(def, nullptr);
        // The action's name must be "Action" followed by the id's name. For example, an id named X
        // must belong to ActionX.
        EXPECT_EQ(std::string("Action") + def->name, action.name);
        // A Command-routed action's id must be marked as sent by an action and must be handled by
        // the editor. Any other route left after the skip must be a menu movement.
        if (action.route == sorvi::commands::Route::Command) {
            EXPECT_EQ(def->sender, CommandSender::Action);
            EXPECT_NE(sorvi::editor::FindEditorCommand(action.id), nullptr);
        } else {
            EXPECT_EQ(def->sender, CommandSender::MenuMovement);
        }
    }
    // The other way round: an id said to be an action's is one.
    for (const CommandIdDef& def : CommandIdTable()) {
        if (def.sender != CommandSender::Action)
            continue;
        // The action is looked up by the composed name, so this reverse check starts from the id
        // table alone.
        const sorvi::commands::ActionDef* action = sorvi::commands::FindAction(std::string("Action") + def.name);
        ASSERT_NE(action, nullptr) << def.name;
        EXPECT_EQ(action->id, def.id) << def.name;
        // An id marked as an action's must belong to a Command-routed action, never to a
        // menu-movement or UI-thread one.
        EXPECT_EQ(action->route, sorvi::commands::Route::Command) << def.name;
    }
}

TEST(CommandIds, TheMenuMovementsAreTheIdsTheScreenMapsToKeys)
{
    // mapped is filled by the first loop and read by the second, so the loops must run in this
    // order.
    std::set<int> mapped;
    for (const MenuKeyEntry& entry : MenuKeyTable) {
        mapped.insert(entry.menuId);
        const CommandIdDef* def = FindCommandId(entry.menuId);
        ASSERT_NE(def, nullptr) << entry.menuId;
        EXPECT_EQ(def->sender, CommandSender::MenuMovement) << def->name;
    }
    for (const CommandIdDef& def : CommandIdTable()) {
        if (def.sender == CommandSender::MenuMovement) {
            EXPECT_TRUE(mapped.contains(def.id)) << def.name;
        }
    }
}

// Ids sent by a window lie outside the inclusive menu range, except CMD_DEACTIVATE, which lies
// inside it. Every other sender's ids lie inside it.
TEST(CommandIds, TheMenuCommandsLieInTheMenuRangeAndTheWindowsOwnOutsideIt)
{
    for (const CommandIdDef& def : CommandIdTable()) {
        const bool inMenuRange = def.id >= CMD_MENU_FIRST && def.id <= CMD_MENU_LAST;
        if (def.sender == CommandSender::Window) {
            // Compares two bools: inMenuRange must be true for CMD_DEACTIVATE and false for any
            // other window id.
            EXPECT_EQ(def.id == CMD_DEACTIVATE, inMenuRange) << def.name;
        } else {
            EXPECT_TRUE(inMenuRange) << def.name;
        }
    }
    // The input-screen ids differ by 7, so the range holds eight ids counting both ends.
    EXPECT_EQ(cmd::kLastInputScreen - cmd::kFirstInputScreen, 7);
    EXPECT_EQ(FindCommandId(1036), nullptr);
}

} // namespace
