// The page store keeps finished pages in memory up to its limit and moves
// them to its scratch file when the next page would pass it; every page
// comes back from where it lies, whole and at its offset.
#include "printing/pdf/PdfOutput.h"
#include "printing/pdf/PdfPageStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using sorvi::pdf::PdfOutput;
using sorvi::pdf::PdfPageStore;

std::string Page(char letter, std::size_t size)
{
    std::string page(size, letter);
    page.back() = '\n';
    return page;
}

std::string CopyBack(PdfPageStore& store, std::uint64_t offset, std::uint64_t length)
{
    PdfOutput out;
    EXPECT_TRUE(store.CopyTo(out, offset, length));
    return out.Text();
}

} // namespace

TEST(PdfPageStoreTest, PagesComeBackFromMemoryAndFromTheScratchFile)
{
    PdfPageStore store(100);
    ASSERT_TRUE(store.IsOpen());
    // Sizes around the limit: pages that fit, one that makes the earlier
    // ones go to the file, one larger than the limit on its own, and pages
    // after it.
    const std::vector<std::size_t> sizes = {40, 50, 10, 30, 150, 1, 99, 100, 20};
    std::vector<std::string> pages;
    std::vector<std::uint64_t> offsets;
    std::uint64_t expected = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        pages.push_back(Page(static_cast<char>('a' + i), sizes[i]));
        std::string moved = pages.back();
        std::uint64_t offset = 99;
        ASSERT_TRUE(store.Append(std::move(moved), offset)) << i;
        EXPECT_TRUE(moved.empty()) << i;
        EXPECT_EQ(offset, expected) << i; // pages lie end to end
        offsets.push_back(offset);
        expected += sizes[i];
    }
    EXPECT_GT(store.BytesInFile(), 0u);
    EXPECT_LT(store.BytesInFile(), expected); // the last pages are still in memory
    std::string all;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(CopyBack(store, offsets[i], pages[i].size()), pages[i]) << i;
        all += pages[i];
    }
    // A range across pages, and across the file's end into memory.
    EXPECT_EQ(CopyBack(store, 0, all.size()), all);
    const std::uint64_t fileEnd = store.BytesInFile();
    EXPECT_EQ(CopyBack(store, fileEnd - 3, 6), all.substr(fileEnd - 3, 6));

    PdfOutput out;
    EXPECT_FALSE(store.CopyTo(out, 1, all.size())); // more than was parked
}

TEST(PdfPageStoreTest, ClearStartsAgainAtOffsetZero)
{
    PdfPageStore store(16);
    std::uint64_t offset = 0;
    ASSERT_TRUE(store.Append(std::string_view("0123456789"), offset));
    ASSERT_TRUE(store.Append(std::string_view("abcdefghij"), offset));
    EXPECT_EQ(offset, 10u);
    EXPECT_EQ(store.BytesInFile(), 10u);
    ASSERT_TRUE(store.Clear());
    EXPECT_EQ(store.BytesInFile(), 0u);
    ASSERT_TRUE(store.Append(std::string_view("xyz"), offset));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(CopyBack(store, 0, 3), "xyz");
    PdfOutput out;
    EXPECT_FALSE(store.CopyTo(out, 0, 4));
}
