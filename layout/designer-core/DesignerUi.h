#pragma once
// What the designer's logic needs from a window: the picture chooser, the
// clock of the in-place editor, closing the input method and dropping down
// the insert-data type box. The Qt window implements it; tests script it.
// Message boxes and the hourglass go through the installed platform
// services instead.
#include "platform/FileDialogs.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class DesignerUi {
public:
    virtual ~DesignerUi() = default;
    // Shows the modal dialog that picks a picture file; none when cancelled.
    virtual std::optional<std::filesystem::path> ChoosePicture(const sorvi::platform::FileDialogRequest& request) = 0;
    // Milliseconds of a steady clock.
    virtual std::uint64_t TickCount() = 0;
    // Closes the input method's composition on the canvas.
    virtual void CloseInputMethod() = 0;
    // Opens the list of the insert-data type box.
    virtual void DropDownInsertTypeBox() = 0;
};

// Answers the picture chooser from a queue (cancelled when it is empty),
// keeps a clock the test sets, and records every call in order.
class ScriptedDesignerUi final : public DesignerUi {
public:
    enum class CallKind { ChoosePicture, TickCount, CloseInputMethod, DropDownInsertTypeBox };
    struct Call {
        CallKind kind;
        sorvi::platform::FileDialogRequest request; // ChoosePicture only
    };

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
    std::deque<std::optional<std::filesystem::path>> pictures_;
    std::uint64_t now_ = 0;
    std::vector<Call> calls_;
};
