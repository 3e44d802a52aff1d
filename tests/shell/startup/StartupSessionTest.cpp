// The start-up and close of the main window without its widgets: the timer
// with an injected clock, the command line, the first run, the warnings and
// the order of the close.
#include "tests/shell/startup/StartupTestSupport.h"

#include "tests/support/TempFolder.h"
#include "shell/startup/FileTypes.h"
#include "shell/startup/Placement.h"
#include "shell/startup/RecentFiles.h"
#include "common/settings/Registry.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/StartupOptions.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace sorvi::startup;
using sorvi::test::StartupTest;
using sorvi::test::WriteWholeFile;
using Calls = std::vector<std::string>;

namespace {

constexpr const char* kSettingsKey = "HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0";

} // namespace

TEST_F(StartupTest, TheSplashStaysTwoSecondsAndNothingIsInitialisedBeforeTheFirstPaint)
{
    // The tick count wraps around between the creation and the end.
    const std::uint32_t start = 0xFFFFFF00u;
    auto session = Session({}, 1024, start);
    ASSERT_TRUE(session.Begin());
    EXPECT_TRUE(session.Tick(start + 200, false));
    EXPECT_TRUE(session.Tick(start + 2400, false)); // long past, but never painted
    EXPECT_FALSE(session.Initialised());
    EXPECT_TRUE(host_.calls.empty());

    EXPECT_TRUE(session.Tick(start + 2600 - 2000, true));
    EXPECT_TRUE(session.Initialised());
    EXPECT_TRUE(session.Tick(start + 1999, true));
    EXPECT_EQ(host_.calls, Calls{"CreateSharedResources"}); // initialised once, splash still up
    EXPECT_FALSE(session.Tick(start + 2000, true));
    EXPECT_EQ(host_.calls, (Calls{"CreateSharedResources", "CloseSplash", "PopupStartMenu"}));
    EXPECT_TRUE(session.Complete());
    EXPECT_FALSE(session.Tick(start + 2200, true));
    EXPECT_EQ(host_.calls.size(), 3u);
    EXPECT_EQ(services_.boxes->Count(), 0u); // data folder reachable, toolbars new enough
}

TEST_F(StartupTest, AFileOnTheCommandLineIsOpenedAndTheIniOptionIsReadAllTheSame)
{
    WriteWholeFile(dataFolder_ / "Sorvimax.ini", "ItemName1Len=60\r\n");
    const auto estimate = root_ / "a.qzDat";
    WriteWholeFile(estimate, "");
    ItemName1Len = 100;
    auto session = Session({estimate.native()});
    ASSERT_TRUE(session.Begin());
    session.Tick(3000, true);
    ASSERT_FALSE(session.Tick(3200, true));
    EXPECT_EQ(host_.calls, (Calls{"CreateSharedResources", "CloseSplash", "OpenFile " + estimate.native()}));
    EXPECT_EQ(ItemName1Len.load(), 60);

    // A path that names nothing is warned about, as one that cannot be
    // opened; the start menu follows.
    host_.calls.clear();
    ItemName1Len = 100;
    auto other = Session({(root_ / "missing.qzDat").native()});
    ASSERT_TRUE(other.Begin());
    ASSERT_FALSE(other.Tick(5000, true));
    EXPECT_EQ(host_.calls.back(), "PopupStartMenu");
    EXPECT_EQ(ItemName1Len.load(), 60);
}

// A path on the command line that names nothing the program can reach says
// so, and the start goes on to its start menu; a switch is no path.
TEST_F(StartupTest, APathThatNamesNothingIsWarnedAboutBeforeTheStartMenu)
{
    const auto loop = root_ / "loop.qzDat";
    std::filesystem::create_symlink(loop.filename(), loop);
    // A folder named in Japanese: the warning shows it in CP932.
    const auto missing = root_ / *sorvi::sjis::PathFromSjis("見積"_sj) / "missing.qzDat";
    struct Case {
        std::string argument;
        std::string warning; // empty: none
    };
    const std::vector<Case> cases{
        {missing.native(), root_.native() + "/" + "見積/missing.qzDat がオープンできません."_sj},
        {loop.native(), loop.native() + " がオープンできません."_sj},
        {"-i", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        host_.calls.clear();
        services_.boxes->Clear();
        auto session = Session({c.argument});
        ASSERT_TRUE(session.Begin());
        ASSERT_FALSE(session.Tick(5000, true));
        EXPECT_EQ(host_.calls.back(), "PopupStartMenu");
        const auto shown = services_.boxes->Shown();
        if (c.warning.empty()) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.warning);
        EXPECT_EQ(shown[0].caption, "Sorvimax");
        EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Warning);
        session.Close({});
    }
}

TEST_F(StartupTest, AFileOnTheCommandLineIsReadBehindTheSplashAndOpenedOnlyAfterIt)
{
    const auto estimate = root_ / "a.qzDat";
    WriteWholeFile(estimate, "");
    const auto missing = root_ / "missing.qzDat";
    struct Case {
        std::string argument;
        std::uint32_t firstPaintedTick; // ms after the creation
        Calls behindSplash;             // what the ticks before 2000 ms did
    };
    const Case cases[] = {
        // Read once, after the initialisation, while the splash has time.
        {estimate.native(), 200, {"CreateSharedResources", "PrepareFile " + estimate.native()}},
        // Nothing to read.
        {missing.native(), 200, {"CreateSharedResources"}},
        {"", 200, {"CreateSharedResources"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        host_.calls.clear();
        auto session = Session(c.argument.empty() ? std::vector<std::string>{} : std::vector{c.argument}, 1024, 0);
        ASSERT_TRUE(session.Begin());
        EXPECT_TRUE(session.Tick(100, false)); // not painted: nothing yet
        EXPECT_TRUE(host_.calls.empty());
        EXPECT_TRUE(session.Tick(c.firstPaintedTick, true));
        EXPECT_TRUE(session.Tick(1800, true));
        EXPECT_EQ(host_.calls, c.behindSplash);
        // The user sees the splash close first, then the file opened.
        ASSERT_FALSE(session.Tick(2000, true));
        Calls after(host_.calls.begin() + static_cast<std::ptrdiff_t>(c.behindSplash.size()), host_.calls.end());
        const Calls opened{"CloseSplash", "OpenFile " + estimate.native()};
        const Calls offered{"CloseSplash", "PopupStartMenu"};
        EXPECT_EQ(after, c.argument == estimate.native() ? opened : offered);
    }
    // A first paint that comes when the splash's time is up reads nothing
    // ahead: the file is opened at once.
    host_.calls.clear();
    auto late = Session({estimate.native()}, 1024, 0);
    ASSERT_TRUE(late.Begin());
    ASSERT_FALSE(late.Tick(2100, true));
    EXPECT_EQ(host_.calls, (Calls{"CreateSharedResources", "CloseSplash", "OpenFile " + estimate.native()}));
}

TEST_F(StartupTest, AFileOnTheCommandLineThatCannotBeOpenedIsFollowedByTheWarningsAndTheStartMenu)
{
    // The window has warned about the file; the start-up then goes on as
    // without a file: the warnings, then the start menu.
    RegWriteString("LayoutFolder", (root_ / "gone").native());
    const auto garbage = root_ / "garbage.qzDat";
    WriteWholeFile(garbage, "no estimate");
    host_.opens = false;
    auto session = Session({garbage.native()});
    ASSERT_TRUE(session.Begin());
    ASSERT_FALSE(session.Tick(3000, true));
    EXPECT_EQ(host_.calls,
              (Calls{"CreateSharedResources", "CloseSplash", "OpenFile " + garbage.native(), "PopupStartMenu"}));
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, std::string("Sorvimax レイアウトファイルフォルダへの接続"_sj));
}

// A modal box runs an event loop of its own, in which the start-up timer
// keeps ticking.
class TickingMessageBoxes final : public sorvi::platform::MessageBoxes {
public:
    explicit TickingMessageBoxes(std::function<void()> tick) : tick_(std::move(tick)) {}
    sorvi::platform::MessageAnswer Show(const sorvi::platform::MessageBoxRequest& request) override
    {
        captions.push_back(request.caption);
        if (captions.size() == 1)
            tick_();
        return sorvi::platform::MessageAnswer::Ok;
    }
    std::vector<std::string> captions;

private:
    std::function<void()> tick_;
};

TEST_F(StartupTest, TicksFromTheEventLoopOfABoxRunNothingTwice)
{
    RegWriteString("LayoutFolder", (root_ / "gone").native());
    auto session = Session();
    ASSERT_TRUE(session.Begin());
    bool tickedOn = true;
    const auto boxes = std::make_shared<TickingMessageBoxes>([&] {
        tickedOn = session.Tick(4200, true);
        EXPECT_FALSE(session.Complete());
    });
    sorvi::platform::InstallMessageBoxes(boxes);
    ASSERT_FALSE(session.Tick(4000, true));
    EXPECT_FALSE(tickedOn); // the timer stops at the inner tick
    EXPECT_EQ(boxes->captions, std::vector<std::string>{"Sorvimax レイアウトファイルフォルダへの接続"_sj});
    EXPECT_EQ(host_.calls, (Calls{"CreateSharedResources", "CloseSplash", "PopupStartMenu"}));
    EXPECT_TRUE(session.Complete());

    // A tick while the initialisation runs, long after the creation.
    host_.calls.clear();
    auto other = Session();
    ASSERT_TRUE(other.Begin());
    bool waited = false;
    int creations = 0;
    host_.onCreateSharedResources = [&] {
        if (creations++ == 0)
            waited = other.Tick(9000, true);
    };
    EXPECT_TRUE(other.Tick(1200, true));
    EXPECT_TRUE(waited);
    EXPECT_EQ(host_.calls, Calls{"CreateSharedResources"});
}

// A box that a document thread asked for (the file of the command line,
// read behind the splash, warns that it is cut) runs an event loop of its
// own as well. Its ticks start nothing: opening the file from there would
// wait for the thread that waits for the box. The start-up goes on at the
// next tick of the window's own loop, whenever that comes.
TEST_F(StartupTest, TicksFromTheEventLoopOfAnotherBoxStartNothing)
{
    const auto estimate = root_ / "a.qzDat";
    WriteWholeFile(estimate, "");
    auto session = Session({estimate.native()}, 1024, 0);
    ASSERT_TRUE(session.Begin());
    EXPECT_TRUE(session.Tick(400, true, true));
    EXPECT_FALSE(session.Initialised());
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_TRUE(session.Tick(600, true));
    const Calls behindSplash{"CreateSharedResources", "PrepareFile " + estimate.native()};
    EXPECT_EQ(host_.calls, behindSplash);
    for (const std::uint32_t inner : {1800u, 2000u, 2400u, 60000u})
        EXPECT_TRUE(session.Tick(inner, true, true)) << inner;
    EXPECT_EQ(host_.calls, behindSplash); // the splash stays, nothing is opened
    EXPECT_FALSE(session.Complete());
    ASSERT_FALSE(session.Tick(60200, true));
    Calls opened = behindSplash;
    opened.insert(opened.end(), {"CloseSplash", "OpenFile " + estimate.native()});
    EXPECT_EQ(host_.calls, opened);
    EXPECT_TRUE(session.Complete());
}

TEST_F(StartupTest, WarningsForUnreachableFoldersAndOldToolbarsInTheirOrder)
{
    const auto all = StartupWarnings(false, false, "4.00");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_STREQ(all[0].caption, "Sorvimax レイアウトファイルフォルダへの接続"_sj);
    EXPECT_STREQ(all[1].caption, "Sorvimax Dornaフォルダへの接続"_sj);
    EXPECT_STREQ(all[2].caption, "COMCTL32.DLLのバージョン"_sj);
    EXPECT_TRUE(StartupWarnings(true, true, "4.70").empty());
    EXPECT_EQ(StartupWarnings(true, true, "4.71").size(), 0u);
    EXPECT_EQ(StartupWarnings(true, true, "4.6").size(), 1u);

    // Through the session: a layout folder that cannot be reached.
    RegWriteString("LayoutFolder", (root_ / "gone").native());
    auto session = Session();
    ASSERT_TRUE(session.Begin());
    ASSERT_FALSE(session.Tick(4000, true));
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Sorvimax レイアウトファイルフォルダへの接続"_sj);
    EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Warning);
    EXPECT_EQ(host_.calls.back(), "PopupStartMenu");
}

TEST_F(StartupTest, TheFirstRunSetsTheScreenFromItsWidthAndSavesTheSettingsRecord)
{
    struct Case {
        int width;
        ScreenSettings screen;
    } const cases[] = {{1280, {9, 30}}, {1920, {9, 30}}, {1279, {8, 25}}, {1100, {8, 25}}, {1025, {8, 25}},
                       {1024, {7, 25}}, {801, {7, 25}},  {800, {6, 23}},  {641, {6, 23}},  {640, {6, 20}}};
    for (const auto& c : cases)
        EXPECT_EQ(FirstRunScreenSettings(c.width), c.screen) << c.width;

    auto first = Session({}, 1024);
    ASSERT_TRUE(first.Begin());
    first.InitialiseOnce();
    const INFORM saved(dataFolder_ / INFORM::kFileName);
    EXPECT_EQ(saved.fontSize, 7);
    EXPECT_EQ(saved.screenRows, 25);
    EXPECT_EQ(sorvi::settings::CurrentInform().fontSize, 7);
    EXPECT_TRUE(std::filesystem::exists(dataHome_ / "applications" / "sorvimax.desktop"));
    EXPECT_TRUE(std::filesystem::exists(dataHome_ / "mime" / "packages" / "sorvimax.xml"));
    EXPECT_EQ(host_.tools,
              (std::vector<ToolRun>{{"update-mime-database", {(dataHome_ / "mime").native()}},
                                    {"update-desktop-database", {(dataHome_ / "applications").native()}}}));
    first.Close({});

    // The next start on a wider screen keeps what the first one set, and
    // registers nothing while the program stays where it was.
    host_.tools.clear();
    auto second = Session({}, 1280);
    ASSERT_TRUE(second.Begin());
    second.InitialiseOnce();
    EXPECT_EQ(sorvi::settings::CurrentInform().fontSize, 7);
    EXPECT_TRUE(host_.tools.empty());
    second.Close({});

    // A moved program registers again, without the first-run settings.
    programPath_ = root_ / "elsewhere" / "sorvimax";
    auto moved = Session({}, 640);
    ASSERT_TRUE(moved.Begin());
    moved.InitialiseOnce();
    EXPECT_EQ(sorvi::settings::CurrentInform().fontSize, 7);
    EXPECT_EQ(host_.tools.size(), 2u);
    EXPECT_EQ(ReadFileTypeState(programPath_).reregister, false);
}

// A first start whose settings record could not be saved (a full disk)
// leaves it empty while the program got registered; the next start fits the
// screen then, as the first one meant to. A record cut short is never the
// program's either; one written whole keeps the user's screen.
TEST_F(StartupTest, ASettingsRecordNeverWrittenWholeGetsTheFirstRunScreen)
{
    ASSERT_FALSE(RegisterFileTypes(programPath_, dataHome_).empty());
    ASSERT_FALSE(ReadFileTypeState(programPath_).firstRun);
    const auto file = dataFolder_ / INFORM::kFileName;
    INFORM whole = INFORM::Fresh();
    whole.fontSize = 12;
    whole.screenRows = 35;
    whole.taxRate = 10;
    const INFORM::Bytes bytes = whole.ToFileBytes();
    struct Case {
        const char* what;
        std::string content;
        ScreenSettings screen;
    };
    const std::vector<Case> cases{
        {"empty", "", {7, 25}},
        {"cut short", std::string(reinterpret_cast<const char*>(bytes.data()), 40), {7, 25}},
        {"whole", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), {12, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(file, c.content);
        auto session = Session({}, 1024);
        ASSERT_TRUE(session.Begin());
        session.InitialiseOnce();
        const INFORM current = sorvi::settings::CurrentInform();
        EXPECT_EQ((ScreenSettings{current.fontSize, current.screenRows}), c.screen);
        EXPECT_EQ(current.taxRate, c.content.empty() ? 5 : 10);
        EXPECT_EQ(std::filesystem::file_size(file), INFORM::kFileSize);
        session.Close({});
    }
}

TEST_F(StartupTest, TheCloseWritesPlacementAndRecentFilesAndFreesTheSettingsRecordLast)
{
    INFORM record = INFORM::Fresh();
    record.taxRate = 10;
    ASSERT_TRUE(record.Save(dataFolder_ / INFORM::kFileName));
    RegWriteString("OpendFileName  1", "/one.qzDat");

    auto session = Session();
    ASSERT_TRUE(session.Begin());
    session.InitialiseOnce();
    ASSERT_EQ(session.Objects().RecentFiles(), std::vector<std::string>{"/one.qzDat"});
    ASSERT_NE(session.Objects().ItemMaster(), nullptr);
    session.Objects().RecentFiles().insert(session.Objects().RecentFiles().begin(), "/two.qzDat");

    int taxWhileFreeing = -1;
    host_.onFreeSharedResources = [&] { taxWhileFreeing = sorvi::settings::CurrentInform().taxRate; };
    WindowPlacement placement;
    placement.left = 5;
    placement.right = 605;
    session.Close(placement);

    EXPECT_EQ(taxWhileFreeing, 10); // still loaded while the screen resources go
    EXPECT_EQ(sorvi::settings::CurrentInform(), INFORM::Fresh());
    EXPECT_EQ(ProgramClosing.load(), 1);
    EXPECT_EQ(session.Objects().ItemMaster(), nullptr);
    EXPECT_EQ(LoadWindowPlacement("QzMainFrame"), placement);
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{"/two.qzDat", "/one.qzDat"}));
}

TEST_F(StartupTest, SwitchUDeletesTheSettingsAndNothingIsWrittenAtTheEnd)
{
    const sorvi::platform::SettingsStore store(sorvi::platform::DefaultSettingsFile());
    RegWriteString("OpendFileName  1", "/one.qzDat");
    RegWriteString("LayoutFolder", dataFolder_.native());

    auto session = Session({"-U"});
    EXPECT_FALSE(session.Begin());
    EXPECT_EQ(host_.calls, Calls{"RequestQuit"});
    EXPECT_FALSE(store.KeyExists(kSettingsKey));
    EXPECT_FALSE(session.Tick(5000, true));
    session.Close(WindowPlacement{});
    EXPECT_FALSE(store.KeyExists(kSettingsKey));
    EXPECT_EQ(host_.calls, Calls{"RequestQuit"});
}

TEST_F(StartupTest, OtherTwoCharacterArgumentsAndLongerOnesStartNormally)
{
    for (const char* argument : {"/x", "/ii", "-i"}) {
        SCOPED_TRACE(argument);
        RegWriteString("OpendFileName  1", "/one.qzDat");
        auto session = Session({argument});
        EXPECT_TRUE(session.Begin());
        EXPECT_EQ(RegReadString("OpendFileName  1"), "/one.qzDat");
        EXPECT_FALSE(session.Tick(5000, true));
        EXPECT_EQ(host_.calls.back(), "PopupStartMenu");
        host_.calls.clear();
    }
}

TEST_F(StartupTest, AResetAskedForInTheLastRunDeletesTheSettingsAtTheStart)
{
    RegWriteString("OpendFileName  1", "/one.qzDat");
    RegWriteString("ClearReg", "1");
    auto session = Session();
    EXPECT_TRUE(session.Begin());
    EXPECT_EQ(RegReadString("OpendFileName  1"), "");
    EXPECT_EQ(RegReadString("ClearReg"), "");
}
