#pragma once
// The typed input cells of the estimate rows: the editable columns of the
// input screens. Each cell stands at a fixed column of a record's screen
// line, finds its columns in whatever row the grid binds it to (through
// pointers to members of KojiEstim_Tag, never through an address in some
// row), and knows how to draw and edit them.
//
// A cell that takes input only on some rows keeps a row-kind list. On a row
// whose kind is not in it (for a unit-price cell also on a row with
// children) the cell is blank, takes no value (AcceptsValue is 0, so the
// calculator writes nothing into the row) and, when the cursor stands on
// it, only waits for one of its exit keys.
//
// Names and units are typed with the input method open, item codes and the
// second name of an expense or labour-rate row with it closed; the line
// editor tells the window which.
#include "estimate/document/KojiEstimTag.h"
#include "estimate/masters/InpMasterMsg.h"
#include "screen/forms/InpStruct.h"
#include "screen/forms/InpStructCurrency.h"
#include "screen/forms/InpStructString.h"
#include "screen/forms/RecordBinding.h"

#include <string>

namespace sorvi::editor {

// The row kinds on which a cell is active.
struct RowKindList {
    int count = 0;
    int kinds[3] = {};

    constexpr bool Holds(int kind) const
    {
        for (int i = 0; i < count; ++i)
            if (kinds[i] == kind)
                return true;
        return false;
    }
};

// Item and expense rows: quantities, units and unit prices.
inline constexpr RowKindList kItemAndExpenseRows{2, {RowItem, RowExpense}};
// Discount rows: the amount cells of the budget and standard screens.
inline constexpr RowKindList kDiscountRows{1, {RowDiscount}};
// The cost-rate and adjust-rate cells at the top level and below it.
inline constexpr RowKindList kTopRateRows{2, {RowItem, RowTotal}};
inline constexpr RowKindList kLowerRateRows{1, {RowItem}};
// The submitted-amount cell at the top level and below it.
inline constexpr RowKindList kTopSubmittedRows{3, {RowItem, RowDiscount, RowTotal}};
inline constexpr RowKindList kLowerSubmittedRows{2, {RowItem, RowDiscount}};

// The text length of a x b in whole units, rounded half away from zero, as
// the product is printed without decimals (a minus sign counts). Formed
// from the fixed-point integers, never through floating point.
int WholeProductTextLength(sorvi::money::Amount a, sorvi::money::Amount b);

// The longest whole-unit product text of a quantity and its unit price that
// a cell takes; a longer one is refused.
inline constexpr int kMaxProductText = 10;

} // namespace sorvi::editor

// An item name (name) or second name (name2). The first name is drawn in
// the display width, the second only when it is not empty, so that an empty
// second name leaves the first visible over the whole name column. The
// caret of the next edit starts where the last one left it. On an expense
// or labour-rate row the second name is a rate or a labour-rate reference:
// typed without the input method, drawn grey when it is one and red when it
// is not; a labour-rate reference ("B" and a column number) names the row
// after its column.
class InpStructItemString : public InpStructString {
public:
    // width: bytes edited (a comment row always edits that many, even where
    // the screen's edge cuts the field); displayWidth: columns drawn (-1:
    // width).
    InpStructItemString(int column, int rowOffset, int width, const int* exitKeys, RecordText textField,
                        int displayWidth, bool secondName);

    void Bind() override;
    int Input(int row) override;
    void Display(int row) override;

    int caretMemory = 0; // where the next edit's caret starts
    bool secondName;
    int ime = 1; // 1: edited with the input method open

private:
    // The colour step of a second name on an expense row: true when the
    // colours were pushed.
    bool PushSecondNameColours();
    KojiEstim_Tag* row_ = nullptr;
    int editWidth_;
};

// An item code: letters and digits only, typed without the input method.
class InpStructItemCode : public InpStructString {
public:
    InpStructItemCode(int column, int rowOffset, int width, const int* exitKeys, RecordText textField);

    int Input(int row) override;
};

namespace sorvi::editor {

// The base of the amount cells: an amount of the bound row, blank and only
// waiting for an exit key on a row where the cell is not active.
class RowAmountCell : public InpStructCurrency {
public:
    void Bind() override;
    // Whether the cell is active on the bound row: a value given to an
    // inactive cell (the calculator's) is not written into the row.
    int AcceptsValue() override;
    // Inactive: Clear; else Show.
    void Display(int row) override;
    // Inactive: waits for an exit key; else Edit.
    int Input(int row) override;

    bool hasKinds; // false: active on every row
    RowKindList kinds;

protected:
    // kinds: null for every row.
    RowAmountCell(int column, int rowOffset, int width, int decimals, const int* exitKeys, RecordAmount valueField,
                  const char* prompt, int required, const RowKindList* kinds);

    // The bound row holds the value and its kind is in the list.
    virtual bool Active() const;
    // The base's drawing and edit of the amount.
    virtual void Show(int row) { InpStructCurrency::Display(row); }
    virtual int Edit(int row) { return InpStructCurrency::Input(row); }

    KojiEstim_Tag* row_ = nullptr;
};

} // namespace sorvi::editor

// A quantity, drawn with the quantity decimals. With a paired unit price a
// quantity of 10,000,000 or more, or one whose amount has more than ten
// whole-yen digits (a minus sign counts), is refused with a warning: the
// quantity becomes 0 and is edited again.
class InpStructNum : public sorvi::editor::RowAmountCell {
public:
    InpStructNum(int column, int rowOffset, int width, int decimals, const int* exitKeys, RecordAmount quantityField,
                 sorvi::editor::RowKindList kinds, RecordAmount pairedUnitPrice = {});

    void Bind() override;

    RecordAmount pairedField;
    sorvi::money::Amount* paired = nullptr;

private:
    void Show(int row) override;
    int Edit(int row) override;
};

// A unit price, drawn with the unit-price decimals; active only on a row
// without children (whose unit price is the result of its breakdown). With
// a paired quantity an amount of more than ten whole-yen digits is refused:
// the unit price becomes 0 and is edited again.
class InpStructTanka : public sorvi::editor::RowAmountCell {
public:
    InpStructTanka(int column, int rowOffset, int width, int decimals, const int* exitKeys, RecordAmount unitPriceField,
                   sorvi::editor::RowKindList kinds, RecordAmount pairedQuantity = {});

    void Bind() override;

    RecordAmount pairedField;
    sorvi::money::Amount* paired = nullptr;

private:
    bool Active() const override;
    void Show(int row) override;
    int Edit(int row) override;
};

// An amount in whole yen (the amount of a discount row, the submitted
// amount).
class InpStructDKingaku : public sorvi::editor::RowAmountCell {
public:
    InpStructDKingaku(int column, int rowOffset, int width, const int* exitKeys, RecordAmount amountField,
                      sorvi::editor::RowKindList kinds, const char* prompt, int required);
};

// A rate in percent, 7 columns with 2 decimals; a whole rate keeps its
// digits where a rate with decimals has its integer digits. Without a
// row-kind list it is active on every row.
class InpStructRitu : public sorvi::editor::RowAmountCell {
public:
    static constexpr int kWidth = 7;

    // kinds: null for every row.
    InpStructRitu(int column, int rowOffset, const int* exitKeys, RecordAmount rateField,
                  const sorvi::editor::RowKindList* kinds, const char* prompt, int required);

    void Clear(int row) override;
    int GetWidth() override { return kWidth; }
};

// One labour-rate amount of a row (歩掛): the amount of the labour-rate
// column labourColumn plus the screen's horizontal scroll position; blank
// for 0.
class InpStructBugakari : public sorvi::editor::RowAmountCell {
public:
    // scrollPosition: the screen's horizontal scroll of the labour-rate
    // columns; must outlive the cell.
    InpStructBugakari(int column, int rowOffset, int width, int decimals, const int* exitKeys, int labourColumn,
                      sorvi::editor::RowKindList kinds, const int& scrollPosition);

    int labourColumn;
    const int& scrollPosition;

protected:
    // Gives the row its labour-rate block before the amount is edited.
    int Edit(int row) override;

private:
    bool editing = false;           // binding for an edit: the row's block is taken
    sorvi::money::Amount shownZero; // what a row without a block shows
};

// A cost element typed as a unit price ("300": the element quantity is the
// row's budget quantity) or as quantity*price ("12.5*300"); the price is
// taken in whole yen. Drawn the same way: the whole-yen price alone when
// the element quantity equals the budget quantity, else both.
class InpStructNumTanka : public InpStruct {
public:
    static constexpr int kDisplayWidth = 9;
    static constexpr int kTextBytes = 32;

    // element: 0 material, 1 labour, 2 subcontract, 3 expenses.
    InpStructNumTanka(int column, int rowOffset, int width, const int* exitKeys, int element,
                      sorvi::editor::RowKindList kinds, const char* prompt, int required);

    void Bind() override;
    void DrawFrame() override {}
    void Clear(int row) override;
    int AcceptsValue() override;
    int GetWidth() override { return width; }
    int Input(int row) override;
    void Display(int row) override;
    int HasValue() override { return 1; }

    // The text the cell shows and edits (built before every draw and edit).
    const char* Text() const { return text_; }

    int width;
    int element;
    sorvi::editor::RowKindList kinds;
    const char* prompt;

private:
    bool Active() const;
    // Builds the text from the bound row.
    void BuildText();
    // Stores the edited text into the row.
    void StoreText();
    KojiEstim_Tag* row_ = nullptr;
    char text_[kTextBytes] = {};
};

// A row's unit (4 bytes, typed with the input method open) with the unit
// master's pick list on End; on a live row without a unit the list opens at
// once.
class InpStructTanni2 : public InpStructString {
public:
    static constexpr int kWidth = 4;

    InpStructTanni2(int column, int rowOffset, const int* exitKeys, RecordText unitField,
                    sorvi::editor::RowKindList kinds);

    void Bind() override;
    int AcceptsValue() override;
    int GetWidth() override { return kWidth; }
    int Input(int row) override;
    void Display(int row) override;

    sorvi::editor::RowKindList kinds;

private:
    bool Active() const;
    // The pick list at the cell: true when a unit was chosen.
    bool PickUnit(int line);
    KojiEstim_Tag* row_ = nullptr;
    InpMasterMsg prompt_;
    // The row whose list, opened at once, was left without a choice: the
    // next edit of that row does not open it again by itself.
    const void* declined_ = nullptr;
};

namespace sorvi::editor {

// The cell of a master code (the vendor, the Dorna work type): the code and
// the entry's name, read from one snapshot of the master; edited through the
// master's code input with its prompt and pick list.
class MasterCodeCell : public InpStruct {
public:
    static constexpr int kWidth = 21;

    void Bind() override;
    void DrawFrame() override {}
    void Clear(int row) override;
    int AcceptsValue() override;
    int GetWidth() override { return kWidth; }
    int Input(int row) override;
    void Display(int row) override;
    int HasValue() override;

    RecordText codeField;
    char* code = nullptr;
    RowKindList kinds;

protected:
    MasterCodeCell(int column, int rowOffset, const int* exitKeys, RecordText codeField, RowKindList kinds,
                   int required);

    // The entry's text of the code (the master's blank text for an unknown
    // or empty code).
    virtual std::string EntryText(const char* code) const = 0;
    // The entry index of the code; -1 when the master does not hold it.
    virtual int CodeIndex(const char* code) const = 0;
    // The master's code input over the bound code.
    virtual int EditCode(int line) = 0;

private:
    bool Active() const;
    KojiEstim_Tag* row_ = nullptr;
};

} // namespace sorvi::editor

// A vendor code (bunruiCode) with the vendor's name.
class InpStructBunrui : public sorvi::editor::MasterCodeCell {
public:
    InpStructBunrui(int column, int rowOffset, const int* exitKeys, RecordText codeField,
                    sorvi::editor::RowKindList kinds, int required);

private:
    std::string EntryText(const char* code) const override;
    int CodeIndex(const char* code) const override;
    int EditCode(int line) override;
};

// A Dorna work-type code (dnKoshuCode) with the work type's name.
class InpStructDnKoshu : public sorvi::editor::MasterCodeCell {
public:
    InpStructDnKoshu(int column, int rowOffset, const int* exitKeys, RecordText codeField,
                     sorvi::editor::RowKindList kinds, int required);

private:
    std::string EntryText(const char* code) const override;
    int CodeIndex(const char* code) const override;
    int EditCode(int line) override;
};
