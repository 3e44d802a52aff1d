#pragma once
// The editing state of one estimate window: what every level window, input
// screen and grid of the window shares (the document, the stack of open
// levels, the unwind and restart flags, the screen-switch request, the
// selection, the click rectangles of the frame, the accepted key lists and
// the function-key labels). Each of them keeps an INPESTIMBASE view of it.
// Everything here is touched by the window's document thread only.
#include "common/containers/IndexIterator.h"
#include "common/containers/List.h"
#include "screen/ScreenHost.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class KojiEstim;
class KojiEstimControlWindow;
class KojiEstimClass;
class SelectItemManager; // the item-master picker
class DispTreeManager;   // the structure outline
class WinManager;
namespace sorvi::commands {
class ExchangeMailbox;
}

namespace sorvi::editor {

// A rectangle of the frame that a mouse click is tested against, in pixels;
// all 0 while none is drawn.
using ClickRect = sorvi::screen::PixelRect;

// Whether the pixel lies in the rectangle, edges included.
inline bool Contains(const ClickRect& r, int x, int y)
{
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// The cells from column first to column last of a 1-based screen line, in
// pixels of a screen with the given cell width and row height.
ClickRect CellRect(int first, int last, int line, int charWidth, int lineHeight);

// The keys every input cell accepts (ending with -1), the same with
// Shift+F9 for the screens that use it, and each without F2 to F4 for the
// top level, where there is no level above and no neighbouring breakdown.
extern const int kInputKeys[];
extern const int kInputKeysWithShiftF9[];
extern const int kTopInputKeys[];
extern const int kTopInputKeysWithShiftF9[];
// The cells asked for first: none.
extern const int kEnterFirstNone[];
// The labels of F1 to F10 and of Shift+F1 to Shift+F10.
extern const char* const kFuncLabels[10];
extern const char* const kShiftFuncLabels[10];

// Makes the input screen of a screen id for a level.
using ScreenMaker = std::function<std::unique_ptr<KojiEstimClass>(WinManager&, KojiEstimControlWindow&, int screenId)>;

} // namespace sorvi::editor

struct INPESTIM_STATICOFINSTANSE {
    // The state of a window whose document is document; the decimals come
    // from the current settings record.
    explicit INPESTIM_STATICOFINSTANSE(KojiEstim* document);
    INPESTIM_STATICOFINSTANSE(const INPESTIM_STATICOFINSTANSE&) = delete;
    INPESTIM_STATICOFINSTANSE& operator=(const INPESTIM_STATICOFINSTANSE&) = delete;

    int rangeActive = 0;              // a range of rows is selected with the mouse
    int frameRedraw = 1;              // the next frame drawing also draws the outer boxes and totals captions
    std::array<int, 8> elementLine{}; // per screen id: the element-line choice of the element screen
    int depth = -1;                   // depth of the innermost open level
    int modifiedMark = 0;             // the 「更新」 mark
    int leaveAll = 0;                 // every key loop returns -1 and every drawing does nothing
    int keepCursorMemory = 0;         // levels store their cursor in the document's per-depth memories
    KojiEstim* document;
    const int* keyList = sorvi::editor::kInputKeys;
    const int* keyListWithShiftF9 = sorvi::editor::kInputKeysWithShiftF9;
    const int* enterFirst = sorvi::editor::kEnterFirstNone;
    const char* const* funcLabels = sorvi::editor::kFuncLabels;
    const char* const* shiftFuncLabels = sorvi::editor::kShiftFuncLabels;
    TIndexIterator selection{30000}; // the rows a row operation works on
    SelectItemManager* itemPicker = nullptr;
    DispTreeManager* outline = nullptr;
    sorvi::editor::ClickRect budgetCaption;          // the execution budget total's caption
    sorvi::editor::ClickRect standardCaption;        // the standard estimate total's caption
    sorvi::editor::ClickRect submittedCaption;       // the submitted estimate total's caption
    sorvi::editor::ClickRect breakdownQuantityField; // on a cost-breakdown level
    int quantityDecimals = 0;
    int unitPriceDecimals = 0;
    int switchRequested = 0; // the running key loop returns requestedScreen
    int requestedScreen = 0;
    int pickerOpen = 0; // this window has the item-master picker open
    sorvi::editor::ClickRect priorityCaption;
    int labourColumnOffset = 0;               // horizontal scroll of the labour-productivity screen
    Stack<KojiEstimControlWindow*> levels{8}; // the open levels, outermost first
    // The window's BCS.CSV requests, queued with their commands; null when
    // the levels run without a window.
    sorvi::commands::ExchangeMailbox* exchanges = nullptr;
    // Set to 1 while a command runs, beside the document's commandsAllowed,
    // for the window to read without the document; null without a window.
    std::atomic<int>* commandRunning = nullptr;

    // Makes the screens the levels show; by default every id shows the
    // plain screen (frame and titles, no cells) until its screen exists.
    sorvi::editor::ScreenMaker makeScreen;
};

// The view that every part of a window keeps of its editing state.
class INPESTIMBASE {
public:
    explicit INPESTIMBASE(INPESTIM_STATICOFINSTANSE& editingState) : state(editingState) {}

    INPESTIM_STATICOFINSTANSE& state;
};
