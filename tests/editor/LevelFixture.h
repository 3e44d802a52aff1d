#pragma once
// The editing levels in the editor harness over a document the test builds
// in memory (so that it can also set what no file holds, such as the pool's
// size): the editing state and the top levels run by the editor routine's
// own loop on a real document thread, with the two-cell test screen for
// every screen id unless the plain screens are asked for. A feed returns
// when the thread waits for input again.
#include "tests/editor/EditorHarness.h"

#include "editor/EditingState.h"
#include "editor/EstimEditorMain.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace sorvi::editor::test {

// The line and first column of the calculator pop-up's content, found by its
// title; line 0 when it is not shown.
struct Popup {
    int line = 0;
    int column = 0;
};

class LevelTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The first row of the process fixes the labour-rate columns of
        // every row.
        LabourColumnCount = labourColumns;
        document = std::make_unique<KojiEstim>();
        tree = std::make_unique<TreeBuilder>(*document);
    }

    // Runs the levels over the document, with the two-cell screen unless
    // plain is set or the test gives its own screens.
    void StartEditor(bool plain = false)
    {
        tree->Finish();
        document->RecalculateAll();
        document->BuildChildOrder(-1, 1);
        document->UpdateHeaderTotals();
        document->changed = 0;
        Start([this, plain](WinManager& s) {
            INPESTIM_STATICOFINSTANSE state(document.get());
            state.commandRunning = &commandRunning;
            if (screens)
                state.makeScreen = screens;
            else if (!plain)
                state.makeScreen = [](WinManager& w, KojiEstimControlWindow& l, int id) {
                    return std::unique_ptr<KojiEstimClass>(std::make_unique<TwoCellScreen>(w, l, id));
                };
            editing = &state;
            document->restartEditor = 0;
            RunTopLevels(s, state);
            editing = nullptr;
        });
    }

    // The level being edited (document thread's objects: read between feeds).
    KojiEstimControlWindow* Level() const
    {
        return editing != nullptr && editing->levels.Count > 0 ? editing->levels[editing->levels.Count - 1] : nullptr;
    }
    int ScreenId() const { return Level()->screenId; }

    // The cursor position of the innermost level's grid: record index and
    // field.
    int CursorIndex() const
    {
        int top = 0, field = 0, slot = 0;
        Level()->CurrentScreen()->grid->GetPosition(top, field, slot);
        return top + slot;
    }

    Popup FindCalculator() const
    {
        const std::string title = "電卓    終了:ESC"_sj;
        for (int line = 1; line <= Rows; ++line) {
            const std::size_t at = Row(line).find(title);
            if (at != std::string::npos)
                return Popup{line, static_cast<int>(at) + 1 - (40 - static_cast<int>(title.size())) / 2};
        }
        return Popup{};
    }
    // Whether some line of the screen holds the text.
    bool Shows(const std::string& wanted) const
    {
        for (int line = 1; line <= Rows; ++line)
            if (Row(line).find(wanted) != std::string::npos)
                return true;
        return false;
    }

    // The labour-rate columns of the run, set before the document is made.
    int labourColumns = 5;
    std::unique_ptr<KojiEstim> document;
    std::unique_ptr<TreeBuilder> tree;
    // The input screens of the levels, when the test gives its own.
    ScreenMaker screens;
    INPESTIM_STATICOFINSTANSE* editing = nullptr;
    // What the routine shows its window of a command running.
    std::atomic<int> commandRunning{0};
};

} // namespace sorvi::editor::test
