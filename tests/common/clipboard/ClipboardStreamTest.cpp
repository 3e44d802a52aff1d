#include "common/clipboard/ClipboardStream.h"
#include "platform/Clipboard.h"
#include "platform/MemoryClipboard.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

using sorvi::io::MemoryStream;
using sorvi::platform::Clipboard;
using sorvi::platform::MemoryClipboard;

namespace {

// A fresh in-memory clipboard installed for the test, and the format table
// as at program start.
class ClipboardStreamTest : public testing::Test {
protected:
    void SetUp() override
    {
        sorvi::platform::SetClipboard(&clipboard_);
        sorvi::clip::ResetFormatTable();
    }
    void TearDown() override
    {
        sorvi::platform::SetClipboard(nullptr);
        sorvi::clip::ResetFormatTable();
    }

    static MemoryStream StreamOf(const std::string& bytes)
    {
        MemoryStream stream;
        stream.Write(bytes);
        return stream;
    }

    // Data on the clipboard put there by another program.
    void PutAsOtherProgram(Clipboard::FormatId format, const std::string& bytes)
    {
        ASSERT_TRUE(clipboard_.Open());
        ASSERT_TRUE(clipboard_.SetData(format, bytes));
        clipboard_.Close();
    }

    MemoryClipboard clipboard_;
};

} // namespace

// The copy of rows: the same bytes (with their NUL) as text and in the
// private format, read back exactly, the stream left at its end.
TEST_F(ClipboardStreamTest, RowsRoundTripAsTextAndPrivateFormat)
{
    const std::string rows = std::string("1\t表\tソ\n"_sj) + std::string(1, '\0');
    const MemoryStream put = StreamOf(rows);
    ASSERT_TRUE(ClipboardPutStream(put, {sorvi::clip::kTextFormat, sorvi::clip::kEstimDataFormat}));
    EXPECT_TRUE(ClipboardHasFormat(sorvi::clip::kTextFormat));
    EXPECT_TRUE(ClipboardHasFormat(sorvi::clip::kEstimDataFormat));
    EXPECT_FALSE(clipboard_.IsOpen());

    for (int index : {sorvi::clip::kTextFormat, sorvi::clip::kEstimDataFormat}) {
        MemoryStream got = StreamOf("old content that is longer than the rows");
        ASSERT_TRUE(ClipboardGetStream(got, index)) << index;
        EXPECT_EQ(got.View(), rows) << index;
        EXPECT_EQ(got.Position(), rows.size());
    }
    EXPECT_FALSE(clipboard_.IsOpen());
}

// A put is one copy: nothing of another program's copy, nor of an earlier
// copy of ours, stays beside its formats.
TEST_F(ClipboardStreamTest, ACopyReplacesWhateverTheClipboardHeld)
{
    const Clipboard::FormatId html = clipboard_.RegisterFormat("text/html");
    PutAsOtherProgram(html, "<b>other</b>");
    PutAsOtherProgram(Clipboard::kTextFormat, "other");
    ASSERT_TRUE(ClipboardPutStream(StreamOf("rows"), {sorvi::clip::kTextFormat, sorvi::clip::kEstimDataFormat}));
    ASSERT_TRUE(clipboard_.Open());
    EXPECT_FALSE(clipboard_.HasFormat(html));
    EXPECT_EQ(clipboard_.GetData(Clipboard::kTextFormat), std::string("rows\0", 5));
    clipboard_.Close();

    ASSERT_TRUE(ClipboardPutStream(StreamOf("more rows"), sorvi::clip::kEstimDataFormat));
    EXPECT_FALSE(ClipboardHasFormat(sorvi::clip::kTextFormat));
    MemoryStream got;
    ASSERT_TRUE(ClipboardGetStream(got, sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(got.View(), "more rows");
}

TEST_F(ClipboardStreamTest, EmptyStreamSucceedsWithoutTouchingTheClipboard)
{
    PutAsOtherProgram(Clipboard::kTextFormat, std::string("other\0", 6));
    const int opensBefore = clipboard_.OpenCalls();
    EXPECT_TRUE(ClipboardPutStream(MemoryStream(), sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(clipboard_.OpenCalls(), opensBefore);
    // The private format is still unregistered: nothing was put in it.
    EXPECT_FALSE(ClipboardHasFormat(sorvi::clip::kEstimDataFormat));
}

// Data of "SorviEstimData" left by an earlier run is not seen until this run
// has put something in that format.
TEST_F(ClipboardStreamTest, PrivateFormatIsReadOnlyAfterThisRunPutIt)
{
    PutAsOtherProgram(clipboard_.RegisterFormat("SorviEstimData"), "earlier run");
    MemoryStream got = StreamOf("unchanged");
    const int opensBefore = clipboard_.OpenCalls();
    EXPECT_FALSE(ClipboardGetStream(got, sorvi::clip::kEstimDataFormat));
    EXPECT_FALSE(ClipboardHasFormat(sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(clipboard_.OpenCalls(), opensBefore); // not even opened
    EXPECT_EQ(got.View(), "unchanged");

    ASSERT_TRUE(ClipboardPutStream(StreamOf("this run"), sorvi::clip::kEstimDataFormat));
    EXPECT_TRUE(ClipboardGetStream(got, sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(got.View(), "this run");
}

TEST_F(ClipboardStreamTest, MissingFormatsGiveFalseAndLeaveTheStream)
{
    MemoryStream got = StreamOf("unchanged");
    EXPECT_FALSE(ClipboardHasFormat(sorvi::clip::kTextFormat));
    EXPECT_FALSE(ClipboardGetStream(got, sorvi::clip::kTextFormat));
    // Registered, then emptied by another program's copy.
    ASSERT_TRUE(ClipboardPutStream(StreamOf("rows"), sorvi::clip::kEstimDataFormat));
    clipboard_.Empty();
    EXPECT_FALSE(ClipboardHasFormat(sorvi::clip::kEstimDataFormat));
    EXPECT_FALSE(ClipboardGetStream(got, sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(got.View(), "unchanged");
    // Outside the table, and the unused calculator format.
    EXPECT_FALSE(ClipboardPutStream(StreamOf("x"), 3));
    EXPECT_FALSE(ClipboardPutStream(StreamOf("x"), {sorvi::clip::kTextFormat, 3}));
    EXPECT_FALSE(ClipboardGetStream(got, -1));
    EXPECT_FALSE(ClipboardHasFormat(sorvi::clip::kCalcDataFormat));
    EXPECT_FALSE(clipboard_.IsOpen());
}

TEST_F(ClipboardStreamTest, TextOfAnyProgramIsSeenAndEndsWithNul)
{
    PutAsOtherProgram(Clipboard::kTextFormat, "from elsewhere");
    EXPECT_TRUE(ClipboardHasFormat(sorvi::clip::kTextFormat));
    MemoryStream got;
    ASSERT_TRUE(ClipboardGetStream(got, sorvi::clip::kTextFormat));
    EXPECT_EQ(got.View(), std::string("from elsewhere\0", 15));
}

// A short hold by another program is covered by the second attempt; a hold
// over both attempts fails the put and the get, and the clipboard is left
// closed.
TEST_F(ClipboardStreamTest, SecondAttemptCoversAShortHoldOnly)
{
    clipboard_.HoldOpenByOtherProgram(1);
    EXPECT_TRUE(ClipboardPutStream(StreamOf("rows"), sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(clipboard_.OpenCalls(), 2);

    clipboard_.HoldOpenByOtherProgram(2);
    EXPECT_FALSE(ClipboardPutStream(StreamOf("newer"), sorvi::clip::kEstimDataFormat));
    clipboard_.HoldOpenByOtherProgram(2);
    MemoryStream got;
    EXPECT_FALSE(ClipboardGetStream(got, sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(got.Size(), 0u);
    // A format check does not open the clipboard: it answers while it is
    // held.
    clipboard_.HoldOpenByOtherProgram(1);
    EXPECT_TRUE(ClipboardHasFormat(sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(clipboard_.OpenCalls(), 6);

    ASSERT_TRUE(ClipboardGetStream(got, sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(got.View(), "rows");
}

namespace {

// The in-memory clipboard whose format check waits until the test lets it
// go on: a check that a thread is in the middle of.
class SlowCheckClipboard final : public Clipboard {
public:
    bool Open() override { return inner.Open(); }
    void Close() override { inner.Close(); }
    FormatId RegisterFormat(std::string_view name) override { return inner.RegisterFormat(name); }
    bool BeginCopy() override { return inner.BeginCopy(); }
    bool SetData(FormatId format, std::string_view bytes) override { return inner.SetData(format, bytes); }
    std::optional<std::string> GetData(FormatId format) override { return inner.GetData(format); }
    bool HasFormat(FormatId format) override
    {
        checking.set_value();
        goOn.get_future().wait();
        return inner.HasFormat(format);
    }

    MemoryClipboard inner;
    std::promise<void> checking;
    std::promise<void> goOn;
};

} // namespace

// The main window checks the formats on every idle turn while a document
// thread copies rows: a check in progress never makes the copy, nor the
// paste after it, fail.
TEST_F(ClipboardStreamTest, ACopyAndPasteSucceedWhileAnotherThreadChecksTheFormats)
{
    SlowCheckClipboard slow;
    sorvi::platform::SetClipboard(&slow);
    ASSERT_TRUE(ClipboardPutStream(StreamOf("first"), sorvi::clip::kEstimDataFormat));
    std::future<bool> check =
        std::async(std::launch::async, [] { return ClipboardHasFormat(sorvi::clip::kEstimDataFormat); });
    slow.checking.get_future().wait();

    EXPECT_TRUE(ClipboardPutStream(StreamOf("rows"), sorvi::clip::kEstimDataFormat));
    MemoryStream got;
    EXPECT_TRUE(ClipboardGetStream(got, sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(got.View(), "rows");

    slow.goOn.set_value();
    EXPECT_TRUE(check.get());
    sorvi::platform::SetClipboard(&clipboard_);
}
