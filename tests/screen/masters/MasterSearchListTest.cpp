// The search lists of the three masters: keys, texts, lookups and their
// warnings, over master files written by the tests.
#include "tests/screen/ScreenFixture.h"

#include "tests/support/TempFolder.h"
#include "screen/masters/BunruiIndexI.h"
#include "screen/masters/DnKoshuIndexI.h"
#include "screen/masters/TanniIndexI.h"
#include "screen/KeyCodes.h"
#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"

#include <memory>
#include <string>

namespace sorvi::screen::test {
namespace {

// Checks the search lists over the unit, vendor and work-type masters, reading master files that
// the tests write into a temporary folder. Each test loads a master first and then takes its list
// from TanniSearchList, BunruiSearchList or DnKoshuSearchList. It then asks the list for codes,
// numeric keys, code texts and display strings. Failed lookups show warnings through the recording
// message boxes of the ScreenTest services, and LastWarning reads the latest one back as text and
// caption. SetUp stores an INFORM record with linkDorna set to 1, and TearDown stores a fresh
// validated record before the base teardown, so the setting does not carry into later tests.
class MasterSearchList : public ScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up first, so the screen and the recording services exist before
        // the settings are stored.
        ScreenTest::SetUp();
        INFORM record = INFORM::Fresh();
        record.Validate();
        // Every test in this fixture runs with linkDorna set to 1.
        record.linkDorna = 1;
        sorvi::settings::SetInform(record);
    }
    void TearDown() override
    {
        // A fresh validated record replaces the one stored by SetUp, and only then is the base
        // fixture torn down.
        INFORM record = INFORM::Fresh();
        record.Validate();
        sorvi::settings::SetInform(record);
        ScreenTest::TearDown();
    }
    void LoadUnits(int count)
    {
        // Writes one name per line, u1 to u<count>, so the unit with code i is named "u" followed
        // by i; for 50 units the last line is u50.
        std::string content;
        for (int i = 1; i <= count; ++i)
            content += "u" + std::to_string(i) + "\n";
        sorvi::test::WriteWholeFile(KUBUN::UnitFile(folder.Path()), content);
        units.Load(1, folder.Path());
    }
    void LoadVendors(const std::string& content)
    {
        // The content is written exactly as given, so each test controls the order of the vendors
        // and any duplicate codes.
        sorvi::test::WriteWholeFile(BUNRUI::VendorFile(folder.Path(), folder.Path()), content);
        vendors.Load(1, folder.Path(), folder.Path());
    }
    // The last warning as (text, caption); empty when none was shown.
    std::pair<std::string, std::string> LastWarning() const
    {
        // Shown is copied once; its back element is the most recent box.
        const auto shown = services.boxes->Shown();
        if (shown.empty())
            return {};
        return {shown.back().text, shown.back().caption};
    }

    sorvi::test::TempFolder folder{"master_lists"};
    KUBUN units;
    BUNRUI vendors;
};

TEST_F(MasterSearchList, FiftyUnitsAreFoundByNumberAndNoFurther)
{
    // Codes are 1-based text while ids are 0-based: the code "50" finds id 49, whose display text
    // is the code, the name and one trailing space.
    LoadUnits(50);
    TanniIndexI& list = TanniSearchList();
    ASSERT_EQ(list.Used, 50);
    int id = -1;
    EXPECT_EQ(list.FindCodeChecked(screen.get(), "50", &id), 1);
    EXPECT_EQ(id, 49);
    EXPECT_EQ(std::string(list.DisplayText(id)), "50 u50 ");
    EXPECT_EQ(services.boxes->Count(), 0u);

    // Out-of-range, zero, non-numeric and empty codes all fail, leave the id at its old value of
    // 7, and each shows the unit not-found warning.
    for (const char* text : {"51", "0", "a1", ""}) {
        SCOPED_TRACE(text);
        services.boxes->Clear();
        id = 7;
        EXPECT_EQ(list.FindCodeChecked(screen.get(), text, &id), 0);
        EXPECT_EQ(id, 7);
        EXPECT_EQ(LastWarning(), std::make_pair(std::string("該当する単位マスターがありません."_sj),
                                                std::string("単位マスターの検索"_sj)));
    }
    services.boxes->Clear();
    // FindCode with a final argument of 0 fails on "51" without showing any box, unlike
    // FindCodeChecked.
    EXPECT_EQ(list.FindCode(screen.get(), "51", &id, 0), 0);
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(MasterSearchList, UnitsWithoutANameAreNotListed)
{
    // The unit file holds m, an empty line and kg; only the named lines enter Items, so Items
    // holds indexes 0 and 2 and Used is 2.
    sorvi::test::WriteWholeFile(KUBUN::UnitFile(folder.Path()), "m\n\nkg\n");
    units.Load(1, folder.Path());
    TanniIndexI& list = TanniSearchList();
    ASSERT_EQ(list.Used, 2);
    EXPECT_EQ(list.Items[0], 0);
    EXPECT_EQ(list.Items[1], 2);
    int id = -1;
    // Code 2 would be the unnamed line and is not found; code 3 finds index 2, which is kg.
    EXPECT_EQ(list.FindCode(screen.get(), "2", &id, 0), 0);
    EXPECT_EQ(list.FindCode(screen.get(), "3", &id, 0), 1);
    EXPECT_EQ(id, 2);
    // Every index of the fifty is a unit, named or not.
    EXPECT_EQ(list.IsValid(1), 1);
    EXPECT_EQ(list.IsValid(49), 1);
    EXPECT_EQ(list.IsValid(50), 0);
    EXPECT_EQ(list.IsValid(-1), 0);
    // NumericKey is the 1-based code, so index 1 gives 2; unit lists have an empty CodeText and no
    // KeySet.
    EXPECT_EQ(list.NumericKey(1), 2);
    EXPECT_STREQ(list.CodeText(0), "");
    EXPECT_EQ(list.KeySet, nullptr);
    EXPECT_EQ(list.BoxWidth, 27);
    EXPECT_STREQ(list.Table().Name(2), "kg");

    // A reload reaches the list when it is rebuilt.
    units.Clear();
    // Clearing the master alone leaves Used at 2.
    EXPECT_EQ(list.Used, 2);
    list.Rebuild();
    EXPECT_EQ(list.Used, 0);
}

TEST_F(MasterSearchList, VendorCodesMatchByteForByte)
{
    // Four vendors, with AB1 appearing twice, a code that starts with digits and a code that
    // starts with a minus sign.
    LoadVendors("AB1,Upper\n12X,Numbered\n-7,Negative\nAB1,Second\n");
    BunruiIndexI& list = BunruiSearchList();
    ASSERT_EQ(list.Used, 4);
    int id = -1;
    EXPECT_EQ(list.FindCodeChecked(screen.get(), "AB1", &id), 1);
    EXPECT_EQ(id, 0); // the first of two equal codes
    EXPECT_EQ(services.boxes->Count(), 0u);
    // Matching is case-sensitive: "ab1" misses AB1, the id keeps its earlier 0, and the vendor
    // warning is shown.
    EXPECT_EQ(list.FindCodeChecked(screen.get(), "ab1", &id), 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(LastWarning(), std::make_pair(std::string("該当する業者がありません."_sj), std::string("業者の検索"_sj)));

    // Worked keys: AB1 gives 0, 12X gives 12, -7 gives -7, and index 9, past the four vendors,
    // gives 0.
    EXPECT_EQ(list.NumericKey(0), 0);
    EXPECT_EQ(list.NumericKey(1), 12);
    EXPECT_EQ(list.NumericKey(2), -7);
    EXPECT_EQ(list.NumericKey(9), 0);
    EXPECT_STREQ(list.CodeText(1), "12X");
    EXPECT_STREQ(list.CodeText(-1), "");
    EXPECT_EQ(std::string(list.DisplayText(1)), std::string(vendors.Format(1)));
    // An invalid index gives blank padding as wide as a vendor line, 22 spaces.
    EXPECT_EQ(std::string(list.DisplayText(-1)), std::string(22, ' '));
    EXPECT_STREQ(list.KeySet, MasterIndexIterator::kCodeCharacters);
    EXPECT_EQ(list.BoxWidth, 27);
}

TEST_F(MasterSearchList, WorkTypeCodesMatchByteForByte)
{
    // Two work types, K01 and 101; the second line has an extra field.
    sorvi::test::WriteWholeFile(DNKOSHU::WorkTypeFile(folder.Path()), "K01,Upper\n101,基礎工事,掘削\n"_sj);
    DNKOSHU workTypes(folder.Path());
    DnKoshuIndexI& list = DnKoshuSearchList();
    ASSERT_EQ(list.Used, 2);
    int id = -1;
    EXPECT_EQ(list.FindCodeChecked(screen.get(), "101", &id), 1);
    EXPECT_EQ(id, 1);
    // k01 misses K01 for the same byte-for-byte reason as the vendor codes, and the warning names
    // Dorna work types.
    EXPECT_EQ(list.FindCodeChecked(screen.get(), "k01", &id), 0);
    EXPECT_EQ(LastWarning(),
              std::make_pair(std::string("該当するDorna工種がありません."_sj), std::string("Dorna工種の検索"_sj)));
    EXPECT_EQ(list.NumericKey(1), 101);
    EXPECT_STREQ(list.CodeText(0), "K01");
    EXPECT_EQ(std::string(list.DisplayText(1)), std::string(workTypes.Format(1)));
    // Work-type lines are wider: an invalid index gives 38 spaces, and the box is 40 wide instead
    // of 27.
    EXPECT_EQ(std::string(list.DisplayText(5)), std::string(38, ' '));
    EXPECT_EQ(list.BoxWidth, 40);
}

TEST_F(MasterSearchList, EmptyOrMissingMastersGiveEmptyLists)
{
    // Lists of an empty vendor master and of no work-type master at all,
    // and the base operations.
    BunruiIndexI vendorList(3001);
    vendorList.TakeCurrent();
    EXPECT_EQ(vendorList.Used, 0);
    DnKoshuIndexI workTypeList;
    workTypeList.TakeCurrent();
    EXPECT_EQ(workTypeList.Used, 0);
    int id = 3;
    // A lookup on an empty list fails and leaves the id at 3.
    EXPECT_EQ(workTypeList.FindCode(screen.get(), "1", &id, 0), 0);
    EXPECT_EQ(id, 3);

    // A minimal subclass shows the base class defaults: NumericKey -1, an empty CodeText, no
    // KeySet, BoxWidth 27 and ListOpen 0, and a Rebuild does not change the last three.
    struct Plain : MasterIndexIterator {
        Plain() : MasterIndexIterator(10) {}
        const char* DisplayText(int) override { return ""; }
        int IsValid(int) override { return 0; }
        int FindCode(WinManager*, const char*, int*, int) override { return 0; }
    } plain;
    EXPECT_EQ(plain.NumericKey(0), -1);
    EXPECT_STREQ(plain.CodeText(0), "");
    plain.Rebuild();
    EXPECT_EQ(plain.KeySet, nullptr);
    EXPECT_EQ(plain.BoxWidth, 27);
    EXPECT_EQ(plain.ListOpen, 0);
}

TEST_F(MasterSearchList, ListExitKeys)
{
    screen->Command = 0;
    // Key 138 and CMD_CLOSE_REQUEST end the list whatever the screen's Command holds.
    EXPECT_EQ(MasterIndexIterator::IsListExitKey(*screen, 138), 1);
    EXPECT_EQ(MasterIndexIterator::IsListExitKey(*screen, CMD_CLOSE_REQUEST), 1);
    // The Command key ends the list only once the screen's Command has become CMD_CLOSE_REQUEST.
    EXPECT_EQ(MasterIndexIterator::IsListExitKey(*screen, ScreenKeyCode::Command), 0);
    screen->Command = CMD_CLOSE_REQUEST;
    EXPECT_EQ(MasterIndexIterator::IsListExitKey(*screen, ScreenKeyCode::Command), 1);
    // None of these keys ends the list.
    for (int key : {13, 27, 137, 148, 151})
        EXPECT_EQ(MasterIndexIterator::IsListExitKey(*screen, key), 0) << key;
}

} // namespace
} // namespace sorvi::screen::test
