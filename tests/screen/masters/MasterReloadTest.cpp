// The masters and the item master reloaded on one thread while another
// thread looks codes up through its search lists and pick lists and reads
// the item master's rows: every lookup sees one whole table (the one it
// took), never a half-loaded one. Run under ThreadSanitizer by
// scripts/test.sh.
#include "tests/screen/DocumentFixture.h"

#include "tests/support/TempFolder.h"
#include "screen/masters/BunruiIndexI.h"
#include "screen/masters/DnKoshuIndexI.h"
#include "screen/masters/MasterCodeInput.h"
#include "screen/masters/TanniIndexI.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bugakari.h"
#include "estimate/masters/ItemMasterHolder.h"
#include "platform/Services.h"
#include "common/settings/GlobalInform.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Two versions of each master file, in folders a and b: in a every vendor
// and work type is named "one" and the units are a0 to a9, in b "two" and
// b0 to b9.
class MasterFiles {
public:
    MasterFiles()
    {
        INFORM record = INFORM::Fresh();
        record.Validate();
        record.linkDorna = 1;
        sorvi::settings::SetInform(record);
        std::string vendorsA, vendorsB, unitsA, unitsB, typesA, typesB;
        for (int i = 0; i < 50; ++i) {
            vendorsA += "V" + std::to_string(i) + ",one\n";
            vendorsB += "V" + std::to_string(i) + ",two\n";
            unitsA += "a" + std::to_string(i % 10) + "\n";
            unitsB += "b" + std::to_string(i % 10) + "\n";
            typesA += "W" + std::to_string(i) + ",one\n";
            typesB += "W" + std::to_string(i) + ",two\n";
        }
        sorvi::test::WriteWholeFile(BUNRUI::VendorFile(a.Path(), a.Path()), vendorsA);
        sorvi::test::WriteWholeFile(BUNRUI::VendorFile(b.Path(), b.Path()), vendorsB);
        sorvi::test::WriteWholeFile(KUBUN::UnitFile(a.Path()), unitsA);
        sorvi::test::WriteWholeFile(KUBUN::UnitFile(b.Path()), unitsB);
        sorvi::test::WriteWholeFile(DNKOSHU::WorkTypeFile(a.Path()), typesA);
        sorvi::test::WriteWholeFile(DNKOSHU::WorkTypeFile(b.Path()), typesB);
        const auto shipped = std::filesystem::path(SORVI_SOURCE_DIR) / "data" / "defaults";
        std::filesystem::copy_file(shipped / *sorvi::sjis::PathFromSjis("建築項目マスター.qzItm"_sj), itemMaster);
    }
    ~MasterFiles()
    {
        INFORM record = INFORM::Fresh();
        record.Validate();
        sorvi::settings::SetInform(record);
    }
    MasterFiles(const MasterFiles&) = delete;
    MasterFiles& operator=(const MasterFiles&) = delete;

    sorvi::test::TempFolder a{"reload_a"};
    sorvi::test::TempFolder b{"reload_b"};
    // An item master of ten rows.
    const std::filesystem::path itemMaster = a / "items.qzItm";
};

class MasterReload : public testing::Test, public MasterFiles {
protected:
    sorvi::platform::ScopedRecordingServices services;
};

TEST_F(MasterReload, LookupsSeeWholeTablesWhileTheMastersAreReplaced)
{
    BUNRUI vendors;
    KUBUN units;
    DNKOSHU workTypes(a.Path());
    ItemMasterHolder items;
    vendors.Load(1, a.Path(), a.Path());
    units.Load(1, a.Path());
    ASSERT_EQ(items.Load(itemMaster), 1);

    std::atomic<bool> done{false};
    std::thread reloads([&] {
        for (int i = 0; i < 1000; ++i) {
            const auto& folder = (i % 2 == 0) ? b.Path() : a.Path();
            vendors.Load(1, folder, folder);
            units.Load(1, folder);
            workTypes.Load(folder);
            if (i % 7 == 0) {
                vendors.Clear();
                units.Clear();
            }
            if (i % 10 == 0)
                (void)items.Load(itemMaster);
            if (i % 70 == 0)
                items.Clear();
        }
        done = true;
    });

    int lookups = 0;
    while (!done || lookups < 200) {
        // The item master taken is read whole: all its rows or none.
        const std::shared_ptr<const KojiEstim> document = items.Snapshot();
        int live = 0;
        for (int id = 0; id < document->RowCount(); ++id)
            live += document->Row(id)->inUse != 0 ? 1 : 0;
        EXPECT_TRUE(live == 0 || live == 10) << live;
        BunruiIndexI& vendorList = BunruiSearchList();
        int id = -1;
        if (vendorList.FindCode(nullptr, "V49", &id, 0) == 1) {
            const std::string text = vendorList.DisplayText(id);
            EXPECT_TRUE(text.find("one") != std::string::npos || text.find("two") != std::string::npos) << text;
            // The whole list comes from one file: the first entry agrees.
            const char* first = vendorList.Table().entries[0].name;
            EXPECT_STREQ(first, vendorList.Table().entries[static_cast<std::size_t>(id)].name);
        }
        TanniIndexI& unitList = TanniSearchList();
        if (unitList.FindCode(nullptr, "50", &id, 0) == 1) {
            const char* name = unitList.Table().Name(id);
            EXPECT_TRUE(std::strcmp(name, "a9") == 0 || std::strcmp(name, "b9") == 0) << name;
            EXPECT_EQ(unitList.Table().Name(0)[0], name[0]);
        }
        DnKoshuIndexI& typeList = DnKoshuSearchList();
        if (typeList.FindCode(nullptr, "W10", &id, 0) == 1) {
            EXPECT_STREQ(typeList.Table().At(id).name, typeList.Table().At(0).name);
        }
        (void)vendors.Format(3);
        (void)workTypes.Format(3);
        TanniIndex unit;
        unit.Value = 4;
        (void)unit.Text();
        ++lookups;
    }
    reloads.join();
}

// The labour-rate columns reread from their unchanged file over and over
// while another thread reads names and prices: every read finds the whole
// table, never an empty one with default names and zero prices.
TEST_F(MasterReload, LabourRateReadersFindTheWholeTableWhileItIsReread)
{
    sorvi::test::ScopedEnv home{"SORVIMAX_HOME", a.Path().c_str()};
    sorvi::test::ScopedEnv config{"XDG_CONFIG_HOME", b.Path().c_str()};
    std::string lines;
    for (int i = 0; i < BUGAKARI::kMaxLines; ++i)
        lines += "S" + std::to_string(i) + "\tLong" + std::to_string(i) + "\t1500\t2000\r\n";
    sorvi::test::WriteWholeFile(BUGAKARI::FilePath(), lines);
    BUGAKARI columns;
    ASSERT_EQ(columns.Load(1), BUGAKARI::kMaxLines);

    std::atomic<bool> done{false};
    std::thread reloads([&] {
        for (int i = 0; i < 300; ++i)
            (void)columns.Load(1);
        done = true;
    });
    int reads = 0;
    int partial = 0;
    while (!done || reads < 200) {
        ++reads;
        if (columns.LineCount() != BUGAKARI::kMaxLines || columns.BudgetUnitPrice(99) != fixed(15000000) ||
            std::strcmp(columns.LongName(50), "Long50") != 0)
            ++partial;
    }
    reloads.join();
    EXPECT_EQ(partial, 0) << "of " << reads << " reads";
}

// Pick lists on a document thread while the user-interface side reloads the
// masters over and over.
class MasterReloadWhilePicking : public sorvi::screen::test::DocumentTest, public MasterFiles {};

TEST_F(MasterReloadWhilePicking, PickListsReadTheTableTheyTook)
{
    using namespace sorvi::screen::test;
    BUNRUI vendors;
    KUBUN units;
    DNKOSHU workTypes(a.Path());
    vendors.Load(1, a.Path(), a.Path());
    units.Load(1, a.Path());

    std::vector<std::string> unitNames; // the unit chosen in each round
    std::vector<int> vendorKeys;
    Start([&](WinManager& s) {
        const int exits[] = {13, -1};
        for (;;) {
            TanniIndexI& list = TanniSearchList();
            int unit = -1;
            const int key = list.InputCode(s, 10, 5, 2, exits, &unit, "単位"_sj, "単位"_sj, 1, 1);
            if (s.Command == CMD_CLOSE_REQUEST)
                return;
            unitNames.push_back(key == 13 ? list.Table().Name(unit) : "");
            int vendor = 0;
            vendorKeys.push_back(BunruiInputCode(s, 10, 6, exits, &vendor, 0));
            if (s.Command == CMD_CLOSE_REQUEST)
                return;
            int workType = 0;
            vendorKeys.push_back(DnKoshuInputCode(s, 10, 7, exits, &workType, 0));
            if (s.Command == CMD_CLOSE_REQUEST)
                return;
        }
    });

    std::atomic<bool> stop{false};
    std::thread reloads([&] {
        for (int i = 0; !stop; ++i) {
            const auto& folder = (i % 2 == 0) ? b.Path() : a.Path();
            units.Load(1, folder);
            vendors.Load(1, folder, folder);
            workTypes.Load(folder);
        }
    });
    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        Feed(Special(VK_END));
        Feed(Chars("50\r")); // found through the pick list's search
        Feed(Special(VK_END));
        Feed(Char(27));
        Feed(Special(VK_END));
        Feed(Char(27));
    }
    stop = true;
    reloads.join();
    Close();

    ASSERT_EQ(unitNames.size(), static_cast<std::size_t>(Rounds));
    for (const std::string& name : unitNames)
        EXPECT_TRUE(name == "a9" || name == "b9") << name;
    EXPECT_EQ(vendorKeys, std::vector<int>(2 * Rounds, 27));
}

} // namespace
