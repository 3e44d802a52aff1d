// The desktop's view of the program: its desktop entry and file types, the
// defaults of a new data folder, and the end of a program an exception
// escaped from.
#include "tests/shell/startup/StartupTestSupport.h"

#include "tests/support/TempFolder.h"
#include "shell/startup/DataFolderDefaults.h"
#include "shell/startup/FatalError.h"
#include "shell/startup/FileTypes.h"
#include "shell/startup/ProgramPicture.h"
#include "shell/startup/WebLinks.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

using namespace sorvi::startup;
using sorvi::test::ReadWholeFile;
using sorvi::test::WriteWholeFile;

TEST(DesktopEntry, StartsTheProgramWithTheFileAndQuotesItsPath)
{
    // The path holds a space, '%', '"', '\' and '$', so that each escaping rule in the Exec line
    // is exercised.
    const std::string entry = DesktopEntryText("/opt/my apps/50%/a\"b\\c$d/sorvimax");
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=Sorvimax\n"), std::string::npos);
    // Inside the quotes: '"' and '$' escaped, '\' escaped and doubled again
    // by the file's string escapes, '%' doubled.
    EXPECT_NE(entry.find("Exec=\"/opt/my apps/50%%/a\\\\\"b\\\\\\\\c\\\\$d/sorvimax\" %f\n"), std::string::npos)
        << entry;
    // Both file types are listed, each followed by a semicolon, including the last.
    EXPECT_NE(entry.find("MimeType=application/x-sorvimax-estimate;application/x-sorvimax-item-master;\n"),
              std::string::npos);
}

TEST(DesktopEntry, MimeInfoNamesBothFileTypesInUtf8)
{
    const std::string xml = MimeInfoText();
    // The Shift JIS literals are converted to UTF-8 to match the XML text.
    const std::string estimate = sorvi::sjis::ToUtf8("Sorvi見積書ﾌｧｲﾙ"_sj).text;
    const std::string itemMaster = sorvi::sjis::ToUtf8("Sorvi項目ﾏｽﾀｰﾌｧｲﾙ"_sj).text;
    // The lambda returns std::string::npos when the part is absent.
    const auto at = [&](const std::string& part) { return xml.find(part); };
    ASSERT_NE(at("<mime-type type=\"application/x-sorvimax-estimate\">"), std::string::npos);
    // The comparisons check the order: the estimate type, its comment and its *.qzDat glob, then
    // the item master's comment and *.qzItm glob.
    EXPECT_LT(at("<mime-type type=\"application/x-sorvimax-estimate\">"), at("<comment>" + estimate + "</comment>"));
    EXPECT_LT(at("<comment>" + estimate + "</comment>"), at("<glob pattern=\"*.qzDat\"/>"));
    EXPECT_LT(at("<glob pattern=\"*.qzDat\"/>"), at("<comment>" + itemMaster + "</comment>"));
    EXPECT_LT(at("<comment>" + itemMaster + "</comment>"), at("<glob pattern=\"*.qzItm\"/>"));
}

// The StartupTest fixture supplies dataHome_, programPath_, dataFolder_ and the recording
// services_ used below.
class DesktopFiles : public sorvi::test::StartupTest {};

TEST_F(DesktopFiles, FilesThatCannotBeWrittenLeaveTheProgramUnregistered)
{
    // A plain file where the applications folder belongs makes writing the desktop entry fail.
    WriteWholeFile(dataHome_ / "applications", "a file where the folder belongs");
    // With nothing written, the returned list is empty.
    EXPECT_TRUE(RegisterFileTypes(programPath_, dataHome_).empty());
    // A failed registration leaves the state reporting a first run.
    EXPECT_TRUE(ReadFileTypeState(programPath_).firstRun);

    std::filesystem::remove(dataHome_ / "applications");
    // Once the blocking file is removed, two files are written: the desktop entry and the MIME
    // package.
    EXPECT_EQ(RegisterFileTypes(programPath_, dataHome_).size(), 2u);
    EXPECT_EQ(ReadWholeFile(dataHome_ / "applications" / "sorvimax.desktop"), DesktopEntryText(programPath_));
    EXPECT_EQ(ReadWholeFile(dataHome_ / "mime" / "packages" / "sorvimax.xml"), MimeInfoText());
    const FileTypeState state = ReadFileTypeState(programPath_);
    // After a successful registration, neither a first run nor a re-registration is reported.
    EXPECT_FALSE(state.firstRun);
    EXPECT_FALSE(state.reregister);
}

TEST_F(DesktopFiles, EveryStartCopiesTheDefaultsTheDataFolderLacksAndKeepsTheOthers)
{
    sorvi::test::TempFolder defaults("sorvi-defaults");
    std::filesystem::create_directories(defaults / "layouts");
    WriteWholeFile(defaults / "Sorvimax.ini", "ItemName1Len=100\r\n");
    WriteWholeFile(defaults / "layouts" / "cover.qzLay", "layout");
    WriteWholeFile(defaults / "units.txt", "shipped");
    // The data folder already holds its own units.txt, which must survive the copy.
    WriteWholeFile(dataFolder_ / "units.txt", "the user's");
    // The program has run here before: its settings record exists.
    WriteWholeFile(dataFolder_ / INFORM::kFileName, "");

    // Two files are copied, the ini and the layout. units.txt is skipped because it already
    // exists.
    DefaultsCopy copy = FillDataFolder(defaults.Path(), dataFolder_);
    EXPECT_EQ(copy.copied, 2);
    EXPECT_TRUE(copy.failed.empty());
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "Sorvimax.ini"), "ItemName1Len=100\r\n");
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "layouts" / "cover.qzLay"), "layout");
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "units.txt"), "the user's");
    // The settings record is not among the defaults and stays as written.
    EXPECT_EQ(ReadWholeFile(dataFolder_ / INFORM::kFileName), "");

    // A default that went missing comes back at the next start; the others
    // are left as they are.
    std::filesystem::remove(dataFolder_ / "Sorvimax.ini");
    WriteWholeFile(dataFolder_ / "layouts" / "cover.qzLay", "the user's layout");
    // Only the removed ini is copied back, so the count is 1. The edited layout is kept.
    copy = FillDataFolder(defaults.Path(), dataFolder_);
    EXPECT_EQ(copy.copied, 1);
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "Sorvimax.ini"), "ItemName1Len=100\r\n");
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "layouts" / "cover.qzLay"), "the user's layout");
    // A third run finds nothing missing and copies nothing.
    EXPECT_EQ(FillDataFolder(defaults.Path(), dataFolder_).copied, 0);
    // The defaults folder sits beside the program file: the program path's parent plus "defaults".
    EXPECT_EQ(ShippedDefaultsFolder("/opt/sorvi/bin/sorvimax"), std::filesystem::path("/opt/sorvi/bin/defaults"));
}

TEST_F(DesktopFiles, ADefaultThatCannotBeCopiedIsNamedToTheUser)
{
    sorvi::test::TempFolder defaults("sorvi-defaults");
    std::filesystem::create_directories(defaults / "layouts");
    WriteWholeFile(defaults / "layouts" / "cover.qzLay", "layout");
    WriteWholeFile(defaults / "Sorvimax.ini", "ItemName1Len=100\r\n");
    // A file where the defaults' folder belongs.
    WriteWholeFile(dataFolder_ / "layouts", "not a folder");

    // The ini still copies. Only the layout, whose folder is blocked by a file, fails.
    const DefaultsCopy copy = FillDataFolder(defaults.Path(), dataFolder_);
    EXPECT_EQ(copy.copied, 1);
    ASSERT_EQ(copy.failed.size(), 1u);
    EXPECT_EQ(copy.failed[0].file, std::filesystem::path("layouts") / "cover.qzLay");
    // The failure carries a non-zero error number.
    EXPECT_NE(copy.failed[0].error, 0);
    ReportDefaultsNotCopied(copy, dataFolder_);
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Warning);
    EXPECT_EQ(shown[0].caption, "Sorvimax データフォルダの準備"_sj);
    EXPECT_NE(shown[0].text.find(dataFolder_.string()), std::string::npos) << shown[0].text;
    // Each failed file is listed on its own line, indented by two spaces, as its path relative to
    // the data folder followed by " (".
    EXPECT_NE(shown[0].text.find("  layouts/cover.qzLay ("), std::string::npos) << shown[0].text;
    // Files that copied are not named.
    EXPECT_EQ(shown[0].text.find("Sorvimax.ini"), std::string::npos) << shown[0].text;

    // Copies that all succeed say nothing; a long list names ten files and
    // counts the rest.
    ReportDefaultsNotCopied(DefaultsCopy{3, {}}, dataFolder_);
    // A copy with no failures adds no box, so the count stays at 1.
    EXPECT_EQ(services_.boxes->Count(), 1u);
    DefaultsCopy many;
    for (int i = 0; i < 12; ++i)
        many.failed.push_back({"f" + std::to_string(i), ENOSPC});
    const std::string text = DefaultsNotCopiedText(many, dataFolder_);
    // Files f0 to f9 are named, and f10 and f11 are summed as two more.
    EXPECT_NE(text.find("  f9 (ディスクの空き領域が不足しています.)"_sj), std::string::npos) << text;
    EXPECT_EQ(text.find("  f10 ("), std::string::npos);
    EXPECT_NE(text.find("ほか2個"_sj), std::string::npos) << text;
}

TEST(FatalError, AnEscapedExceptionIsShownAndEndsTheProgramWithAnError)
{
    sorvi::platform::ScopedRecordingServices services;
    // The guarded function's return value is passed through unchanged.
    EXPECT_EQ(RunGuarded([] { return 0; }), 0);
    EXPECT_EQ(RunGuarded([] { return 3; }), 3);
    EXPECT_EQ(services.boxes->Count(), 0u);

    // A standard exception and a thrown int both end with kExitOnException.
    EXPECT_EQ(RunGuarded([]() -> int { throw std::runtime_error("disk on fire"); }), kExitOnException);
    EXPECT_EQ(RunGuarded([]() -> int { throw 42; }), kExitOnException);
    const auto shown = services.boxes->Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Error);
    // For a standard exception, its message appears in the box.
    EXPECT_NE(shown[0].text.find("disk on fire"), std::string::npos);
    EXPECT_EQ(shown[0].caption, "Sorvimax");
    // A non-zero code means the exit reports failure.
    EXPECT_NE(kExitOnException, 0);
}

TEST_F(DesktopFiles, TheProgramPictureIsReadFromTheDataFolderWhenItIsABitmap)
{
    // ReadProgramPicture returns nothing when the bitmap is missing.
    EXPECT_FALSE(ReadProgramPicture()); // missing
    WriteWholeFile(dataFolder_ / "Sorvimax.bmp", "BM not really");
    // A file that starts like a bitmap but holds no valid image is rejected too.
    EXPECT_FALSE(ReadProgramPicture());
    std::filesystem::copy_file(std::filesystem::path(SORVI_SOURCE_DIR) / "fuzz/corpus/bitmap_decoder/24bit.bmp",
                               dataFolder_ / "Sorvimax.bmp", std::filesystem::copy_options::overwrite_existing);
    const auto picture = ReadProgramPicture();
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->width, 0);
    // Four bytes per pixel are expected, so the size is width × height × 4.
    EXPECT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width) * picture->height * 4);
}

TEST(WebLinks, WithoutAnUpdateServiceTheLinksSaySo)
{
    sorvi::platform::ScopedRecordingServices services;
    // Each of the three calls shows one information box.
    CheckForUpdate();
    OpenHomePage();
    OpenMakerSite();
    const auto shown = services.boxes->Shown();
    ASSERT_EQ(shown.size(), 3u);
    for (const auto& box : shown)
        EXPECT_EQ(box.icon, sorvi::platform::MessageIcon::Information);
    // The first box mentions the update service.
    EXPECT_NE(shown[0].text.find("更新サービス"_sj), std::string::npos);
}
