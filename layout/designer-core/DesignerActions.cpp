/*
 * Holds the designer's single table of actions, indexed by DesignerAction, and the functions that
 * read it. StateOf derives each action's enabled and checked state from the idle state.
 * WindowPartOf picks out the actions the window handles itself, and RunDesignerAction sends the
 * rest to the controller. Each row's tag carries the number a grouped action passes on (tool,
 * zoom, toolbar, alignment, front or back), so one handler serves a whole group. A compile-time
 * check keeps the rows in enum order, and Def relies on that order to index directly. A new action
 * needs a row at its enum position and, where the controller runs it, a case in RunDesignerAction.
 */
#include "layout/designer-core/DesignerActions.h"

#include "common/text/SjisLiteral.h"

namespace {

using A = DesignerAction;
using M = DesignerMenu;

// Drawing tools sit on the first toolbar and in every pop-up menu, including the one shown with
// nothing selected.
constexpr std::uint16_t kToolPlaces = kPlaceToolBar1 | kPlaceEveryPopup;
// The pop-ups of the shapes that have a line, used for the line colour, width and style rows.
constexpr std::uint16_t kShapePopups = kPlaceLinePopup | kPlaceRectPopup;
constexpr std::uint16_t kTextPopups = kPlaceStringPopup | kPlaceInsertDataPopup;
// Every pop-up that appears with an object selected: all the pop-ups except the no-selection one.
constexpr std::uint16_t kSelectionPopups = kShapePopups | kTextPopups;

// Row i must describe action i; a row added out of place fails the static_assert below. Within
// each group the tags count from 0, and StateOf and RunDesignerAction read them. For example,
// Zoom66 has tag 1 and ToolRect has tag 3.
constexpr std::array<DesignerActionDef, kDesignerActionCount> kDesignerActions = {{
    {A::FileNew, "FileNewMenu", "新規作成(&N)"_sj, "Ctrl+N", 0, M::File, kPlaceToolBar1, "FileNewClick", false},
    {A::FileOpen, "FileOpenMenu", "開く(&O)..."_sj, "Ctrl+O", 0, M::File, kPlaceToolBar1, "FileOpenClick", false},
    {A::FileSave, "FileSaveMenu", "上書き保存(&S)"_sj, "Ctrl+S", 0, M::File, kPlaceToolBar1 | kPlaceNoSelectPopup,
     "FileSaveClick", false},
    {A::FileSaveAs, "FileSaveAsMenu", "名前をつけて保存(&A)..."_sj, "", 0, M::File, 0, "FileSaveAsClick", false},
    {A::FilePrint, "FilePrintMenu", "印刷(&P)..."_sj, "", 0, M::File, 0, "FilePrintClick", false},
    {A::FileExit, "FileExitMenu", "終了(&X)"_sj, "", 0, M::File, 0, "FileExitClick", false},
    {A::EditCut, "EditCutMenu", "切り取り"_sj, "", 0, M::Edit, kPlaceToolBar1 | kPlaceEveryPopup, "EditCutClick",
     false},
    {A::ToolSelect, "ToolSelectMenu", "選択"_sj, "", 0, M::Tool, kToolPlaces, "ToolClick", true},
    {A::ToolString, "ToolStringMenu", "自由文字列"_sj, "", 1, M::Tool, kToolPlaces, "ToolClick", true},
    {A::ToolLine, "ToolLineMenu", "直線"_sj, "", 2, M::Tool, kToolPlaces, "ToolClick", true},
    {A::ToolRect, "ToolRectMenu", "矩形"_sj, "", 3, M::Tool, kToolPlaces, "ToolClick", true},
    {A::ToolRoundRect, "ToolRoundRectMenu", "角丸矩形"_sj, "", 4, M::Tool, kToolPlaces, "ToolClick", true},
    {A::ToolInsertData, "ToolInsertDataMenu", "差込データ"_sj, "", 5, M::Tool, kToolPlaces, "ToolClick", true},
    {A::Zoom100, "Zoom100Menu", "100%", "", 0, M::View, 0, "ZoomClick", true},
    {A::Zoom66, "Zoom66Menu", "66%", "", 1, M::View, 0, "ZoomClick", true},
    {A::Zoom50, "Zoom50Menu", "50%", "", 2, M::View, 0, "ZoomClick", true},
    {A::Zoom40, "Zoom40Menu", "40%", "", 3, M::View, 0, "ZoomClick", true},
    {A::ShowToolBar1, "ShowToolBar1Menu", "標準"_sj, "", 0, M::View, 0, "ShowToolBarClick", true},
    {A::ShowToolBar2, "ShowToolBar2Menu", "差込データ指定"_sj, "", 1, M::View, 0, "ShowToolBarClick", true},
    {A::ShowToolBar3, "ShowToolBar3Menu", "書式設定"_sj, "", 2, M::View, 0, "ShowToolBarClick", true},
    {A::ShowToolBar4, "ShowToolBar4Menu", "図形調整"_sj, "", 3, M::View, 0, "ShowToolBarClick", true},
    {A::HelpTopics, "HelpTopicsMenu", "トピックの検索(&H)"_sj, "", 0, M::Help, kPlaceToolBar1, "HelpClick", false},
    {A::About, "AboutMenu", "バージョン情報(&V)"_sj, "", 0, M::Help, 0, "AboutClick", false},
    {A::FontSizeUp, "FontSizeUpButton", "文字を大きく"_sj, "", 0, M::None, kPlaceToolBar3, "FontSizeUpClick", false},
    {A::FontSizeDown, "FontSizeDownButton", "文字を小さく"_sj, "", 0, M::None, kPlaceToolBar3, "FontSizeDownClick",
     false},
    {A::FontBold, "FontBoldButton", "太字"_sj, "", 0, M::None,
     kPlaceToolBar3 | kPlaceStringPopup | kPlaceInsertDataPopup, "FontBoldClick", false},
    {A::FontItalic, "FontItalicButton", "斜体"_sj, "", 0, M::None,
     kPlaceToolBar3 | kPlaceStringPopup | kPlaceInsertDataPopup, "FontItalicClick", false},
    {A::FontUnderline, "FontUnderlineButton", "下線"_sj, "", 0, M::None,
     kPlaceToolBar3 | kPlaceStringPopup | kPlaceInsertDataPopup, "FontUnderlineClick", false},
    {A::AlignLeft, "TextAlignLeftButton", "テキスト 左寄せ"_sj, "", 0, M::None,
     kPlaceToolBar3 | kPlaceStringPopup | kPlaceInsertDataPopup, "TextAleinClick", true},
    {A::AlignCenter, "TextAlignCenterButton", "テキスト 中央"_sj, "", 1, M::None,
     kPlaceToolBar3 | kPlaceStringPopup | kPlaceInsertDataPopup, "TextAleinClick", true},
    {A::AlignRight, "TextAlignRightButton", "テキスト 右寄せ"_sj, "", 2, M::None,
     kPlaceToolBar3 | kPlaceStringPopup | kPlaceInsertDataPopup, "TextAleinClick", true},
    {A::SetLineColor, "SetLineColorMenu", "線の色"_sj, "", 0, M::Settings, kPlaceToolBar1 | kShapePopups,
     "SetLineColorClick", false},
    {A::SetPaintColor, "SetPaintColorMenu", "塗りつぶし色"_sj, "", 0, M::Settings, kPlaceToolBar1 | kPlaceRectPopup,
     "SetPaintColorClick", false},
    {A::SetLineWidth, "SetLineWidthMenu", "線の太さ"_sj, "", 0, M::Settings, kPlaceToolBar1 | kShapePopups,
     "SetLineWidthClick", false},
    {A::SetLineStyle, "SetLineStyleMenu", "線の種類"_sj, "", 0, M::Settings, kPlaceToolBar1 | kShapePopups,
     "SetLineStyleClick", false},
    {A::FontColor, "FontColorMenu", "文字の色"_sj, "", 0, M::Settings, kPlaceToolBar3 | kTextPopups, "FontColorClick",
     false},
    {A::SetFont, "SetFontMenu", "フォント"_sj, "", 0, M::Settings, kTextPopups, "SetFontClick", false},
    {A::SetPaper, "SetPaperMenu", "用紙設定"_sj, "", 0, M::Settings, 0, "SetPaperClick", false},
    {A::FigureFront, "SetFigureFrontMenu", "手前へ"_sj, "", 0, M::Edit, kPlaceToolBar1 | kSelectionPopups,
     "SetFigureFBClick", false},
    {A::FigureBack, "SetFigureBackMenu", "後方へ"_sj, "", 1, M::Edit, kPlaceToolBar1 | kSelectionPopups,
     "SetFigureFBClick", false},
    {A::InsertDataAutoArrange, "ToolInsertDataAutoArrangeMenu", "行データ自動整列"_sj, "", 0, M::Tool, 0,
     "ToolInsertDataAutoArrangeClick", false},
    {A::InsertDataAutoArrangePopup, "InsertDataAutoArrangePopup", "自動整列"_sj, "", 0, M::None, kPlaceInsertDataPopup,
     "ToolInsertDataAutoArrangeClick", false},
    {A::LineAutoArrange, "ToolLineAutoArrangeMenu", "横罫線自動整列"_sj, "", 0, M::Tool, 0, "ToolLineAutoArrangeClick",
     false},
    {A::LineAutoArrangePopup, "LineAutoArrangePopup", "自動整列"_sj, "", 0, M::None, kPlaceLinePopup,
     "ToolLineAutoArrangeClick", false},
    {A::MoveAllData, "ToolMoveAllDataMenu", "全体の一括移動"_sj, "", 0, M::Tool, 0, "ToolMoveAllDataClick", false},
}};

// Runs at compile time and checks that each row's action equals its index, which is what lets Def
// index the array without searching.
constexpr bool TableInOrder()
{
    for (int i = 0; i < kDesignerActionCount; ++i)
        if (static_cast<int>(kDesignerActions[static_cast<std::size_t>(i)].action) != i)
            return false;
    return true;
}
static_assert(TableInOrder(), "the designer's actions are listed in the order of DesignerAction");

} // namespace

std::span<const DesignerActionDef> DesignerActionTable()
{
    // The table has static storage, so the returned span stays valid for the whole run.
    return kDesignerActions;
}

const DesignerActionDef& Def(DesignerAction action)
{
    // Precondition: the action must be below Count, because the value goes straight into the array
    // as an index.
    return kDesignerActions[static_cast<std::size_t>(action)];
}

DesignerActionState StateOf(DesignerAction action, const DesignerIdleState& idle,
                            const std::array<bool, 4>& toolBarsVisible)
{
    const DesignerActionDef& def = Def(action);
    // Starts enabled and unchecked, and every action without a case below keeps that state.
    DesignerActionState state;
    switch (action) {
    case A::FileSave: state.enabled = idle.saveEnabled; break;
    case A::EditCut: state.enabled = idle.cutEnabled; break;
    case A::FigureFront:
    case A::FigureBack: state.enabled = idle.frontBackEnabled; break;
    case A::ToolSelect:
    case A::ToolString:
    case A::ToolLine:
    case A::ToolRect:
    case A::ToolRoundRect:
    // A tool is checked when its tag equals the current tool; for example, ToolLine (tag 2) is
    // checked while currentTool is 2.
    case A::ToolInsertData: state.checked = idle.currentTool == def.tag; break;
    case A::Zoom100:
    case A::Zoom66:
    case A::Zoom50:
    // The zoom divisor is the tag plus two: Zoom100 (tag 0) is checked at divisor 2 and Zoom40
    // (tag 3) at divisor 5.
    case A::Zoom40: state.checked = idle.zoomDivisor == def.tag + 2; break;
    case A::ShowToolBar1:
    case A::ShowToolBar2:
    case A::ShowToolBar3:
    // Tags 0 to 3 index toolBarsVisible, whose entries stand for ToolBar1 to ToolBar4.
    case A::ShowToolBar4: state.checked = toolBarsVisible[static_cast<std::size_t>(def.tag)]; break;
    case A::AlignLeft:
    case A::AlignCenter:
    // Alignment tags are 0 for left, 1 for centre and 2 for right, and are compared with the idle
    // alignment.
    case A::AlignRight: state.checked = idle.alignment == def.tag; break;
    default: break;
    }
    return state;
}

DesignerWindowPart WindowPartOf(DesignerAction action)
{
    // Only the four toolbar toggles and HelpTopics belong to the window; every other action gives
    // None and is handled by RunDesignerAction.
    switch (action) {
    case A::ShowToolBar1:
    case A::ShowToolBar2:
    case A::ShowToolBar3:
    case A::ShowToolBar4: return DesignerWindowPart::ToolBar;
    case A::HelpTopics: return DesignerWindowPart::Help;
    default: return DesignerWindowPart::None;
    }
}

void RunDesignerAction(DesignerAction action, DesignerController& controller)
{
    // The tag is read once here and passed on by the grouped cases below.
    const int tag = Def(action).tag;
    switch (action) {
    case A::FileNew: controller.FileNewClick(); break;
    case A::FileOpen: controller.FileOpenClick(); break;
    case A::FileSave: controller.FileSaveClick(); break;
    case A::FileSaveAs: controller.FileSaveAsClick(); break;
    case A::FileExit: controller.FileExitClick(); break;
    case A::FilePrint: controller.FilePrintClick(); break;
    case A::About: controller.AboutClick(); break;
    case A::EditCut: controller.EditCutClick(); break;
    case A::SetLineColor: controller.SetLineColorClick(); break;
    case A::SetPaintColor: controller.SetPaintColorClick(); break;
    case A::SetLineWidth: controller.SetLineWidthClick(); break;
    case A::SetLineStyle: controller.SetLineStyleClick(); break;
    case A::FontColor: controller.FontColorClick(); break;
    case A::SetFont: controller.SetFontClick(); break;
    case A::SetPaper: controller.SetPaperClick(); break;
    case A::FigureFront:
    // Tag 0 (FigureFront) takes a front order and tag 1 (FigureBack) takes a back order.
    case A::FigureBack: controller.SetFigureFBClick(tag); break;
    case A::InsertDataAutoArrange:
    // The Tool menu item and the pop-up item run the same command.
    case A::InsertDataAutoArrangePopup: controller.ToolInsertDataAutoArrangeClick(); break;
    case A::LineAutoArrange:
    case A::LineAutoArrangePopup: controller.ToolLineAutoArrangeClick(); break;
    case A::MoveAllData: controller.ToolMoveAllDataClick(); break;
    case A::ToolSelect:
    case A::ToolString:
    case A::ToolLine:
    case A::ToolRect:
    case A::ToolRoundRect:
    // The tool number passed on is the tag, so ToolSelect selects tool 0 and ToolInsertData
    // selects tool 5.
    case A::ToolInsertData: controller.SelectTool(tag); break;
    case A::Zoom100:
    case A::Zoom66:
    case A::Zoom50:
    // ZoomClick receives the tag (0 to 3), not the divisor.
    case A::Zoom40: controller.ZoomClick(tag); break;
    case A::FontSizeUp: controller.FontSizeUpClick(); break;
    case A::FontSizeDown: controller.FontSizeDownClick(); break;
    case A::FontBold: controller.FontBoldClick(); break;
    case A::FontItalic: controller.FontItalicClick(); break;
    case A::FontUnderline: controller.FontUnderlineClick(); break;
    case A::AlignLeft:
    case A::AlignCenter:
    case A::AlignRight: controller.TextAleinClick(tag); break;
    case A::ShowToolBar1:
    case A::ShowToolBar2:
    case A::ShowToolBar3:
    case A::ShowToolBar4:
    case A::HelpTopics:
    // The window's own actions and Count do nothing here. Because every enumerator is listed and
    // there is no default, compilers that check switch coverage can warn when an action is added
    // without a case.
    case A::Count: break;
    }
}
