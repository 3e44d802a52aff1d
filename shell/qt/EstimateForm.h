#pragma once
// The estimate window: the document window (TAppForm) in a sub-window of the
// main window's MDI area, running the estimate editor on its document
// thread. Its caption and icon, the close question, Save and Save As come
// from the Qt-free window core (sorvi::editor::EstimateWindow); this class
// shows what the core decides. The client area is the screen bitmap's width
// plus the vertical scroll bar plus 5 pixels wide.
#include "editor/EstimateWindow.h"
#include "shell/qt/AppForm.h"

#include <QIcon>

#include <filesystem>
#include <functional>
#include <memory>

namespace sorvi::shellqt {

// Makes the routine a window runs on path (empty: a new estimate) over its
// document slot.
using DocumentRoutineFactory = std::function<DocumentRoutine(
    const std::filesystem::path& path, std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot)>;

// The editor routine.
DocumentRoutine EditorRoutine(const std::filesystem::path& path,
                              std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot);

// The window icons "SUBICON" (an estimate) and "SUBICON2" (an item-master
// file), drawn here.
QIcon EstimateWindowIcon(const char* id);

// Where the screen dumps of the end-to-end tests go: the folder named by
// SORVIMAX_SCREEN_DUMP, or empty.
std::filesystem::path ScreenDumpFolder();

} // namespace sorvi::shellqt

class TMDICEstim : public TAppForm, private sorvi::editor::EstimateWindowSite {
    Q_OBJECT

public:
    static constexpr int kColumns = 100;

    // A window on file (empty: a new estimate) of kColumns x rows cells in
    // the font size, running the routine the factory makes.
    TMDICEstim(QWidget* owner, const std::filesystem::path& file, int rows, int fontSize,
               const sorvi::shellqt::DocumentRoutineFactory& factory = sorvi::shellqt::EditorRoutine);

    sorvi::editor::EstimateWindow& Core() { return core_; }

    // Saved files go to the main window's recent files through this.
    void SetRecentFileSink(std::function<void(const std::filesystem::path&)> sink) { recentSink_ = std::move(sink); }

    bool CloseQuery() override;
    QSize sizeHint() const override;

private:
    TMDICEstim(QWidget* owner, const std::filesystem::path& file, int rows, int fontSize,
               const sorvi::shellqt::DocumentRoutineFactory& factory,
               std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot);

    // EstimateWindowSite.
    void ShowCaption(const sorvi::editor::WindowCaption& caption) override;
    void PostCommand(int id) override;
    void FormKeyPress(char key) override;
    bool PickListOpen() const override;
    void AddRecentFile(const std::filesystem::path& path) override;

    sorvi::editor::EstimateWindow core_;
    std::function<void(const std::filesystem::path&)> recentSink_;
};
