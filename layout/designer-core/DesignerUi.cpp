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

std::size_t ScriptedDesignerUi::Count(CallKind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [kind](const Call& c) { return c.kind == kind; }));
}
