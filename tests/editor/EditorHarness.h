#pragma once
// The estimate editor as a document window runs it, without Qt: the window
// core over a recording window site, the real editor routine on a real
// document thread over a recording surface with fixed metrics and the
// scripted host (tests/screen), recording message boxes, beeps and
// file dialogs, the in-memory clipboard, and a settings store of the
// test's own. Estimates are built with the tree builder and written to the
// test's folder, or opened new. A feed of keys or commands returns when the
// document thread waits for input again (and has let the document go); the
// cells, the document and the levels are then read back. The input screens
// are the two-cell test screen (name, execution-budget quantity) unless a
// test asks for the plain screen.
#include "tests/editor/TwoCellScreen.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/screen/DocumentFixture.h"
#include "tests/support/TempFolder.h"

#include "editor/EstimEditorMain.h"
#include "editor/EstimateWindow.h"
#include "editor/KojiEstimControlWindow.h"
#include "estimate/document/KojiEstim.h"
#include "platform/Clipboard.h"
#include "platform/MemoryClipboard.h"
#include "platform/Services.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sorvi::editor::test {

using sorvi::estimate::test::TreeBuilder;
using sorvi::estimate::test::Yen;
using namespace sorvi::screen::test;
using sorvi::screen::FormKeyInput;
using sorvi::test::ScopedEnv;
using sorvi::test::TempFolder;

// The window around the core: records captions, commands and recent files;
// a typed character goes to the screen's key hand-over as the window's
// key-press handler sends it. Safe to read from the test thread.
class RecordingWindowSite : public EstimateWindowSite {
public:
    void ShowCaption(const WindowCaption& caption) override
    {
        const std::lock_guard lock(mutex_);
        captions_.push_back(caption);
    }
    void PostCommand(int id) override
    {
        {
            const std::lock_guard lock(mutex_);
            commands_.push_back(id);
        }
        if (input != nullptr)
            input->PostCommand(id);
    }
    void FormKeyPress(char key) override
    {
        {
            const std::lock_guard lock(mutex_);
            keys_.push_back(key);
        }
        if (input != nullptr)
            input->QueueKey(Char(static_cast<unsigned char>(key)));
    }
    bool PickListOpen() const override { return screen != nullptr && screen->PickListOpen != 0; }
    void AddRecentFile(const std::filesystem::path& path) override
    {
        const std::lock_guard lock(mutex_);
        recent_.push_back(path);
    }

    WindowCaption LastCaption() const
    {
        const std::lock_guard lock(mutex_);
        return captions_.empty() ? WindowCaption{} : captions_.back();
    }
    std::vector<int> Commands() const
    {
        const std::lock_guard lock(mutex_);
        return commands_;
    }
    std::vector<char> Keys() const
    {
        const std::lock_guard lock(mutex_);
        return keys_;
    }
    std::vector<std::filesystem::path> RecentFiles() const
    {
        const std::lock_guard lock(mutex_);
        return recent_;
    }

    // Where posted commands and typed characters go (none: only recorded).
    FormKeyInput* input = nullptr;
    WinManager* screen = nullptr;

private:
    mutable std::mutex mutex_;
    std::vector<WindowCaption> captions_;
    std::vector<int> commands_;
    std::vector<char> keys_;
    std::vector<std::filesystem::path> recent_;
};

class EditorTest : public DocumentTest {
protected:
    static constexpr int Rows = 27; // a grid window of 20 lines at the top level

    void SetUp() override
    {
        DocumentTest::SetUp();
        LabourColumnCount = 5;
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
        input.reset();
        MakeScreen(100, Rows);
        input = std::make_unique<FormKeyInput>(*screen, timer);
        site.input = input.get();
        site.screen = screen.get();
        sorvi::platform::SetClipboard(&clipboard);
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        window.reset();
        sorvi::platform::SetClipboard(nullptr);
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
    }

    // Opens a window on path (empty: a new estimate) and runs the editor
    // routine until it first waits for input.
    void OpenEditor(const std::filesystem::path& path, bool plainScreens = false)
    {
        window = std::make_unique<EstimateWindow>(site, path);
        ScreenMaker screens;
        if (!plainScreens)
            screens = [](WinManager& w, KojiEstimControlWindow& level, int id) {
                return std::unique_ptr<KojiEstimClass>(std::make_unique<TwoCellScreen>(w, level, id));
            };
        // A test may open windows one after the other on its screen: the
        // wait counts on from the last one.
        const int before = screen->InputWaits.Count();
        thread = std::make_unique<QzAppThread>(EstimEditorMain(window->Slot(), path, std::move(screens)), screen.get());
        thread->Resume();
        ASSERT_TRUE(screen->InputWaits.WaitBeyond(before, Patience));
    }

    // What the routine holds; read between feeds.
    KojiEstim& Document() const { return *window->Slot()->estim; }
    INPESTIM_STATICOFINSTANSE& State() const { return *window->Slot()->state; }
    // The level being edited.
    KojiEstimControlWindow& Innermost() const { return *State().levels[State().levels.Count - 1]; }
    bool RoutineRunning() const { return thread != nullptr && thread->Running(); }

    // A command as the main window queues it; returns when the thread waits
    // again.
    void Command(int id) { Feed(CommandRecord(id)); }
    // What the window posted (commands, typed characters) handed over.
    void Transfer() { Feed(std::vector<GETKEY>{}); }

    static GETKEY Key(int virtualKey, bool shift = false, bool ctrl = false)
    {
        return Special(virtualKey, shift, ctrl);
    }
    static GETKEY F(int n, bool shift = false) { return Special(VK_F1 + n - 1, shift); }

    // Writes an estimate built by build (rows under the tree builder, the
    // header through the document) to name in the test's folder.
    std::filesystem::path WriteEstimate(const std::string& name,
                                        const std::function<void(KojiEstim&, TreeBuilder&)>& build)
    {
        KojiEstim document;
        TreeBuilder tree(document);
        build(document, tree);
        tree.Finish();
        document.RecalculateAll();
        document.UpdateHeaderTotals();
        const std::filesystem::path path = temp.Path() / name;
        EXPECT_EQ(document.Save(path), 1);
        return path;
    }

    std::vector<sorvi::platform::MessageBoxRequest> Boxes() const { return services.boxes->Shown(); }

    TempFolder temp{"editor"};
    TempFolder config{"editor-config"};
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().c_str()};
    sorvi::platform::MemoryClipboard clipboard;
    RecordingWindowSite site;
    std::unique_ptr<EstimateWindow> window;
};

} // namespace sorvi::editor::test
