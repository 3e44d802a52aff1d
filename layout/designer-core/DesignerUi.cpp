#include "layout/designer-core/DesignerUi.h"

#include <algorithm>

std::optional<std::filesystem::path>
ScriptedDesignerUi::ChoosePicture(const sorvi::platform::FileDialogRequest& request)
{
    calls_.push_back({CallKind::ChoosePicture, request});
    if (pictures_.empty())
        return std::nullopt;
    auto answer = std::move(pictures_.front());
    pictures_.pop_front();
    return answer;
}

std::uint64_t ScriptedDesignerUi::TickCount()
{
    calls_.push_back({CallKind::TickCount, {}});
    return now_;
}

void ScriptedDesignerUi::CloseInputMethod()
{
    calls_.push_back({CallKind::CloseInputMethod, {}});
}

void ScriptedDesignerUi::DropDownInsertTypeBox()
{
    calls_.push_back({CallKind::DropDownInsertTypeBox, {}});
}

std::optional<std::filesystem::path>
ScriptedDesignerUi::RunLayoutDialog(CallKind kind, const sorvi::platform::FileDialogRequest& request,
                                    const LayoutNameCheck& check)
{
    calls_.push_back({kind, request});
    while (!names_.empty()) {
        std::filesystem::path name = std::move(names_.front());
        names_.pop_front();
        if (check(name))
            return name;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> ScriptedDesignerUi::OpenLayout(const sorvi::platform::FileDialogRequest& request,
                                                                    const LayoutNameCheck& check)
{
    return RunLayoutDialog(CallKind::OpenLayout, request, check);
}

std::optional<std::filesystem::path> ScriptedDesignerUi::SaveLayout(const sorvi::platform::FileDialogRequest& request,
                                                                    const LayoutNameCheck& check)
{
    return RunLayoutDialog(CallKind::SaveLayout, request, check);
}

void ScriptedDesignerUi::ActivateWindow()
{
    calls_.push_back({CallKind::ActivateWindow, {}});
}

void ScriptedDesignerUi::CloseWindow()
{
    calls_.push_back({CallKind::CloseWindow, {}});
}

std::size_t ScriptedDesignerUi::Count(CallKind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [kind](const Call& c) { return c.kind == kind; }));
}
