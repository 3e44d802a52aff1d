#include "editor/EstimEditorMain.h"

#include "common/messages/MessageBox.h"
#include "common/system/BusyCursor.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "editor/DispTreeManager.h"
#include "editor/KojiEstimControlWindow.h"
#include "editor/ScreenDump.h"
#include "editor/SelectItemManager.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/MessageLine.h"
#include "screen/WinManager.h"

#include <functional>
#include <malloc.h>
#include <utility>

namespace sorvi::editor {

namespace {

// The estimate model's progress texts go to the screen's message line.
class ScreenMessageLine final : public sorvi::estimate::MessageLine {
public:
    explicit ScreenMessageLine(WinManager& screen) : screen_(screen) {}
    void ShowMessage(const char* text) override { screen_.ShowMessage(text); }
    void ClearMessage() override { screen_.ClearMessage(); }

private:
    WinManager& screen_;
};

// Lends the held mutex to the screen for the length of a scope.
class LentMutex {
public:
    LentMutex(WinManager& screen, std::mutex& mutex) : screen_(screen) { screen_.LentDocumentMutex = &mutex; }
    ~LentMutex() { screen_.LentDocumentMutex = nullptr; }
    LentMutex(const LentMutex&) = delete;
    LentMutex& operator=(const LentMutex&) = delete;

private:
    WinManager& screen_;
};

// Runs its call when the scope ends, however it ends.
class EndOfRoutine {
public:
    explicit EndOfRoutine(std::function<void()> call) : call_(std::move(call)) {}
    ~EndOfRoutine() { call_(); }
    EndOfRoutine(const EndOfRoutine&) = delete;
    EndOfRoutine& operator=(const EndOfRoutine&) = delete;

private:
    std::function<void()> call_;
};

// The messages of the load wait until the window is shown: a window read
// out of sight (the file of the command line, read while the splash shows)
// must not show a box before its window, and the user-interface thread may
// be waiting for this thread in an event loop of its own meanwhile. A window
// that closes without ever being shown (the program ends first) shows none.
void Load(KojiEstim& document, const std::filesystem::path& file, const ShownGate& shown)
{
    if (file.empty()) {
        document.Clear();
        return;
    }
    KojiEstim::LoadWarning warning;
    if (document.Load(file, KojiEstim::LoadedFile::Estimate, &warning) != 0) {
        ::malloc_trim(0);
        // A file read in part: its rows are there, with the warning that
        // says how many.
        if (!warning.text.empty()) {
            shown.WaitUntilOpen();
            if (shown.Seen())
                MsgWarning(warning.text.c_str(), warning.caption.c_str());
        }
        return;
    }
    // A file that is there but is no estimate, or cannot be read: the
    // window gets a new estimate without a name, so that a save asks for
    // one and never writes over that file.
    shown.WaitUntilOpen();
    if (shown.Seen())
        ErrorMessage(sorvi::sjis::PathToSjis(file).value_or(file.string()) + " の読み込みに失敗しました."_sj,
                     "Sorvi 見積書の読み込み"_sj);
    document.Clear();
    document.fileName.clear();
}

} // namespace

int PrepareTopLevel(KojiInformation& header)
{
    if (header.hasTaxRow != 0 && header.hasTaxRow != 1)
        header.hasTaxRow = 1;
    if (header.lastInputScreen >= 0 && header.lastInputScreen <= 7)
        return header.lastInputScreen;
    return header.priorityMode == 1 ? 0 : 2;
}

void RunTopLevels(WinManager& screen, INPESTIM_STATICOFINSTANSE& state)
{
    KojiEstim& document = *state.document;
    do {
        const int first = PrepareTopLevel(document.header);
        auto top = std::make_unique<KojiEstimControlWindow>(screen, state, -1, nullptr, first);
        state.levels.Push(top.get());
        top->DrawFrame();
        top->Run();
        top.reset();
        --state.levels.Count;
    } while (document.restartEditor != 0);
}

DocumentRoutine EstimEditorMain(std::shared_ptr<EstimateDocumentSlot> slot, std::filesystem::path file,
                                ScreenMaker makeScreen)
{
    return [slot = std::move(slot), file = std::move(file), makeScreen = std::move(makeScreen)](WinManager* screen) {
        BeginBusyCursor();
        std::unique_lock hold(slot->mutex);
        ScreenMessageLine messageLine(*screen);
        slot->estim = std::make_unique<KojiEstim>(&messageLine, screen->Form);
        KojiEstim& document = *slot->estim;
        auto state = std::make_unique<INPESTIM_STATICOFINSTANSE>(&document);
        if (makeScreen)
            state->makeScreen = makeScreen;
        state->exchanges = &slot->exchanges;
        state->commandRunning = &slot->commandRunning;
        slot->state = state.get();
        auto picker = std::make_unique<SelectItemManager>(*screen);
        auto outline = std::make_unique<DispTreeManager>(*screen, &document);
        state->itemPicker = picker.get();
        state->outline = outline.get();
        // Also when an exception ends the routine (a request that could not
        // be answered): the window must not find the editor's state through
        // the slot once it is gone.
        const EndOfRoutine end([&] {
            StopScreenDump(*screen);
            slot->state = nullptr;
            outline.reset();
            picker.reset();
            state.reset();
            slot->estim.reset();
        });

        Load(document, file, slot->shown);
        screen->LayoutFuncKeys();
        DumpScreenAtInputWaits(
            *screen, [slot = slot.get()](std::function<void()> ready) { slot->shown.WhenOpen(std::move(ready)); });
        document.restartEditor = 0;
        {
            const LentMutex lent(*screen, slot->mutex);
            RunTopLevels(*screen, *state);
        }
        return 0;
    };
}

} // namespace sorvi::editor
