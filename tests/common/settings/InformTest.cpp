/*
 * Tests the loading, checking, saving and shared global copy of a settings record: sixteen 32-bit
 * little-endian words, 64 bytes in all, kept in a file in the folder that SORVIMAX_HOME names. The
 * fixture gives each test its own empty folder and points SORVIMAX_HOME at it. It swaps in an
 * FdSystem whose sleep does nothing, so that failed opens retry without waiting. TearDown puts the
 * environment, the FdSystem and the global record back. Tests build file bytes with Bytes, write
 * them, then construct or load a record and compare its fields or the bytes it writes back. A
 * second FD handle keeps the file open to make loads and saves fail.
 */
#include "common/io/FD.h"
#include "common/io/FdLog.h"
#include "platform/Services.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/Inform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <semaphore>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Packs each word as four bytes with the low byte first. For example, {3000} gives 0xB8 0x0B 0x00
// 0x00, because 3000 is 0x0BB8.
std::string Bytes(const std::vector<std::int32_t>& words)
{
    std::string out;
    for (std::int32_t w : words) {
        // Converting to unsigned first keeps the shifts well defined for negative words, so -1
        // becomes four 0xFF bytes.
        const auto u = static_cast<std::uint32_t>(w);
        for (int b = 0; b < 4; ++b)
            out.push_back(static_cast<char>(u >> (8 * b)));
    }
    return out;
}

// A record of sixteen words as the file holds them, every field in range.
std::vector<std::int32_t> ValidWords()
{
    // version font rows tax prio cost adj kind unit adjUnit qDec pDec spare noSub dorna columns
    return {3000, 10, 25, 8, 1, 90, 110, 2, 1, 2, 3, 1, 0, 1, 1, 12};
}

class InformTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs and tests from sharing a file, and remove_all
        // clears whatever an earlier run left behind.
        dir_ = fs::temp_directory_path() / ("sorvi-inform-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Records whether the variable was set at all, so that TearDown can tell unset apart from
        // set-to-empty and restore the right one.
        const char* old = std::getenv("SORVIMAX_HOME");
        hadHome_ = old != nullptr;
        if (old)
            oldHome_ = old;
        ::setenv("SORVIMAX_HOME", dir_.c_str(), 1);
        // The open retries of a missing or locked file run without pauses.
        sorvi::io::FdSystem calls;
        calls.sleep = [](std::chrono::milliseconds) {};
        // SetFdSystem hands back the calls that were in use before, and TearDown reinstalls them.
        oldCalls_ = sorvi::io::SetFdSystem(calls);
    }
    void TearDown() override
    {
        sorvi::io::SetFdSystem(oldCalls_);
        if (hadHome_)
            ::setenv("SORVIMAX_HOME", oldHome_.c_str(), 1);
        else
            ::unsetenv("SORVIMAX_HOME");
        // Resets the process-wide record so that a record set or loaded in one test is not what
        // the next test starts with.
        sorvi::settings::SetInform(INFORM::Fresh());
        fs::remove_all(dir_);
    }
    fs::path File() const { return dir_ / "_qzsys01.dat"; }
    void Write(const std::string& content) const
    {
        std::ofstream out(File(), std::ios::binary);
        out << content;
    }
    std::string Read() const
    {
        std::ifstream in(File(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string Log() const
    {
        std::ifstream in(dir_ / kFdLogFileName, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
            ++n;
        return n;
    }

    sorvi::io::FdSystem oldCalls_;
    fs::path dir_;
    bool hadHome_ = false;
    std::string oldHome_;
};

// Fresh is not checked against ranges: its font size of 0 would be replaced by 8 on loading, as
// ExpectValidatedFresh shows.
TEST_F(InformTest, FreshRecordIsVersionAndThirtyRowsWithZeros)
{
    const INFORM r = INFORM::Fresh();
    EXPECT_EQ(r.version, 3000);
    EXPECT_EQ(r.screenRows, 30);
    EXPECT_EQ(r.fontSize, 0);
    EXPECT_EQ(r.labourColumns, 0);
    // Sixteen words of four bytes each make 64 bytes.
    EXPECT_EQ(r.ToFileBytes().size(), 64u);
}

TEST_F(InformTest, FileIsSixteenLittleEndianWordsInFieldOrder)
{
    const std::string bytes = Bytes(ValidWords());
    Write(bytes);
    // A default-constructed record loads the file. Every field in ValidWords is in range, so all
    // of them come back unchanged and the written bytes match exactly.
    const INFORM r;
    EXPECT_EQ(r.version, 3000);
    EXPECT_EQ(r.fontSize, 10);
    EXPECT_EQ(r.screenRows, 25);
    EXPECT_EQ(r.taxRate, 8);
    EXPECT_EQ(r.priorityMode, 1);
    EXPECT_EQ(r.costRate, 90);
    EXPECT_EQ(r.adjustRate, 110);
    EXPECT_EQ(r.roundingKind, 2);
    EXPECT_EQ(r.amountUnit, 1);
    EXPECT_EQ(r.adjustedPriceUnit, 2);
    EXPECT_EQ(r.quantityDecimals, 3);
    EXPECT_EQ(r.unitPriceDecimals, 1);
    EXPECT_EQ(r.noSubItems, 1);
    EXPECT_EQ(r.linkDorna, 1);
    EXPECT_EQ(r.labourColumns, 12);
    const auto out = r.ToFileBytes();
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
}

TEST_F(InformTest, ValidationReplacesEachFieldOutsideItsRange)
{
    struct Case {
        std::size_t word; // index in the file
        std::int32_t stored;
        std::int32_t loaded;
    };
    // Each row gives a word, the value stored there, and what loading makes of it. The rows probe
    // both edges of each range, for example font 6..14, which falls back to 8. The other words are
    // set from ValidWords, so only the changed word differs.
    const Case cases[] = {
        {1, 5, 8},       {1, 6, 6},     {1, 14, 14},    {1, 15, 8},   // font size
        {2, 16, 23},     {2, 17, 17},   {2, 38, 38},    {2, 39, 23},  // screen rows
        {3, 2, 5},       {3, 25, 5},    {3, 3, 3},      {3, 20, 20},  // tax
        {5, 49, 80},     {5, 120, 120}, {5, 150, 150},  {5, 151, 80}, // cost
        {6, 49, 100},    {6, 50, 50},   {6, 151, 100},                // adjust
        {7, 3, 0},       {7, -1, 0},    {7, 2, 2},                    // rounding kind
        {8, 4, 0},       {8, 3, 3},                                   // amount unit
        {9, 4, 3},       {9, -1, 3},    {9, 0, 0},                    // adjusted-price unit
        {10, 4, 2},      {10, 0, 0},                                  // quantity decimals
        {11, 4, 0},      {11, 3, 3},                                  // unit-price decimals
        {15, 4, 5},      {15, 101, 5},  {15, 100, 100},               // labour-rate columns
        {0, 1234, 1234}, {4, 77, 77},   {13, -9, -9},   {14, 5, 5},   // not validated
        {12, 1, 0},      {12, -7, 0},                                 // spare flag always 0
    };
    for (const auto& c : cases) {
        auto words = ValidWords();
        words[c.word] = c.stored;
        // The temporary string from Bytes lives until the end of the full expression, so the span
        // stays valid for the whole FromFileBytes call.
        const INFORM r =
            INFORM::FromFileBytes(std::span(reinterpret_cast<const unsigned char*>(Bytes(words).data()), 64));
        const auto out = r.ToFileBytes();
        // Reassembles word c.word from the written bytes, low byte first, so each case checks what
        // a save would store and not only the field.
        const std::uint32_t loaded = std::uint32_t(out[c.word * 4]) | std::uint32_t(out[c.word * 4 + 1]) << 8 |
                                     std::uint32_t(out[c.word * 4 + 2]) << 16 |
                                     std::uint32_t(out[c.word * 4 + 3]) << 24;
        EXPECT_EQ(static_cast<std::int32_t>(loaded), c.loaded) << "word " << c.word << " stored " << c.stored;
    }
}

// What an empty or missing file gives: the fresh values, validated.
void ExpectValidatedFresh(const INFORM& r)
{
    // Fresh's zeros after loading: 0 is out of range for font, tax, cost, adjust and columns,
    // which become 8, 5, 80, 100 and 5. Fields whose ranges include 0 stay 0.
    EXPECT_EQ(r.version, 3000);
    EXPECT_EQ(r.fontSize, 8);
    EXPECT_EQ(r.screenRows, 30);
    EXPECT_EQ(r.taxRate, 5);
    EXPECT_EQ(r.priorityMode, 0);
    EXPECT_EQ(r.costRate, 80);
    EXPECT_EQ(r.adjustRate, 100);
    EXPECT_EQ(r.roundingKind, 0);
    EXPECT_EQ(r.amountUnit, 0);
    EXPECT_EQ(r.adjustedPriceUnit, 0);
    EXPECT_EQ(r.quantityDecimals, 0);
    EXPECT_EQ(r.unitPriceDecimals, 0);
    EXPECT_EQ(r.labourColumns, 5);
}

TEST_F(InformTest, MissingFileIsCreatedEmptyAndGivesValidatedDefaults)
{
    // A missing file is created empty, and the record gets Fresh's values after they are checked
    // against the ranges.
    const INFORM r;
    ExpectValidatedFresh(r);
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_EQ(fs::file_size(File()), 0u);
    // A missing file is the normal first start: nothing is waited for or
    // logged, not even the log file is made.
    EXPECT_FALSE(fs::exists(dir_ / kFdLogFileName));
    // The second load finds the empty file, and it also leaves no log behind.
    ExpectValidatedFresh(INFORM());
    EXPECT_FALSE(fs::exists(dir_ / kFdLogFileName));
}

TEST_F(InformTest, FileHeldByAnotherHandleIsNeitherTruncatedNorOverwritten)
{
    const std::string old = Bytes(ValidWords()) + "tail";
    Write(old);
    FD holder(File());
    // While this handle is open, the record's own opens fail on every retry.
    ASSERT_TRUE(holder.Open(FD::AccessRead | FD::AccessWrite, 0, FD::ExistingOnly, false));
    // The load gives up after its retries and works with the defaults...
    INFORM r;
    ExpectValidatedFresh(r);
    EXPECT_EQ(Read(), old);
    // ...and a save that cannot read the bytes beyond the record writes nothing.
    EXPECT_FALSE(r.Save());
    EXPECT_EQ(Read(), old);
    holder.Close();
    // Once the handle is closed, the save goes through and keeps the four bytes after the 64-byte
    // record.
    EXPECT_TRUE(r.Save());
    EXPECT_EQ(Read().substr(64), "tail");
}

TEST_F(InformTest, AFolderInPlaceOfTheFileGivesTheDefaults)
{
    // A folder at the file's path cannot be opened as a file; the load falls back to the defaults
    // and leaves the folder where it is.
    fs::create_directories(File());
    ExpectValidatedFresh(INFORM());
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(InformTest, ShortFileLeavesTheRestAtTheDefaults)
{
    // Twelve bytes fill only the first three words. The rest come from Fresh and are checked
    // against the ranges, so tax and columns both become 5, while version 2999 is never checked.
    Write(Bytes({2999, 12, 20}));
    const INFORM r;
    EXPECT_EQ(r.version, 2999);
    EXPECT_EQ(r.fontSize, 12);
    EXPECT_EQ(r.screenRows, 20);
    EXPECT_EQ(r.taxRate, 5);
    EXPECT_EQ(r.labourColumns, 5);
    // A cut word: the bytes present overlay the low bytes of the zero default.
    Write(Bytes({3000}) + std::string("\x0b", 1));
    EXPECT_EQ(INFORM().fontSize, 11);
}

// Loading turns tax 25 into 5. The save then checks the fields again, writes version 3000 over
// 2500, and copies the tail after the 64 bytes unchanged.
TEST_F(InformTest, SaveKeepsTheBytesBeyondTheRecordAndStampsTheVersion)
{
    auto words = ValidWords();
    words[0] = 2500;
    words[3] = 25; // tax out of range
    const std::string tail = "extra bytes of a longer file";
    Write(Bytes(words) + tail);
    INFORM r;
    EXPECT_EQ(r.version, 2500);
    EXPECT_EQ(r.taxRate, 5);
    r.fontSize = 99; // corrected again by the save
    r.costRate = 120;
    ASSERT_TRUE(r.Save());
    EXPECT_EQ(r.version, 3000);
    EXPECT_EQ(r.fontSize, 8);

    // The expected file: ValidWords with the version stamped, font 99 corrected to 8, tax
    // corrected to 5 and cost 120 kept.
    words[0] = 3000;
    words[1] = 8;
    words[3] = 5;
    words[5] = 120;
    EXPECT_EQ(Read(), Bytes(words) + tail);
    // Loading the saved file gives a record equal to the one that was saved, and the save has
    // already applied its corrections to that record.
    EXPECT_EQ(INFORM(), r);
}

TEST_F(InformTest, SaveCreatesAMissingFile)
{
    INFORM r = INFORM::Fresh();
    r.fontSize = 11;
    // With no file and so no tail to keep, the save writes exactly the 64-byte record. Fresh's
    // column count of 0 comes back as 5 after the range check.
    ASSERT_TRUE(r.Save());
    EXPECT_EQ(Read().size(), 64u);
    EXPECT_EQ(INFORM().fontSize, 11);
    EXPECT_EQ(INFORM().labourColumns, 5);
}

TEST_F(InformTest, FailedSaveReportsItAndKeepsTheOldFile)
{
    const std::string old = Bytes(ValidWords());
    Write(old);
    INFORM r;
    r.taxRate = 10;
    // A folder where the target file should be cannot be replaced.
    EXPECT_FALSE(r.Save(dir_));
    // Root is not bound by permission bits, so this case only runs for other users.
    if (::geteuid() != 0) {
        // With read and execute only, nothing in the folder can be created or replaced. Full
        // rights are restored before the later checks and the removal in TearDown.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(r.Save());
        fs::permissions(dir_, fs::perms::owner_all);
    }
    EXPECT_EQ(Read(), old);
}

TEST_F(InformTest, AnUnreadableFileIsReportedOnceAndNotOverwrittenWithTheDefaults)
{
    // Collects message boxes in services.boxes instead of showing them, so the test can count them
    // and read their text.
    sorvi::platform::ScopedRecordingServices services;
    const std::string old = Bytes(ValidWords());
    Write(old);
    {
        // Another program holds the file for as long as the load waits for it.
        FD holder(File());
        ASSERT_TRUE(holder.Open(FD::AccessRead | FD::AccessWrite, 0, FD::ExistingOnly, false));
        sorvi::settings::LoadInform();
        // Two failed loads in a row still show only one message, as the count of 1 below requires.
        sorvi::settings::LoadInform();
    }
    ExpectValidatedFresh(sorvi::settings::CurrentInform());
    ASSERT_EQ(services.boxes->Count(), 1u);
    const auto box = services.boxes->Shown()[0];
    EXPECT_EQ(box.icon, sorvi::platform::MessageIcon::Error);
    EXPECT_NE(box.text.find(File().string()), std::string::npos) << box.text;

    // The file can be read again, but the record in use holds the defaults:
    // a save keeps the user's settings in the file.
    INFORM edited = sorvi::settings::CurrentInform();
    edited.taxRate = 10;
    // The save is refused, so the old file is not overwritten with defaults, but the edited record
    // still becomes the current one.
    EXPECT_FALSE(sorvi::settings::SaveInform(edited));
    EXPECT_EQ(sorvi::settings::CurrentInform().taxRate, 10);
    EXPECT_EQ(Read(), old);

    // A load that reads the file ends it.
    sorvi::settings::LoadInform();
    EXPECT_EQ(sorvi::settings::CurrentInform().labourColumns, 12);
    edited = sorvi::settings::CurrentInform();
    edited.taxRate = 10;
    EXPECT_TRUE(sorvi::settings::SaveInform(edited));
    EXPECT_EQ(INFORM().taxRate, 10);
    EXPECT_EQ(services.boxes->Count(), 1u);
}

TEST_F(InformTest, GlobalRecordIsLoadedSetAndSaved)
{
    Write(Bytes(ValidWords()));
    sorvi::settings::LoadInform();
    EXPECT_EQ(sorvi::settings::CurrentInform().labourColumns, 12);

    INFORM edited = sorvi::settings::CurrentInform();
    edited.taxRate = 1; // out of range: saved as 5
    edited.quantityDecimals = 1;
    // SaveInform makes the corrected record the current one, and the same record is written to the
    // file.
    EXPECT_TRUE(sorvi::settings::SaveInform(edited));
    EXPECT_EQ(sorvi::settings::CurrentInform().taxRate, 5);
    EXPECT_EQ(sorvi::settings::CurrentInform().quantityDecimals, 1);
    EXPECT_EQ(INFORM().quantityDecimals, 1);
}

TEST_F(InformTest, AThreadThatReadTheRecordBeforeReadsTheChangesMadeOnOthers)
{
    INFORM record = INFORM::Fresh();
    record.taxRate = 8;
    sorvi::settings::SetInform(record);
    // The two semaphores fix the order: the reader reads, the main thread sets the new record, and
    // only then does the reader read again.
    std::binary_semaphore readOnce{0};
    std::binary_semaphore changed{0};
    int before = 0;
    int after = 0;
    std::thread reader([&] {
        before = sorvi::settings::CurrentInform().taxRate;
        readOnce.release();
        changed.acquire();
        after = sorvi::settings::CurrentInform().taxRate;
    });
    readOnce.acquire();
    record.taxRate = 10;
    sorvi::settings::SetInform(record);
    changed.release();
    reader.join();
    EXPECT_EQ(before, 8);
    EXPECT_EQ(after, 10);

    // A load is read as well as a set.
    EXPECT_EQ(sorvi::settings::CurrentInform().taxRate, 10);
    Write(Bytes(ValidWords()));
    sorvi::settings::LoadInform();
    // LoadInform replaces the current record with the file's, whose tax is 8 in ValidWords.
    EXPECT_EQ(sorvi::settings::CurrentInform().taxRate, 8);
}

} // namespace
