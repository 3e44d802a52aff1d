// The masters reloaded on one thread while another thread looks codes up
// through its search lists: every lookup sees one whole table (the one it
// took), never a half-loaded one. Run under ThreadSanitizer by
// scripts/test.sh.
#include "TempFolder.h"
#include "masters/BunruiIndexI.h"
#include "masters/DnKoshuIndexI.h"
#include "masters/TanniIndexI.h"
#include "platform/Services.h"
#include "settings/GlobalInform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace {

class MasterReload : public testing::Test {
protected:
    void SetUp() override
    {
        INFORM record = INFORM::Fresh();
        record.Validate();
        // The record is process-wide, so TearDown resets it.
        record.linkDorna = 1;
        sorvi::settings::SetInform(record);
        // Two versions of each file: A names every entry "one", B "two".
        std::string vendorsA, vendorsB, unitsA, unitsB, typesA, typesB;
        // There are 50 entries per file. Units cycle through ten names (i % 10), so the 50th unit
        // is a9 in A and b9 in B.
        for (int i = 0; i < 50; ++i) {
            vendorsA += "V" + std::to_string(i) + ",one\n";
            vendorsB += "V" + std::to_string(i) + ",two\n";
            unitsA += "a" + std::to_string(i % 10) + "\n";
            unitsB += "b" + std::to_string(i % 10) + "\n";
            typesA += "W" + std::to_string(i) + ",one\n";
            typesB += "W" + std::to_string(i) + ",two\n";
        }
        sorvi::test::WriteWholeFile(a / "vendors", vendorsA);
        sorvi::test::WriteWholeFile(b / "vendors", vendorsB);
        sorvi::test::WriteWholeFile(KUBUN::UnitFile(a.Path()), unitsA);
        sorvi::test::WriteWholeFile(KUBUN::UnitFile(b.Path()), unitsB);
        sorvi::test::WriteWholeFile(DNKOSHU::WorkTypeFile(a.Path()), typesA);
        sorvi::test::WriteWholeFile(DNKOSHU::WorkTypeFile(b.Path()), typesB);
        // The vendor text is copied to the path BUNRUI::VendorFile gives for each folder.
        std::filesystem::copy_file(a / "vendors", BUNRUI::VendorFile(a.Path(), a.Path()));
        std::filesystem::copy_file(b / "vendors", BUNRUI::VendorFile(b.Path(), b.Path()));
    }
    void TearDown() override
    {
        INFORM record = INFORM::Fresh();
        record.Validate();
        sorvi::settings::SetInform(record);
    }

    sorvi::platform::ScopedRecordingServices services;
    sorvi::test::TempFolder a{"reload_a"};
    sorvi::test::TempFolder b{"reload_b"};
};

TEST_F(MasterReload, LookupsSeeWholeTablesWhileTheMastersAreReplaced)
{
    BUNRUI vendors;
    KUBUN units;
    DNKOSHU workTypes(a.Path());
    vendors.Load(1, a.Path(), a.Path());
    units.Load(1, a.Path());

    std::atomic<bool> done{false};
    // The thread swaps between B (even rounds) and A (odd rounds) 200 times. Every seventh round
    // it clears vendors and units, so a lookup may also meet an empty list.
    std::thread reloads([&] {
        for (int i = 0; i < 200; ++i) {
            const auto& folder = (i % 2 == 0) ? b.Path() : a.Path();
            vendors.Load(1, folder, folder);
            units.Load(1, folder);
            workTypes.Load(folder);
            if (i % 7 == 0) {
                vendors.Clear();
                units.Clear();
            }
        }
        done = true;
    });

    int lookups = 0;
    // Lookups go on until the reloads end and at least 200 have run, so they overlap the
    // reloading.
    while (!done || lookups < 200) {
        BunruiIndexI& vendorList = BunruiSearchList();
        int id = -1;
        // A result other than 1 is skipped, since a cleared list may miss the code.
        if (vendorList.FindCode(nullptr, "V49", &id, 0) == 1) {
            const std::string text = vendorList.DisplayText(id);
            EXPECT_TRUE(text.find("one") != std::string::npos || text.find("two") != std::string::npos) << text;
            // The whole list comes from one file: the first entry agrees.
            const char* first = vendorList.Table().entries[0].name;
            EXPECT_STREQ(first, vendorList.Table().entries[static_cast<std::size_t>(id)].name);
        }
        TanniIndexI& unitList = TanniSearchList();
        // Code 50 is the 50th line, i = 49, hence a9 or b9. Entry 0's first letter must match, a
        // or b.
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
        // Formatting and unit text also read the tables while they are replaced.
        TanniIndex unit;
        unit.Value = 4;
        (void)unit.Text();
        ++lookups;
    }
    reloads.join();
}

} // namespace
