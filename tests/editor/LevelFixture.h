#pragma once
// The editing levels on a real document thread: a document built by the
// test, the editing state and the top level run as the editor routine runs
// them (again while a restart is asked for), and a test screen of two cells
// (the row's name, its execution-budget quantity) for every screen id. A
// feed returns when the thread waits for input again.
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/shell/screen/DocumentFixture.h"

#include "editor/EditingState.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "shell/forms/InpStructCurrency.h"
#include "shell/forms/InpStructString.h"

#include <memory>
#include <string>
#include <vector>

namespace sorvi::editor::test {

using sorvi::estimate::test::TreeBuilder;
using sorvi::estimate::test::Yen;
using namespace sorvi::screen::test;

inline constexpr int kNameColumn = 6;
inline constexpr int kQuantityColumn = 50;

// A screen of two cells: the name (40 bytes, shown cut to 10) and the
// execution-budget quantity (10 cells, the quantity decimals).
class TwoCellScreen : public _KojiEstimClass {
public:
    TwoCellScreen(WinManager& screen, KojiEstimControlWindow& owner, int id) : _KojiEstimClass(screen, owner, id, 10)
    {
        const int* keys = CellKeys(false);
        std::vector<std::unique_ptr<InpStruct>> cellList;
        cellList.push_back(std::make_unique<InpStructString>(kNameColumn, 0, 40, keys, RecordText(&KojiEstimRowFields::name),
                                                             "名称を入力"_sj));
        cellList.push_back(std::make_unique<InpStructCurrency>(kQuantityColumn, 0, 10, state.quantityDecimals, keys,
                                                               RecordAmount(&KojiEstimRowFields::budgetQuantity),
                                                               "数量を入力"_sj, 0));
        MakeGrid(std::move(cellList), 1, keys, kNextOnEnter, kNextOnUp, kNextOnDown, kNextOnLeft, kNextOnRight);
    }
    void DrawScreen() override
    {
        if (state.leaveAll == 0 && level->replaying == 0)
            DrawLevelLines();
    }

private:
    static constexpr int kNextOnEnter[] = {1, 0};
    static constexpr int kNextOnUp[] = {0, 1};
    static constexpr int kNextOnDown[] = {0, 1};
    static constexpr int kNextOnLeft[] = {0, 0};
    static constexpr int kNextOnRight[] = {1, 1};
};

class LevelTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        LabourColumnCount = 5;
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
        input.reset();
        MakeScreen(100, Rows);
        input = std::make_unique<sorvi::screen::FormKeyInput>(*screen, timer);
        document = std::make_unique<KojiEstim>();
        tree = std::make_unique<TreeBuilder>(*document);
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
    }

    // Runs the levels over the document as the editor routine does, with
    // the two-cell screen unless plain is set.
    void StartEditor(bool plain = false)
    {
        tree->Finish();
        document->RecalculateAll();
        document->BuildChildOrder(-1, 1);
        document->UpdateHeaderTotals();
        document->changed = 0;
        Start([this, plain](WinManager& s) {
            _INPESTIM_STATICOFINSTANSE state(document.get());
            if (!plain)
                state.makeScreen = [](WinManager& w, KojiEstimControlWindow& l, int id) {
                    return std::unique_ptr<_KojiEstimClass>(std::make_unique<TwoCellScreen>(w, l, id));
                };
            editing = &state;
            document->restartEditor = 0;
            do {
                const int first = document->header.lastInputScreen >= 0 && document->header.lastInputScreen <= 7
                                      ? document->header.lastInputScreen
                                      : (document->header.priorityMode == 1 ? 0 : 2);
                auto top = std::make_unique<KojiEstimControlWindow>(s, state, -1, nullptr, first);
                state.levels.Push(top.get());
                top->DrawFrame();
                top->Run();
                top.reset();
                --state.levels.Count;
            } while (document->restartEditor != 0);
            editing = nullptr;
        });
    }

    static GETKEY Key(int virtualKey, bool shift = false, bool ctrl = false) { return Special(virtualKey, shift, ctrl); }
    static GETKEY F(int n, bool shift = false) { return Special(VK_F1 + n - 1, shift); }

    // The level being edited (document thread's objects: read between feeds).
    KojiEstimControlWindow* Innermost() const
    {
        return editing != nullptr && editing->levels.Count > 0 ? editing->levels[editing->levels.Count - 1] : nullptr;
    }
    int ScreenId() const { return Innermost()->screenId; }

    // The cursor position of the innermost level's grid: record index and
    // field.
    int CursorIndex() const
    {
        int top = 0, field = 0, slot = 0;
        Innermost()->CurrentScreen()->grid->GetPosition(top, field, slot);
        return top + slot;
    }

    std::vector<sorvi::platform::MessageBoxRequest> Boxes() const { return services.boxes->Shown(); }

    static constexpr int Rows = 27; // a grid window of 20 lines at the top level
    std::unique_ptr<KojiEstim> document;
    std::unique_ptr<TreeBuilder> tree;
    _INPESTIM_STATICOFINSTANSE* editing = nullptr;
};

} // namespace sorvi::editor::test
