/*
 * Tests the clipboard target (2) of a list print. PrintLine places fields with PrintText and ends
 * the row with NewLine. The engine joins a row's fields with TABs, drops blank bytes at the ends
 * of each field, and ends the row with CR LF. EndJob hands the text to the scripted UI's clipboard
 * and then shows one box: an information box with counts, or an error box if the clipboard is
 * refused. The tests also cover a field count that carries over rows until ClearClipboardLine, and
 * a caption longer than any fixed buffer.
 */
#include "tests/printing/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::printing::BoxKind;
using sorvi::test::EngineTest;
using sorvi::test::ScriptedPrintUi;

namespace {

// One line of fields, as a row of a list print puts them.
void PrintLine(PrinterManager& engine, const std::vector<std::string>& fields)
{
    // Each field goes ten columns right of the one before, so three fields land at columns 1, 11
    // and 21.
    int column = 1;
    for (const std::string& field : fields) {
        engine.PrintText(column, 10, field);
        column += 10;
    }
    // NewLine closes the row, and the clipboard line is built here; the field-trimming test reads
    // ClipboardText straight after this call.
    engine.NewLine();
}

} // namespace

TEST_F(EngineTest, ClipboardLinesAreTabSeparatedFieldsWithCrLf)
{
    BeginListJob(2, "Sorvi 明細"_sj);
    engine_->SetUnderline(true);      // nothing in clipboard mode
    engine_->DrawLine(0, 0, 9, 9, 0); // nothing either
    PrintLine(*engine_, {"  abc  ", "", "x"});
    // A clipboard job reports the largest int as its lines per page.
    EXPECT_EQ(engine_->LinesPerPage(), 2147483647);
    EXPECT_EQ(engine_->EndJob(), 1);
    // "  abc  " loses its outer blanks and the empty middle field still keeps its TAB, which gives
    // "abc", TAB, TAB, "x", CR LF.
    EXPECT_EQ(ui_->Clipboard(), "abc\t\tx\r\n");
    const std::vector<ScriptedPrintUi::Box> expected = {
        {BoxKind::Information, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞに 1行 1ﾃﾞｰﾀ書き込みました"_sj, "Sorvi 明細"_sj}};
    EXPECT_EQ(ui_->Boxes(), expected);
}

TEST_F(EngineTest, AnEmptyClipboardJobReportsNoLinesAndNeverAnEmptyJob)
{
    BeginListJob(2, "Sorvi 明細"_sj);
    // Both fields are blank once trimmed, so no line is added. EndJob still returns 1 and reports
    // zero counts rather than an empty job.
    PrintLine(*engine_, {"", "   "}); // no field with text: no line
    engine_->EndPage();
    EXPECT_EQ(engine_->EndJob(), 1);
    EXPECT_EQ(ui_->Clipboard(), "");
    const std::vector<ScriptedPrintUi::Box> expected = {
        {BoxKind::Information, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞに 0行 0ﾃﾞｰﾀ書き込みました"_sj, "Sorvi 明細"_sj}};
    EXPECT_EQ(ui_->Boxes(), expected);
}

TEST_F(EngineTest, ARefusedClipboardIsReportedAsAFailureNotAsWritten)
{
    BeginListJob(2, "Sorvi 明細"_sj);
    PrintLine(*engine_, {"abc"});
    ui_->RefuseClipboard(true);
    // A refused clipboard makes EndJob return 0, leaves the clipboard unset, and shows an error
    // box in place of the information box. It also empties the engine's own ClipboardText.
    EXPECT_EQ(engine_->EndJob(), 0);
    EXPECT_EQ(ui_->Clipboard(), std::nullopt);
    const std::vector<ScriptedPrintUi::Box> expected = {
        {BoxKind::Error, "クリップボードに書き込めませんでした."_sj, "Sorvi 明細"_sj}};
    EXPECT_EQ(ui_->Boxes(), expected);
    EXPECT_EQ(engine_->ClipboardText(), "");

    // The next job starts afresh and reports what it wrote.
    ui_->RefuseClipboard(false);
    // The next job begins only after the refusal is switched off, so its single line "def" reaches
    // the clipboard.
    BeginListJob(2, "Sorvi 明細"_sj);
    PrintLine(*engine_, {"def"});
    EXPECT_EQ(engine_->EndJob(), 1);
    EXPECT_EQ(ui_->Clipboard(), "def\r\n");
    EXPECT_EQ(ui_->Boxes().back().text, std::string("ｸﾘｯﾌﾟﾎﾞｰﾄﾞに 1行 1ﾃﾞｰﾀ書き込みました"_sj));
}

TEST_F(EngineTest, ClipboardFieldsLoseBlankBytesAtTheirEndsOnly)
{
    struct Case {
        std::vector<std::string> fields;
        std::string line; // without its CR LF; empty: no line
    };
    const std::string kanji = "表"_sj;        // second byte 0x5C
    const std::string wideBlank = "\x81\x40"; // a double-byte blank
    const std::string long2000(2000, 'z');    // longer than any old buffer
    // The cases work as follows. A trail byte of 0x5C stays with its kanji. Only the single-byte
    // blank after the double-byte blank goes. A leading blank field still gives its TAB. Trailing
    // blank fields still give theirs. The 2000-byte field is kept whole.
    const Case cases[] = {
        {{kanji + "  "}, kanji},    {{"a" + wideBlank + " "}, "a" + wideBlank}, {{" ", "b"}, "\tb"},
        {{"a", " ", " "}, "a\t\t"}, {{long2000, "y"}, long2000 + "\ty"},
    };
    for (const Case& c : cases) {
        BeginListJob(2);
        PrintLine(*engine_, c.fields);
        // A case whose expected line is empty expects no text at all, not even CR LF.
        EXPECT_EQ(engine_->ClipboardText(), c.line.empty() ? "" : c.line + "\r\n") << c.line.size();
        // Abort ends each case's job, so the next BeginListJob starts with empty clipboard text.
        engine_->Abort();
    }
}

TEST_F(EngineTest, TheFieldCountStaysOverLinesUntilTheLineIsCleared)
{
    BeginListJob(2);
    PrintLine(*engine_, {"a"});
    // The earlier row "a" and this row of two blank fields give the line "a", CR LF, then a lone
    // TAB with CR LF.
    PrintLine(*engine_, {"", ""}); // counted fields remain: a line of TABs
    // Once the line is cleared, a row of one blank field produces nothing.
    engine_->ClearClipboardLine();
    PrintLine(*engine_, {""}); // now nothing
    engine_->PrintText(1, 0, "end");
    engine_->EndPage(); // flushes the open line
    EXPECT_EQ(engine_->EndJob(), 1);
    // Three lines result: "a", a TAB, and "end". The last one is written only when EndPage flushes
    // the open line.
    EXPECT_EQ(ui_->Clipboard(), "a\r\n\t\r\nend\r\n");
    EXPECT_EQ(ui_->Boxes().at(0).text, std::string("ｸﾘｯﾌﾟﾎﾞｰﾄﾞに 3行 3ﾃﾞｰﾀ書き込みました"_sj));
}

TEST_F(EngineTest, ATitleLongerThanAnyBufferCaptionsItsBoxesWhole)
{
    // The title is 406 bytes long, and the box caption must match all of it.
    const std::string title = "Sorvi " + std::string(400, 't');
    BeginListJob(2, title.c_str());
    EXPECT_EQ(engine_->EndJob(), 1);
    EXPECT_EQ(ui_->Boxes().at(0).caption, title);
}
