// The main window's idle turn: which actions, sub-menus and pop-up menus a
// state of the active document window and of the process gives.
#include "shell/commands/ActionState.h"

#include "estimate/document/KojiEstim.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace sorvi::commands;
using enum Action;
using namespace sorvi::sjis_literal;

namespace {

// Drives ComputeActionStates, which computes the main window's idle turn from an IdleInput, and
// checks which actions are enabled or checked, which sub-menus are on and which pop-up menu is
// chosen. Each test starts from IdleDocument or an empty IdleInput, changes a few fields and
// compares the result. Some tests pass the previous ActionStates to show what carries over when
// the input gives no new value. ReadDocumentWords is checked on its own as the step that copies a
// KojiEstim's fields into DocumentWords. The action table is checked for the budget report's
// definition and its place in the data-print sub-menu.
std::set<std::string> EnabledNames(const ActionStates& s)
{
    std::set<std::string> names;
    // Walks every ActionTable entry, so an action that is not in the table can never appear in the
    // set.
    for (const ActionDef& def : ActionTable())
        if (s.Enabled(def.action))
            names.insert(def.name);
    return names;
}

ActionStates Idle(const IdleInput& input, const ActionStates& previous = {})
{
    // The previous state defaults to an empty one; tests pass a real one where checks are expected
    // to carry over.
    return ComputeActionStates(input, previous);
}

// An idle estimate window with a ready screen and a document at the top
// level whose current row is a plain data row.
IdleInput IdleDocument()
{
    IdleInput in;
    // One open document; row kind 0 gives the SetLineTypeData check, and a last input screen of 3
    // gives the ShowInputEstim check.
    in.documentCount = 1;
    in.document = DocumentWords{};
    in.document->currentRowKind = 0;
    in.document->lastInputScreen = 3;
    return in;
}

} // namespace

TEST(IdleTurn, WithNoDocumentWindowOnlyTheProgramsOwnActionsAreEnabled)
{
    // The same idle state is checked with and without the Dorna link.
    for (const int linkDorna : {0, 1}) {
        IdleInput in;
        in.linkDorna = linkDorna;
        const ActionStates s = Idle(in);
        std::set<std::string> expected = {"ActionFileNew",           "ActionFileOpen",
                                          "ActionFileExit",          "ActionEnvSystemInformation",
                                          "ActionEnvEditLayoutFile", "ActionEnvEditTanni",
                                          "ActionEnvEditKokyaku",    "ActionEnvEditKeisyo",
                                          "ActionEnvEditTanto",      "ActionEnvEditMitumoriBunrui",
                                          "ActionHelpContents",      "ActionHelpAbout",
                                          "ActionEditPasteNumZero",  "ActionEditPasteWithNum",
                                          "ActionDLUpdate",          "ActionSupport",
                                          "ActionDeleteRegistries",  "ActionToolReadKeicho",
                                          "ActionToolReadBukka"};
        // Without the Dorna link, the vendor master editor is one of the program's own actions.
        if (linkDorna == 0)
            expected.insert("ActionEnvEditBunrui");
        EXPECT_EQ(EnabledNames(s), expected) << "linkDorna " << linkDorna;
        // The price-survey actions are reached only through their sub-menu,
        // which is disabled.
        EXPECT_FALSE(s.priceSurveyMenu);
        EXPECT_FALSE(s.dataPrintMenu);
        EXPECT_FALSE(s.lineTypeMenu);
        EXPECT_FALSE(s.Enabled(WindowCloseAll));
        // The item master box stays enabled without a document, and the pop-up choice is left
        // unchanged.
        EXPECT_TRUE(s.itemMasterBox);
        EXPECT_EQ(s.popup, PopupChoice::Unchanged);
    }
}

TEST(IdleTurn, AnIdleDocumentEnablesItsCommandsAndTheSubMenus)
{
    IdleInput in = IdleDocument();
    // changed is set so that FileSave is enabled; the end of the test shows it turn off at 0.
    in.document->changed = 1;
    const ActionStates s = Idle(in);
    for (Action a : {FileClose, FileSave, FileSaveAs, FilePrint, FilePDFPrint, FilePrintDataBunruiMeisai, EditCt,
                     EditCopy, EditReCalc, EditFind, SetBunrui, SetKojiInformation, ToolReadKeicho, GoDown,
                     EditSelectItem, EditEditItem, WindowCloseAll, SetLineTypeData})
        EXPECT_TRUE(s.Enabled(a)) << Def(a).name;
    // Words that are not set keep their actions disabled.
    for (Action a : {EditPaste, EditCalcTextPaste, EditSelectedNumZero, EditFindPrev, SetDaikaNum, ShowInputDndata})
        EXPECT_FALSE(s.Enabled(a)) << Def(a).name;
    EXPECT_TRUE(s.dataPrintMenu);
    EXPECT_TRUE(s.lineTypeMenu);
    EXPECT_TRUE(s.priceSurveyMenu);
    // A plain idle document uses the edit pop-up menu.
    EXPECT_EQ(s.popup, PopupChoice::EditPopupMenu);
    EXPECT_TRUE(s.Checked(ShowInputEstim)); // the last input screen, 3
    EXPECT_TRUE(s.Checked(SetPriorityEstim));
    EXPECT_TRUE(s.Checked(SetLineTypeData));

    in.document->changed = 0;
    EXPECT_FALSE(Idle(in).Enabled(FileSave));
}

TEST(IdleTurn, TheWordsOfTheDocumentEnableTheirActions)
{
    // Each case names a word, how to set it on a fresh idle document, and the single action that
    // the word alone should enable.
    struct Case {
        const char* what;
        void (*set)(IdleInput&);
        Action action;
    };
    const Case cases[] = {
        {"estimate rows on the clipboard", [](IdleInput& in) { in.clipboardHasEstimRows = true; }, EditPaste},
        {"text on the clipboard", [](IdleInput& in) { in.clipboardHasText = true; }, EditCalcTextPaste},
        {"a range selected", [](IdleInput& in) { in.document->rangeSelected = 1; }, EditSelectedNumZero},
        {"a range selected", [](IdleInput& in) { in.document->rangeSelected = 1; }, EditSelectedTankaZero},
        {"search hits shown", [](IdleInput& in) { in.document->searchHits = 1; }, EditFindPrev},
        {"last level in a sheet", [](IdleInput& in) { in.document->lastLevelInSheet = 1; }, SetDaikaNum},
    };
    // Every case starts from a new IdleDocument, so a word set by an earlier case cannot enable
    // this one's action.
    for (const Case& c : cases) {
        IdleInput in = IdleDocument();
        EXPECT_FALSE(Idle(in).Enabled(c.action)) << c.what;
        c.set(in);
        EXPECT_TRUE(Idle(in).Enabled(c.action)) << c.what;
    }
}

TEST(IdleTurn, WhileTheDocumentExecutesACommandOnlyWhatNeedsNoIdleEditorStaysEnabled)
{
    IdleInput in = IdleDocument();
    // A document that does not allow commands, with search hits and both kinds of clipboard
    // content present.
    in.document->commandsAllowed = 0;
    in.document->searchHits = 1;
    in.clipboardHasEstimRows = true;
    in.clipboardHasText = true;
    const ActionStates s = Idle(in);
    // Even with text on the clipboard, EditCalcTextPaste goes off, while EditPaste of estimate
    // rows stays on.
    for (Action a : {FileSaveAs, FilePrint, EditCt, EditCalcTextPaste, ToolBCSSave, EditFind, GoDown, EditEditItem,
                     SetLineTypeData, ShowInputYosan, ToolReadKeicho})
        EXPECT_FALSE(s.Enabled(a)) << Def(a).name;
    // FileNew, the koji information and the previous search hit remain available while the
    // document is busy.
    for (Action a : {EditPaste, EditFindPrev, SetKojiInformation, FileNew})
        EXPECT_TRUE(s.Enabled(a)) << Def(a).name;
    // The price-survey actions now follow the document, their sub-menu too.
    EXPECT_FALSE(s.priceSurveyMenu);
    EXPECT_FALSE(s.lineTypeMenu);
    EXPECT_FALSE(s.dataPrintMenu);
    EXPECT_FALSE(s.Checked(SetLineTypeData));
}

TEST(IdleTurn, ATaxRowIsCheckedAndEnabledOnlyAtTheTopLevel)
{
    struct Case {
        int depth;
        bool enabled;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{3, false}}) {
        IdleInput in = IdleDocument();
        // Row kind 6 is the tax row: it is checked at every depth but can be chosen only at depth
        // 0, while the discount row kind stays enabled.
        in.document->currentRowKind = 6;
        in.document->levelDepth = c.depth;
        const ActionStates s = Idle(in);
        EXPECT_TRUE(s.Checked(SetLineTypeTax)) << c.depth;
        EXPECT_EQ(s.Enabled(SetLineTypeTax), c.enabled) << c.depth;
        EXPECT_TRUE(s.Enabled(SetLineTypeNebiki)) << c.depth;
        EXPECT_FALSE(s.Checked(SetLineTypeData)) << c.depth;
        EXPECT_TRUE(s.lineTypeMenu) << c.depth;
    }
}

TEST(IdleTurn, TheDornaLinkChoosesBetweenTheDornaScreenAndTheVendorMaster)
{
    struct Case {
        int linkDorna;
        bool dornaScreen;
        bool vendorMaster;
    };
    // linkDorna 0 gives the vendor master and no Dorna screen; linkDorna 1 gives the reverse, and
    // the Tekiyo screen is enabled either way.
    for (const Case c : {Case{0, false, true}, Case{1, true, false}}) {
        IdleInput in = IdleDocument();
        in.linkDorna = c.linkDorna;
        const ActionStates s = Idle(in);
        EXPECT_EQ(s.Enabled(ShowInputDndata), c.dornaScreen) << c.linkDorna;
        EXPECT_EQ(s.Enabled(EnvEditBunrui), c.vendorMaster) << c.linkDorna;
        EXPECT_TRUE(s.Enabled(ShowInputTekiyo)) << c.linkDorna;
    }
}

TEST(IdleTurn, WithTheOutlineOpenTheOutlineIsTheCheckedScreenAndItsPopUpIsUsed)
{
    // The outline behaves the same whether commands are allowed or not.
    for (const int commandsAllowed : {1, 0}) {
        IdleInput in = IdleDocument();
        in.document->outlineShown = 1;
        in.document->commandsAllowed = commandsAllowed;
        in.itemPickerOpen = true; // the outline's pop-up wins over none
        const ActionStates s = Idle(in);
        // The outline takes the check from the last input screen, and its own pop-up is chosen
        // even though an item picker is open.
        EXPECT_EQ(s.popup, PopupChoice::DispTreePopup);
        EXPECT_TRUE(s.Checked(ShowTree));
        EXPECT_FALSE(s.Checked(ShowInputEstim));
        EXPECT_TRUE(s.Enabled(ShowTree));
        EXPECT_TRUE(s.Enabled(EditFind));
        EXPECT_TRUE(s.Enabled(SetBunrui));
    }
}

TEST(IdleTurn, InputScreenChecksStayWhileTheScreensAreDisabled)
{
    IdleInput in = IdleDocument();
    // Screen 5 is the one that checks ShowInputBunrui.
    in.document->lastInputScreen = 5;
    const ActionStates before = Idle(in);
    EXPECT_TRUE(before.Checked(ShowInputBunrui));
    in.document->commandsAllowed = 0;
    // The earlier state is passed in, so the input screen check survives when the screens become
    // disabled.
    const ActionStates during = Idle(in, before);
    EXPECT_FALSE(during.Enabled(ShowInputBunrui));
    EXPECT_TRUE(during.Checked(ShowInputBunrui));
    // The row kinds, by contrast, are cleared.
    EXPECT_TRUE(before.Checked(SetLineTypeData));
    EXPECT_FALSE(during.Checked(SetLineTypeData));
}

TEST(IdleTurn, APickerOpenElsewhereDisablesTheBoxAndThePopUpButKeepsTheMovements)
{
    IdleInput in = IdleDocument();
    // A picker open somewhere, while this document does not allow commands.
    in.itemPickerOpen = true;
    in.document->commandsAllowed = 0; // this window waits for the picker
    const ActionStates s = Idle(in);
    // The item master box and the pop-up are both off, but the movements and item selection still
    // work; item editing does not.
    EXPECT_FALSE(s.itemMasterBox);
    EXPECT_EQ(s.popup, PopupChoice::None);
    for (Action a : {GoDown, GoUp, GoNextBrother, GoPrevBrother, EditSelectItem})
        EXPECT_TRUE(s.Enabled(a)) << Def(a).name;
    EXPECT_FALSE(s.Enabled(EditEditItem));

    // The picker of this very document: V is false, the picker keeps the
    // movements enabled.
    in.document->commandsAllowed = 1;
    // With commands allowed but the document's own picker busy, GoDown stays enabled and EditCt
    // does not.
    in.document->pickerBusy = 1;
    EXPECT_TRUE(Idle(in).Enabled(GoDown));
    EXPECT_FALSE(Idle(in).Enabled(EditCt));
}

TEST(IdleTurn, TheCheckedSettingsFollowTheScreenAndTheDocument)
{
    IdleInput in = IdleDocument();
    // modeWord 1 checks the vertical cursor move, priority mode 1 clears the estimate priority
    // check, and the current level being in a sheet checks SetDaika.
    in.modeWord = 1;
    in.document->priorityMode = 1;
    in.document->currentLevelInSheet = 1;
    const ActionStates s = Idle(in);
    EXPECT_TRUE(s.Checked(SetCursorMoveVertiacal));
    EXPECT_FALSE(s.Checked(SetPriorityEstim));
    EXPECT_TRUE(s.Checked(SetDaika));
    // Without a document the checks stay as they were.
    IdleInput none;
    const ActionStates after = Idle(none, s);
    EXPECT_TRUE(after.Checked(SetCursorMoveVertiacal));
    EXPECT_TRUE(after.Checked(SetDaika));
}

TEST(IdleTurn, WhileAWindowIsOpeningEverythingThatNeedsADocumentOrOpensOneIsDisabled)
{
    IdleInput in = IdleDocument();
    // The opening flag turns off file, help and document commands alike, but leaves closing all
    // windows and the update on, and does not touch the pop-up.
    in.opening = true;
    const ActionStates s = Idle(in);
    for (Action a : {FileNew, FileOpen, FileExit, HelpAbout, FileClose, FilePrint, SetKojiInformation, EditPaste})
        EXPECT_FALSE(s.Enabled(a)) << Def(a).name;
    EXPECT_TRUE(s.Enabled(WindowCloseAll));
    EXPECT_TRUE(s.Enabled(DLUpdate));
    EXPECT_EQ(s.popup, PopupChoice::Unchanged);
}

TEST(IdleTurn, TheWordsAreReadFromTheDocument)
{
    // Most words are fields of the document; priorityMode and lastInputScreen come from its
    // header.
    KojiEstim doc;
    doc.changed = 1;
    doc.commandsAllowed = 0;
    doc.lastLevelInSheet = 1;
    doc.currentLevelInSheet = 1;
    doc.pickerBusy = 1;
    doc.rangeSelected = 1;
    doc.searchHits = 1;
    doc.outlineShown = 1;
    doc.levelDepth = 2;
    doc.header.priorityMode = 1;
    doc.header.lastInputScreen = 6;
    const DocumentWords w = ReadDocumentWords(doc);
    EXPECT_EQ(w.changed, 1);
    EXPECT_EQ(w.commandsAllowed, 0);
    EXPECT_EQ(w.lastLevelInSheet, 1);
    EXPECT_EQ(w.currentLevelInSheet, 1);
    EXPECT_EQ(w.pickerBusy, 1);
    EXPECT_EQ(w.rangeSelected, 1);
    EXPECT_EQ(w.searchHits, 1);
    EXPECT_EQ(w.outlineShown, 1);
    EXPECT_EQ(w.levelDepth, 2);
    EXPECT_EQ(w.priorityMode, 1);
    EXPECT_EQ(w.lastInputScreen, 6);
    EXPECT_EQ(w.currentRowKind, -1); // no current row
}

TEST(IdleTurn, TheBudgetReportIsTheFirstDataPrintAndEnabledWithItsSiblings)
{
    // The budget report's definition: name, Shift JIS caption, id 1084, and the hourglass shown
    // while it runs.
    const ActionDef& def = Def(FilePrintDataYosan);
    EXPECT_STREQ(def.name, "ActionFilePrintDataYosan");
    EXPECT_STREQ(def.caption, "実行予算書"_sj);
    EXPECT_EQ(def.id, 1084);
    EXPECT_TRUE(def.hourglass);
    // Searches the first menu of the first main bar for the data-print sub-menu and expects the
    // budget report as its first item.
    const auto& file = BarOf(Bar::MainMenu1).items.front().items;
    const auto dataPrint = std::find_if(file.begin(), file.end(),
                                        [](const MenuItem& item) { return item.role == SubMenuRole::DataPrint; });
    ASSERT_NE(dataPrint, file.end());
    EXPECT_EQ(dataPrint->items.front().action, FilePrintDataYosan);

    IdleInput in = IdleDocument();
    EXPECT_TRUE(Idle(in).Enabled(FilePrintDataYosan));
    // With commands disallowed, the budget report follows its sibling FilePrintDataSyosaihokoku,
    // and both are off.
    in.document->commandsAllowed = 0;
    EXPECT_EQ(Idle(in).Enabled(FilePrintDataYosan), Idle(in).Enabled(FilePrintDataSyosaihokoku));
    EXPECT_FALSE(Idle(in).Enabled(FilePrintDataYosan));
}
