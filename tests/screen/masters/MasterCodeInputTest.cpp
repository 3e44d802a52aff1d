// Code fields of the masters on a real document thread: keys in, the key
// that ended the input, the chosen entry, warnings and cells out. Also keys
// typed as fast as the window delivers them, all in one transfer, into a
// code field, a text field and a menu: they give exactly what the same keys
// typed one by one give, double-byte characters whose trail bytes read as
// code letters or a hot letter of the menu among them.
#include "tests/screen/DocumentFixture.h"

#include "tests/support/TempFolder.h"
#include "estimate/masters/DnKoshu.h"
#include "screen/masters/BunruiIndexI.h"
#include "screen/masters/MasterCodeInput.h"
#include "screen/masters/TanniIndexI.h"
#include "screen/DispFuncKeyManager.h"
#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace sorvi::screen::test {
namespace {

inline const int ExitKeys[] = {13, 9, -1};
constexpr int FieldColumn = 10;
constexpr int FieldRow = 5;

class MasterCodeInput : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        INFORM record = INFORM::Fresh();
        record.Validate();
        record.linkDorna = 1;
        sorvi::settings::SetInform(record);
        sorvi::test::WriteWholeFile(BUNRUI::VendorFile(folder.Path(), folder.Path()),
                                    "AB1,Upper vendor\n22,Second vendor\n333,Third vendor\n");
        vendors.Load(1, folder.Path(), folder.Path());
        sorvi::test::WriteWholeFile(DNKOSHU::WorkTypeFile(folder.Path()), "101,基礎工事,掘削\n102,躯体\n"_sj);
        workTypes = std::make_unique<DNKOSHU>(folder.Path());
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        workTypes.reset();
        INFORM record = INFORM::Fresh();
        record.Validate();
        sorvi::settings::SetInform(record);
    }

    // Runs step over and over on the document thread, keeping the key each
    // run returned and the entry id after it; ends after the close request.
    void StartInput(int startId, std::function<int(WinManager&, int*)> step)
    {
        id = startId;
        Start([this, step = std::move(step)](WinManager& s) {
            for (;;) {
                const int key = step(s, &id);
                results.push_back(key);
                ids.push_back(id);
                changed.push_back(s.FieldChanged);
                if (s.Command == CMD_CLOSE_REQUEST)
                    return;
            }
        });
    }
    void StartVendorInput(int startId, int required)
    {
        StartInput(startId, [required](WinManager& s, int* current) {
            return BunruiInputCode(s, FieldColumn, FieldRow, ExitKeys, current, required);
        });
    }
    void LoadUnits(int count)
    {
        std::string content;
        for (int i = 1; i <= count; ++i)
            content += "u" + std::to_string(i) + "\n";
        sorvi::test::WriteWholeFile(KUBUN::UnitFile(folder.Path()), content);
        units.Load(1, folder.Path());
    }

    std::vector<std::pair<std::string, std::string>> Warnings() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& box : services.boxes->Shown())
            out.emplace_back(box.text, box.caption);
        return out;
    }
    std::string Field(int width) const { return Row(FieldRow, FieldColumn, FieldColumn + width - 1); }
    std::string MessageRow(std::size_t bytes) const { return Row(screen->MessageLine, 1, static_cast<int>(bytes)); }

    sorvi::test::TempFolder folder{"master_input"};
    BUNRUI vendors;
    KUBUN units;
    std::unique_ptr<DNKOSHU> workTypes;
    int id = -1;
    std::vector<int> ids;
    std::vector<int> changed;
};

const std::pair<std::string, std::string> Required{"省略できません."_sj, "Sorvimax"};

TEST_F(MasterCodeInput, EmptyRequiredCodeWarnsAndKeepsEditing)
{
    StartVendorInput(-1, 1);
    const std::string prompt = "業者コードを入力してください.(一覧:End)"_sj;
    EXPECT_EQ(MessageRow(prompt.size()), prompt);
    Feed(Char(13));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Warnings(), (std::vector{Required}));
    Feed(Chars("22\r"));
    EXPECT_EQ(results, std::vector<int>{13});
    EXPECT_EQ(ids, std::vector<int>{1});
    EXPECT_EQ(changed, std::vector<int>{1});
    EXPECT_EQ(Field(22), vendors.Format(1));
}

TEST_F(MasterCodeInput, OptionalEmptyCodeGivesNoEntry)
{
    StartVendorInput(2, 0);
    Feed(Char(25)); // Ctrl+Y empties the text
    Feed(Char(13));
    EXPECT_EQ(results, std::vector<int>{13});
    EXPECT_EQ(ids, std::vector<int>{-1});
    EXPECT_EQ(changed, std::vector<int>{1});
    EXPECT_EQ(Field(22), std::string(22, ' '));
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(MasterCodeInput, CodeCharactersTypedOneByOneJoinTheText)
{
    sorvi::test::WriteWholeFile(BUNRUI::VendorFile(folder.Path(), folder.Path()), "A-1,Hyphen\n-2,Minus\n");
    vendors.Load(1, folder.Path(), folder.Path());
    StartVendorInput(-1, 1);
    Feed(Chars("A"));
    Feed(Chars("-"));
    EXPECT_EQ(Field(3), " A-");
    Feed(Chars("1"));
    EXPECT_EQ(Field(3), "A-1");
    Feed(Char(13));
    Feed(Char(8));
    Feed(Chars("-"));
    Feed(Chars("2\r"));
    EXPECT_EQ(results, (std::vector<int>{13, 13}));
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));
    EXPECT_EQ(Warnings(), (std::vector<std::pair<std::string, std::string>>{}));
}

TEST_F(MasterCodeInput, ADoubleByteCharacterEntersNothing)
{
    // The trail byte of this katakana is "A", a character codes may hold.
    StartVendorInput(-1, 1);
    Feed(Chars("ア"_sj));
    EXPECT_EQ(Field(3), "   ");
    Feed(Chars("22\r"));
    EXPECT_EQ(results, std::vector<int>{13});
    EXPECT_EQ(ids, std::vector<int>{1});
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(MasterCodeInput, AnUnchangedCodeReturnsWithoutALookup)
{
    StartVendorInput(2, 1);
    EXPECT_EQ(Field(3), "333");
    Feed(Char(9));
    EXPECT_EQ(results, std::vector<int>{9});
    EXPECT_EQ(ids, std::vector<int>{2});
    EXPECT_EQ(changed, std::vector<int>{0});
}

TEST_F(MasterCodeInput, StarAndEnterOpenThePickListAndAChoiceReturnsEnter)
{
    StartVendorInput(-1, 1);
    Feed(Chars("*"));
    Feed(Char(13));
    EXPECT_EQ(screen->PickListOpen.load(), 1);
    EXPECT_TRUE(results.empty());
    Feed(Special(VK_DOWN));
    Feed(Char(13));
    EXPECT_EQ(screen->PickListOpen.load(), 0);
    EXPECT_EQ(results, std::vector<int>{13});
    EXPECT_EQ(ids, std::vector<int>{1});
    EXPECT_EQ(changed, std::vector<int>{1});
    EXPECT_EQ(Field(22), vendors.Format(1));
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(MasterCodeInput, StarAndEnterInOneReadOpenThePickList)
{
    StartVendorInput(-1, 1);
    Feed(Chars("*\r"));
    EXPECT_EQ(screen->PickListOpen.load(), 1);
    Feed(Char(13));
    EXPECT_EQ(results, std::vector<int>{13});
    EXPECT_EQ(ids, std::vector<int>{0});
}

TEST_F(MasterCodeInput, EscInThePickListReturnsEscAndRedrawsTheEntry)
{
    const int formKeys[] = {138, -1};
    screen->PushFuncKeys(formKeys, nullptr, nullptr);
    StartVendorInput(0, 1);
    Feed(Special(VK_END));
    EXPECT_EQ(screen->PickListOpen.load(), 1);
    // The open list shows a bar of its own with no key.
    EXPECT_EQ(screen->FuncKeys->Keys()[0], -1);
    Feed(Special(VK_DOWN));
    Feed(Char(27));
    EXPECT_EQ(screen->PickListOpen.load(), 0);
    EXPECT_EQ(results, std::vector<int>{27});
    EXPECT_EQ(ids, std::vector<int>{0});
    EXPECT_EQ(Field(22), vendors.Format(0));
    EXPECT_EQ(screen->FuncKeys->Keys()[0], 138);
}

TEST_F(MasterCodeInput, ACodeTypedInThePickListsSearchFieldChoosesIt)
{
    StartVendorInput(-1, 1);
    Feed(Special(VK_END));
    Feed(Chars("333\r"));
    EXPECT_EQ(results, std::vector<int>{13});
    EXPECT_EQ(ids, std::vector<int>{2});
}

TEST_F(MasterCodeInput, FTenAndTheCloseCommandReturnAtOnce)
{
    StartVendorInput(1, 1);
    Feed(Char(8)); // number fields empty on BackSpace
    Feed(Special(VK_F10));
    Feed(Mapped(CMD_CLOSE_REQUEST));
    EXPECT_EQ(results, (std::vector<int>{138, CMD_CLOSE_REQUEST}));
    EXPECT_EQ(ids, (std::vector<int>{1, 1}));
    EXPECT_EQ(changed.front(), 1);
    FeedLast({CommandRecord(CMD_CLOSE_REQUEST)});
    EXPECT_EQ(results.back(), ScreenKeyCode::Command);
    EXPECT_EQ(ids.back(), 1);
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(MasterCodeInput, ALowerCaseCodeIsNotFound)
{
    StartVendorInput(-1, 1);
    Feed(Chars("ab1\r"));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Warnings(),
              (std::vector<std::pair<std::string, std::string>>{{"該当する業者がありません."_sj, "業者の検索"_sj}}));
    EXPECT_EQ(id, -1);
    Feed(Char(25));
    Feed(Chars("AB1\r"));
    EXPECT_EQ(results, std::vector<int>{13});
    EXPECT_EQ(ids, std::vector<int>{0});
}

TEST_F(MasterCodeInput, FiftyUnitsByNumber)
{
    LoadUnits(50);
    StartInput(-1, [](WinManager& s, int* current) {
        return TanniSearchList().InputCode(s, FieldColumn, FieldRow, 2, ExitKeys, current, "単位を入力"_sj, "単位"_sj,
                                           1, 1);
    });
    Feed(Chars("51\r"));
    EXPECT_EQ(Warnings(), (std::vector<std::pair<std::string, std::string>>{
                              {"該当する単位マスターがありません."_sj, "単位マスターの検索"_sj}}));
    EXPECT_TRUE(results.empty());
    Feed(Char(8));
    Feed(Chars("50\r"));
    EXPECT_EQ(results, std::vector<int>{13});
    EXPECT_EQ(ids, std::vector<int>{49});
    // The unit's number is its text in the field when it comes again.
    EXPECT_EQ(Field(2), "50");
    Feed(Char(9));
    EXPECT_EQ(results, (std::vector<int>{13, 9}));
    EXPECT_EQ(ids.back(), 49);
}

TEST_F(MasterCodeInput, AnEmptyMasterGivesAFieldOfNoWidth)
{
    sorvi::test::WriteWholeFile(BUNRUI::VendorFile(folder.Path(), folder.Path()), ",no code\n");
    vendors.Load(1, folder.Path(), folder.Path());
    ASSERT_EQ(vendors.LongestCode(), 0);
    StartVendorInput(-1, 0);
    Feed(Chars("A*"));
    Feed(Char(13));
    EXPECT_EQ(results, std::vector<int>{13});
    EXPECT_EQ(ids, std::vector<int>{-1});
    Feed(Special(VK_END));
    EXPECT_EQ(screen->PickListOpen.load(), 1);
    Feed(Char(13)); // nothing to choose
    Feed(Char(27));
    EXPECT_EQ(results, (std::vector<int>{13, 27}));
    EXPECT_EQ(ids.back(), -1);
}

TEST_F(MasterCodeInput, CodeCellsKeepTheChosenCodeOrNone)
{
    char code[7] = "XX";
    StartInput(-1,
               [&code](WinManager& s, int*) { return BunruiCodeInput(code, s, FieldColumn, FieldRow, ExitKeys, 0); });
    // An unknown code starts empty and stays empty.
    EXPECT_EQ(Field(3), "   ");
    Feed(Char(13));
    EXPECT_STREQ(code, "");
    Feed(Chars("22\r"));
    EXPECT_STREQ(code, "22");
    Feed(Char(9)); // the code shown again, unchanged
    EXPECT_STREQ(code, "22");
    EXPECT_EQ(results, (std::vector<int>{13, 13, 9}));
    Close(); // the routine writes into code until it ends
}

TEST_F(MasterCodeInput, WorkTypeCells)
{
    char code[9] = "102";
    StartInput(-1,
               [&code](WinManager& s, int*) { return DnKoshuCodeInput(code, s, FieldColumn, FieldRow, ExitKeys, 1); });
    const std::string prompt = "Dorna工種コードを入力してください.(一覧:End)"_sj;
    EXPECT_EQ(MessageRow(prompt.size()), prompt);
    EXPECT_EQ(Field(3), "102");
    Feed(Special(VK_END));
    Feed(Char(13)); // the bar starts on the first work type
    EXPECT_STREQ(code, "101");
    const std::string shown = workTypes->Format(0); // 3 + 1 + 32 bytes
    EXPECT_EQ(Field(static_cast<int>(shown.size())), shown);
    Feed(Char(8));
    Feed(Chars("999\r"));
    EXPECT_EQ(Warnings(), (std::vector<std::pair<std::string, std::string>>{
                              {"該当するDorna工種がありません."_sj, "Dorna工種の検索"_sj}}));
    EXPECT_EQ(results, std::vector<int>{13});
    Close(); // the routine writes into code until it ends
    EXPECT_STREQ(code, "101");
}

// Fifty keys of kanji, katakana (the trail bytes of ア, イ, カ, キ, ツ, テ,
// ナ and ニ are the letters A, C, J, L, c, e, i and j) and ASCII that neither
// a vendor code nor the menu below takes, but for "2", the 21st and the 35th
// key.
std::vector<std::string> FiftyKeys()
{
    return {"ア"_sj, "漢"_sj, "?",     "イ"_sj, "字"_sj, "カ"_sj, " ",     "表"_sj, "キ"_sj, "!",
            "ツ"_sj, "予"_sj, "テ"_sj, ".",     "ナ"_sj, "能"_sj, "ニ"_sj, "+",     "ヌ"_sj, "十"_sj,
            "2",     "ネ"_sj, "見"_sj, "ノ"_sj, "/",     "ハ"_sj, "積"_sj, "マ"_sj, "(",     "工"_sj,
            ")",     "単"_sj, "=",     "円"_sj, "2",     "事"_sj, "#",     "材"_sj, "料"_sj, "%",
            "費"_sj, "価"_sj, "&",     "ア"_sj, "漢"_sj, "@",     "イ"_sj, "字"_sj, "?",     "カ"_sj};
}

std::string Joined(const std::vector<std::string>& keys, std::size_t from)
{
    std::string text;
    for (std::size_t i = from; i < keys.size(); ++i)
        text += keys[i];
    return text;
}

// What a routine gave: the key that ended it, the entry or item chosen and
// the text typed.
struct Outcome {
    int key = 0;
    int chosen = 0;
    std::string text;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};
void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << "key " << outcome.key << ", chosen " << outcome.chosen << ", text of " << outcome.text.size() << " bytes";
}
using Target = std::function<Outcome(WinManager&)>;

// A text field of 90 cells that ends at Enter (or the close request).
Outcome TypeText(WinManager& screen)
{
    const int keys[] = {ScreenKeyCode::Enter, ScreenKeyCode::Command, -1};
    std::string buffer(128, '\0');
    Outcome outcome;
    outcome.key = screen.InputText(2, 7, 90, keys, buffer.data(), "", 0, nullptr);
    outcome.text = buffer.c_str();
    return outcome;
}

class FastTyping : public MasterCodeInput {
protected:
    // Runs the target on a fresh screen and hands it the transfers one after
    // the other; keys the target leaves are read until the close request.
    Outcome Type(const Target& target, const std::vector<std::vector<GETKEY>>& transfers)
    {
        Close();
        MakeScreen(100, 30);
        input = std::make_unique<FormKeyInput>(*screen, timer);
        Outcome outcome;
        Start([&](WinManager& s) {
            outcome = target(s);
            while (s.Command != CMD_CLOSE_REQUEST)
                s.EditLine(0, 0, 0, EditMode::Text, nullptr, nullptr);
        });
        for (const std::vector<GETKEY>& transfer : transfers)
            Feed(transfer);
        Close();
        return outcome;
    }
};

TEST_F(FastTyping, GivesWhatTypingKeyByKeyGives)
{
    const std::vector<std::string> keys = FiftyKeys();
    ASSERT_EQ(keys.size(), 50u);
    const std::vector<PopupMenuItem> items = {{"1.予算"_sj, {}}, {"2.見積"_sj, {}}, {"A.取消"_sj, {}}};
    struct Case {
        const char* name;
        Target target;
        Outcome expected;
    };
    const Case cases[] = {
        {"code field",
         [](WinManager& s) {
             Outcome outcome;
             int vendor = -1;
             outcome.key = BunruiInputCode(s, FieldColumn, FieldRow, ExitKeys, &vendor, 1);
             outcome.chosen = vendor;
             return outcome;
         },
         {ScreenKeyCode::Enter, 1, ""}}, // the vendor of code 22
        {"text field", TypeText, {ScreenKeyCode::Enter, 0, Joined(keys, 0)}},
        {"menu, then a text field for the keys behind the choice",
         [&items](WinManager& s) {
             const int chosen = s.MenuSelect("", 3, items.data(), 0, 0);
             Outcome outcome = TypeText(s);
             outcome.chosen = chosen;
             return outcome;
         },
         {ScreenKeyCode::Enter, 1, Joined(keys, 21)}},
    };

    std::vector<GETKEY> all;
    std::vector<std::vector<GETKEY>> oneByOne;
    for (const std::string& key : keys) {
        oneByOne.push_back(Chars(key));
        all.insert(all.end(), oneByOne.back().begin(), oneByOne.back().end());
    }
    all.push_back(Char(13));
    oneByOne.push_back({Char(13)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome fast = Type(c.target, {all});
        const Outcome slow = Type(c.target, oneByOne);
        EXPECT_EQ(fast, c.expected);
        EXPECT_EQ(slow, c.expected);
    }
    EXPECT_EQ(services.boxes->Count(), 0u);
}

} // namespace
} // namespace sorvi::screen::test
