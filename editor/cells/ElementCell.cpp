// The cost-element cell: an element's unit price, or its quantity and unit
// price, in one text.
#include "editor/cells/EstimateCells.h"
#include "editor/cells/CellRecords.h"

#include "screen/WinManager.h"
#include "common/money/AmountText.h"
#include "common/text/NumberParse.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using sorvi::editor::KeyInList;

using sorvi::money::Amount;
using sorvi::screen::EditMode;

constexpr const char* kElementCharacters = "0123456789*.";

// The whole units of a fixed-point value, cut toward zero, as text.
std::string WholeUnits(Amount value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value.Raw() / Amount::kScale).ptr;
    return {digits, end};
}

// A price typed in whole yen: the number before any point; nothing is 0.
Amount WholePrice(std::string_view text)
{
    return sorvi::text::ParseLeadingAmount(text.substr(0, text.find('.')), 0, sorvi::text::Halves::AwayFromZero,
                                           sorvi::text::Exponent::No);
}

} // namespace

InpStructNumTanka::InpStructNumTanka(int column_, int rowOffset_, int width_, const int* exitKeys_, int element_,
                                     sorvi::editor::RowKindList kinds_, const char* prompt_, int required_)
    : InpStruct(column_, rowOffset_, exitKeys_, required_), width(width_), element(element_), kinds(kinds_),
      prompt(prompt_)
{
}

void InpStructNumTanka::Bind()
{
    row_ = static_cast<KojiEstim_Tag*>(record);
}

bool InpStructNumTanka::Active() const
{
    return row_ != nullptr && element >= 0 && element < 4 && kinds.Holds(row_->kind);
}

int InpStructNumTanka::AcceptsValue()
{
    Bind();
    return Active() ? 1 : 0;
}

void InpStructNumTanka::BuildText()
{
    Bind();
    std::string built;
    if (Active()) {
        const std::size_t e = static_cast<std::size_t>(element);
        // The price in whole yen from the 64-bit value: level sums go far
        // beyond what an int holds.
        built = WholeUnits(row_->ElementUnitPrice(e));
        if (row_->elementQuantity[e] != row_->budgetQuantity)
            built = std::string(FormatQuantity(row_->elementQuantity[e])) + "*" + built;
    }
    // At most 31 bytes: digits, a point, a sign and the "*" only.
    const std::size_t size = std::min(built.size(), sizeof text_ - 1);
    std::memcpy(text_, built.data(), size);
    text_[size] = '\0';
}

void InpStructNumTanka::StoreText()
{
    const std::string_view text(text_);
    const std::size_t e = static_cast<std::size_t>(element);
    const std::size_t star = text.find('*');
    std::string_view price = text;
    if (star != std::string_view::npos) {
        row_->elementQuantity[e] = sorvi::text::ParseLeadingAmount(
            text.substr(0, star), 0, sorvi::text::Halves::AwayFromZero, sorvi::text::Exponent::No);
        price = text.substr(star + 1);
    } else {
        row_->elementQuantity[e] = row_->budgetQuantity;
    }
    row_->SetElementUnitPrice(e, WholePrice(price));
}

void InpStructNumTanka::Clear(int row)
{
    screen->BlankField(column, row + rowOffset, kDisplayWidth);
}

void InpStructNumTanka::Display(int row)
{
    BuildText();
    screen->PutField(column, row + rowOffset, kDisplayWidth, text_);
}

int InpStructNumTanka::Input(int row)
{
    BuildText();
    if (!Active())
        return WaitKey(row);
    const int line = row + rowOffset;
    screen->FieldChanged = 0;
    screen->KeepCaret = 0;
    screen->TextChanged = 0;
    bool appended = false;
    for (;;) {
        screen->ShowPrompt(prompt);
        const int key = screen->EditLine(column, line, width, EditMode::Number, text_, kElementCharacters);
        if (key == '*') {
            // One "*" at most, and never beyond the edit width: the text
            // then always fits its buffer.
            const std::size_t length = std::strlen(text_);
            if (std::strchr(text_, '*') == nullptr && static_cast<int>(length) < width) {
                text_[length] = '*';
                text_[length + 1] = '\0';
                screen->Caret = static_cast<int>(length) + 1;
                appended = true;
                screen->PutField(column, line, width, text_);
            }
            continue;
        }
        if (!KeyInList(exitKeys, key))
            continue;
        // An unchanged text leaves the row as it was: a price with a
        // fraction stays whole only when the user retypes it.
        if (screen->TextChanged != 0 || appended) {
            StoreText();
            screen->FieldChanged = 1;
        }
        Display(row);
        return key;
    }
}
