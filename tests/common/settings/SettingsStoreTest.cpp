/*
 * Checks a store that keeps values under backslash-separated keys in an INI-style file, driven
 * from one object, from several objects, threads and forked processes, and against oversized,
 * non-file, damaged and symlinked files. Each test gets a fresh temporary folder that TearDown
 * deletes. The settings file sits in a "Sorvimax" subfolder that SetUp never creates, so the store
 * has to create that folder itself on the first write. Read and Put get at the raw bytes of files
 * without going through the store.
 */
#include "common/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sorvi::platform;

namespace {

class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep separate runs and separate tests from sharing a
        // folder.
        dir_ = fs::temp_directory_path() / ("sorvi-store-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes anything left by an earlier run that ended before TearDown ran.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "Sorvimax" / "settings.ini";
    }
    void TearDown() override { fs::remove_all(dir_); }
    static std::string Read(const fs::path& p)
    {
        // A file that cannot be opened reads as an empty string, because the stream's iterators
        // start out equal.
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Binary mode writes the bytes exactly as given, and the temporary stream closes the file at
    // the end of the statement.
    static void Put(const fs::path& p, const std::string& content) { std::ofstream(p, std::ios::binary) << content; }

    fs::path dir_;
    fs::path file_;
};

} // namespace

TEST_F(SettingsStoreTest, WritesCreateTheFileAndReadsFindTheValues)
{
    SettingsStore store(file_);
    SettingValue v;
    // A read with no file yet must report Missing without creating anything, which the next line
    // checks.
    EXPECT_EQ(store.Read("K", "a", v), SettingsStore::ReadResult::Missing); // no file yet: empty
    EXPECT_FALSE(fs::exists(file_));
    // Writing the two-level key "K\Sub" also makes its parent "K" exist, as checked below.
    ASSERT_TRUE(store.Write("K\\Sub", "a", SettingValue::String("x")));
    ASSERT_TRUE(store.Write("K\\Sub", "n", SettingValue::Integer(7)));
    EXPECT_TRUE(store.KeyExists("K"));
    EXPECT_TRUE(store.KeyExists("K\\Sub"));
    EXPECT_FALSE(store.KeyExists("K\\Other"));
    // Both the key path and the value name are looked up regardless of case.
    ASSERT_EQ(store.Read("k\\sub", "A", v), SettingsStore::ReadResult::Found);
    EXPECT_EQ(v, SettingValue::String("x"));
    // A second object sees the same file.
    SettingsStore other(file_);
    // A second object finds the value, so what a write stores reaches the file and is not only
    // held in the object that wrote it.
    ASSERT_EQ(other.Read("K\\Sub", "n", v), SettingsStore::ReadResult::Found);
    EXPECT_EQ(v, SettingValue::Integer(7));
    // No temporary file is left behind; the lock file stays.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(file_.parent_path()))
        names.push_back(e.path().filename().string());
    // Sorting makes the comparison independent of the order in which the directory lists its
    // entries.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.ini", "settings.ini.lock"}));
}

TEST_F(SettingsStoreTest, TwoStoresInterleavingWritesLoseNothing)
{
    SettingsStore a(file_);
    SettingsStore b(file_);
    // The writes alternate between two objects on one file, so each write has to merge with what
    // the other object wrote since; otherwise the last writer's copy would drop the other's keys.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(a.Write("K", "a" + std::to_string(i), SettingValue::Integer(i)));
        ASSERT_TRUE(b.Write("K", "b" + std::to_string(i), SettingValue::Integer(-i)));
    }
    SettingValue v;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(a.Read("K", "b" + std::to_string(i), v), SettingsStore::ReadResult::Found);
        EXPECT_EQ(v.number, -i);
        ASSERT_EQ(b.Read("K", "a" + std::to_string(i), v), SettingsStore::ReadResult::Found);
        EXPECT_EQ(v.number, i);
    }
}

TEST_F(SettingsStoreTest, ProcessesAndThreadsWritingAtOnceLoseNothing)
{
    // 3 processes and 2 threads, each writing 40 values, put 200 names under "K".
    constexpr int kWriters = 3;
    constexpr int kValues = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < kWriters; ++p) {
        // Each child opens its own store on the same path and leaves with _exit, so it never runs
        // the parent's test teardown; exit status 1 means at least one write failed.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore store(file_);
            bool ok = true;
            for (int i = 0; i < kValues; ++i)
                ok =
                    store.Write("K", "p" + std::to_string(p) + "-" + std::to_string(i), SettingValue::Integer(i)) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([this, t] {
            SettingsStore store(file_);
            for (int i = 0; i < kValues; ++i)
                EXPECT_TRUE(
                    store.Write("K", "t" + std::to_string(t) + "-" + std::to_string(i), SettingValue::Integer(i)));
        });
    }
    for (auto& t : threads)
        t.join();
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child counts as passing only if it exited normally with status 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore store(file_);
    SettingValue v;
    // Once every writer has finished, all 200 names must be in the file.
    for (int i = 0; i < kValues; ++i) {
        for (int p = 0; p < kWriters; ++p)
            EXPECT_EQ(store.Read("K", "p" + std::to_string(p) + "-" + std::to_string(i), v),
                      SettingsStore::ReadResult::Found);
        for (int t = 0; t < 2; ++t)
            EXPECT_EQ(store.Read("K", "t" + std::to_string(t) + "-" + std::to_string(i), v),
                      SettingsStore::ReadResult::Found);
    }
}

TEST_F(SettingsStoreTest, AFileItCannotReadIsReportedAndNeverOverwritten)
{
    fs::create_directories(file_.parent_path());
    // Too large.
    {
        std::ofstream out(file_, std::ios::binary);
        const std::string chunk(1 << 16, ';');
        // The loop keeps adding 64 KiB chunks while the count is at most kMaxFileSize, so the file
        // always ends up larger than that limit; for example, with a limit of exactly 2 chunks it
        // writes 3.
        for (std::uintmax_t n = 0; n <= SettingsStore::kMaxFileSize; n += chunk.size())
            out << chunk;
    }
    const auto size = fs::file_size(file_);
    SettingsStore store(file_);
    // The value is set beforehand so the test can see that a failed read leaves it unchanged.
    SettingValue v = SettingValue::String("untouched");
    EXPECT_EQ(store.Read("K", "a", v), SettingsStore::ReadResult::Unreadable);
    EXPECT_EQ(v, SettingValue::String("untouched"));
    EXPECT_FALSE(store.Write("K", "a", SettingValue::String("x")));
    // An unchanged size shows that the refused write did not rewrite the file.
    EXPECT_EQ(fs::file_size(file_), size);
    // Not a file.
    fs::remove(file_);
    // A directory now stands at the file's path, and both reading and writing must give up on it.
    fs::create_directories(file_);
    EXPECT_EQ(store.Read("K", "a", v), SettingsStore::ReadResult::Unreadable);
    EXPECT_FALSE(store.Write("K", "a", SettingValue::String("x")));
    EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(SettingsStoreTest, AWriteKeepsWhatItCanReadOfADamagedFile)
{
    fs::create_directories(file_.parent_path());
    // A good "[K]" section with one value sits among invalid bytes, control bytes and an unclosed
    // section header.
    Put(file_, "\xff\xfe garbage\n[K]\nkept=s:yes\n\x01\x02\n[broken\n");
    SettingsStore store(file_);
    ASSERT_TRUE(store.Write("K", "new", SettingValue::String("v")));
    SettingValue v;
    ASSERT_EQ(store.Read("K", "kept", v), SettingsStore::ReadResult::Found);
    // The stored "s:yes" reads back as the bytes "yes".
    EXPECT_EQ(v.bytes, "yes");
    EXPECT_EQ(store.Read("K", "new", v), SettingsStore::ReadResult::Found);
}

TEST_F(SettingsStoreTest, TheDefaultFileLivesInTheConfigHome)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The variable is saved so that it can be put back exactly as it was, or unset if it was not
    // set.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    EXPECT_EQ(DefaultSettingsFile(), dir_ / "Sorvimax" / "settings.ini");
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsStoreTest, AChangeThroughASymbolicLinkWritesTheLinkedFileAndKeepsTheLink)
{
    // The settings file kept with the user's other configuration files.
    fs::create_directories(dir_ / "dotfiles");
    fs::create_directories(file_.parent_path());
    // The relative target resolves from the link's own folder, dir_/Sorvimax/../dotfiles, and the
    // file it names does not exist yet.
    fs::create_symlink("../dotfiles/settings.ini", file_);
    SettingsStore store(file_);
    ASSERT_TRUE(store.Write("K", "a", SettingValue::String("x")));
    ASSERT_TRUE(store.Write("K", "b", SettingValue::Integer(2)));
    // After two writes the path is still a link with the same target, so the writes went into the
    // target file rather than replacing the link with a regular file.
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(fs::read_symlink(file_), "../dotfiles/settings.ini");
    // A store opened on the target path itself sees both values.
    SettingsStore linked(dir_ / "dotfiles" / "settings.ini");
    SettingValue v;
    ASSERT_EQ(linked.Read("K", "a", v), SettingsStore::ReadResult::Found);
    EXPECT_EQ(v, SettingValue::String("x"));
    ASSERT_EQ(linked.Read("K", "b", v), SettingsStore::ReadResult::Found);
    EXPECT_EQ(v, SettingValue::Integer(2));
}
