#pragma once
// The designer's main window without the window: the layout, the page and
// paper shown, the zoom, the selection and its handles, the location panel,
// the boxes of the toolbars, the seven drawing tools and the drag under way,
// the in-place text editor and the repaints due. The Qt window turns its
// events into these calls (positions in canvas pixels, the page's top-left
// corner at 0, 0) and paints what the controller holds; tests do the same
// with scripted events.
#include "common/canvas/Canvas.h"
#include "common/containers/Array.h"
#include "layout/designer-core/DesignerUi.h"
#include "layout/designer-core/DrawTools.h"
#include "layout/designer-core/Rulers.h"
#include "layout/model/LayoutDocument.h"
#include "layout/model/LayoutDraw.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pop-up menu of the canvas, by what is selected.
enum class DesignerPopup { NoSelect, StringSelect, SelectLine, SelectRect, SelectInsertData };
// The cursor over the canvas, by tool.
enum class DesignerCursor { Default, StringTool, LineTool, InsertDataTool };
// Which control has the keyboard.
enum class DesignerFocus { Elsewhere, Canvas, Editor };
enum class LocationField { X = 0, Y = 1, W = 2, H = 3 };
enum class MouseButton { Left, Right, Middle };

inline constexpr int kHandleSize = 8;
inline constexpr char kEnterKey = '\r';
inline constexpr int kDeleteKey = 46;

// The eight handles around the selection (NW, N, NE, W, E, SW, S, SE), in
// canvas pixels.
struct HandleState {
    std::array<sorvi::canvas::Rect, 8> rects{};
    std::array<bool, 8> visible{};
};

// The location panel: the kind name and the X, Y, W and H edits with their
// modified marks.
struct LocationPanel {
    std::string kind;
    std::array<std::string, 4> texts;
    std::array<bool, 4> modified{};
};

// What the face, size, insert-data type and format boxes show.
struct FormatBoxes {
    std::string faceText; // the face chosen in the list, empty when it is not in the list
    int faceIndex = -1;   // -1 no selection
    std::string sizeText; // points, "10" or "10.5"
    int insertType = 0;   // the type box's selection
    int formatIndex = -1; // the format box's selection, -1 none
    std::vector<std::string> formatLabels;
};

// The in-place text editor over the canvas.
struct InPlaceEditor {
    bool visible = false;
    sorvi::canvas::Rect rect; // canvas pixels
    sorvi::canvas::Font font;
    std::string text; // CP932, at most 99 bytes
    // The object it edits, taken when it opened, and whether the free-string
    // tool has just made it.
    int target = -1;
    bool newString = false;
    std::uint64_t openedAt = 0;
    LayoutRect repaint; // the object's repaint rectangle when it opened
};

// The enabled and checked items the window updates when it is idle.
struct DesignerIdleState {
    bool saveEnabled = false;     // the save command, button and pop-up item
    bool cutEnabled = false;      // cut in the menu, the pop-up and the button
    int currentTool = 0;          // the tool buttons and items checked
    std::int32_t zoomDivisor = 2; // the zoom item checked
    bool setDefaultFontEnabled = false;
    bool frontBackEnabled = false; // the front and back buttons
    std::int32_t alignment = 0;    // the alignment button down
    bool operator==(const DesignerIdleState&) const = default;
};

// A font size in 0.1 pt as the size box shows it: "10", "10.5".
std::string SizeText(std::int32_t size);

class DesignerController final : private DrawToolHost {
public:
    // The screen canvas measures texts; faceNames are the faces the screen
    // offers (the face box's list).
    DesignerController(DesignerUi& ui, sorvi::canvas::Canvas& screenCanvas, std::vector<std::string> faceNames);
    ~DesignerController();
    DesignerController(const DesignerController&) = delete;
    DesignerController& operator=(const DesignerController&) = delete;

    LayoutDocument& Document() override { return document_; }
    const LayoutDocument& Document() const { return document_; }

    // --- view
    // Zoom index 1 to 4 (100, 66, 50, 40 %): divisor 2 to 5, the size control
    // at the paper's far corner, the screen context, the rulers, scroll 0, 0
    // and the whole page repainted.
    void SetZoom(int index);
    // The zoom menu's items, Tag 0 to 3.
    void ZoomClick(int tag);
    void ResetDrawContext();
    // Shows a layout page (0 cover, 1 breakdown): deselects and repaints.
    void SetPage(int page);
    // The page box chose an item: that page, then the canvas has the focus.
    void PageTypeChange(int index);
    // Shows a paper type: deselects, moves the size control, repaints.
    void SetPaper(int paperType);
    void ShowPageZero();

    int ZoomIndex() const { return zoomIndex_; }
    std::int32_t Divisor() const override { return divisor_; }
    const LayoutDrawContext& Screen() const override { return screen_; }
    // Where the empty panel sits that makes the scroll range cover the page.
    sorvi::canvas::Point SizeControlPosition() const { return sizeControl_; }
    const RulerData& Rulers() const { return rulers_; }
    // The ruler marks at the mouse (canvas pixels), -1 none.
    sorvi::canvas::Point RulerMarks() const { return rulerMarks_; }
    int PageIndex() const { return document_.currentPage; }
    int ShownPaper() const { return shownPaper_; }
    // The canvas's scroll position and the scroll box's client size.
    void SetScrollPosition(sorvi::canvas::Point scroll) { scroll_ = scroll; }
    sorvi::canvas::Point ScrollPosition() const override { return scroll_; }
    void SetClientSize(std::int32_t width, std::int32_t height);

    // Canvas regions to paint again (taken, so each is handed out once).
    std::vector<sorvi::canvas::Rect> TakeInvalidated();
    // Paints a region of the canvas: the page, then the rubber shape of a
    // drag under way.
    void Paint(sorvi::canvas::Canvas& canvas, const sorvi::canvas::Rect& region);

    // --- hit test and selection
    // The object at a point (0.1 mm) of the current page, -1 none.
    int ObjectAt(std::int32_t x, std::int32_t y);
    // Selects an object (-1 deselects); whether one is selected now.
    bool SelectObject(int id);
    void ShowHandles(int id);
    // The location panel, with the mouse point (0.1 mm) when nothing is
    // selected.
    void ShowLocation(std::optional<sorvi::canvas::Point> mouse = std::nullopt);
    // Applies the modified location edits to the selection.
    void ApplyLocation();
    void RepaintSelected();
    void FocusCanvas() { focus_ = DesignerFocus::Canvas; }
    // The window reports where the keyboard went.
    void SetFocus(DesignerFocus focus) { focus_ = focus; }
    // A tool button or item (0 to 6).
    void SelectTool(int tool);
    // A combo box closed its list with the item chosen (-1 none).
    enum class Combo { Face, Size, InsertType, Format, Page };
    void ComboBoxExit(Combo combo, int chosen);
    // The user typed into a location edit.
    void SetLocationText(LocationField field, std::string text);
    void EditObjectLocationKeyPress(LocationField field, char key);

    int Selected() const { return document_.selected; }
    const HandleState& Handles() const { return handles_; }
    const LocationPanel& Location() const { return location_; }
    const FormatBoxes& Boxes() const { return boxes_; }
    DesignerPopup Popup() const { return popup_; }
    DesignerCursor Cursor() const { return cursor_; }
    DesignerFocus Focus() const { return focus_; }
    int CurrentTool() const { return currentTool_; }
    bool SelectMode() const { return selectMode_; }
    bool IsDragging() const { return dragging_; }
    int MoveCount() const { return moveCount_; }
    int HandleCode() const { return handleCode_; }
    const std::vector<std::string>& FaceNames() const { return faceNames_; }
    const Array<TDrawTool*>& Tools() const { return tools_; }
    // The tool whose drag is under way (its rubber shape is painted), null
    // none.
    const TDrawTool* ActiveTool() const { return activeTool_; }

    // --- mouse and keys (canvas pixels)
    void CanvasMouseDown(MouseButton button, std::int32_t x, std::int32_t y);
    void CanvasMouseMove(std::int32_t x, std::int32_t y);
    void CanvasMouseUp(std::int32_t x, std::int32_t y);
    void CanvasDblClick();
    // A handle (code 0 to 7) pressed, moved and released; the point in canvas
    // pixels.
    void ShapeHandleMouseDown(int code, std::int32_t x, std::int32_t y);
    void ShapeHandleMouseMove(std::int32_t x, std::int32_t y);
    void ShapeHandleMouseUp(std::int32_t x, std::int32_t y);
    void MainFormKeyDown(int key);

    // --- in-place editor
    const InPlaceEditor& Editor() const { return editor_; }
    // The editor's text as typed; a text longer than 99 bytes is cut there,
    // never inside a double-byte character. False when it was cut.
    bool EditorTextChanged(std::string_view text);
    // A key in the editor: Enter commits it.
    void EditKeyPress(char key);
    // Commits an open editor to the object it opened on: done before the
    // selection, page or tool changes, before saving, printing and closing.
    void CommitEditor();

    // --- commands
    // Cut (also the Delete key): the selection leaves the layout.
    void EditCutClick();
    // Inserts a picture chosen by the user; true when one was inserted.
    bool EditReadBitmapClick();
    // Opens a layout file (an empty layout when it cannot be read) and shows
    // its page 0.
    bool LoadLayoutFile(const std::filesystem::path& path);
    // Commits the editor and writes the layout.
    bool SaveLayoutFile(const std::filesystem::path& path);

    // --- files
    // The window's caption: "Sorvi見積書ﾚｲｱｳﾄ [<title>]", the title being the
    // file's name without its last extension, or "[新規レイアウト]".
    std::string Caption() const;
    // Asks whether to save a modified layout; whether the caller may go on
    // (Cancel, or a save that failed or was cancelled, stops it).
    bool SaveQuestion();
    // Saves under the file name, or through the save dialog when forced,
    // the layout is new or its file was read only in part; whether it was
    // saved. A failed write says so and
    // leaves the file name and the modified flag as they were.
    bool SaveAs(bool forceDialog);
    void FileNewClick();
    void FileOpenClick();
    // "上書き保存": only a modified layout is saved.
    void FileSaveClick();
    void FileSaveAsClick();
    void FileExitClick();
    // The checks the open and save dialogs run on the name chosen (the
    // extension ".qzLay" added to a name without one): the open dialog
    // closes on an existing file, the save dialog on a new one or an
    // overwrite the user confirmed.
    bool OpenDialog1CanClose(std::filesystem::path& name);
    bool SaveDialog1CanClose(std::filesystem::path& name);
    // Files dropped on the window: the first one opens (any extension) after
    // the save question.
    void DropFiles(const std::vector<std::filesystem::path>& files);
    // Opens a layout and says so when it could not, or only in part; whether
    // it was opened.
    bool OpenLayoutFile(const std::filesystem::path& path);
    // The program's argument: an existing file, folder or device is opened
    // (with the warning when it is not a layout); a missing path or none
    // leaves the new layout, without a name.
    void OpenAtStart(const std::optional<std::filesystem::path>& argument);
    // The window is asked to close: the save question; true lets it close
    // (the help windows are closed then).
    bool FormCloseQuery();

    // --- format commands of the toolbars, menus and boxes
    // Alignment 0 left, 1 centre, 2 right.
    void TextAleinClick(int tag);
    void FontBoldClick();
    void FontItalicClick();
    void FontUnderlineClick();
    void FontSizeUpClick();
    void FontSizeDownClick();
    // The face and size boxes were left with this text.
    void FontNameChange(std::string_view face);
    void FontSizeChange(std::string_view text);
    // The insert-data type box (index = type) and format box chose an item.
    void InsertDataTypeChange(int type);
    void InsertDataType2Change(int format);

    // --- colours, lines and font: the selection, else the default of new
    // objects (a default change neither repaints nor modifies)
    void SetLineColorClick();
    void FontColorClick();
    void SetPaintColorClick();
    // The width dialog offers 0 to 4: an object of a wider index shows 4.
    void SetLineWidthClick();
    void SetLineStyleClick();
    // The font dialog, on a selected text object only.
    void SetFontClick();
    // Tag 0 brings the selection to the front, 1 sends it to the back.
    void SetFigureFBClick(int tag);

    // --- the tools menu's bulk commands and the paper settings
    // The insert-data fields of the selection's row-field type lined up
    // from a start point at an interval.
    void ToolInsertDataAutoArrangeClick();
    // The horizontal lines about as long as the selected one lined up.
    void ToolLineAutoArrangeClick();
    // Every object of the page moved by a distance, after a question.
    void ToolMoveAllDataClick();
    // The paper type, margins and sheet titles of the header.
    void SetPaperClick();

    // --- printing and the version
    // Prints the pages chosen in the print dialog on the window's printer.
    void FilePrintClick();
    void AboutClick();

    // The state of the idle update.
    DesignerIdleState Idle() const;

private:
    // DrawToolHost
    void SetRepaint(const LayoutRect& pixels) override;
    void GrowRepaint(const LayoutRect& pixels) override;
    void Invalidate(const LayoutRect& pixels) override;
    void OpenNewStringEditor(int id) override;
    DesignerUi& Ui() override { return ui_; }

    sorvi::canvas::Point ToTenths(std::int32_t x, std::int32_t y) const;
    void ChangeTool(int tool);
    void ShowInsertBoxes(int type, int format);
    void MoveSizeControl();
    void InvalidatePage();
    void RepaintPending();
    // The end of a drag of the selection: it takes the tool's rectangle,
    // normalised.
    void TakeToolRectangle(TDrawTool& tool);
    TDrawTool* ToolOfKind(const EstimFormData& object) const;
    // The selection when it carries text, else null.
    EstimFormData* SelectedText();
    // A font attribute of the selection changed: the old place repainted,
    // the object fitted to its text, the union of old and new repainted,
    // and the layout modified.
    void RefitSelected(const LayoutRect& oldRepaint);
    void FlagToggle(std::int32_t EstimFormData::*flag, std::int32_t LayoutDefaults::*fallback);
    void ChangeFontSize(bool up);
    // The layout was replaced (opened or new): page 0 shown and repainted.
    void ShowNewLayout();
    // An attribute command changed the selection: repaint and modified.
    void AttributeChanged();
    // Asks for a colour starting from target and stores it there; a colour
    // of the selected object also repaints it and marks the layout modified.
    void ChooseColourInto(std::int32_t& target, bool ofSelected);
    // The live objects of the current page, by id.
    std::vector<int> PageObjects() const;

    DesignerUi& ui_;
    sorvi::canvas::Canvas& screenCanvas_;
    std::vector<std::string> faceNames_;
    LayoutDocument document_;
    LayoutDrawContext screen_;

    int zoomIndex_ = 1;
    std::int32_t divisor_ = 2;
    int shownPaper_ = -1;
    sorvi::canvas::Point sizeControl_;
    RulerData rulers_;
    sorvi::canvas::Point scroll_;
    sorvi::canvas::Point client_;
    sorvi::canvas::Point rulerMarks_{-1, -1};
    std::vector<sorvi::canvas::Rect> invalidated_;

    std::array<std::unique_ptr<TDrawTool>, kToolCount> toolObjects_;
    Array<TDrawTool*> tools_;
    int currentTool_ = kSelectTool;
    TDrawTool* dragTool_ = nullptr;   // the tool of the selection's kind during its drag
    TDrawTool* activeTool_ = nullptr; // the tool whose drag is under way
    bool selectMode_ = true;
    bool dragging_ = false;
    int moveCount_ = 0;
    int handleCode_ = -1;
    LayoutRect repaint_;
    sorvi::canvas::Point lastMouseUp_;

    HandleState handles_;
    LocationPanel location_;
    FormatBoxes boxes_;
    DesignerPopup popup_ = DesignerPopup::NoSelect;
    DesignerCursor cursor_ = DesignerCursor::Default;
    DesignerFocus focus_ = DesignerFocus::Canvas;
    InPlaceEditor editor_;
};
