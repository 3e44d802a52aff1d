// The masters and the item-master list kept in step with a layout folder on
// disk, through the reload and its idle turn with the real folder watch:
// files copied in, deleted, touched; the folder going out of reach and
// coming back.
#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/support/CookieFile.h"

#include "shell/startup/MasterReload.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "estimate/masters/Bugakari.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/ItemMasterHolder.h"
#include "estimate/masters/Kubun.h"
#include "platform/Services.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/Registry.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using sorvi::startup::MasterReload;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The box as the user would see it: its items and the chosen one.
class ListBox : public sorvi::startup::ItemMasterBox {
public:
    void Append(const std::string& name) override { items.push_back(name); }
    void Remove(int index) override { items.erase(items.begin() + index); }
    void Clear() override
    {
        items.clear();
        selected = -1;
    }
    void Select(int index) override { selected = index; }

    std::string Chosen() const { return selected >= 0 ? items[static_cast<std::size_t>(selected)] : std::string(); }

    std::vector<std::string> items;
    int selected = -1;
};

class CountingWindows : public sorvi::startup::MasterWindows {
public:
    void ResetItemPickers() override { ++pickerResets; }
    void CloseMasterLists() override { ++listCloses; }

    int pickerResets = 0;
    int listCloses = 0;
};

const std::string kDefaultName = "建築項目マスター"_sj;
const std::string kNewName = "新規"_sj;

fs::path InLayout(const fs::path& folder, const std::string& sjisName)
{
    return folder / *sorvi::sjis::PathFromSjis(sjisName);
}

class LayoutFolderReload : public sorvi::test::SettingsTestEnvironment {
protected:
    LayoutFolderReload()
    {
        LabourColumnCount = 5;
        SetLinkDorna(0);
        RegWriteString("LayoutFolder", layout_.native());
        const fs::path shipped = fs::path(SORVI_SOURCE_DIR) / "data" / "defaults";
        for (const char* name : {"Bugakari.txt", "単位.txt"_sj, "業者.txt"_sj, "建築項目マスター.qzItm"_sj})
            fs::copy_file(InLayout(shipped, name), InLayout(layout_, name));
        fs::copy_file(ItemMaster(kDefaultName), ItemMaster("other"_sj));
        sorvi::test::WriteWholeFile(layout_ / "Wrong.QZITM", "");
        sorvi::test::WriteWholeFile(layout_ / "note.txt", "");
    }
    ~LayoutFolderReload() override
    {
        MastersChanged = 0;
        sorvi::settings::SetInform(INFORM::Fresh());
    }

    static void SetLinkDorna(int link)
    {
        INFORM record = INFORM::Fresh();
        record.Validate();
        record.linkDorna = link;
        sorvi::settings::SetInform(record);
    }
    fs::path ItemMaster(const std::string& name) const { return InLayout(layout_, name + ".qzItm"_sj); }
    // Both times ten seconds later, as touch(1) sets them: the file is newer.
    static void Touch(const fs::path& file)
    {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        const struct timespec times[2] = {{st.st_mtim.tv_sec + 10, 0}, {st.st_mtim.tv_sec + 10, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    // The box, the item master and the masters are empty.
    void ExpectEmptied(bool vendorsEmptied)
    {
        EXPECT_TRUE(box_.items.empty());
        EXPECT_TRUE(reload_.Names().empty());
        EXPECT_EQ(box_.selected, -1);
        EXPECT_TRUE(itemMaster_.Snapshot()->fileName.empty());
        EXPECT_EQ(labourColumns_.LineCount(), 0);
        EXPECT_STREQ(units_.Snapshot()->Name(0), "");
        EXPECT_EQ(vendors_.Count() == 0, vendorsEmptied);
    }
    // Everything read from the shipped files.
    void ExpectLoaded()
    {
        EXPECT_EQ(box_.items, reload_.Names());
        EXPECT_EQ(box_.Chosen(), kDefaultName);
        EXPECT_EQ(itemMaster_.Snapshot()->UsedRowCount(), 10);
        EXPECT_FALSE(itemMaster_.Snapshot()->fileName.empty());
        EXPECT_EQ(labourColumns_.LineCount(), 5);
        EXPECT_STREQ(units_.Snapshot()->Name(0), "m");
        EXPECT_EQ(vendors_.Count(), 7);
    }

    sorvi::platform::ScopedRecordingServices services_;
    fs::path layout_ = Made(root_ / "layout");
    BUGAKARI labourColumns_;
    KUBUN units_;
    BUNRUI vendors_;
    ItemMasterHolder itemMaster_;
    ListBox box_;
    CountingWindows windows_;
    // inotify alone: the rescan beside it does not come round in a test.
    MasterReload reload_{{&labourColumns_, &units_, &vendors_, &itemMaster_},
                         sorvi::platform::MakeFolderWatch({true, std::chrono::hours(1)}),
                         {0ms}};
    const bool boxAndWindows_ = [this] {
        reload_.SetBox(&box_);
        reload_.SetWindows(&windows_);
        return true;
    }();
};

TEST_F(LayoutFolderReload, TheBoxFollowsTheItemMasterFilesAtTheIdleTurnAndKeepsTheChosenName)
{
    ASSERT_EQ(reload_.ReloadMasters(), 2);
    // In the order found; only ".qzItm" with its letter case.
    EXPECT_EQ(box_.items.size(), 2u);
    EXPECT_NE(std::find(box_.items.begin(), box_.items.end(), "other"), box_.items.end());
    // An empty setting chooses the default and stores it.
    EXPECT_EQ(box_.Chosen(), kDefaultName);
    EXPECT_EQ(RegReadString("ItemFileName"), kDefaultName);
    EXPECT_EQ(reload_.WatchedFolder(), layout_ / "");
    EXPECT_FALSE(reload_.IdleTurn()); // nothing happened

    fs::copy_file(ItemMaster(kDefaultName), ItemMaster(kNewName));
    EXPECT_TRUE(reload_.IdleTurn());
    ASSERT_EQ(box_.items.size(), 3u);
    EXPECT_EQ(box_.items.back(), kNewName);
    EXPECT_EQ(box_.Chosen(), kDefaultName);

    // Another name goes, wherever it stood: the chosen one stays chosen.
    fs::remove(ItemMaster("other"));
    EXPECT_TRUE(reload_.IdleTurn());
    EXPECT_EQ(box_.items.size(), 2u);
    EXPECT_EQ(std::find(box_.items.begin(), box_.items.end(), "other"), box_.items.end());
    EXPECT_EQ(box_.items, reload_.Names());
    EXPECT_EQ(box_.Chosen(), kDefaultName);

    fs::remove(ItemMaster(kNewName));
    EXPECT_TRUE(reload_.IdleTurn());
    EXPECT_EQ(box_.items, reload_.Names());
    EXPECT_EQ(std::find(box_.items.begin(), box_.items.end(), kNewName), box_.items.end());
    EXPECT_EQ(box_.Chosen(), kDefaultName);
    EXPECT_FALSE(reload_.IdleTurn());
}

TEST_F(LayoutFolderReload, TouchingTheChosenItemMasterReloadsItAndResetsThePickersAnotherOnlyRelists)
{
    reload_.ReloadMasters();
    const auto loaded = itemMaster_.Snapshot();
    ASSERT_EQ(loaded->UsedRowCount(), 10);
    const int resets = windows_.pickerResets;

    Touch(ItemMaster("other"_sj));
    EXPECT_TRUE(reload_.IdleTurn());
    EXPECT_EQ(itemMaster_.Snapshot(), loaded);
    EXPECT_EQ(windows_.pickerResets, resets);

    Touch(ItemMaster(kDefaultName));
    EXPECT_TRUE(reload_.IdleTurn());
    const auto reloaded = itemMaster_.Snapshot();
    EXPECT_NE(reloaded, loaded);
    EXPECT_EQ(reloaded->UsedRowCount(), 10);
    EXPECT_EQ(windows_.pickerResets, resets + 1);
    // The reader that took the old one still reads it whole.
    EXPECT_EQ(loaded->UsedRowCount(), 10);
}

TEST_F(LayoutFolderReload, ChoosingAnotherNameLoadsAndStoresItTheStoredNameLoadsNothing)
{
    reload_.ReloadMasters();
    const auto loaded = itemMaster_.Snapshot();
    const int resets = windows_.pickerResets;

    EXPECT_FALSE(reload_.ChooseItemMaster(kDefaultName));
    EXPECT_EQ(itemMaster_.Snapshot(), loaded);
    EXPECT_EQ(windows_.pickerResets, resets);

    EXPECT_TRUE(reload_.ChooseItemMaster("other"_sj));
    EXPECT_NE(itemMaster_.Snapshot(), loaded);
    EXPECT_EQ(itemMaster_.Snapshot()->UsedRowCount(), 10);
    EXPECT_EQ(RegReadString("ItemFileName"), "other"_sj);
    EXPECT_GT(windows_.pickerResets, resets);
    EXPECT_EQ(reload_.Names()[static_cast<std::size_t>(reload_.Selected())], "other"_sj);
}

TEST_F(LayoutFolderReload, WhileLinkedToDornaAChangedVendorFileIsNotReloaded)
{
    reload_.ReloadMasters();
    ASSERT_EQ(vendors_.Count(), 7);
    const auto vendors = vendors_.Snapshot();
    const auto units = units_.Snapshot();
    const int closes = windows_.listCloses;
    SetLinkDorna(1);

    sorvi::test::WriteWholeFile(InLayout(layout_, "業者.txt"_sj), "1,A\n");
    Touch(InLayout(layout_, "業者.txt"_sj));
    Touch(InLayout(layout_, "単位.txt"_sj));
    EXPECT_TRUE(reload_.IdleTurn());
    EXPECT_EQ(vendors_.Snapshot(), vendors);
    EXPECT_NE(units_.Snapshot(), units); // the unit master was read again
    // A reload that read a master again closes the windows' pick lists.
    EXPECT_EQ(windows_.listCloses, closes + 1);
    EXPECT_EQ(MastersChanged.load(), 0);
}

TEST_F(LayoutFolderReload, AnotherLayoutFolderIsReadWholeEvenWithOlderFilesAndTheWatchMovesThere)
{
    reload_.ReloadMasters();
    const fs::path other = Made(root_ / "other");
    sorvi::test::WriteWholeFile(other / "Bugakari.txt", "A\nB\n");
    sorvi::test::WriteWholeFile(InLayout(other, "単位.txt"_sj), "x\n");
    for (const fs::path& file : {other / "Bugakari.txt", InLayout(other, "単位.txt"_sj)})
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(24 * 365));
    RegWriteString("LayoutFolder", other.native());

    EXPECT_EQ(reload_.ReloadMasters(), 0);
    EXPECT_EQ(labourColumns_.LineCount(), 2);
    EXPECT_STREQ(units_.Snapshot()->Name(0), "x");
    EXPECT_EQ(vendors_.Count(), 0);
    EXPECT_TRUE(itemMaster_.Snapshot()->fileName.empty());
    EXPECT_EQ(reload_.WatchedFolder(), other / "");

    fs::copy_file(ItemMaster(kDefaultName), ItemMaster(kNewName)); // the old folder
    EXPECT_FALSE(reload_.IdleTurn());
    fs::copy_file(ItemMaster(kDefaultName), InLayout(other, kNewName + ".qzItm"_sj));
    EXPECT_TRUE(reload_.IdleTurn());
    EXPECT_EQ(box_.items, std::vector<std::string>{kNewName});
}

// Settings kept inside the layout folder (a layout folder chosen above the
// settings folder, such as the home folder): a reload stores its setting
// without changing it, which must not look like a change of the folder, else
// the masters are reloaded at every idle turn.
TEST_F(LayoutFolderReload, SettingsKeptInsideTheLayoutFolderAreNoChangeOfIt)
{
    const sorvi::test::ScopedEnv config{"XDG_CONFIG_HOME", Made(layout_ / "settings").c_str()};
    RegWriteString("LayoutFolder", layout_.native());
    reload_.ReloadMasters();
    // The first turn may see the settings file the reload wrote.
    (void)reload_.IdleTurn();
    const int resets = windows_.pickerResets;
    for (int turn = 0; turn < 3; ++turn)
        EXPECT_FALSE(reload_.IdleTurn()) << "turn " << turn;
    EXPECT_EQ(windows_.pickerResets, resets);

    // A change of the settings themselves is one change, seen once.
    RegWriteString("Unrelated", "1");
    EXPECT_TRUE(reload_.IdleTurn());
    EXPECT_FALSE(reload_.IdleTurn());
}

// A chosen item-master file that goes away empties the item master; one that
// comes back is read again even when it is not newer than the copy loaded
// before it went.
TEST_F(LayoutFolderReload, AChosenItemMasterThatComesBackIsReadAgain)
{
    reload_.ReloadMasters();
    const fs::path chosen = ItemMaster(kDefaultName);
    const fs::path kept = root_ / "kept.qzItm";
    fs::copy_file(chosen, kept);
    fs::last_write_time(kept, fs::last_write_time(chosen));

    fs::remove(chosen);
    EXPECT_TRUE(reload_.IdleTurn());
    EXPECT_TRUE(itemMaster_.Snapshot()->fileName.empty());
    EXPECT_EQ(box_.selected, -1);

    fs::rename(kept, chosen);
    EXPECT_TRUE(reload_.IdleTurn());
    EXPECT_EQ(itemMaster_.Snapshot()->UsedRowCount(), 10);
    EXPECT_EQ(box_.Chosen(), kDefaultName);
}

// A new item master renamed into place while the reload of the chosen one
// reads the file it replaces: the reload notes the time of the file it
// read, not of the one that took its place, so the next reload reads that.
TEST_F(LayoutFolderReload, AnItemMasterRenamedInDuringItsOwnReloadIsReadAtTheNextReload)
{
    reload_.ReloadMasters();
    const fs::path chosen = ItemMaster(kDefaultName);
    const fs::path fresh = root_ / "fresh.qzItm";
    {
        KojiEstim document;
        ASSERT_EQ(document.Load(chosen), 1);
        std::strcpy(document.header.projectName, "renamed in");
        ASSERT_EQ(document.Save(fresh), 1);
    }
    Touch(chosen);
    fs::last_write_time(fresh, fs::last_write_time(chosen) + 10s);

    bool renamed = false;
    {
        sorvi::test::ScopedInputFileOpener renaming([&](const fs::path& path) {
            sorvi::io::InputFile file(std::fopen(path.c_str(), "r"));
            if (!renamed && path.filename() == chosen.filename()) {
                fs::rename(fresh, chosen);
                renamed = true;
            }
            return file;
        });
        reload_.ReloadMasters();
    }
    ASSERT_TRUE(renamed);
    EXPECT_STREQ(itemMaster_.Snapshot()->header.projectName, "");

    reload_.ReloadMasters();
    EXPECT_STREQ(itemMaster_.Snapshot()->header.projectName, "renamed in");
    EXPECT_EQ(itemMaster_.Snapshot()->UsedRowCount(), 10);
}

enum class Outage { RenamedAway, Unreadable };
// Who finds out: the idle turn through the watch, or the settings, whose
// layout folder is given again (the same folder).
enum class Notice { IdleTurn, Settings };

class LayoutFolderOutage : public LayoutFolderReload,
                           public testing::WithParamInterface<std::tuple<Outage, int /* linkDorna */, Notice>> {
protected:
    // True when it reloaded.
    bool Look(Notice notice) { return notice == Notice::IdleTurn ? reload_.IdleTurn() : reload_.ReloadMasters() >= 0; }
};

TEST_P(LayoutFolderOutage, AnUnreachableFolderEmptiesEverythingAndItsReturnReloadsEverything)
{
    const auto [outage, link, notice] = GetParam();
    if (outage == Outage::Unreadable && ::geteuid() == 0)
        GTEST_SKIP() << "a folder without permissions is still readable for root";
    // The vendors of a Dorna link come from the Dorna folder: the layout
    // folder's outage leaves them.
    const fs::path dorna = Made(root_ / "dorna");
    fs::copy_file(InLayout(layout_, "業者.txt"_sj), InLayout(dorna, "Dorna業者.txt"_sj));
    RegWriteString("DornaFolder", dorna.native());
    SetLinkDorna(link);
    reload_.ReloadMasters();
    if (link)
        vendors_.Load(1, layout_, dorna);
    ExpectLoaded();
    const int closes = windows_.listCloses;

    const fs::path away = root_ / "away";
    if (outage == Outage::RenamedAway)
        fs::rename(layout_, away);
    else
        fs::permissions(layout_, fs::perms::none);
    EXPECT_TRUE(Look(notice));
    EXPECT_FALSE(reload_.LayoutFolderConnected());
    ExpectEmptied(link == 0);
    EXPECT_EQ(windows_.listCloses, closes + 1);
    EXPECT_TRUE(reload_.WatchedFolder().empty());
    EXPECT_FALSE(reload_.IdleTurn()); // still out of reach: nothing more

    if (outage == Outage::RenamedAway)
        fs::rename(away, layout_);
    else
        fs::permissions(layout_, fs::perms::owner_all);
    EXPECT_TRUE(Look(notice));
    EXPECT_TRUE(reload_.LayoutFolderConnected());
    ExpectLoaded();
    EXPECT_EQ(reload_.WatchedFolder(), layout_ / "");

    // Watched again.
    fs::copy_file(ItemMaster(kDefaultName), ItemMaster(kNewName));
    EXPECT_TRUE(reload_.IdleTurn());
    EXPECT_EQ(box_.items.back(), kNewName);
}

INSTANTIATE_TEST_SUITE_P(Outages, LayoutFolderOutage,
                         testing::Combine(testing::Values(Outage::RenamedAway, Outage::Unreadable),
                                          testing::Values(0, 1), testing::Values(Notice::IdleTurn, Notice::Settings)));

} // namespace
