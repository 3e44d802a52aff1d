#pragma once
// The print job engine on the fake printer with scripted requests, its
// preview pages in a private temporary folder (TMPDIR) of the test.
#include "common/canvas/RecordingCanvas.h"
#include "common/settings/StartupOptions.h"
#include "common/text/SjisLiteral.h"
#include "printing/engine/PreviewFolders.h"
#include "printing/engine/PrinterManager.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/ScriptedPrintUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sorvi::test {

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
}

// The page files in a preview folder: its names but its owner file.
inline std::vector<std::string> PageFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> names = FolderEntries(folder);
    std::erase(names, printing::kPreviewOwnerFile);
    return names;
}

// Sets the start-up option UseWMF for a scope.
class ScopedUseWmf {
public:
    explicit ScopedUseWmf(bool on) : old_(UseWmf.exchange(on)) {}
    ~ScopedUseWmf() { UseWmf.store(old_); }
    ScopedUseWmf(const ScopedUseWmf&) = delete;
    ScopedUseWmf& operator=(const ScopedUseWmf&) = delete;

private:
    bool old_;
};

class EngineTest : public testing::Test {
protected:
    // Starts a list print of the characters per line on the target
    // (0 printer, 1 preview, 2 clipboard), with the margins in 1/100 mm.
    void BeginListJob(int target, const char* title = "Sorvi test", int characters = 180, int topMargin = 0,
                      int leftMargin = 0)
    {
        engine_->Conditions.OutputTarget = target;
        engine_->Conditions.TopMargin = topMargin;
        engine_->Conditions.LeftMargin = leftMargin;
        ui_->AnswerSelectPrinter(1);
        ASSERT_EQ(engine_->BeginJob(title, characters, printing::kSelectPrinter), 1);
    }

    // The text items of a display list, in order.
    static std::vector<canvas::TextItem> Texts(const canvas::DisplayList& items)
    {
        std::vector<canvas::TextItem> texts;
        for (const auto& item : items)
            if (const auto* text = std::get_if<canvas::TextItem>(&item))
                texts.push_back(*text);
        return texts;
    }

    // The temporary folder, and a data folder and settings of the test's own.
    TempFolder tmp_{"sorvi-print"};
    ScopedEnv tmpdir_{"TMPDIR", tmp_.Path().c_str()};
    TempFolder home_{"sorvi-print-home"};
    ScopedEnv dataFolder_{"SORVIMAX_HOME", home_.Path().c_str()};
    ScopedEnv configHome_{"XDG_CONFIG_HOME", home_.Path().c_str()};
    std::shared_ptr<ScriptedPrintUi> ui_ = std::make_shared<ScriptedPrintUi>();
    std::shared_ptr<FakePrintDevice> device_ = std::make_shared<FakePrintDevice>();
    std::unique_ptr<PrinterManager> engine_ = std::make_unique<PrinterManager>(ui_, device_);
};

} // namespace sorvi::test
