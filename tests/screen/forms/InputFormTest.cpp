// The input form over a list of records on a real document thread: paging,
// movement, edits on the append row, pending fields, clicks, the wheel and
// the guard against a field that refuses input.
#include "tests/screen/DocumentFixture.h"

#include "screen/forms/InpStructCurrency.h"
#include "screen/forms/InpStructManager.h"
#include "screen/forms/InpStructString.h"
#include "screen/DispFuncKeyManager.h"
#include "screen/WindowMessages.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sorvi::screen::test {
namespace {

struct FormRecord {
    char name[11] = {};
    sorvi::money::Amount amount;
};

const int FormKeys[] = {13, 5, 24, 1, 4, 18, 22, 23, 26, 150, 27, 138, 0xFFFFFF, -1};
const int PendingKeys[] = {13, 5, 27, -1};
const char* const Labels[] = {"Help", "", "", "", "", "", "", "", "", "End"};

// Field 0: the name in columns 1-10; field 1: the amount in columns 15-24.
// Enter goes from the name to the amount and from the amount to the next
// record's name; Up and Down keep the field; Left and Right go between them.
const int NextOnEnter[] = {1, 0, 0};
const int NextOnUp[] = {0, 1, 2};
const int NextOnDown[] = {0, 1, 2};
const int NextOnLeft[] = {0, 0, 2};
const int NextOnRight[] = {1, 1, 2};

// A text field that refuses input where refuses says so.
class RefusingField : public InpStructString {
public:
    RefusingField(std::function<bool(void*)> refuses_)
        : InpStructString(1, 0, 10, FormKeys, &FormRecord::name, ""), refuses(std::move(refuses_))
    {
    }
    int CanInput() override { return refuses(record) ? 0 : 1; }
    std::function<bool(void*)> refuses;
};

// A text field that notes its deletion.
class WatchedField : public InpStructString {
public:
    explicit WatchedField(bool& deleted_)
        : InpStructString(1, 0, 10, FormKeys, &FormRecord::name, ""), deleted(deleted_)
    {
    }
    ~WatchedField() override { deleted = true; }
    bool& deleted;
};

class ItemForm : public InpStructManager {
public:
    ItemForm(WinManager& s, std::vector<std::unique_ptr<InpStruct>> table, const int* pending, int records)
        : InpStructManager(s, std::move(table), 3, 12, 1, pending, Labels, NextOnEnter, NextOnUp, NextOnDown,
                           NextOnLeft, NextOnRight)
    {
        for (int i = 0; i < records; ++i) {
            items.push_back(std::make_unique<FormRecord>());
            const std::string name = "r" + std::to_string(i);
            std::memcpy(items.back()->name, name.c_str(), name.size() + 1);
            items.back()->amount = sorvi::money::Amount::FromUnits(i + 1);
        }
        SetRecordCount(records, records);
    }

    int AfterEdit() override
    {
        log.push_back("after");
        return afterEdit;
    }
    void* GetRecord(int index) override
    {
        if (index >= 0 && index < static_cast<int>(items.size()))
            return items[static_cast<std::size_t>(index)].get();
        return index == static_cast<int>(items.size()) ? fresh.get() : nullptr;
    }
    int IsRecordUsed() override { return currentRecord != fresh.get() ? 1 : 0; }
    void InitRecord() override
    {
        *fresh = FormRecord{};
        log.push_back("init");
    }
    void InsertRecord() override
    {
        log.push_back("insert");
        items.push_back(std::move(fresh));
        fresh = std::make_unique<FormRecord>();
        const int n = static_cast<int>(items.size());
        SetRecordCount(n, n);
    }
    void DrawStatus() override { log.push_back("status"); }
    void DrawRows(int from, int firstSlot, int count) override
    {
        log.push_back("rows " + std::to_string(from) + "," + std::to_string(firstSlot) + "," + std::to_string(count));
        for (int s = firstSlot; s < firstSlot + count; ++s) {
            if (void* record = GetRecord(from + s))
                DisplayRecordAt(record, RowOfSlot(s));
            else
                ClearRow(RowOfSlot(s));
        }
    }

    std::vector<std::unique_ptr<FormRecord>> items;
    std::unique_ptr<FormRecord> fresh = std::make_unique<FormRecord>();
    std::vector<std::string> log;
    int afterEdit = 1;
};

class InputForm : public DocumentTest {
protected:
    void TearDown() override
    {
        Close();
        form.reset(); // after the thread: the form pops its keys on the screen
        DocumentTest::TearDown();
    }

    // The usual two fields, then the extra one (a standalone field).
    void MakeTable(std::unique_ptr<InpStruct> extra = nullptr)
    {
        table.clear();
        table.push_back(std::make_unique<InpStructString>(1, 0, 10, FormKeys, &FormRecord::name, ""));
        table.push_back(std::make_unique<InpStructCurrency>(15, 0, 10, 0, FormKeys, &FormRecord::amount, "", 0));
        if (extra)
            table.push_back(std::move(extra));
    }

    // Makes the form on the document thread and steps it until the close
    // request; keeps every key a step returned (a command as minus its id).
    void StartForm(int records, std::vector<int> pending = {}, std::function<void(ItemForm&)> before = {})
    {
        if (table.empty())
            MakeTable();
        pendingList = std::move(pending);
        pendingList.push_back(-1);
        Start([this, records, before](WinManager& s) { RunForm(s, records, before); });
    }
    void RunForm(WinManager& s, int records, const std::function<void(ItemForm&)>& before)
    {
        form = std::make_unique<ItemForm>(s, std::move(table), pendingList.data(), records);
        form->Invalidate();
        if (before)
            before(*form);
        for (;;) {
            const int key = form->Step();
            results.push_back(key == ScreenKeyCode::Command ? -s.Command : key);
            if (key == ScreenKeyCode::Command && s.Command == CMD_CLOSE_REQUEST)
                return;
        }
    }

    std::vector<int> Position() const { return {form->top, form->currentField, form->currentSlot}; }
    std::vector<std::string> LogSince(std::size_t from) const
    {
        return {form->log.begin() + static_cast<std::ptrdiff_t>(from), form->log.end()};
    }
    // A click on the cell (column, row).
    GETKEY ClickAt(int column, int row) const
    {
        return CommandRecord(CMD_MOUSE_CLICK, (column - 1) * screen->CharWidth + 2, (row - 1) * screen->LineHeight + 3);
    }

    std::vector<std::unique_ptr<InpStruct>> table;
    std::vector<int> pendingList;
    std::unique_ptr<ItemForm> form;
};

TEST_F(InputForm, PagesDownToTheAppendRowAndHomeGoesThere)
{
    StartForm(20);
    EXPECT_EQ(Row(3, 1, 10), "r0        ");
    EXPECT_EQ(Row(3, 15, 24), "         1");
    std::vector<int> tops;
    for (int i = 0; i < 3; ++i) {
        Feed(Special(VK_NEXT));
        tops.push_back(form->top);
    }
    EXPECT_EQ(tops, (std::vector<int>{10, 11, 11}));
    EXPECT_EQ(Row(3, 1, 10), "r11       ");
    EXPECT_EQ(Row(11, 1, 10), "r19       ");
    EXPECT_EQ(Row(12, 1, 10), std::string(10, ' ')); // the append row
    Feed(Special(VK_PRIOR));
    EXPECT_EQ(form->top, 1);

    for (int i = 0; i < 3; ++i)
        Feed(Special(VK_RIGHT)); // to the end of "r1", then on to the amount
    EXPECT_EQ(form->currentField, 1);
    Feed(Special(VK_HOME));
    EXPECT_EQ(Position(), (std::vector<int>{11, 0, 9}));
    EXPECT_EQ(form->CurrentIndex(), 20);
    EXPECT_EQ(results, (std::vector<int>{22, 22, 22, 18, 4, 150}));
}

TEST_F(InputForm, HomeWithFewRecordsAndTheEdges)
{
    StartForm(3);
    Feed(Special(VK_UP)); // first record, first line
    EXPECT_EQ(form->atEdge, 1);
    EXPECT_EQ(Position(), (std::vector<int>{0, 0, 0}));
    Feed(Special(VK_HOME));
    EXPECT_EQ(Position(), (std::vector<int>{0, 0, 3}));
    EXPECT_EQ(form->atEdge, 0);
    Feed(Special(VK_DOWN)); // on the append row
    EXPECT_EQ(form->atEdge, 1);
    EXPECT_EQ(Position(), (std::vector<int>{0, 0, 3}));
    Feed(Special(VK_UP));
    Feed(Special(VK_UP)); // the field is kept: its Up entry is itself
    EXPECT_EQ(Position(), (std::vector<int>{0, 0, 1}));
    Feed(Special(VK_LEFT)); // Left of field 0 is field 0: nothing
    EXPECT_EQ(form->currentField, 0);
}

TEST_F(InputForm, EnterGoesToTheNextRecordOnlyFromARecordInUse)
{
    StartForm(2);
    Feed(Char(13)); // name -> amount, same record
    EXPECT_EQ(Position(), (std::vector<int>{0, 1, 0}));
    Feed(Char(13)); // amount -> the next record's name
    EXPECT_EQ(Position(), (std::vector<int>{0, 0, 1}));
    Feed(Special(VK_HOME));
    const std::size_t mark = form->log.size();
    Feed(Char(13)); // nothing typed on the fresh record: no insert, its row redrawn
    Feed(Char(13));
    EXPECT_EQ(Position(), (std::vector<int>{0, 0, 2})); // a fresh record keeps its slot
    EXPECT_EQ(LogSince(mark), (std::vector<std::string>{"rows 0,2,1", "init", "rows 0,2,1", "init"}));
}

TEST_F(InputForm, AnEditOnTheAppendRowInsertsTheRecordBeforeAfterEdit)
{
    StartForm(2);
    Feed(Special(VK_HOME));
    EXPECT_EQ(form->log.back(), "init");
    const std::size_t mark = form->log.size();
    Feed(Chars("new\r"));
    EXPECT_EQ(LogSince(mark), (std::vector<std::string>{"insert", "after"}));
    EXPECT_EQ(form->recordCount, 3);
    ASSERT_EQ(form->items.size(), 3u);
    EXPECT_STREQ(form->items[2]->name, "new");
    EXPECT_EQ(Position(), (std::vector<int>{0, 1, 2}));
    Feed(Chars("5\r")); // the amount, then on to the new append row
    EXPECT_EQ(form->items[2]->amount.Raw(), 50000);
    EXPECT_EQ(Position(), (std::vector<int>{0, 0, 3}));

    form->afterEdit = 0; // the derived form swallows the edit
    Feed(Special(VK_UP));
    Feed(Chars("x\r"));
    EXPECT_EQ(results.back(), 0);
    EXPECT_EQ(Position(), (std::vector<int>{0, 0, 2}));
    EXPECT_STREQ(form->items[2]->name, "xnew");
}

TEST_F(InputForm, ARequiredPendingFieldIsAskedUntilItHasAValue)
{
    char code[11] = {};
    auto standalone = std::make_unique<InpStructString>(30, 1, 10, PendingKeys, RecordText(), "");
    standalone->id = 1;
    standalone->text = code;
    standalone->requiredOnEntry = 1;
    MakeTable(std::move(standalone));
    StartForm(3, {1});
    EXPECT_EQ(screen->FuncKeys->Keys()[3], -1); // the pending field's keys
    Feed(Char(13));
    ASSERT_EQ(services.boxes->Count(), 1u);
    EXPECT_EQ(services.boxes->Shown()[0].text, std::string("省略できません."_sj));
    Feed(Chars("A1\r"));
    EXPECT_STREQ(code, "A1");
    EXPECT_EQ(services.boxes->Count(), 1u);
    EXPECT_EQ(form->pendingEntered, 1);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(screen->FuncKeys->Keys()[12], 0xFFFFFF); // the first field's keys again
    // Now the records: the cursor stands on the first name.
    Feed(Chars("z\r"));
    EXPECT_STREQ(form->items[0]->name, "zr0");
}

TEST_F(InputForm, APendingFieldLeftWithOtherKeysIsDroppedAfterAHundredRounds)
{
    char code[11] = {};
    auto standalone = std::make_unique<InpStructString>(30, 1, 10, PendingKeys, RecordText(), "");
    standalone->id = 4;
    standalone->text = code;
    MakeTable(std::move(standalone));
    StartForm(3, {4});
    for (int i = 0; i < 99; ++i)
        Feed(Char(27)); // the field is asked again each time
    EXPECT_EQ(form->pendingRounds, 99);
    Feed(Char(27));
    EXPECT_EQ(form->pendingRounds, 0);
    EXPECT_EQ(form->pendingCount, 0);
    Feed(Chars("q\r")); // the records are asked for now
    EXPECT_STREQ(form->items[0]->name, "qr0");
    EXPECT_STREQ(code, "");
}

TEST_F(InputForm, ClicksPickAFieldOnARecordRowOrAStandaloneField)
{
    auto standalone = std::make_unique<InpStructString>(40, 1, 6, FormKeys, RecordText(), "");
    standalone->id = 7;
    char own[7] = {};
    standalone->text = own;
    MakeTable(std::move(standalone));
    StartForm(3);
    Feed(ClickAt(16, 5)); // the amount of slot 2
    EXPECT_EQ(Position(), (std::vector<int>{0, 1, 2}));
    Feed(ClickAt(2, 8));  // slot 5: beyond the append row
    Feed(ClickAt(60, 3)); // outside every field
    Feed(ClickAt(41, 1));
    EXPECT_EQ(results, (std::vector<int>{0, -CMD_MOUSE_CLICK, -CMD_MOUSE_CLICK, 7}));
    EXPECT_EQ(Position(), (std::vector<int>{0, 1, 0}));
}

TEST_F(InputForm, TheWheelMovesThreeRecordsAtMost)
{
    StartForm(20);
    std::vector<int> tops;
    for (int i = 0; i < 5; ++i) {
        Feed(Char(26));
        tops.push_back(form->top);
    }
    for (int i = 0; i < 5; ++i) {
        Feed(Char(23));
        tops.push_back(form->top);
    }
    EXPECT_EQ(tops, (std::vector<int>{3, 6, 9, 11, 11, 8, 5, 2, 0, 0}));
    // A drag on the scroll bar sets the top.
    Feed(CommandRecord(CMD_VSCROLL, 0, 7));
    EXPECT_EQ(form->top, 7);
    EXPECT_EQ(Row(3, 1, 10), "r7        ");
}

TEST_F(InputForm, AFieldRefusingInputIsLeftByTheForcedKeys)
{
    table.clear();
    table.push_back(std::make_unique<RefusingField>([](void*) { return true; }));
    table.push_back(std::make_unique<InpStructCurrency>(15, 0, 10, 0, FormKeys, &FormRecord::amount, "", 0));
    // Up from field 0 goes to field 1, which takes input.
    static const int up[] = {1, 1};
    StartForm(10, {}, [](ItemForm& f) {
        f.nextOnUp = up;
        f.SetPosition(0, 0, 5);
    });
    EXPECT_EQ(Position(), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(std::count(results.begin(), results.end(), 0), 10);
    EXPECT_EQ(results.back(), 5);
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(InputForm, ALongPendingPhaseDoesNotDisarmTheGuard)
{
    char code[11] = {};
    auto standalone = std::make_unique<InpStructString>(30, 1, 10, PendingKeys, RecordText(), "");
    standalone->id = 2;
    standalone->text = code;
    table.clear();
    table.push_back(std::make_unique<RefusingField>([](void*) { return true; }));
    table.push_back(std::make_unique<InpStructCurrency>(15, 0, 10, 0, FormKeys, &FormRecord::amount, "", 0));
    table.push_back(std::move(standalone));
    static const int down[] = {1, 1, 2};
    StartForm(10, {2}, [](ItemForm& f) { f.nextOnDown = down; });
    for (int i = 0; i < 60; ++i)
        Feed(Char(27));
    Feed(Char(13)); // the pending phase ends after 61 rounds
    // The guard forces Up (an edge), then Down to field 1 of the next record.
    EXPECT_EQ(Position(), (std::vector<int>{0, 1, 1}));
}

TEST_F(InputForm, AFieldThatNeverTakesInputEndsOnlyThisRoutine)
{
    table.clear();
    table.push_back(std::make_unique<RefusingField>([](void*) { return true; }));
    table.push_back(std::make_unique<RefusingField>([](void*) { return true; }));
    pendingList = {-1};
    // No key wait ever comes: run the routine to its end.
    thread = std::make_unique<QzAppThread>(
        [this](WinManager* s) {
            RunForm(*s, 5, {});
            return 0;
        },
        screen.get());
    thread->Resume();
    thread->Join();
    ASSERT_EQ(services.boxes->Count(), 1u);
    EXPECT_EQ(services.boxes->Shown()[0].text, std::string("無限ループ istrctmg2"_sj));
    EXPECT_EQ(results.back(), -CMD_CLOSE_REQUEST);
    EXPECT_EQ(form->stuckRounds, InpStructManager::StuckLimit + 1);
}

TEST_F(InputForm, ThePendingStackHoldsTwentyOneIdsAndTheFormOwnsItsKeys)
{
    MakeTable();
    bool deleted = false;
    table[0] = std::make_unique<WatchedField>(deleted);
    std::vector<int> many(30, 9);
    many.push_back(-1);
    const std::size_t before = screen->FuncKeyStack.size();
    {
        ItemForm f(*screen, std::move(table), many.data(), 4);
        EXPECT_EQ(f.pendingCount, 21);
        f.PushPendingField(3);
        EXPECT_EQ(f.pendingCount, 21);
        EXPECT_EQ(f.windowRecords, 10);
        EXPECT_EQ(f.SlotOfRow(2), -1);
        EXPECT_EQ(f.SlotOfRow(12), 9);
        EXPECT_EQ(f.SlotOfRow(13), -1);
        EXPECT_EQ(screen->FuncKeys->Keys()[0], 13);
        EXPECT_STREQ(screen->FuncKeys->NormalLabels().Label(9), "End");
        const std::vector<HostRequest> bars = host.RequestsFor(UM_SCROLLBAR);
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(bars.back().scroll->range, 4 - 10);
        EXPECT_EQ(bars.back().scroll->page, 9);
    }
    EXPECT_TRUE(deleted); // by the form
    EXPECT_EQ(screen->FuncKeyStack.size(), before);
}

} // namespace
} // namespace sorvi::screen::test
