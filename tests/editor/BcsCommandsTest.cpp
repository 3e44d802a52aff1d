// The BCS.CSV save and load as a window's editor carries them out: the
// file and the amounts come from the request the main window put in the
// window's mailbox with the command; the folder of the file is remembered
// for the next dialog, but not after a file that could not be read.
#include "tests/editor/EditorHarness.h"

#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "screen/program/ExchangeMailbox.h"

#include <cstring>

namespace sorvi::editor::test {
namespace {

namespace fs = std::filesystem;
using sorvi::commands::BcsExchange;
namespace cmd = sorvi::commands::cmd;

class BcsCommandsTest : public EditorTest {
protected:
    // An estimate of two rows whose submitted prices differ from their
    // budget prices.
    fs::path WriteTwoRows()
    {
        return WriteEstimate("two.qzDat", [](KojiEstim& document, TreeBuilder& tree) {
            for (long long yen : {100, 200}) {
                const int id = tree.Item(-1, yen);
                document.Row(id)->name.SetCut(yen == 100 ? "First" : "Second");
                document.Row(id)->submittedUnitPrice = Yen(yen + 7);
            }
        });
    }
    // A BCS.CSV file of a project line and two rows, written as an export
    // writes it.
    fs::path WriteBcsFile(const fs::path& folder)
    {
        fs::create_directories(folder);
        KojiEstim source;
        TreeBuilder tree(source);
        std::strcpy(source.header.projectName, "Project");
        source.Row(tree.Item(-1, 30))->name.SetCut("Loaded A");
        source.Row(tree.Item(-1, 40))->name.SetCut("Loaded B");
        tree.Finish();
        source.RecalculateAll();
        const fs::path file = folder / "BCS.CSV";
        EXPECT_EQ(source.SaveBcsCsv(file, 0), 1);
        services.boxes->Clear();
        return file;
    }
    // The main window's part: the request in the mailbox, then the command.
    void Queue(int command, const fs::path& file, int amountKind)
    {
        window->Slot()->exchanges.Put(BcsExchange{command, file, amountKind});
        Command(command);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int pos = 0; pos < Document().Used; ++pos)
            names.emplace_back(Document().Row(Document().Items[pos])->name);
        return names;
    }
    bool Shown(const std::string& message) const
    {
        for (const auto& call : surface->CallsOf(Kind::Text))
            if (call.bytes.find(message) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(BcsCommandsTest, ALoadOnTheEmptyLineAppendsRecalculatesAndRemembersTheFolder)
{
    const fs::path file = WriteBcsFile(temp.Path() / "exchange");
    OpenEditor(WriteTwoRows());
    Feed(Key(VK_DOWN));
    Feed(Key(VK_DOWN)); // the empty line after the last row
    surface->Forget();
    Queue(cmd::ToolBCSLoad, file, 0);

    ASSERT_EQ(Names(), (std::vector<std::string>{"First", "Second", "Project", "Loaded A", "Loaded B"}));
    EXPECT_TRUE(Shown("再集計中..."_sj));
    EXPECT_EQ(Document().changed, 1);
    EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
    EXPECT_EQ(Document().header.budgetTotal, Yen(370));
    EXPECT_EQ(RegReadString("BCSFolder"), file.parent_path().string());
    EXPECT_EQ(window->Slot()->exchanges.Count(), 0u);
}

TEST_F(BcsCommandsTest, AFileThatCannotBeReadChangesNothing)
{
    ASSERT_TRUE(RegWriteString("BCSFolder", "/before"));
    OpenEditor(WriteTwoRows());
    // A price changed without a recalculation: a recalculation would show.
    Document().Row(Document().Items[0])->budgetUnitPrice = Yen(5000);
    const fixed total = Document().header.budgetTotal;
    Queue(cmd::ToolBCSLoad, temp.Path() / "missing" / "BCS.CSV", 0);

    ASSERT_EQ(Boxes().size(), 1u); // the reader's own message
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Document().changed, 0);
    EXPECT_EQ(Row(2, 78, 81), "    ");
    EXPECT_EQ(Document().header.budgetTotal, total);
    EXPECT_EQ(RegReadString("BCSFolder"), "/before");
}

TEST_F(BcsCommandsTest, ASaveWritesTheQueuedFileWithTheQueuedAmounts)
{
    const fs::path estimate = WriteTwoRows();
    OpenEditor(estimate);
    // What an export of the estimate writes with each amount kind.
    std::string expected[2];
    for (int kind : {0, 1}) {
        KojiEstim reference;
        ASSERT_EQ(reference.Load(estimate), 1);
        const fs::path file = temp.Path() / ("reference" + std::to_string(kind) + ".csv");
        ASSERT_EQ(reference.SaveBcsCsv(file, kind), 1);
        expected[kind] = sorvi::test::ReadWholeFile(file);
    }
    ASSERT_NE(expected[0], expected[1]);

    // Two requests wait; each command takes its own.
    const fs::path submitted = temp.Path() / "out" / "submitted.csv";
    const fs::path budget = temp.Path() / "budget.csv";
    fs::create_directories(submitted.parent_path());
    window->Slot()->exchanges.Put(BcsExchange{cmd::ToolBCSSave, submitted, 1});
    Queue(cmd::ToolBCSSave, budget, 0);
    EXPECT_EQ(sorvi::test::ReadWholeFile(submitted), expected[1]);
    EXPECT_FALSE(fs::exists(budget));
    EXPECT_EQ(RegReadString("BCSFolder"), submitted.parent_path().string());

    Command(cmd::ToolBCSSave);
    EXPECT_EQ(sorvi::test::ReadWholeFile(budget), expected[0]);
    EXPECT_EQ(RegReadString("BCSFolder"), budget.parent_path().string());
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Document().changed, 0);
}

} // namespace
} // namespace sorvi::editor::test
