// The tools menu's bulk commands (lining up the insert-data fields of a row
// type, lining up horizontal lines, moving a whole page) and the paper
// settings. The arranged objects are placed where the dialog says, also
// beyond the paper.
#include "layout/designer-core/DesignerController.h"

#include "common/text/SjisLiteral.h"
#include "layout/designer-core/MmText.h"
#include "layout/model/InsertDataCatalogue.h"
#include "layout/model/PaperType.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"

#include <array>
#include <cstdlib>

using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageBoxRequest;
using sorvi::platform::MessageButtons;
using sorvi::platform::MessageIcon;

namespace {

// The title of every message box these commands show.
constexpr const char* kDesignerTitle = "QzLayout";
// Lines shorter than this (0.1 mm) are not lined up, nor those whose length
// differs from the selected line's by this much or more.
constexpr std::int32_t kShortestArrangedLine = 100;
constexpr std::int32_t kLineLengthTolerance = 200;

// Every message here is a warning with the designer's title; the answer matters only for the
// Yes/No question in ToolMoveAllDataClick.
MessageAnswer Show(MessageButtons buttons, std::string text)
{
    return sorvi::platform::CurrentMessageBoxes()->Show(
        MessageBoxRequest{MessageIcon::Warning, buttons, std::move(text), kDesignerTitle});
}

bool IsRowFieldType(std::int32_t type)
{
    // Type 0 and types at or past TypeCount are turned away before Row is consulted. A type counts
    // as a row field when its catalogue rowFieldIndex is non-zero.
    return type > 0 && type < InsertDataCatalogue::TypeCount && InsertDataCatalogue::Row(type).rowFieldIndex != 0;
}

} // namespace

std::vector<int> DesignerController::PageObjects() const
{
    // Holds the slot ids of the live objects on the current page in ascending slot order. The bulk
    // commands visit objects in this order, so it decides which field or line gets which y step.
    std::vector<int> ids;
    for (int id = 0; id < document_.SlotCount(); ++id) {
        const EstimFormData& o = *document_.Object(id);
        if (o.live != 0 && o.page == document_.currentPage)
            ids.push_back(id);
    }
    return ids;
}

void DesignerController::ToolInsertDataAutoArrangeClick()
{
    CommitEditor();
    // One flag per catalogue type, set for each row-field type that has a field on this page; the
    // flagged types become the dialog's list.
    std::vector<bool> listed(InsertDataCatalogue::TypeCount, false);
    for (const int id : PageObjects()) {
        const EstimFormData& o = *document_.Object(id);
        if (o.kind == LayoutObjectKind::InsertData && IsRowFieldType(o.insertType))
            listed[static_cast<std::size_t>(o.insertType)] = true;
    }
    const EstimFormData* selection = document_.Object(document_.selected);
    // The selection must be a live row-field insert-data object on the current page; anything else
    // gets the warning and changes nothing.
    if (selection == nullptr || selection->live == 0 || selection->page != document_.currentPage ||
        selection->kind != LayoutObjectKind::InsertData || !IsRowFieldType(selection->insertType)) {
        Show(MessageButtons::Ok, "データ行の差込データを選択してから\n実行してください."_sj);
        return;
    }
    ArrangeInsertChoice arrange;
    std::vector<std::int32_t> types;
    for (std::int32_t type = 0; type < InsertDataCatalogue::TypeCount; ++type) {
        if (!listed[static_cast<std::size_t>(type)])
            continue;
        // The dialog opens on the selected field's type, at that type's position in the list built
        // here.
        if (type == selection->insertType)
            arrange.chosen = static_cast<int>(types.size());
        types.push_back(type);
        arrange.typeNames.emplace_back(InsertDataCatalogue::Row(type).name);
    }
    if (types.empty()) {
        Show(MessageButtons::Ok, "差込データがありません."_sj);
        return;
    }
    // The dialog starts at the selection's own position, with interval 0 and unify on.
    arrange.x = TenthsToMmText(selection->left);
    arrange.y = TenthsToMmText(selection->top);
    arrange.interval = "0";
    arrange.unify = true;
    const std::optional<ArrangeInsertChoice> chosen = ui_.EditArrangeInsert(arrange);
    // Cancel, or an index outside the list, ends the command with nothing changed.
    if (!chosen || chosen->chosen < 0 || static_cast<std::size_t>(chosen->chosen) >= types.size())
        return;
    const std::int32_t type = types[static_cast<std::size_t>(chosen->chosen)];
    const std::int32_t x = MmTextToTenths(chosen->x);
    std::int32_t y = MmTextToTenths(chosen->y);
    const std::int32_t interval = MmTextToTenths(chosen->interval);
    // The reference is taken before anything moves: the selection is one
    // of the fields it lines up.
    const EstimFormData reference = *selection;
    const std::int32_t width = reference.right - reference.left;
    const std::int32_t height = reference.bottom - reference.top;
    // Each field of the chosen type goes to x and the running y. For example, with y 500 and
    // interval 60, three fields land at 500, 560 and 620 in slot order; interval 0 stacks them all
    // at one y.
    for (const int id : PageObjects()) {
        EstimFormData& o = *document_.Object(id);
        if (o.kind != LayoutObjectKind::InsertData || o.insertType != type)
            continue;
        // The old bounds are invalidated before the move and the new ones after it, so both places
        // repaint.
        Invalidate(o.RepaintBounds(divisor_));
        const std::int32_t ownWidth = o.right - o.left;
        const std::int32_t ownHeight = o.bottom - o.top;
        // With unify, every field copies the selected field's format, font, alignment, text and
        // size, even when a different type was chosen. Without unify, each field keeps its own
        // width and height.
        if (chosen->unify) {
            o.formatIndex = reference.formatIndex;
            o.fontColor = reference.fontColor;
            o.fontSize = reference.fontSize;
            o.bold = reference.bold;
            o.italic = reference.italic;
            o.underline = reference.underline;
            o.alignment = reference.alignment;
            o.SetText(reference.Text());
            o.SetFontName(reference.FontName());
        }
        o.left = x;
        o.top = y;
        o.right = x + (chosen->unify ? width : ownWidth);
        o.bottom = y + (chosen->unify ? height : ownHeight);
        Invalidate(o.RepaintBounds(divisor_));
        y += interval;
    }
    document_.modified = true;
    ShowHandles(document_.selected);
    ShowLocation();
}

void DesignerController::ToolLineAutoArrangeClick()
{
    CommitEditor();
    const EstimFormData* selection = document_.Object(document_.selected);
    // Only a horizontal line, one whose top equals its bottom, is accepted as the reference.
    if (selection == nullptr || selection->kind != LayoutObjectKind::Line || selection->top != selection->bottom) {
        Show(MessageButtons::Ok, "直線(水平)の図形を選択してから\n実行してください."_sj);
        return;
    }
    ArrangeLineChoice arrange;
    arrange.x = TenthsToMmText(selection->left);
    arrange.y = TenthsToMmText(selection->top);
    arrange.width = TenthsToMmText(selection->right - selection->left);
    arrange.interval = "0";
    const std::optional<ArrangeLineChoice> chosen = ui_.EditArrangeLine(arrange);
    if (!chosen)
        return;
    const std::int32_t x = MmTextToTenths(chosen->x);
    std::int32_t y = MmTextToTenths(chosen->y);
    const std::int32_t width = MmTextToTenths(chosen->width);
    const std::int32_t interval = MmTextToTenths(chosen->interval);
    // The selected line's length without regard to direction; it decides which lines take part.
    const std::int32_t extent = std::abs(selection->right - selection->left);
    for (const int id : PageObjects()) {
        EstimFormData& o = *document_.Object(id);
        const std::int32_t own = std::abs(o.right - o.left);
        // For example, with the selection 1500 long, a line of 1650 moves, while one of 1700 or
        // more does not, and no line of 100 or less ever moves. Lines are matched by horizontal
        // extent alone, whatever their slope.
        if (o.kind != LayoutObjectKind::Line || own <= kShortestArrangedLine ||
            std::abs(own - extent) >= kLineLengthTolerance)
            continue;
        Invalidate(o.RepaintBounds(divisor_));
        o.left = x;
        o.top = y;
        o.right = x + width;
        // Setting bottom to top makes every arranged line horizontal, with the width taken from
        // the dialog.
        o.bottom = y;
        Invalidate(o.RepaintBounds(divisor_));
        y += interval;
    }
    document_.modified = true;
    ShowHandles(document_.selected);
    ShowLocation();
}

void DesignerController::ToolMoveAllDataClick()
{
    CommitEditor();
    // Both offsets start at 0.
    const std::optional<MoveAllChoice> chosen = ui_.EditMoveAll({"0", "0"});
    if (!chosen)
        return;
    const std::int32_t dx = MmTextToTenths(chosen->x);
    const std::int32_t dy = MmTextToTenths(chosen->y);
    // The question shows the offsets after conversion, so the user confirms the values that will
    // actually be applied.
    const std::string question = "このページ全体を X方向に"_sj + TenthsToMmText(dx) + "mm Y方向に"_sj +
                                 TenthsToMmText(dy) + "mm移動します\n実行してもよろしいですか?"_sj;
    if (Show(MessageButtons::YesNo, question) != MessageAnswer::Yes)
        return;
    // Every live object on the page shifts by the same amount, and nothing keeps them on the
    // paper.
    for (const int id : PageObjects()) {
        EstimFormData& o = *document_.Object(id);
        o.left += dx;
        o.right += dx;
        o.top += dy;
        o.bottom += dy;
    }
    document_.modified = true;
    // One repaint of the whole page replaces per-object invalidation.
    InvalidatePage();
    ShowHandles(document_.selected);
    ShowLocation();
}

void DesignerController::SetPaperClick()
{
    CommitEditor();
    LayoutHeader& header = document_.header;
    PaperChoice paper;
    paper.paperType = header.paperType;
    paper.leftMargin = TenthsToMmText(header.leftMargin);
    paper.topMargin = TenthsToMmText(header.topMargin);
    for (int i = 0; i < 4; ++i)
        paper.titles[static_cast<std::size_t>(i)] = std::string(header.TitleText(i));
    const std::optional<PaperChoice> chosen = ui_.EditPaper(paper);
    if (!chosen)
        return;
    // What the header held before, to tell whether OK changed anything.
    const std::int32_t oldPaperType = header.paperType;
    const std::int32_t oldLeft = header.leftMargin;
    const std::int32_t oldTop = header.topMargin;
    std::array<std::string, 4> oldTitles;
    for (int i = 0; i < 4; ++i)
        oldTitles[static_cast<std::size_t>(i)] = std::string(header.TitleText(i));
    // A paper the list does not hold (none chosen) keeps the paper.
    if (FindPaperType(chosen->paperType) != nullptr)
        header.paperType = chosen->paperType;
    // Margins are taken as converted from the dialog text, with no check against the paper.
    header.leftMargin = MmTextToTenths(chosen->leftMargin);
    header.topMargin = MmTextToTenths(chosen->topMargin);
    bool changed = header.paperType != oldPaperType || header.leftMargin != oldLeft || header.topMargin != oldTop;
    for (int i = 0; i < 4; ++i) {
        header.SetTitle(i, chosen->titles[static_cast<std::size_t>(i)]);
        // The comparison uses what the header holds after SetTitle, not the raw dialog text.
        changed = changed || header.TitleText(i) != oldTitles[static_cast<std::size_t>(i)];
    }
    // The draw context, the paper and the page repaint are refreshed even when nothing changed.
    ResetDrawContext();
    SetPaper(header.paperType);
    InvalidatePage();
    ShowLocation();
    // OK with the values as they were leaves the layout unchanged, so that
    // closing the designer asks nothing.
    if (changed)
        document_.modified = true;
}
