/*
 * Plays the designer's window from scripted answers. Each request is first recorded in calls_,
 * with its kind and any file-dialog request. It is then answered from the front of its own queue,
 * or with no answer once that queue is empty, which looks to the controller like a cancelled
 * dialog. The value-editing dialogs also keep the value they were offered in a shown field and
 * pass it to the queued answer. Count then reports how often a kind was asked.
 */
#include "layout/designer-core/DesignerUi.h"

#include "common/canvas/PrintDevice.h"

#include <algorithm>
#include <stdexcept>

// Pictures are handed out first-in first-out; each call uses up one.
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

// The clock stands still at now_. Whether a canvas mouse-down commits the in-place editor
// therefore depends only on now_ set against the editor's openedAt.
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

// Queued names are tried in order through check, which may rewrite the name, for example by adding
// the layout extension. A rejected name is used up. The first accepted one is returned, and
// running out means cancel. With names {"a", "b"} and no file "a.qzLay" for an open, "a" is
// refused and "b.qzLay" is tried next.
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

// Counts over the whole call log, so calls made before the one under test are included.
std::size_t ScriptedDesignerUi::Count(CallKind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [kind](const Call& c) { return c.kind == kind; }));
}

// The shown value is stored even when no answer is queued. A queued answer is a callable that gets
// the offered value and returns the dialog's result, or nothing for cancel.
template <class T>
std::optional<T> ScriptedDesignerUi::RunDialog(CallKind kind, std::deque<Answer<T>>& answers, std::optional<T>& shown,
                                               const T& value)
{
    calls_.push_back({kind, {}});
    shown = value;
    if (answers.empty())
        return std::nullopt;
    Answer<T> answer = std::move(answers.front());
    answers.pop_front();
    return answer(value);
}

std::optional<std::uint32_t> ScriptedDesignerUi::ChooseColor(std::uint32_t colour)
{
    return RunDialog(CallKind::ChooseColor, colors, shownColor, colour);
}

std::optional<FontChoice> ScriptedDesignerUi::ChooseFont(const FontChoice& font)
{
    return RunDialog(CallKind::ChooseFont, fonts, shownFont, font);
}

std::optional<PaintChoice> ScriptedDesignerUi::ChoosePaint(const PaintChoice& paint)
{
    return RunDialog(CallKind::ChoosePaint, paints, shownPaint, paint);
}

std::optional<int> ScriptedDesignerUi::ChooseLineWidth(int index)
{
    return RunDialog(CallKind::ChooseLineWidth, widths, shownWidth, index);
}

std::optional<int> ScriptedDesignerUi::ChooseLineStyle(int index)
{
    return RunDialog(CallKind::ChooseLineStyle, styles, shownStyle, index);
}

std::optional<PaperChoice> ScriptedDesignerUi::EditPaper(const PaperChoice& paper)
{
    return RunDialog(CallKind::EditPaper, papers, shownPaper, paper);
}

std::optional<MoveAllChoice> ScriptedDesignerUi::EditMoveAll(const MoveAllChoice& move)
{
    return RunDialog(CallKind::EditMoveAll, moves, shownMove, move);
}

std::optional<ArrangeInsertChoice> ScriptedDesignerUi::EditArrangeInsert(const ArrangeInsertChoice& arrange)
{
    return RunDialog(CallKind::EditArrangeInsert, insertArranges, shownInsertArrange, arrange);
}

std::optional<ArrangeLineChoice> ScriptedDesignerUi::EditArrangeLine(const ArrangeLineChoice& arrange)
{
    return RunDialog(CallKind::EditArrangeLine, lineArranges, shownLineArrange, arrange);
}

// Without a printer this throws std::logic_error rather than returning a null reference.
sorvi::canvas::PrintDevice& ScriptedDesignerUi::Printer()
{
    if (printer == nullptr)
        throw std::logic_error("the test gave the scripted designer window no printer");
    return *printer;
}

std::optional<PrintPagesChoice> ScriptedDesignerUi::ChoosePrintPages(const PrintPagesChoice& pages)
{
    return RunDialog(CallKind::ChoosePrintPages, printPages, shownPrintPages, pages);
}

void ScriptedDesignerUi::ShowVersion()
{
    calls_.push_back({CallKind::ShowVersion, {}});
}
