#pragma once
// What the designer's logic needs from a window: the picture chooser, the
// open and save dialogs of layouts, the clock of the in-place editor,
// closing the input method, dropping down the insert-data type box, and
// activating and closing the window. The Qt window implements it; tests
// script it.
// Message boxes and the hourglass go through the installed platform
// services instead.
#include "platform/FileDialogs.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The check a layout dialog runs on the name chosen before it closes: true
// closes the dialog on that name; false keeps it open (the check has said
// why). The check may change the name (it adds the extension).
using LayoutNameCheck = std::function<bool(std::filesystem::path&)>;

class DesignerUi {
public:
    virtual ~DesignerUi() = default;
    // The modal dialogs that name a layout to open or to save, each closing
    // only on a name its check accepts; the accepted name, none when
    // cancelled. The save dialog asks no overwrite question of its own: the
    // check asks it.
    virtual std::optional<std::filesystem::path> OpenLayout(const sorvi::platform::FileDialogRequest& request,
                                                            const LayoutNameCheck& check) = 0;
    virtual std::optional<std::filesystem::path> SaveLayout(const sorvi::platform::FileDialogRequest& request,
                                                            const LayoutNameCheck& check) = 0;
    // Brings the window to the front (a drop from another program).
    virtual void ActivateWindow() = 0;
    // Closes the window as its close button does (the close asks its
    // questions).
    virtual void CloseWindow() = 0;
    // Shows the modal dialog that picks a picture file; none when cancelled.
    virtual std::optional<std::filesystem::path> ChoosePicture(const sorvi::platform::FileDialogRequest& request) = 0;
    // Milliseconds of a steady clock.
    virtual std::uint64_t TickCount() = 0;
    // Closes the input method's composition on the canvas.
    virtual void CloseInputMethod() = 0;
    // Opens the list of the insert-data type box.
    virtual void DropDownInsertTypeBox() = 0;
};

// Answers the picture chooser and the layout dialogs from queues (cancelled
// when a queue is empty; a layout dialog runs its check on each queued name
// in turn and closes on the first it accepts), keeps a clock the test sets,
// and records every call in order.
class ScriptedDesignerUi final : public DesignerUi {
public:
    enum class CallKind {
        ChoosePicture,
        TickCount,
        CloseInputMethod,
        DropDownInsertTypeBox,
        OpenLayout,
        SaveLayout,
        ActivateWindow,
        CloseWindow
    };
    struct Call {
        CallKind kind;
        sorvi::platform::FileDialogRequest request; // the dialogs only
    };

    std::optional<std::filesystem::path> OpenLayout(const sorvi::platform::FileDialogRequest& request,
                                                    const LayoutNameCheck& check) override;
    std::optional<std::filesystem::path> SaveLayout(const sorvi::platform::FileDialogRequest& request,
                                                    const LayoutNameCheck& check) override;
    void ActivateWindow() override;
    void CloseWindow() override;
    // The names typed into the next layout dialogs, in order.
    void QueueLayoutName(std::filesystem::path name) { names_.push_back(std::move(name)); }
    std::size_t QueuedLayoutNames() const { return names_.size(); }

    std::optional<std::filesystem::path> ChoosePicture(const sorvi::platform::FileDialogRequest& request) override;
    std::uint64_t TickCount() override;
    void CloseInputMethod() override;
    void DropDownInsertTypeBox() override;

    void QueuePicture(std::optional<std::filesystem::path> answer) { pictures_.push_back(std::move(answer)); }
    void SetTime(std::uint64_t ms) { now_ = ms; }
    void Advance(std::uint64_t ms) { now_ += ms; }

    const std::vector<Call>& Calls() const { return calls_; }
    // How many calls of a kind were made.
    std::size_t Count(CallKind kind) const;

private:
    std::optional<std::filesystem::path>
    RunLayoutDialog(CallKind kind, const sorvi::platform::FileDialogRequest& request, const LayoutNameCheck& check);

    std::deque<std::optional<std::filesystem::path>> pictures_;
    std::deque<std::filesystem::path> names_;
    std::uint64_t now_ = 0;
    std::vector<Call> calls_;
};
