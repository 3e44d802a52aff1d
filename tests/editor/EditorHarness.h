#pragma once
// The estimate editor as a document window runs it, without Qt: the window
// core over a recording window site, the editor routine on a real document
// thread over a recording surface with fixed metrics and the scripted host
// (tests/shell/screen), recording message boxes, beeps and file dialogs,
// and a settings store and data folder of the test's own. Estimates are
// built with the tree builder and written to the test's folder, or opened
// new. A feed of keys or commands returns when the document thread waits
// for input again; the cells are then read back.
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/shell/screen/DocumentFixture.h"
#include "tests/support/TempFolder.h"

#include "editor/EstimateWindow.h"
#include "estimate/document/KojiEstim.h"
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
    void SetUp() override
    {
        DocumentTest::SetUp();
        LabourColumnCount = 5;
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
        site.input = input.get();
        site.screen = screen.get();
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        window.reset();
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
    }

    // Writes an estimate built by build (rows under the tree builder, the
    // header through the document) to name in the test's folder.
    std::filesystem::path WriteEstimate(const std::string& name, const std::function<void(KojiEstim&, TreeBuilder&)>& build)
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
    RecordingWindowSite site;
    std::unique_ptr<EstimateWindow> window;
};

} // namespace sorvi::editor::test
