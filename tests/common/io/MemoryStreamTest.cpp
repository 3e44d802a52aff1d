/*
 * Exercises MemoryStream as a byte buffer with a cursor. Writes overwrite at the position and
 * extend past the end. Seeks are clamped to the size, and reads stop at the end. Resizing pulls
 * the position back and zero-fills any growth.
 */
#include "common/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>

using sorvi::io::MemoryStream;

TEST(MemoryStream, WritesReadsAndResizesAtItsPosition)
{
    MemoryStream stream;
    stream.Write("hello");
    stream.Seek(1);
    stream.Write("EY");
    EXPECT_EQ(stream.View(), "hEYlo");
    EXPECT_EQ(stream.Position(), 3u);
    // Seeking to 100 past a 5-byte stream clamps to 5 and leaves no gap.
    stream.Seek(100);
    EXPECT_EQ(stream.Position(), 5u);
    stream.Write("!!");
    EXPECT_EQ(stream.View(), "hEYlo!!");

    stream.Seek(5);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "!!");
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);

    // Shrinking to 2 moves the position from 7 back to 2.
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2u);
    stream.SetSize(4);
    EXPECT_EQ(stream.View(), std::string("hE\0\0", 4));
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(stream.Position(), 0u);
}
