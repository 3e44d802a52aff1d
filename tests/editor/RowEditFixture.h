#pragma once
// The editing levels with named rows, for the row edits and the range
// selection: the names of a level's rows in sibling order, the questions
// answered Yes, the texts shown on the message line, the clipboard's rows
// and mouse drags over the grid's lines.
#include "tests/editor/LevelFixture.h"

#include "common/clipboard/ClipboardStream.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace sorvi::editor::test {

class RowEditTest : public LevelTest {
protected:
    static constexpr int kFirstGridLine = 5; // the top level's first row

    void SetUp() override
    {
        LevelTest::SetUp();
        sorvi::clip::ResetFormatTable();
    }

    // Starts the editor, also after an earlier run of the test was closed:
    // returns when the new run waits for input.
    void StartAgain()
    {
        const int before = screen->InputWaits.Count();
        StartEditor();
        ASSERT_TRUE(screen->InputWaits.WaitBeyond(before, Patience));
    }

    // An item row with that name, quantity 1 and the unit price in yen.
    int Named(int parent, const char* name, long long yen)
    {
        const int id = tree->Item(parent, yen);
        document->Row(id)->name.SetCut(name);
        return id;
    }

    // The live children of parent in sibling order.
    std::vector<int> Ids(int parent) const
    {
        std::vector<int> ids;
        for (int id = 0; id < document->RowCount(); ++id)
            if (document->Row(id)->inUse != 0 && document->Row(id)->parentId == parent)
                ids.push_back(id);
        std::stable_sort(ids.begin(), ids.end(),
                         [this](int a, int b) { return document->Row(a)->sequence < document->Row(b)->sequence; });
        return ids;
    }
    // Their names; "" for a row without a name.
    std::vector<std::string> Names(int parent) const
    {
        std::vector<std::string> names;
        for (const int id : Ids(parent))
            names.emplace_back(document->Row(id)->name);
        return names;
    }

    // The live row of that name; -1 when there is none.
    int IdOf(const std::string& name) const
    {
        for (int id = 0; id < document->RowCount(); ++id)
            if (document->Row(id)->inUse != 0 && name == document->Row(id)->name)
                return id;
        return -1;
    }

    void AnswerYes() { services.boxes->QueueAnswer(sorvi::platform::MessageAnswer::Yes); }

    // Whether the text was drawn on the screen since the surface last forgot.
    bool Drew(const std::string& wanted) const
    {
        for (const auto& call : surface->CallsOf(Kind::Text))
            if (call.bytes.find(wanted) != std::string::npos)
                return true;
        return false;
    }

    // The names of the rows the clipboard holds in the row format, in order.
    std::vector<std::string> ClipboardRows()
    {
        sorvi::io::MemoryStream stream;
        if (!ClipboardGetStream(stream, sorvi::clip::kEstimDataFormat))
            return {};
        std::vector<std::string> names;
        std::istringstream lines{std::string(stream.View())};
        KojiEstim_Tag row;
        for (std::string line; std::getline(lines, line) && !line.empty() && line[0] != '\0';)
            if (row.ParseLine(line) != 0)
                names.emplace_back(row.name);
        return names;
    }

    // A drag over the grid line of the view index (from the top of the
    // window), as the window queues it.
    static GETKEY DragTo(int screenLine, int lineHeight)
    {
        return CommandRecord(CMD_MOUSE_DRAG, 40, (screenLine - 1) * lineHeight + lineHeight / 2);
    }
    GETKEY DragToIndex(int index) const { return DragTo(kFirstGridLine + index, screen->LineHeight); }
};

} // namespace sorvi::editor::test
