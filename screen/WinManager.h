#pragma once
// The character-cell screen of one document window.
//
// The document routine of the window runs on its own thread and talks to the
// user only through this object: it writes Shift-JIS text into cells with
// palette colours, draws lines and boxes in pixels, saves and restores
// pop-up areas, shows a message line and a caret, and asks the window for
// what must happen on the user-interface thread. Every drawing goes onto the
// surface's back buffer and, unless drawing is deferred, onto the window at
// once. Cell coordinates are 1-based (column, row) unless a name says 0-based
// or pixels.
//
// The user-interface thread touches only KeyRing (under ScreenMutex),
// CommandX / CommandY, Ready, PickListOpen and FuncKeyDirty (atomics) and
// FuncBar (under its own mutex), and answers the requests this screen sends
// through its host.
#include "common/containers/List.h"
#include "common/containers/Queue.h"
#include "common/containers/StringRing.h"
#include "common/money/Amount.h"
#include "screen/FuncKeyBar.h"
#include "screen/GetKey.h"
#include "screen/InputWaitPoint.h"
#include "screen/KeyRecordRing.h"
#include "screen/LineBuffer.h"
#include "screen/PickListParts.h"
#include "screen/PopupMenuItem.h"
#include "screen/ScreenHost.h"
#include "screen/ScreenRecords.h"
#include "screen/ScreenSurface.h"
#include "screen/WakeSemaphore.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TAppForm;           // the document window
class DispFuncKeyManager; // a function-key set
class PrinterManager;     // the print job engine

// Screens made so far in this process (never decreased); screen n names its
// mutex and semaphore with n in three digits.
extern std::atomic<int> ScreenCount;

class WinManager {
public:
    // Line spacing added to the font height; the document window passes 4.
    static constexpr int DefaultLineSpace = 4;

    WinManager(TAppForm* form, sorvi::screen::ScreenSurface& surface, sorvi::screen::ScreenHost& host, int columns,
               int rows, int fontSize, int lineSpace = DefaultLineSpace);
    ~WinManager();
    WinManager(const WinManager&) = delete;
    WinManager& operator=(const WinManager&) = delete;

    // ---- Text output ----------------------------------------------------
    // Writes the bytes of text into consecutive cells from (column, row) with
    // ForeColor and BackColor, cut at the last column; queues the changed run
    // and flushes. Unchanged cells (same byte, same colours) draw nothing,
    // unless their pixels were painted over since they were last drawn (see
    // CellPaint).
    void PutText(int column, int row, const char* text);
    // text formatted with "%*s": a negative width pads on the right.
    void PutField(int column, int row, int width, const char* text);
    // value right-aligned in width; a longer text starts further left.
    void PutNumber(int column, int row, int width, int value);
    // value with the decimals (an all-zero fraction dropped with its point),
    // right-aligned in width; a longer text starts further left.
    void PutDecimal(int column, int row, int width, int decimals, double value);
    // width blanks (at most 190).
    void BlankField(int column, int row, int width);
    // Blanks the row from column to the last column.
    void ClearToEnd(int column, int row);
    // Draws every queued run; 0 when none was queued, else 1.
    int Flush();
    // While a TextHold lives, the text writers above queue their runs
    // instead of drawing each at once; the runs are drawn in one pass when
    // the last hold ends, the queue is full, or before anything else is
    // drawn (a shape, a filled box, a blanking, a copy to the window, the
    // wait for a key). Each run is drawn from what its cells hold then, so
    // the window ends up showing the same pixels as with a flush per write.
    class TextHold {
    public:
        explicit TextHold(WinManager& screen) : screen_(screen) { ++screen_.TextHolds; }
        ~TextHold()
        {
            if (--screen_.TextHolds == 0)
                screen_.Flush();
        }
        TextHold(const TextHold&) = delete;
        TextHold& operator=(const TextHold&) = delete;

    private:
        WinManager& screen_;
    };
    // Fills the back buffer with the screen colour, forgets the lines, blanks
    // every cell with attributes (0, 0) and refills the background map.
    void ClearScreen();
    // Blanks the cells of columns x1..x2 and rows y1..y2 with attributes
    // (0, 0) after a flush and gives them the screen colour in the background
    // map; nothing is drawn now. Before the next key wait the pixels of the
    // cleared cells that no text and no filled box has covered since are
    // blanked in the screen colour (see RefreshLines), so that nothing drawn
    // before stays on the window. Cells outside the screen are never touched.
    void ClearArea(int x1, int y1, int x2, int y2);
    // ClearArea of the whole screen.
    void ClearBuffers();
    // Address of the character byte / the attribute pair of a 0-based cell;
    // null outside the screen.
    char* CellText(int column0, int row0);
    unsigned char* CellAttr(int column0, int row0);

    // ---- Colours --------------------------------------------------------
    void SetColors(int fore, int back); // back -1: the cell's background-map colour
    int GetForeColor() const;
    void PushColors();
    void PopColors(); // nothing on an empty stack

    // ---- Message line and message boxes ---------------------------------
    void ShowBusyMessage(const char* text);
    void ShowMessage(const char* text);
    // A text holding 「さい」 as it is, any other followed by 「してください.」.
    void ShowPrompt(const char* text);
    void ClearMessage();
    bool AskYesNo(const char* text, const char* caption);
    void Warn(const char* text, const char* caption);
    void ShowError(const char* text, const char* caption);

    // ---- Cursor and caret -----------------------------------------------
    void MoveCursor(int column, int row);
    void ShowCursor(int on);
    void GetCursor(int& column, int& row) const;

    // ---- Requests to the window -----------------------------------------
    void PostToForm(int message, std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t SendToForm(int message, std::uintptr_t wParam, std::intptr_t lParam);
    sorvi::screen::PixelRect GetClientRect();
    void CopyToWindow(int left, int top, int right, int bottom);
    int SetScrollBar(int a, int b, int range, int page);
    int SetScrollPos(int position);
    int SetScrollRange(int range, int position);
    int HideScrollBar();

    // ---- Shapes in pixels -----------------------------------------------
    // Flushes text, records the shape unless a pop-up area is saved, clears
    // LinesStale and draws it (a filled box that blanks cleared cells sets
    // LinesStale again); returns what the drawing returned.
    int DrawShape(int x1, int y1, int x2, int y2, int colour, int kind, int style);
    // Draws without recording: a line, a frame or a filled box (which also
    // colours the background map); 0 for an unknown kind.
    int PaintShape(int x1, int y1, int x2, int y2, int colour, int kind, int style);
    // A filled rectangle of the pixels [left, right) x [top, bottom); the
    // cells it touches are drawn again at their next write (see CoverCells).
    int FillBox(int left, int top, int right, int bottom, int colour);
    void ForgetLines();
    // Draws the recorded lines and frames again (filled boxes are not).
    void ReplayLines();
    // When no pop-up is saved: blanks the pixels of cleared cells still
    // waiting for it (ClearArea), then replays the lines when text or such
    // blanking went over them.
    void RefreshLines();

    // ---- Shapes in cells ------------------------------------------------
    int DrawBox(int x1, int y1, int x2, int y2, int colour, int style, int fill);
    int DrawHLine(int x1, int y, int x2, int colour, int style);
    int DrawVLine(int x, int y1, int y2, int colour, int style);
    int DrawColumnRule(int x, int y1, int y2, int colour, int style);
    int DrawBar(int x, int y, int length);
    int FillCells(int x, int y, int length, int colour);

    // ---- Pop-up areas ---------------------------------------------------
    // Saves the cells of the rectangle and one column to its right; returns
    // the index of the saved record.
    int SaveArea(const sorvi::screen::PopupRect& rect);
    // Restores the last saved area, or every one when all is non-zero.
    void RestoreArea(int all);
    // Places a pop-up of width x height content cells by the cursor, saves
    // the area under it and returns the content rectangle in rect; returns
    // the saved record's index.
    int PlacePopup(int width, int height, sorvi::screen::PopupRect& rect, int margin = 1);
    void DrawPopupFrame(const sorvi::screen::PopupRect& rect, int inset, int colour, int kind);
    void DrawPopupShadow(const sorvi::screen::PopupRect& rect, int offset, int colour);

    // ---- Line editor and key reading (LineEditor.cpp) ---------------------
    // Edits the text (the caller's buffer, at least width + 1 bytes) in the
    // field of width cells at (column, row) in the mode (see EditMode); waits
    // for input when none is queued and returns the first key it does not
    // handle itself as a ScreenKeyCode, or ScreenKeyCode::Command for a
    // command (id in Command, position in CommandX / CommandY). Column 0:
    // no field and no cursor; width 0: only reads a key, and a byte of the
    // extra set is returned as the key. With an extra set an edited field
    // takes only digits, a leading '-' and the bytes of the set. A refused
    // double-byte character is refused whole. Keys typed behind the one
    // returned stay for the next call.
    int EditLine(int column, int row, int width, sorvi::screen::EditMode mode, char* text, const char* extra);
    // Shows the message, then reads keys at (column, row) until one of the
    // keys (a list ending with -1) comes; returns it.
    int WaitKey(int column, int row, const int* keys, const char* message);
    // Shows the prompt and edits the text (mode 1 when ime is set, else 0)
    // until a key of the list comes; FieldChanged tells whether it changed.
    int InputText(int column, int row, int width, const int* keys, char* text, const char* prompt, int ime,
                  const char* extra);
    // Edits *value with the decimals until a key of the list comes and stores
    // the value kept to the decimals; "+", "-", "*" or "/" typed over a
    // value return at once with *value unchanged.
    int InputNumber(int column, int row, int width, int decimals, const int* keys, double* value, const char* prompt);
    // InputNumber of a fixed-point amount (value x 10000): the typed number
    // kept to the decimals and stored rounded to the nearest ten-thousandth,
    // both from its decimal digits (never through a double), halves away
    // from zero.
    int InputMoney(int column, int row, int width, int decimals, const int* keys, sorvi::money::Amount* amount,
                   const char* prompt);

    // ---- Function-key bar (FuncKeys.cpp) ----------------------------------
    // Saves the current set, when there is one, and makes a new current set
    // of the keys (ending with -1, copied) and labels (null or ten texts);
    // the bar is drawn at the next key wait. Returns the new set.
    DispFuncKeyManager* PushFuncKeys(const int* keys, const char* const* labels, const char* const* shiftLabels);
    // Deletes the current set and makes the last saved one current again,
    // drawing the bar; with no saved set nothing happens. Returns 1.
    int PopFuncKeys();
    // DispFuncKeyManager::Set on the current set; shown at the next redraw.
    void SetFuncKeys(const int* keys, const char* const* labels, const char* const* shiftLabels);
    // Replaces the current set's key list and draws the bar.
    void SetFuncKeyList(const int* keys);
    // Shows the current set on the bar (FuncBar) when it was changed or the
    // Shift state differs from the one it was drawn for: the shifted labels
    // while Shift is held (a set without them keeps the bar as it is), each
    // button enabled exactly when its key is in the set's list. Nothing
    // happens without a current set or while it is frozen.
    void DrawFuncKeys();
    // Asks the window to lay out its bar (posted). Returns 1.
    int LayoutFuncKeys();

    // ---- Pop-up menu and pick list (MenuSelect.cpp, PickList.cpp) ---------
    // Shows the count items under the title next to the cursor and returns
    // the index chosen with Enter, a click and Enter, or a hot letter (when
    // the first item's text reads like "1.xxx", the first character of each
    // item chooses it). start is the item marked first (below 0: the
    // first). Esc and a close request return -1, or count - 1 when
    // cancelLast is set. An item's callback, when it has one, decides
    // whether its choice is taken; a refusal keeps the menu open.
    int MenuSelect(const char* title, int count, const sorvi::screen::PopupMenuItem* items, int cancelLast, int start);
    // Shows the count values of the caller's array (values; the search may
    // refill it and the caller may let the pointer change) in a pop-up of
    // listWidth columns and 10 rows, each drawn by draw, with a search field
    // of searchWidth cells ending at the cursor that takes digits, '-' and
    // the bytes of extra. Returns 1 with the chosen value in PickValue, or 0
    // when cancelled. The list's position is remembered, keyed by the
    // address of the array, and restored when it is shown again.
    int PickList(const char* title, int* const& values, int count, const sorvi::screen::PickDraw& draw, int searchWidth,
                 const sorvi::screen::PickSearch& search, int listWidth, const char* extra);

    // ---- Fields -----------------------------------------------------------
    int LineCount = 0;
    int PixelWidth = 0;
    int PixelHeight = 0;
    int FuncKeyRow = 0;
    int MapWidth = 0;
    int TextXLength = 0;
    int TextYLength = 0;
    int CursorX = 0; // 0-based
    int CursorY = 0;
    int LineHeight = 0;
    int CharWidth = 0;
    int LineSpace = 0;
    int TextOffset = 0;
    int FontSize = 0;
    // Where a column rule stands from the boundary between columns x and
    // x + 1, in pixels: -1 is the last pixel column of column x. The screen
    // font's digits fill their cells but for about a pixel on either side,
    // so that outermost pixel column holds at most the antialiased fringe
    // of a stroke; a rule further in covers a digit's stroke (150000 with
    // its thousands rule would read 15(000).
    int RuleOffset = -1;
    int MessageLine = 0;
    int ScreenWord = 0;
    unsigned char RepaintPending = 0;
    sorvi::screen::PixelRect RepaintRect{};
    unsigned char Deferred = 0;
    sorvi::screen::ScreenSurface* Surface; // back buffer, screen font and window
    Queue<DISPTEXTCASH> TextRuns{20};
    std::vector<char> CellChars;
    int AttrWidth = 2;
    std::vector<unsigned char> CellAttrs; // (foreground, background) per cell; 0xFF background = BackMap
    // Per cell, whether its pixels may differ from what its buffers hold:
    // CellPaintedOver when a filled box went over it or a restored pop-up
    // still shows there (its next write draws it even when its text and
    // colours are unchanged); CellCleared too when it was blanked in the
    // buffers only (its pixels are blanked before the next key wait unless
    // it is drawn before). 0 when the pixels show what the buffers hold.
    enum : unsigned char { CellPaintedOver = 1, CellCleared = 2 };
    std::vector<unsigned char> CellPaint;
    int ClearedCells = 0; // some cell is CellCleared
    int TextHolds = 0;    // TextHold objects alive (document thread only)
    int LineHeight2 = 0;
    int CaretOn = 0;
    int PickValue = 0;
    int FieldChanged = 0;
    int KeepCaret = 0;
    int TextChanged = 0;
    int InsertMode = 1;
    std::atomic<int> ModeWord{0}; // the editor's mode (the cursor direction); read by the main window's idle turn
    int ImeOn = 0;
    sorvi::screen::KeyRecordRing KeyRing{128}; // records guarded by ScreenMutex; its fill level is atomic
    // Records a read took from KeyRing but did not act on: those behind the
    // key that ended it. The next read starts with them, so that nothing
    // typed ahead is lost. Document thread only; at most a ring's worth.
    std::deque<GETKEY> TypedAhead;
    int Reading = 0;
    std::atomic<int> FuncKeyDirty{0}; // also set by the window when it has laid out the bar
    int ShiftDown = 0;
    int CtrlDown = 0;
    int AltDown = 0;
    int Command = 0;
    std::atomic<int> CommandX{0}; // also written by the window's mouse and scroll-bar handlers
    std::atomic<int> CommandY{0};
    int AreaSaved = 0;
    int WideEdit = 0;
    int WideDrawn = 0;
    int TabColumn = 0;
    int Caret = 0;
    int FuncKeyShift = -1;
    int EditFlag = 0;
    int LinesStale = 0;
    std::array<char, 256> EditScratch{};
    int ScreenChanged = 0;
    std::vector<unsigned char> BackMap;
    List<tagGHIST> LineHistory{200};
    Stack<TEXTCOLORDATA> ColourStack{10};
    int ForeColor = 0;
    int BackColor = 7;
    int ScreenColor = 7;
    std::unique_ptr<DispFuncKeyManager> FuncKeys;
    std::vector<std::unique_ptr<DispFuncKeyManager>> FuncKeyStack; // the saved sets, the last on top
    sorvi::screen::FuncKeyBar FuncBar;                             // what the window's bar shows
    std::vector<HIDE_PARA> SavedAreas;                             // the last saved on top
    std::array<sorvi::screen::RememberedPickList, 20> PickLists{};
    int UserWords[4] = {0, 0, 0, 0};
    STRING_RIGNGBUFF StringSlots;
    std::atomic<int> Ready{0};
    // The line editor arrives here each time it is about to wait for input.
    sorvi::screen::InputWaitPoint InputWaits;
    // The document's mutex, lent by the document routine for its run (null
    // when none is lent): the line editor lets it go just before it waits
    // for input, before it arrives at InputWaits, and takes it again on
    // waking before it reads the keys. The user-interface thread may then
    // work on the document exactly while the thread waits. Document thread
    // only.
    std::mutex* LentDocumentMutex = nullptr;
    // Called by the line editor each time it is about to wait for input,
    // before it lets the lent mutex go (the end-to-end tests' screen dump).
    // Document thread only.
    std::function<void(WinManager&)> BeforeInputWait;
    // Called by the line editor each time input woke it, after it took the
    // lent mutex back (the end-to-end tests' log). Document thread only.
    std::function<void(WinManager&)> AfterInputWait;
    TAppForm* Form;
    // The process's print job engine, shared: a screen keeps the one it took
    // even when the process drops or replaces its own.
    std::shared_ptr<PrinterManager> PrintEngine;
    sorvi::screen::ScreenHost* Host; // the window and the main window
    int ScreenNumber = 0;            // n of "TammerMutex%03d"
    std::string MutexName;           // labels of the two primitives
    std::string SemaphoreName;
    std::timed_mutex ScreenMutex;
    sorvi::screen::WakeSemaphore ScreenSemaphore;
    std::atomic<int> PickListOpen{0};
    sorvi::screen::ScrollBarRequest ScrollRequest{};

private:
    bool InScreen(int column0, int row0) const
    {
        return column0 >= 0 && column0 < TextXLength && row0 >= 0 && row0 < TextYLength;
    }
    std::size_t CellIndex(int column0, int row0) const
    {
        return static_cast<std::size_t>(row0) * static_cast<std::size_t>(TextXLength) +
               static_cast<std::size_t>(column0);
    }
    bool ToWindow() const { return Deferred == 0; }
    std::string fieldScratch_; // PutField's padded text, kept for its room
    std::string flushScratch_; // the bytes of the run Flush draws, kept for their room
    // Flush, unless a TextHold keeps the runs queued.
    void FlushUnlessHeld()
    {
        if (TextHolds == 0)
            Flush();
    }
    // The 0-based columns [begin, end) of a row widened to whole characters:
    // a double-byte character cut by either end adds its other half.
    sorvi::screen::CellSpan WholeCharacters(int row0, sorvi::screen::CellSpan span) const;
    void WriteCells(int column, int row, std::string_view text);
    // Runs queued last on the row that lie within span are left undrawn:
    // the run of span, queued behind them, draws every one of their pixels
    // again from the same cells.
    void DropCoveredRuns(int row0, sorvi::screen::CellSpan span);
    // text right-aligned in width; a longer text starts further left.
    void PutRightAligned(int column, int row, int width, const char* text);
    // The edit of InputNumber and InputMoney: from a column below 1 the
    // field starts at column 1, shortened by as much (column and width come
    // back so); shows the prompt and edits text until a key of the list, or a
    // calculator key ("+", "-", "*", "/") typed over the number, comes and
    // returns it. text is then what the field holds.
    int EditNumber(int& column, int row, int& width, int decimals, const int* keys, const char* prompt,
                   std::string& text);
    void ShowMessageLine(std::string_view text);
    void BusyCursor(int on);
    int PaintPolyline(const sorvi::screen::PixelPoint* points, int count, int colour, int style);
    void UpdateBackMap(int x1, int y1, int x2, int y2, int colour);
    void ClearCells(int x1, int y1, int x2, int y2);
    // Marks the cells the pixel rectangle [left, right) x [top, bottom)
    // touches as painted over, once the cleared ones it covers only partly
    // are blanked.
    void CoverCells(int left, int top, int right, int bottom);
    // Blanks the whole pixel rectangles of the CellCleared cells among the
    // 0-based columns [begin, end) of a row in the screen colour and marks
    // them drawn; true when there was any.
    bool BlankClearedRun(int row0, int begin, int end);
    // Blanks the CellCleared cells of a 0-based column among the rows
    // [firstRow0, endRow0) as BlankClearedRun does, those of consecutive
    // rows in one rectangle; true when there was any.
    bool BlankClearedColumn(int column0, int firstRow0, int endRow0);
    // BlankClearedRun of every row, when some cell was cleared.
    bool BlankClearedCells();
};

// The base of every region of a screen: the screen and references to its
// geometry, editing state and colours by their names. Owns nothing; must not
// outlive its screen.
class wmWrap {
public:
    explicit wmWrap(WinManager& screen);
    wmWrap(const wmWrap&) = delete;
    wmWrap& operator=(const wmWrap&) = delete;

    WinManager* Screen;
    int& LineCount;
    int& PixelWidth;
    int& PixelHeight;
    int& FuncKeyRow;
    int& MapWidth;
    int& TextXLength;
    int& TextYLength;
    int& CursorX;
    int& CursorY;
    int& LineHeight;
    int& CharWidth;
    int& LineSpace;
    int& FontSize;
    int& MessageLine;
    int& ScreenWord;
    int& LineHeight2;
    int& CaretOn;
    int& PickValue;
    int& FieldChanged;
    int& KeepCaret;
    int& TextChanged;
    int& InsertMode;
    std::atomic<int>& ModeWord;
    int& ImeOn;
    int& AreaSaved;
    int& WideEdit;
    int& WideDrawn;
    int& TabColumn;
    int& Caret;
    int& FuncKeyShift;
    int& EditFlag;
    int& LinesStale;
    int& ScreenChanged;
    int& ForeColor;
    int& BackColor;
    int& ScreenColor;
    std::unique_ptr<DispFuncKeyManager>& FuncKeys;
    std::vector<std::unique_ptr<DispFuncKeyManager>>& FuncKeyStack;
    int& UserWord1;
    int& UserWord2;
    int& UserWord3;
    int& UserWord4;
    STRING_RIGNGBUFF& StringSlots;
};
