/*
 * Tests the registry-style value functions over a settings file store. Values live under kKey, or
 * under its QzLayout subkey while UseLayoutDesignerKey is on. Backslashes in a value name pick
 * subkeys without splitting double-byte characters. Binary reads need the exact stored size, and a
 * store that cannot be read or created gives false or an empty string. DeleteSettingsKey removes
 * only kKey's own tree. Store opens the same default file that these functions use, so tests can
 * look directly at what was written.
 */
#include "common/settings/Registry.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "common/settings/SettingsStore.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using sorvi::platform::SettingsStore;
using sorvi::platform::SettingValue;

namespace {

// The full path of the key the functions read and write. GetRegistryKeyPath returns it without the
// hive prefix.
constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0";

class RegistryTest : public sorvi::test::SettingsTestEnvironment {
protected:
    void TearDown() override
    {
        // The layout-designer switch is global state, so it is turned off before the base teardown
        // so that later tests start on the plain key.
        sorvi::settings::UseLayoutDesignerKey(false);
        SettingsTestEnvironment::TearDown();
    }
    SettingsStore Store() const { return SettingsStore(sorvi::platform::DefaultSettingsFile()); }
};

} // namespace

TEST_F(RegistryTest, KeyPathOfEachProgram)
{
    EXPECT_EQ(GetRegistryKeyPath(), "\\Software\\Ranvik\\Sorvimax\\3.0");
    sorvi::settings::UseLayoutDesignerKey(true);
    EXPECT_EQ(GetRegistryKeyPath(), "\\Software\\Ranvik\\Sorvimax\\3.0\\QzLayout");
    ASSERT_TRUE(RegWriteString("Directory", "/d/"));
    SettingValue v;
    // The value went under the QzLayout subkey, which is why it is not found after switching back.
    EXPECT_EQ(Store().Read(std::string(kKey) + "\\QzLayout", "Directory", v), SettingsStore::ReadResult::Found);
    EXPECT_EQ(RegReadString("Directory"), "/d/");
    sorvi::settings::UseLayoutDesignerKey(false);
    EXPECT_EQ(RegReadString("Directory"), "");
}

TEST_F(RegistryTest, BinaryValuesOfTheWrongSizeOrKindReadAsMissing)
{
    std::array<unsigned char, 20> twenty{};
    twenty.fill(0x5A);
    ASSERT_TRUE(RegWriteBinary("Twenty", twenty.data(), twenty.size()));
    ASSERT_TRUE(RegWriteString("Text", "abc"));

    // Only an exact 20-byte read of the binary value succeeds. Any other size, a text value, or a
    // missing name counts as not found.
    struct Case {
        const char* name;
        std::size_t size;
        bool found;
    } const cases[] = {
        {"Twenty", 20, true},   {"Twenty", 44, false}, // other size
        {"Twenty", 19, false},  {"Text", 3, false},    // a text value read as binary
        {"Missing", 44, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size));
        std::array<unsigned char, 44> buffer{};
        buffer.fill(0xEE);
        EXPECT_EQ(RegReadBinary(c.name, buffer.data(), c.size), c.found);
        // Bytes past the requested size are never touched, and a read that finds nothing zeroes
        // the bytes it was asked for.
        for (std::size_t i = 0; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], i >= c.size ? 0xEE : (c.found ? 0x5A : 0)) << i;
    }
    EXPECT_EQ(RegReadString("Twenty"), ""); // a binary value read as text
}

TEST_F(RegistryTest, AStoreThatCannotBeReadLeavesTheBufferUntouched)
{
    const auto file = sorvi::platform::DefaultSettingsFile();
    fs::create_directories(file); // a folder where the file should be
    unsigned char buffer[4] = {1, 2, 3, 4};
    // Unlike a missing value, a store that cannot be read leaves the buffer exactly as it was.
    EXPECT_FALSE(RegReadBinary("ToolBar1", buffer, sizeof buffer));
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[3], 4);
    EXPECT_EQ(RegReadString("LayoutFolder"), "");
    EXPECT_FALSE(RegWriteString("LayoutFolder", "/x/"));
    EXPECT_FALSE(RegWriteBinary("ToolBar1", buffer, sizeof buffer));
}

TEST_F(RegistryTest, AWriteWhereTheStoreCannotBeCreatedFails)
{
    fs::remove(configHome_);
    // A file where configHome_ should be a folder keeps the store from being created.
    std::ofstream(configHome_) << "a file, not a folder";
    EXPECT_FALSE(RegWriteString("LayoutFolder", "/x/"));
    EXPECT_EQ(RegReadString("LayoutFolder"), "");
}

TEST_F(RegistryTest, BackslashesInTheNameSelectASubKey)
{
    ASSERT_TRUE(RegWriteString("a\\b\\c", "value"));
    const SettingsStore store = Store();
    EXPECT_TRUE(store.KeyExists(std::string(kKey) + "\\a\\b"));
    SettingValue v;
    ASSERT_EQ(store.Read(std::string(kKey) + "\\a\\b", "c", v), SettingsStore::ReadResult::Found);
    EXPECT_EQ(v, SettingValue::String("value"));
    EXPECT_EQ(RegReadString("a\\b\\c"), "value");
    EXPECT_EQ(RegReadString("A\\B\\C"), "value"); // names ignore case, as registry names do

    // "ソ" is 0x83 0x5C: the name is not split inside it.
    const std::string so = "ソ"_sj;
    // MapValueName splits a name into its key and value name. With no real backslash here, the
    // whole name stays under kKey.
    const auto whole = sorvi::settings::MapValueName("x" + so + "y");
    EXPECT_EQ(whole.key, kKey);
    EXPECT_EQ(whole.name, "x" + so + "y");
    const auto split = sorvi::settings::MapValueName(so + "\\" + so);
    // The split happens only at the backslash between the two characters.
    EXPECT_EQ(split.key, std::string(kKey) + "\\" + so);
    EXPECT_EQ(split.name, so);
    ASSERT_TRUE(RegWriteString(so + "\\" + so, "kana"));
    EXPECT_EQ(RegReadString(so + "\\" + so), "kana");
    // The first "ソ" is now a subkey, so no value of that name exists directly under kKey.
    EXPECT_EQ(RegReadString(so), "");
}

TEST_F(RegistryTest, TextValuesKeepTheirBytes)
{
    const std::string text = "見積書\r\n=[x]%"_sj;
    // Two spaces in the name, a CR/LF pair and characters special to ini files all come back byte
    // for byte.
    ASSERT_TRUE(RegWriteString("OpendFileName  1", text));
    EXPECT_EQ(RegReadString("OpendFileName  1"), text);
    ASSERT_TRUE(RegWriteString("OpendFileName  1", ""));
    EXPECT_EQ(RegReadString("OpendFileName  1"), "");
}

TEST_F(RegistryTest, EnvironmentFlagIsTrueOnlyForLowerCaseTrue)
{
    struct Case {
        const char* stored;
        bool flag;
    } const cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"1", false}, {"", false}};
    SettingsStore store = Store();
    EXPECT_FALSE(ReadEnvironmentFlag("UseWMF"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The flag is read from a key outside kKey. Only the exact string "true" sets it, so an
        // integer 1 does not.
        ASSERT_TRUE(store.Write("HKEY_CLASSES_ROOT\\Sorvimax.Application\\Environment", "UseWMF",
                                SettingValue::String(c.stored)));
        EXPECT_EQ(ReadEnvironmentFlag("UseWMF"), c.flag);
    }
    ASSERT_TRUE(
        store.Write("HKEY_CLASSES_ROOT\\Sorvimax.Application\\Environment", "UseWMF", SettingValue::Integer(1)));
    EXPECT_FALSE(ReadEnvironmentFlag("UseWMF"));
}

TEST_F(RegistryTest, DeletingTheSettingsKeyTakesItsSubKeysAndLeavesOtherKeys)
{
    SettingsStore store = Store();
    ASSERT_TRUE(RegWriteString("ClearReg", "1"));
    ASSERT_TRUE(RegWriteString("a\\b\\c", "deep"));
    sorvi::settings::UseLayoutDesignerKey(true);
    ASSERT_TRUE(RegWriteString("Directory", "/d/"));
    sorvi::settings::UseLayoutDesignerKey(false);
    ASSERT_TRUE(
        store.Write("HKEY_CLASSES_ROOT\\Sorvimax.Application\\Environment", "UseWMF", SettingValue::String("true")));
    ASSERT_TRUE(
        store.Write("HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0x", "Other", SettingValue::String("kept")));

    // Deletes kKey with QzLayout and a\b under it. The environment key survives, and so does the
    // sibling "3.0x", whose name merely starts with kKey's text.
    EXPECT_TRUE(DeleteSettingsKey());
    EXPECT_FALSE(store.KeyExists(kKey));
    EXPECT_EQ(RegReadString("ClearReg"), "");
    EXPECT_EQ(RegReadString("a\\b\\c"), "");
    EXPECT_TRUE(ReadEnvironmentFlag("UseWMF"));
    SettingValue v;
    EXPECT_EQ(store.Read("HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0x", "Other", v),
              SettingsStore::ReadResult::Found);
    // Deleting a key that no longer exists still counts as success.
    EXPECT_TRUE(DeleteSettingsKey()); // nothing left to delete

    fs::remove(sorvi::platform::DefaultSettingsFile());
    // A folder at the store's path makes the store unreadable, so the delete reports failure.
    fs::create_directories(sorvi::platform::DefaultSettingsFile()); // cannot be read
    EXPECT_FALSE(DeleteSettingsKey());
}
