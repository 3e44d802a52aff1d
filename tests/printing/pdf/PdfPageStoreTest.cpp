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
    // Sizes around the limit: pages that fit, one that makes the earlier
    // ones go to the file, one larger than the limit on its own, and pages
    // after it. Scaled up, the limit spans several blocks of memory and
    // pages cross from one block into the next.
    for (const std::size_t scale : {1, 30000}) {
        PdfPageStore store(100 * scale);
        ASSERT_TRUE(store.IsOpen());
        std::vector<std::string> pages;
        std::vector<std::uint64_t> offsets;
        std::uint64_t expected = 0;
        for (const std::size_t size : {40, 50, 10, 30, 150, 1, 99, 100, 20}) {
            pages.push_back(Page(static_cast<char>('a' + pages.size()), size * scale));
            std::uint64_t offset = 99;
            ASSERT_TRUE(store.Append(pages.back(), offset)) << pages.size();
            EXPECT_EQ(offset, expected) << pages.size(); // pages lie end to end
            offsets.push_back(offset);
            expected += pages.back().size();
        }
        EXPECT_GT(store.BytesInFile(), 0u);
        EXPECT_LT(store.BytesInFile(), expected); // the last pages are still in memory
        std::string all;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_TRUE(CopyBack(store, offsets[i], pages[i].size()) == pages[i]) << scale << ' ' << i;
            all += pages[i];
        }
        // A range across all pages, and one across the file's end into memory.
        EXPECT_TRUE(CopyBack(store, 0, all.size()) == all) << scale;
        const std::uint64_t fileEnd = store.BytesInFile();
        EXPECT_EQ(CopyBack(store, fileEnd - 3, 6), all.substr(fileEnd - 3, 6)) << scale;

        PdfOutput out;
        EXPECT_FALSE(store.CopyTo(out, 1, all.size())); // more than was parked
    }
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
