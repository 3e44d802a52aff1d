// The editor's commands that are not row edits, as the main window queues
// them: the cost-breakdown sheet and its quantity, the vendor totals, the
// print commands through the installed print entry, the item-master picker
// and the ids that do nothing here.
#include "tests/editor/LevelFixture.h"
#include "tests/estimate/KeizaiFixtures.h"

#include "common/text/SjisLiteral.h"
#include "editor/ItemPickerShared.h"
#include "editor/PrintEntry.h"
#include "editor/SelectItemManager.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/ItemMasterHolder.h"
#include "screen/program/ItemPickerFlag.h"
#include "screen/WindowMessages.h"

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

namespace sorvi::editor::test {
namespace {

using sorvi::platform::MessageAnswer;

// Pairs each recorded box's text with its caption, so a whole sequence of warnings is compared in
// one EXPECT_EQ.
std::vector<std::pair<std::string, std::string>> Warnings(const std::vector<sorvi::platform::MessageBoxRequest>& boxes)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& box : boxes)
        out.emplace_back(box.text, box.caption);
    return out;
}

// ---- Cost-breakdown sheet and breakdown quantity ----------------------------------------

TEST_F(LevelTest, BreakdownSheetIsRefusedAtTheTopAndFlipsTheLevelWithItsParentRowBelow)
{
    // A top-level item of 10 with a child of 4 under it, so that the parent has a level of its own
    // to flip.
    const int parent = tree->Item(-1, 10);
    std::strcpy(document->Row(parent)->unit, "m2");
    tree->Item(parent, 4);
    StartEditor();
    // Fed at the top level, command 1048 shows one box and changes neither the document nor the
    // level.
    Feed(CommandRecord(1048));
    EXPECT_EQ(Warnings(Boxes()), (std::vector<std::pair<std::string, std::string>>{
                                     {"最上位階層は代価表に出来ません"_sj, "代価表に設定"_sj}}));
    EXPECT_EQ(document->changed, 0);
    EXPECT_EQ(Level()->isBreakdownLevel, 0);

    // From the level that F(1) opens, the same command is accepted.
    Feed(F(1));
    // Screen row 3 is captured before the flip, so the test can show that turning the sheet off
    // restores it.
    const std::string titleLine = Row(3);
    Feed(CommandRecord(1048)); // the sheet comes on and asks for its quantity
    EXPECT_EQ(Level()->isBreakdownLevel, 1);
    EXPECT_EQ(document->Row(parent)->isBreakdownSheet, 1);
    EXPECT_EQ(document->currentLevelInSheet, 1);
    // Columns 1 to 14 of the message line hold the quantity prompt while the field is open.
    EXPECT_EQ(Row(screen->MessageLine, 1, 14), "代価数量を入力"_sj);
    Feed(Chars("4"));
    Feed(Char(13));
    // Typing 4 and Enter stores 4 as the parent row's breakdownQuantity and marks the document
    // changed.
    EXPECT_EQ(document->Row(parent)->breakdownQuantity, Yen(4));
    EXPECT_EQ(document->changed, 1);

    Feed(CommandRecord(1048)); // and off again, without a question
    EXPECT_EQ(Level()->isBreakdownLevel, 0);
    EXPECT_EQ(document->Row(parent)->isBreakdownSheet, 0);
    EXPECT_EQ(document->currentLevelInSheet, 0);
    EXPECT_EQ(Row(3), titleLine);
    // The only box is still the refusal from the top level, so turning the sheet off asked
    // nothing.
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(LevelTest, BreakdownQuantityIsEditedOnASheetOnlyAndNeverZero)
{
    const int sheet = tree->Item(-1, 10);
    tree->Item(sheet, 4);
    // The row is made a sheet directly rather than through the command, so command 1049 is tried
    // on its own.
    document->Row(sheet)->isBreakdownSheet = 1;
    StartEditor();
    Feed(CommandRecord(1049));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "代価表の画面でのみ有効です."_sj);
    EXPECT_EQ(Boxes()[0].caption, "代価数量の設定"_sj);

    Feed(F(1));
    // Cleared so the box from the top-level attempt does not count in the size check below.
    services.boxes->Clear();
    Feed(CommandRecord(1049));
    Feed(Char(13)); // Enter with 0: refused, the field stays open
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "０は指定できません."_sj);
    EXPECT_EQ(Boxes()[0].caption, "代価数量の設定"_sj);
    EXPECT_EQ(Row(screen->MessageLine, 1, 14), "代価数量を入力"_sj);
    Feed(Char(27)); // Esc leaves 0 as 1
    EXPECT_EQ(document->Row(sheet)->breakdownQuantity, Yen(1));
    // After Esc the editor accepts commands again.
    EXPECT_EQ(document->commandsAllowed, 1);
}

// ---- Vendor totals -------------------------------------------------------------------------

class VendorTotalsTest : public LevelTest {
protected:
    // Writes a two-vendor file at the path BUNRUI::VendorFile derives from the folder, then loads
    // it, so V1 and V2 are known codes before each test body runs.
    void SetUp() override
    {
        LevelTest::SetUp();
        sorvi::test::WriteWholeFile(BUNRUI::VendorFile(folder.Path(), folder.Path()), "V1,Vendor one\nV2,Vendor two\n");
        vendors.Load(1, folder.Path(), folder.Path());
    }
    // Adds an item worth yen under parent, stamps its bunruiCode with vendor and returns the row
    // id.
    int VendorItem(int parent, long long yen, const char* vendor)
    {
        const int id = tree->Item(parent, yen);
        std::strcpy(document->Row(id)->bunruiCode, vendor);
        return id;
    }

    TempFolder folder{"vendors"};
    BUNRUI vendors;
};

TEST_F(VendorTotalsTest, VendorTotalsAreChosenAtTheTopAndShowThatVendorsRowsOnly)
{
    // Amounts by vendor: V1 has 100 under the group plus 4000 at the top, V2 has 20 plus 3. That
    // gives 4123 in all and 4100 for V1.
    const int group = tree->Item(-1, 0);
    VendorItem(group, 100, "V1");
    VendorItem(group, 20, "V2");
    VendorItem(-1, 3, "V2");
    const int first = VendorItem(-1, 4000, "V1");
    StartEditor();
    Feed(F(1));
    // Fed from the level below, the command is refused and no filter is set.
    Feed(CommandRecord(1050));
    EXPECT_EQ(Warnings(Boxes()), (std::vector<std::pair<std::string, std::string>>{
                                     {"業者の設定は最上位階層で行ってください."_sj, "業者の設定"_sj}}));
    EXPECT_STREQ(document->vendorFilterCode, "");

    // F(2) returns to the top level, where the vendor prompt accepts V1.
    Feed(F(2));
    Feed(CommandRecord(1050));
    Feed(Chars("V1"));
    Feed(Char(13));
    EXPECT_STREQ(document->vendorFilterCode, "V1");
    EXPECT_STREQ(Level()->vendorCode, "V1");
    // The group (with its V1 row) and the V1 row of the top remain.
    ASSERT_EQ(document->Used, 2);
    // The group stays because it holds a V1 row. The top V2 row of 3 drops out, leaving 100 + 4000
    // = 4100.
    EXPECT_EQ(document->Items[0], group);
    EXPECT_EQ(document->Items[1], first);
    EXPECT_EQ(document->header.budgetTotal, Yen(4100));
    EXPECT_EQ(CursorIndex(), 0);
    // The vendor label sits one line above the header line, in the nine cells from tabColumn+36 to
    // tabColumn+44.
    const int line = Level()->headerLine - 1;
    EXPECT_EQ(Row(line, Level()->tabColumn + 36, Level()->tabColumn + 44), "業者集計:"_sj);

    // No vendor ends the vendor totals.
    Feed(CommandRecord(1050));
    // Two backspaces erase "V1". The empty code ends the filter.
    Feed(Chars("\b\b"));
    Feed(Char(13));
    EXPECT_STREQ(document->vendorFilterCode, "");
    // All three top rows return, and the total is again 100 + 20 + 3 + 4000 = 4123.
    EXPECT_EQ(document->Used, 3);
    EXPECT_EQ(document->header.budgetTotal, Yen(4123));
    EXPECT_EQ(Row(line, Level()->tabColumn + 36, Level()->tabColumn + 44), "         ");
}

// ---- Printing ------------------------------------------------------------------------------

// What the print entry saw of the document when it was called.
struct PrintCall {
    // Other calls store the Report value, which the printing test expects to equal the command id.
    int report = 0; // 0 for the estimate
    bool pdf = false;
    // The document's printing flag as loaded inside the call.
    int busy = 0;
    // The total at call time shows whether the editor recalculated before printing.
    fixed budgetTotal{};
};

// Records its calls and leaves the view in tree order, as a print does. With
// a gate it waits inside the call until the test lets it go.
class SpyPrintEntry final : public PrintEntry {
public:
    // Both overrides go through Record. The estimate is recorded as report 0 with its pdf flag,
    // and reports always with pdf false.
    void PrintEstimate(KojiEstim& document, WinManager&, bool pdf) override { Record(document, 0, pdf); }
    void PrintReport(KojiEstim& document, WinManager&, Report report) override
    {
        Record(document, static_cast<int>(report), false);
    }

    std::vector<PrintCall> calls;
    // Set once when a gated call is entered. A promise can be set only once, so a gate serves a
    // single call.
    std::promise<void> inside;
    // An empty (invalid) future means no gate. A test shares one here to hold the call until it
    // sets the matching promise.
    std::shared_future<void> letGo;

private:
    void Record(KojiEstim& document, int report, bool pdf)
    {
        // The snapshot is taken before BuildTreeOrder, so it shows the document as the editor
        // handed it over.
        calls.push_back({report, pdf, document.printing.load(), document.header.budgetTotal});
        // Replaces the level's view with full tree order, so the test can check that the editor
        // puts its own view back.
        document.BuildTreeOrder(1, 0);
        if (letGo.valid()) {
            // Signals the waiting thread that the call is under way, then blocks until the test
            // releases letGo.
            inside.set_value();
            letGo.wait();
        }
    }
};

class PrintingTest : public LevelTest {
protected:
    void TearDown() override
    {
        LevelTest::TearDown();
        // Uninstalled after the base teardown so the spy is not left installed for later tests.
        InstallPrintEntry(nullptr);
    }
};

TEST_F(PrintingTest, EveryPrintCommandRecalculatesPrintsBusyAndGivesTheLevelItsViewBack)
{
    // A group of 10 with a child of 10, plus a separate row of 10. Only that row's price changes
    // per case.
    const int group = tree->Item(-1, 10);
    tree->Item(group, 10);
    const int row = tree->Item(-1, 10);
    auto spy = std::make_shared<SpyPrintEntry>();
    InstallPrintEntry(spy);
    StartEditor();
    // The level's view as startup left it, compared after every print.
    const std::vector<int> levelView(document->Items, document->Items + document->Used);

    struct Case {
        int id;
        int report;
        bool pdf;
    };
    // Ids 1025 to 1031 and 1084 pass through as the report number. 1083 prints the estimate, and
    // 1110 prints the estimate as pdf.
    for (const Case c : {Case{1025, 1025, false}, Case{1026, 1026, false}, Case{1027, 1027, false},
                         Case{1028, 1028, false}, Case{1029, 1029, false}, Case{1030, 1030, false},
                         Case{1031, 1031, false}, Case{1084, 1084, false}, Case{1083, 0, false}, Case{1110, 0, true}}) {
        SCOPED_TRACE(c.id);
        spy->calls.clear();
        // For id 1025 the price is 2025, so the total the spy must see is 10 + 2025 = 2035.
        const long long price = 1000 + c.id; // a change the print must see recalculated
        document->Row(row)->budgetUnitPrice = Yen(price);
        Feed(CommandRecord(c.id));
        ASSERT_EQ(spy->calls.size(), 1u);
        EXPECT_EQ(spy->calls[0].report, c.report);
        EXPECT_EQ(spy->calls[0].pdf, c.pdf);
        // A value of 1 shows that printing was raised before the entry was called.
        EXPECT_EQ(spy->calls[0].busy, 1);
        EXPECT_EQ(spy->calls[0].budgetTotal, Yen(10 + price));
        // The spy reordered the view, so equality here shows the editor restored the level's view.
        EXPECT_EQ(std::vector<int>(document->Items, document->Items + document->Used), levelView);
        EXPECT_EQ(document->printing, 0);
        EXPECT_EQ(document->commandsAllowed, 1);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PrintingTest, IdleAndBusyAreReadFromAnotherThreadWhileAReportPrints)
{
    tree->Item(-1, 10);
    auto spy = std::make_shared<SpyPrintEntry>();
    std::promise<void> release;
    spy->letGo = release.get_future().share();
    InstallPrintEntry(spy);
    StartEditor();
    // The main window's idle turn reads the flags on its own thread.
    std::atomic<int> idleInside{-1};
    std::atomic<int> busyInside{-1};
    // Waits for the spy's signal, reads both flags while the editor thread is blocked in the
    // print, then releases it. Without the release, the Feed below never returns.
    std::thread mainWindow([&] {
        spy->inside.get_future().wait();
        idleInside = document->commandsAllowed.load();
        busyInside = document->printing.load();
        release.set_value();
    });
    Feed(CommandRecord(1026));
    mainWindow.join();
    // During the print, commands were blocked and printing was 1. The checks after show both were
    // reset.
    EXPECT_EQ(idleInside, 0);
    EXPECT_EQ(busyInside, 1);
    EXPECT_EQ(document->commandsAllowed, 1);
    EXPECT_EQ(document->printing, 0);
}

TEST_F(PrintingTest, WithoutPrintingInstalledNothingIsPrintedOrShown)
{
    tree->Item(-1, 10);
    StartEditor();
    // Drops host requests recorded during startup, so only those after the command are checked.
    host.Forget();
    Feed(CommandRecord(1083));
    EXPECT_TRUE(Boxes().empty());
    // None of the printer, condition, progress, preview or pdf requests reach the host.
    for (int request : {UM_SELECT_PRINTER, UM_SELECT_PRINTER_LEVEL, UM_PRINT_CONDITIONS, UM_PRINT_PROGRESS,
                        UM_SHOW_PREVIEW, UM_PDF_WRITTEN})
        EXPECT_TRUE(host.RequestsFor(request).empty()) << request;
    EXPECT_EQ(document->printing, 0);
    EXPECT_EQ(document->commandsAllowed, 1);
}

// ---- Item-master picker --------------------------------------------------------------------

// A picker that, when told to, stores rows of its own document on the
// clipboard as the real one stores the marked rows; it records what the
// editor had set while it ran.
class ScriptedPicker final : public SelectItemManager {
public:
    using SelectItemManager::SelectItemManager;

    // Counts runs and samples the open and busy flags as the editor set them. With nothing stored
    // it returns false, so nothing is pasted. Otherwise success is a nonzero count from copying
    // source's stored rows to the clipboard.
    bool Run() override
    {
        ++runs;
        openWhileRunning = sorvi::commands::ItemPickerOpen.load();
        // state is null when the picker is not attached through StartWithPicker, and busy then
        // reads 0.
        busyWhileRunning = state != nullptr ? state->document->pickerBusy.load() : 0;
        if (stored.Used == 0)
            return false;
        return source->CopyRowsToClipboard(stored) != 0;
    }

    INPESTIM_STATICOFINSTANSE* state = nullptr;
    KojiEstim* source = nullptr;
    TIndexIterator stored{16};
    int runs = 0;
    bool openWhileRunning = false;
    int busyWhileRunning = 0;
};

class PickerTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // A separate document the scripted picker copies rows from. masterTree builds its rows.
        master = std::make_unique<KojiEstim>();
        masterTree = std::make_unique<TreeBuilder>(*master);
    }
    void TearDown() override
    {
        LevelTest::TearDown();
        picker.reset();
        holder.reset();
    }
    // Runs the levels with the scripted picker in the editing state.
    void StartWithPicker()
    {
        StartEditor();
        picker = std::make_unique<ScriptedPicker>(*screen);
        picker->state = editing;
        picker->source = master.get();
        // Installed as the editing state's itemPicker, so the picker command runs this picker.
        editing->itemPicker = picker.get();
    }
    // An item master loaded from a file, as the main window chooses one.
    void ChooseItemMaster()
    {
        holder = std::make_unique<ItemMasterHolder>();
        // A one-row item master written to the test folder. Load must return 1 for the chosen
        // master to count.
        const auto path = WriteEstimate("items.qzItm", [](KojiEstim&, TreeBuilder& items) { items.Item(-1, 1); });
        ASSERT_EQ(holder->Load(path), 1);
    }

    std::unique_ptr<KojiEstim> master;
    std::unique_ptr<TreeBuilder> masterTree;
    std::unique_ptr<ScriptedPicker> picker;
    std::unique_ptr<ItemMasterHolder> holder;
};

TEST_F(PickerTest, StoredRowsArePastedAtTheCursorWithTheirQuantities)
{
    const int first = tree->Item(-1, 10);
    const int second = tree->Item(-1, 20);
    // Row A has quantity 3 at 100, and row B has quantity 5 at 7, so B's amount is 5 × 7 = 35.
    const int a = masterTree->Add(-1, RowItem, Yen(3), Yen(100));
    const int b = masterTree->Add(-1, RowItem, Yen(5), Yen(7));
    master->Row(a)->name.SetCut("Picked A");
    master->Row(b)->name.SetCut("Picked B");
    masterTree->Finish();
    ChooseItemMaster();
    StartWithPicker();
    picker->stored.Append(a);
    picker->stored.Append(b);

    // Both the command and End run the picker. Each pass pastes two rows at the second row, then
    // steps up so the next pass starts from the same place.
    for (const GETKEY& key : {CommandRecord(1053), Key(VK_END)}) {
        Feed(Key(VK_DOWN)); // on the second row
        const int before = document->UsedRowCount();
        Feed(key);
        ASSERT_EQ(document->UsedRowCount(), before + 2);
        ASSERT_GE(document->Used, 4);
        EXPECT_EQ(document->Items[0], first);
        EXPECT_STREQ(document->Row(document->Items[1])->name, "Picked A");
        EXPECT_STREQ(document->Row(document->Items[2])->name, "Picked B");
        EXPECT_EQ(document->Row(document->Items[1])->budgetQuantity, Yen(3));
        EXPECT_EQ(document->Row(document->Items[2])->budgetAmount, Yen(35));
        EXPECT_EQ(document->changed, 1);
        Feed(Key(VK_UP));
    }
    // The original second row is still in the document after both pastes.
    EXPECT_NE(document->Find(second), -1);
    EXPECT_EQ(picker->runs, 2);
    EXPECT_TRUE(picker->openWhileRunning);
    EXPECT_EQ(picker->busyWhileRunning, 1);
    // After each run the editor clears the global open flag, the document's busy flag and the
    // state's open flag.
    EXPECT_FALSE(sorvi::commands::ItemPickerOpen.load());
    EXPECT_EQ(document->pickerBusy, 0);
    EXPECT_EQ(editing->pickerOpen, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PickerTest, TheRealPickersRowIsPastedAtTheCursorAndTheNextRunOpensThere)
{
    const TempFolder data{"picker_paste"};
    const ScopedEnv home{"SORVIMAX_HOME", data.Path().c_str()};
    const int first = tree->Item(-1, 10);
    tree->Item(-1, 20);
    ChooseItemMaster();
    StartEditor();
    SelectItemManager real(*screen);
    editing->itemPicker = &real;
    // Resets the shared picker so this run does not start from an earlier test's position.
    SharedItemPicker().RequestReset();

    Feed(Key(VK_DOWN)); // on the second row
    const int before = document->UsedRowCount();
    Feed(CommandRecord(1053));
    EXPECT_TRUE(SharedItemPicker().Open());
    // Enter takes the master's only row, which is pasted with quantity 1.
    Feed(Char(13)); // the item master's one row
    EXPECT_EQ(document->UsedRowCount(), before + 1);
    EXPECT_EQ(document->Items[0], first);
    EXPECT_EQ(document->Row(document->Items[1])->budgetQuantity, Yen(1));
    // The real picker's paste passes through a file in SORVIMAX_HOME, which points at the test's
    // folder.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "EstimTempData.txt"));
    EXPECT_FALSE(SharedItemPicker().Open());

    // Esc from the next run pastes nothing.
    Feed(Key(VK_END));
    Feed(Char(27));
    EXPECT_EQ(document->UsedRowCount(), before + 1);
    // Detached before the stack-local picker is destroyed, so the state keeps no pointer to it.
    editing->itemPicker = nullptr;
}

TEST_F(PickerTest, AnotherWindowsPickerIsRefusedAndNoItemMasterIsAskedAbout)
{
    tree->Item(-1, 10);
    StartWithPicker();
    ItemPickerShared& shared = SharedItemPicker();
    // Claiming the shared picker here stands for another window holding it open.
    ASSERT_TRUE(shared.Claim()); // the other window's picker
    Feed(CommandRecord(1053));
    EXPECT_EQ(Warnings(Boxes()), (std::vector<std::pair<std::string, std::string>>{
                                     {"他のウインドウで項目マスターは開かれています.\n複数同時に開けません."_sj,
                                      "項目マスターの選択"_sj}}));
    EXPECT_TRUE(shared.Open()); // still the other window's
    // Released so the next attempt gets past the claim and reaches the question about the item
    // master.
    shared.Release();

    services.boxes->Clear();
    services.boxes->QueueAnswer(MessageAnswer::No);
    Feed(CommandRecord(1053));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "項目マスターファイルが選択されていませんが、開きますか?"_sj);
    EXPECT_EQ(Boxes()[0].caption, "項目マスターの選択"_sj);
    // Answering No runs no picker and leaves the shared picker unclaimed.
    EXPECT_EQ(picker->runs, 0);
    EXPECT_FALSE(shared.Open());

    services.boxes->QueueAnswer(MessageAnswer::Yes);
    Feed(CommandRecord(1053));
    EXPECT_EQ(picker->runs, 1);
    EXPECT_FALSE(shared.Open());
    // Answering Yes runs the picker without an item master. It stores nothing, so nothing is
    // pasted and the document stays unchanged.
    EXPECT_EQ(document->changed, 0);
}

// ---- Price-survey data -------------------------------------------------------------------------

TEST_F(LevelTest, PriceSurveyDataJoinsTheLevelsViewAndMarksTheDocument)
{
    using namespace sorvi::estimate::test::keizai;
    TempFolder data{"price_survey"};
    const ScopedEnv home{"SORVIMAX_HOME", data.Path().c_str()};
    WriteKeizaiCategories(data.Path());
    const std::filesystem::path file = data.Path() / "COST.DAT";
    // A category line and one item line in COST.DAT in the test's home folder.
    sorvi::test::WriteWholeFile(file, Lines({Type0Line("11", "", "", "", "", "", ""),
                                             Type0Line("11001", "0001", "100", "R", "", "0000000100", "m")}));
    tree->Item(-1, 10);
    StartEditor();
    // Answering No loads nothing. The view stays at one row and columns 78 to 81 stay blank.
    services.boxes->QueueAnswer(MessageAnswer::No);
    Feed(CommandRecord(1043));
    EXPECT_EQ(document->Used, 1);
    EXPECT_EQ(Row(2, 78, 81), "    ");

    services.boxes->QueueAnswer(MessageAnswer::Yes);
    // Answering Yes and giving the file adds one group beside the row and writes the marker into
    // columns 78 to 81.
    services.dialogs->QueueAnswer(file);
    Feed(CommandRecord(1043));
    EXPECT_EQ(document->Used, 2); // the new group beside the row
    EXPECT_EQ(Level()->CurrentScreen()->grid->recordCount, 2);
    EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
}

// ---- Ids that belong elsewhere ---------------------------------------------------------------

TEST_F(LevelTest, TheOutlinesOwnIdsAndThePasteChoiceDoNothingHere)
{
    tree->Item(-1, 10);
    StartEditor();
    // A snapshot of every screen line from 1 to Rows, taken before the commands.
    const std::vector<std::string> before = [this] {
        std::vector<std::string> rows;
        for (int line = 1; line <= Rows; ++line)
            rows.push_back(Row(line));
        return rows;
    }();
    // Each id must leave every screen line as it was. The checks after the loop show no box was
    // shown, no change was made and the level depth stayed 0.
    for (int id : {1075, 1076, 1078, 1080, 1045, 1111}) {
        SCOPED_TRACE(id);
        Feed(CommandRecord(id));
        for (int line = 1; line <= Rows; ++line)
            EXPECT_EQ(Row(line), before[static_cast<std::size_t>(line - 1)]) << line;
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(document->changed, 0);
    EXPECT_EQ(Level()->depth, 0);
}

} // namespace
} // namespace sorvi::editor::test
