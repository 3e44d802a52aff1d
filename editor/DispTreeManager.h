#pragma once
// The structure outline of one document window: the whole estimate as one
// list in tree order on the window's screen, from which the user jumps to a
// row, searches the first item names and restricts the estimate to one
// vendor. The editor commands run it on the window's document thread and
// jump to the row it returns; they read the vendor filter code and the
// close-request flag it leaves in the document.
//
// One list line: the row's level x 4 + 3 is its column; "|" (or "+" inside
// a cost-breakdown sheet) and the name cut to 28 bytes, the second name
// from byte 30 (the whole cut to 55 bytes), and from byte 58 the amount of
// the chosen set in 13 bytes with thousands separators (none for a
// comment row). The cursor line carries 「→」 at column 1.
#include "screen/WinManager.h"

#include <string>
#include <vector>

class DispFuncKeyManager;
class KojiEstim;

// The longest search text in bytes.
inline constexpr int kOutlineSearchTextMax = 40;

class DispTreeManager : public wmWrap {
public:
    // An outline over document, drawn on screen.
    DispTreeManager(WinManager& screen, KojiEstim* document);
    virtual ~DispTreeManager();
    DispTreeManager(const DispTreeManager&) = delete;
    DispTreeManager& operator=(const DispTreeManager&) = delete;

    // Runs the outline showing the amounts of amountKind (0 execution
    // budget, 1 standard estimate, 2 submitted estimate) from startRow (-1:
    // the first search hit, else the top): the row to jump to, or -1.
    virtual int Run(int amountKind, int startRow);
    // Asks for a search text and lists its hits (over a view rebuilt in
    // tree order when rebuild is set): false when the user cancelled.
    virtual bool AskSearchText(bool rebuild);

    // The view positions of the rows whose first name holds searchText,
    // starting on a character (a one-byte text never matches the second
    // byte of a double-byte character; letter case and full or half width
    // count), in view order; their count. currentHit stays within them.
    int FindHits();

    KojiEstim* document;
    int area[4] = {};       // left, top, right, bottom in cells (1-based)
    int areaPixels[4] = {}; // the same in pixels, for the mouse
    int amountKind = 0;     // 0 budget, 1 standard, 2 submitted
    const char* prompt;
    int listLines = 0;
    int listTop = 2;
    std::vector<int> hits; // view positions
    int currentHit = 0;
    char searchText[kOutlineSearchTextMax + 1] = {};
    char vendorCode[7] = {};
    int vendorLineShown = 0;
    int retotalPending = 0;

private:
    // One run of the outline: the list's top position and cursor line, what
    // is drawn of them, the labels and the result.
    struct OutlineRun {
        DispFuncKeyManager* keys = nullptr;
        int count = 0; // rows in the view
        int line = 0;
        int top = 0;
        int drawnLine = -1;
        int drawnTop = 0;
        int result = -1;
        bool setLabels = false; // the search keys' labels are to be set
        bool leave = false;
    };
    // The steps of Run: the function keys, view, title, position and vendor
    // line set up; the list, marker, labels and search text drawn; a key
    // that moves in the list; any other key or command.
    OutlineRun BeginRun(int amountKind, int startRow);
    void DrawRun(OutlineRun& run);
    bool MoveInList(OutlineRun& run, int key);
    void HandleRunKey(OutlineRun& run, int key, int command);
    // The search keys: to the hit currentHit, to the next hit, a new search.
    void ShowHit(OutlineRun& run);
    void NextHit(OutlineRun& run);
    void NewSearch(OutlineRun& run);
    // F5: the vendor totals; F9: the amount set shown.
    void AggregateVendor(OutlineRun& run);
    void ChooseAmountKind(OutlineRun& run);
    void RedrawVendorLine();
    void ResetGeometry();
    void DrawTitle();
    void ShowPrompt();
    void DrawLine(int line, int position);
    void MoveMarker(int line, int oldLine);
    void DrawVendorLine(int id);
    void ShowSearchText();
    void CentreOn(int position, int& top, int& line) const;
    bool SelectVendor();
    void Retotal();
    int RowCount() const;

    std::string shownSearch_; // the search text last written on row 1
    bool searchShown_ = false;
};

// Asks the main window for a text (the search request with title and the buffer of
// maximum bytes) and waits for the answer: 1 when a text was given, 0 when
// the dialog was cancelled.
int RequestMainWindow(WinManager& screen, const char* title, char* buffer, int maximum);
