#pragma once
// The screens that attach bookkeeping data to the rows of a level: the
// execution budget with each row's vendor (screen 5), the remark and the
// item code (screen 6), and the Dorna work type with the vendor, the data
// the transfer to Dorna carries (screen 7, shown only while the Dorna link
// is on). A vendor or work type set on a row with a breakdown can be passed
// down to the rows below it, a vendor also to the rows of the same item
// elsewhere in the estimate, each after a question; the codes are looked up
// in the current table of their master.
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"
#include "editor/screens/PriceScreens.h"
#include "editor/screens/ScreenSteps.h"

#include <initializer_list>
#include <span>

namespace sorvi::editor::screens {

// What screens 5, 6 and 7 share: one line per record, the frame in the
// screen's colour, the row number, and the passing on of a vendor or
// work-type code.
class LedgerScreen : public KojiEstimClass {
public:
    // The frame, the column titles, the level's lines and the totals.
    void DrawScreen() override;
    // The row number, or a blank one on a line without a row.
    void DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index) override;

protected:
    // nameWidth: the columns the name is drawn in (the second name 20
    // fewer).
    LedgerScreen(WinManager& screen, KojiEstimControlWindow& level, int screenId, int nameWidth);

    // The grid over the cells the descriptions ask for, ending on the editing
    // state's first key list or on its second (with Shift+F9).
    void MakeLedgerGrid(std::span<const CellSpec> specs, bool withShiftF9, const int* nextOnEnter,
                        const int* nextOnLeft, const int* nextOnRight);
    // The screen's colour, titles and captions; the rules between its
    // columns.
    virtual ScreenFrame Frame() const = 0;
    virtual void DrawRules() = 0;
    // The dotted rule where the second name begins, and solid rules at the
    // columns from the title line to the last data line.
    void DrawNameRules(std::initializer_list<int> columns);

    // The vendor just set on a row: on a row with children, when the master
    // holds the vendor, every live, not hidden row below it takes it if the
    // user agrees; then, when other rows of the same item exist, they take
    // it if the user agrees (not the rows below them).
    void PassVendorOn(int rowId);
    // The Dorna work type just set on a row: passed down as the vendor is,
    // but never to the rows of the same item.
    void PassWorkTypeOn(int rowId);

private:
    // Every live, not hidden row below the row gets the row's code, with a
    // busy message meanwhile; the level's view afterwards.
    void PassDown(int rowId, void (*copy)(KojiEstim_Tag& to, const KojiEstim_Tag& from));
};

} // namespace sorvi::editor::screens

// Screen 5: the execution budget and the vendor.
class inputMode5 final : public sorvi::editor::screens::LedgerScreen {
public:
    inputMode5(WinManager& screen, KojiEstimControlWindow& level);

    void DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index) override;
    void DrawTotalLine() override;
    int AfterEdit(int rowId, int cellIndex) override;

private:
    sorvi::editor::screens::ScreenFrame Frame() const override;
    void DrawRules() override;
    // The calculator offers the budget quantity and unit price.
    void CalculateIntoCell() override;
};

// Screen 6: the remark and the item code.
class inputMode6 final : public sorvi::editor::screens::LedgerScreen {
public:
    inputMode6(WinManager& screen, KojiEstimControlWindow& level);

    int AfterEdit(int rowId, int cellIndex) override;

private:
    sorvi::editor::screens::ScreenFrame Frame() const override;
    void DrawRules() override;
};

// Screen 7: the Dorna work type and the vendor.
class inputMode7 final : public sorvi::editor::screens::LedgerScreen {
public:
    inputMode7(WinManager& screen, KojiEstimControlWindow& level);

    int AfterEdit(int rowId, int cellIndex) override;

private:
    sorvi::editor::screens::ScreenFrame Frame() const override;
    void DrawRules() override;
};
