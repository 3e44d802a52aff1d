#pragma once
// What the designer's logic needs from a window: the picture chooser, the
// open and save dialogs of layouts, the clock of the in-place editor,
// closing the input method, dropping down the insert-data type box,
// activating and closing the window, the designer's own dialogs (colour,
// font, paint, line width and style, paper, the three bulk commands, the
// print dialog and the version) and its printer. Every dialog takes and
// returns plain values: CP932 texts, indexes and 0x00BBGGRR colours; none
// means cancelled. The Qt window implements it; tests script it.
// Message boxes and the hourglass go through the installed platform
// services instead.
#include "common/canvas/PrintDevice.h"
#include "platform/FileDialogs.h"

#include <array>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The check a layout dialog runs on the name chosen before it closes: true
// closes the dialog on that name; false keeps it open (the check has said
// why). The check may change the name (it adds the extension).
using LayoutNameCheck = std::function<bool(std::filesystem::path&)>;

// The paint dialog's values: the paint flag (0 hollow, 1 filled) and its
// colour.
struct PaintChoice {
    std::int32_t paint = 0;
    std::uint32_t colour = 0;
    bool operator==(const PaintChoice&) const = default;
};

// The font dialog's values; the size in 0.1 pt.
struct FontChoice {
    std::string face;
    std::int32_t size = 100;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint32_t colour = 0;
    bool operator==(const FontChoice&) const = default;
};

// The paper dialog: the paper type (0 B5横, 1 A4縦, 2 A4横), the two margins
// as their edits show them (millimetres) and the titles of the summary,
// summary detail, breakdown and unit-price breakdown sheets.
struct PaperChoice {
    int paperType = 0;
    std::string leftMargin;
    std::string topMargin;
    std::array<std::string, 4> titles;
    bool operator==(const PaperChoice&) const = default;
};

// The move-all dialog's two distances (millimetres, as typed).
struct MoveAllChoice {
    std::string x;
    std::string y;
    bool operator==(const MoveAllChoice&) const = default;
};

// The insert-data auto-arrange dialog: the names in the type box and the
// one chosen, the start point and interval (millimetres, as typed) and
// whether the font and format are unified.
struct ArrangeInsertChoice {
    std::vector<std::string> typeNames;
    int chosen = -1;
    std::string x;
    std::string y;
    std::string interval;
    bool unify = true;
    bool operator==(const ArrangeInsertChoice&) const = default;
};

// The line auto-arrange dialog (millimetres, as typed).
struct ArrangeLineChoice {
    std::string x;
    std::string y;
    std::string interval;
    std::string width;
    bool operator==(const ArrangeLineChoice&) const = default;
};

// The print dialog's pages: the bounds it offers, and the range chosen
// (every page, or from .. to).
struct PrintPagesChoice {
    int minPage = 1;
    int maxPage = 2;
    bool allPages = false;
    int fromPage = 1;
    int toPage = 1;
    bool operator==(const PrintPagesChoice&) const = default;
};

class DesignerUi {
public:
    virtual ~DesignerUi() = default;
    // The modal dialogs that name a layout to open or to save, each closing
    // only on a name its check accepts; the accepted name, none when
    // cancelled. The save dialog asks no overwrite question of its own: the
    // check asks it.
    virtual std::optional<std::filesystem::path> OpenLayout(const sorvi::platform::FileDialogRequest& request,
                                                            const LayoutNameCheck& check) = 0;
    virtual std::optional<std::filesystem::path> SaveLayout(const sorvi::platform::FileDialogRequest& request,
                                                            const LayoutNameCheck& check) = 0;
    // Brings the window to the front (a drop from another program).
    virtual void ActivateWindow() = 0;
    // Closes the window as its close button does (the close asks its
    // questions).
    virtual void CloseWindow() = 0;
    // Shows the modal dialog that picks a picture file; none when cancelled.
    virtual std::optional<std::filesystem::path> ChoosePicture(const sorvi::platform::FileDialogRequest& request) = 0;
    // Milliseconds of a steady clock.
    virtual std::uint64_t TickCount() = 0;
    // Closes the input method's composition on the canvas.
    virtual void CloseInputMethod() = 0;
    // Opens the list of the insert-data type box.
    virtual void DropDownInsertTypeBox() = 0;

    // The colour dialog with its custom colours, opened on a colour.
    virtual std::optional<std::uint32_t> ChooseColor(std::uint32_t colour) = 0;
    // The font dialog (face, size, bold, italic, underline, colour).
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& font) = 0;
    // The dialogs at the mouse cursor: paint, line width (0 to 4), line
    // style (0 to 4, -1 when no style is checked).
    virtual std::optional<PaintChoice> ChoosePaint(const PaintChoice& paint) = 0;
    virtual std::optional<int> ChooseLineWidth(int index) = 0;
    virtual std::optional<int> ChooseLineStyle(int index) = 0;
    // The paper dialog, centred.
    virtual std::optional<PaperChoice> EditPaper(const PaperChoice& paper) = 0;
    // The dialogs of the three bulk commands, at the mouse cursor.
    virtual std::optional<MoveAllChoice> EditMoveAll(const MoveAllChoice& move) = 0;
    virtual std::optional<ArrangeInsertChoice> EditArrangeInsert(const ArrangeInsertChoice& arrange) = 0;
    virtual std::optional<ArrangeLineChoice> EditArrangeLine(const ArrangeLineChoice& arrange) = 0;
    // The printer the designer prints on, and the print dialog over it
    // offering the pages; none when cancelled.
    virtual sorvi::canvas::PrintDevice& Printer() = 0;
    virtual std::optional<PrintPagesChoice> ChoosePrintPages(const PrintPagesChoice& pages) = 0;
    // The version dialog, centred.
    virtual void ShowVersion() = 0;
};

// Answers the picture chooser and the layout dialogs from queues (cancelled
// when a queue is empty; a layout dialog runs its check on each queued name
// in turn and closes on the first it accepts), keeps a clock the test sets,
// and records every call in order.
class ScriptedDesignerUi final : public DesignerUi {
public:
    enum class CallKind {
        ChoosePicture,
        TickCount,
        CloseInputMethod,
        DropDownInsertTypeBox,
        OpenLayout,
        SaveLayout,
        ActivateWindow,
        CloseWindow,
        ChooseColor,
        ChooseFont,
        ChoosePaint,
        ChooseLineWidth,
        ChooseLineStyle,
        EditPaper,
        EditMoveAll,
        EditArrangeInsert,
        EditArrangeLine,
        ChoosePrintPages,
        ShowVersion
    };
    struct Call {
        CallKind kind;
        sorvi::platform::FileDialogRequest request; // the dialogs only
    };

    std::optional<std::filesystem::path> OpenLayout(const sorvi::platform::FileDialogRequest& request,
                                                    const LayoutNameCheck& check) override;
    std::optional<std::filesystem::path> SaveLayout(const sorvi::platform::FileDialogRequest& request,
                                                    const LayoutNameCheck& check) override;
    void ActivateWindow() override;
    void CloseWindow() override;
    // The names typed into the next layout dialogs, in order.
    void QueueLayoutName(std::filesystem::path name) { names_.push_back(std::move(name)); }
    std::size_t QueuedLayoutNames() const { return names_.size(); }

    std::optional<std::filesystem::path> ChoosePicture(const sorvi::platform::FileDialogRequest& request) override;
    std::uint64_t TickCount() override;
    void CloseInputMethod() override;
    void DropDownInsertTypeBox() override;

    void QueuePicture(std::optional<std::filesystem::path> answer) { pictures_.push_back(std::move(answer)); }

    // The dialogs: each records what it was opened with (the last one of
    // its kind) and answers with the next queued answer, or cancels when
    // there is none. An answer function may change the values the dialog
    // was opened with, as a person does, or cancel.
    template <class T>
    using Answer = std::function<std::optional<T>(const T&)>;
    std::optional<std::uint32_t> ChooseColor(std::uint32_t colour) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& font) override;
    std::optional<PaintChoice> ChoosePaint(const PaintChoice& paint) override;
    std::optional<int> ChooseLineWidth(int index) override;
    std::optional<int> ChooseLineStyle(int index) override;
    std::optional<PaperChoice> EditPaper(const PaperChoice& paper) override;
    std::optional<MoveAllChoice> EditMoveAll(const MoveAllChoice& move) override;
    std::optional<ArrangeInsertChoice> EditArrangeInsert(const ArrangeInsertChoice& arrange) override;
    std::optional<ArrangeLineChoice> EditArrangeLine(const ArrangeLineChoice& arrange) override;
    sorvi::canvas::PrintDevice& Printer() override;
    std::optional<PrintPagesChoice> ChoosePrintPages(const PrintPagesChoice& pages) override;
    void ShowVersion() override;

    std::deque<Answer<std::uint32_t>> colors;
    std::deque<Answer<FontChoice>> fonts;
    std::deque<Answer<PaintChoice>> paints;
    std::deque<Answer<int>> widths;
    std::deque<Answer<int>> styles;
    std::deque<Answer<PaperChoice>> papers;
    std::deque<Answer<MoveAllChoice>> moves;
    std::deque<Answer<ArrangeInsertChoice>> insertArranges;
    std::deque<Answer<ArrangeLineChoice>> lineArranges;
    std::deque<Answer<PrintPagesChoice>> printPages;
    // What the dialogs were last opened with.
    std::optional<std::uint32_t> shownColor;
    std::optional<FontChoice> shownFont;
    std::optional<PaintChoice> shownPaint;
    std::optional<int> shownWidth;
    std::optional<int> shownStyle;
    std::optional<PaperChoice> shownPaper;
    std::optional<MoveAllChoice> shownMove;
    std::optional<ArrangeInsertChoice> shownInsertArrange;
    std::optional<ArrangeLineChoice> shownLineArrange;
    std::optional<PrintPagesChoice> shownPrintPages;
    // The printer the designer prints on; the tests set it before printing.
    sorvi::canvas::PrintDevice* printer = nullptr;
    void SetTime(std::uint64_t ms) { now_ = ms; }
    void Advance(std::uint64_t ms) { now_ += ms; }

    const std::vector<Call>& Calls() const { return calls_; }
    // How many calls of a kind were made.
    std::size_t Count(CallKind kind) const;

private:
    template <class T>
    std::optional<T> RunDialog(CallKind kind, std::deque<Answer<T>>& answers, std::optional<T>& shown, const T& value);
    std::optional<std::filesystem::path>
    RunLayoutDialog(CallKind kind, const sorvi::platform::FileDialogRequest& request, const LayoutNameCheck& check);

    std::deque<std::optional<std::filesystem::path>> pictures_;
    std::deque<std::filesystem::path> names_;
    std::uint64_t now_ = 0;
    std::vector<Call> calls_;
};
