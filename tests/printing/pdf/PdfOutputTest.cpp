// The PDF output passes texts copied into its buffer, texts appended to the
// buffer in place and runs written from where they lie on to the file in
// the order they were written, and knows the position of every byte.
#include "common/io/AtomicFile.h"
#include "printing/pdf/PdfOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PdfOutputTest, BufferedAndInPlaceBytesKeepTheirOrderAndPositions)
{
    sorvi::test::TempFolder folder("sorvi-pdf-output");
    const auto path = folder.Path() / "out.pdf";
    sorvi::io::AtomicFile file(path);
    ASSERT_TRUE(file.Open());
    // Runs in place of 3 KB, as page contents are, between small texts:
    // enough of them to pass the output's piece and size limits a few times.
    std::vector<std::string> runs;
    for (int i = 0; i < 9000; ++i)
        runs.push_back(std::string(i % 3 == 0 ? 0 : 3000, static_cast<char>('a' + i % 26)));
    std::string expected;
    {
        sorvi::pdf::PdfOutput out(&file);
        for (int i = 0; i < static_cast<int>(runs.size()); ++i) {
            ASSERT_EQ(out.Position(), expected.size()) << i;
            const std::string head = std::to_string(i) + " 0 obj\n";
            out.Buffer() += head;
            out.Written();
            out.WriteInPlace(runs[static_cast<std::size_t>(i)]);
            out.Write("endobj\n");
            expected += head + runs[static_cast<std::size_t>(i)] + "endobj\n";
        }
        EXPECT_EQ(out.Position(), expected.size());
        ASSERT_TRUE(out.Flush());
        EXPECT_EQ(out.Position(), expected.size());
    }
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(sorvi::test::ReadWholeFile(path) == expected);
}

TEST(PdfOutputTest, InMemoryEverythingIsInTheText)
{
    sorvi::pdf::PdfOutput out;
    out.Write("a");
    const std::string run = "bcd";
    out.WriteInPlace(run);
    out.Buffer() += "e";
    out.Written();
    EXPECT_EQ(out.Text(), "abcde");
    EXPECT_EQ(out.Position(), 5u);
}
