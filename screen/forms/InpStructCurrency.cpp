/*
 * Shows and edits a record's fixed-point amount in a field of width columns. Display, Input and
 * HasValue each call Bind first, so a per-record field follows whichever record the input form
 * last set; a field with a non-zero id keeps the value its owner gave it. With padZeros or
 * padBlanks a whole amount is shown with a blank and filler after it, so its digits stand where a
 * decimal amount's integer digits do. Input moves the edit start left by the same amount.
 */
#include "screen/forms/InpStructCurrency.h"

#include "screen/WinManager.h"
#include "common/text/NumberText.h"

#include <string>

namespace {

std::string Formatted(sorvi::money::Amount amount, int width, int decimals)
{
    return FormatFixed(amount, width, decimals);
}

} // namespace

InpStructCurrency::InpStructCurrency(int column_, int rowOffset_, int width_, int decimals_, const int* exitKeys_,
                                     RecordAmount valueField_, const char* prompt_, int required_)
    : InpStruct(column_, rowOffset_, exitKeys_, required_), valueField(std::move(valueField_)), width(width_),
      decimals(decimals_), prompt(prompt_)
{
}

void InpStructCurrency::Bind()
{
    if (id == 0)
        value = valueField.In(record);
}

void InpStructCurrency::DrawFrame()
{
    DrawSunkenBox(width);
}

void InpStructCurrency::Clear(int row)
{
    screen->BlankField(column, row + rowOffset, width);
}

void InpStructCurrency::Display(int row)
{
    Bind();
    // A missing amount, or a zero one with blankWhenZero set, shows as blank cells.
    if (value == nullptr || (blankWhenZero != 0 && value->IsZero())) {
        Clear(row);
        return;
    }
    std::string text = Formatted(*value, width, decimals);
    if (padBlanks != 0 || padZeros != 0) {
        // The leading blanks of the right-aligned text are cut, so only the digits and the
        // appended filler count toward the width.
        text.erase(0, text.find_first_not_of(' '));
        if (text.find('.') == std::string::npos) {
            // A whole amount keeps its digits where a decimal amount has its
            // integer digits.
            text += ' ';
            text.append(static_cast<std::size_t>(decimals > 0 ? decimals : 0), padBlanks != 0 ? ' ' : '0');
        }
    }
    // A text longer than width starts that many columns left of column; e.g. width 6 and an
    // 8-character text start two columns left.
    const int overflow = static_cast<int>(text.size()) - width;
    const int start = overflow > 0 ? column - overflow : column;
    screen->PutField(start, row + rowOffset, width, text.c_str());
}

int InpStructCurrency::Input(int row)
{
    Bind();
    if (value == nullptr)
        return WaitKey(row);
    int start = column;
    int editWidth = width;
    // Formatting at width 0 shows whether the amount has a fraction. Only a whole amount with
    // padBlanks moves the edit start back by decimals + 1; e.g. column 2 and decimals 2 give -1,
    // which is clamped to 1 while editWidth shrinks by 2.
    if (padBlanks != 0 && Formatted(*value, 0, decimals).find('.') == std::string::npos) {
        // Typed digits stand where the whole amount's digits are shown.
        start -= decimals + 1;
        if (start < 1) {
            editWidth -= 1 - start;
            start = 1;
        }
    }
    const int key = screen->InputMoney(start, row + rowOffset, editWidth, decimals, exitKeys, value, prompt);
    // After a changed edit from a shifted start, the edited cells are blanked so that Display can
    // redraw the amount at its own place.
    if (start != column && screen->FieldChanged != 0)
        screen->BlankField(start, row + rowOffset, editWidth);
    Display(row);
    return key;
}

int InpStructCurrency::HasValue()
{
    Bind();
    return value != nullptr && !value->IsZero() ? 1 : 0;
}
