/*
 * Decides, as each character is typed, whether a numeric field's text is refused, unfinished or
 * complete, and builds the message shown when the OK finds the text out of range. CheckNumberEntry
 * checks the byte limit, splits the text at its first point, checks the decimals and the digits,
 * and then sets the value against both bounds with CompareWith. CompareWith compares digit strings
 * instead of converting them, so a long run of digits cannot overflow. NumberInRange, the OK's
 * check, is CheckNumberEntry's Complete case.
 */
#include "shell/dialogs/NumberField.h"

#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"

#include <cstddef>

namespace sorvi::dialogs {

namespace {

// Where a well-formed text's value stands against a whole bound: below,
// equal (whole and without a fraction beyond zeros) or above.
int CompareWith(std::string_view whole, std::string_view fraction, long long bound)
{
    // Leading zeros go but one digit stays: "007" becomes "7" and "000" becomes "0", so the length
    // test below compares magnitudes.
    std::size_t start = 0;
    while (start + 1 < whole.size() && whole[start] == '0')
        ++start;
    whole.remove_prefix(start);
    const std::string boundText = std::to_string(bound);
    // With no leading zeros, more digits means a larger value: "1000" against bound 500 has 4
    // digits to 3, so it is above.
    if (whole.size() != boundText.size())
        return whole.size() < boundText.size() ? -1 : 1;
    if (whole != boundText)
        return whole < boundText ? -1 : 1;
    // Equal whole parts: a fraction "50" makes 5.50 above a bound of 5, while "00" or none makes
    // it equal.
    return fraction.find_first_not_of('0') == std::string_view::npos ? 0 : 1;
}

} // namespace

NumberEntry CheckNumberEntry(std::string_view text, const NumberField& field)
{
    if (field.maxBytes > 0 && text.size() > static_cast<std::size_t>(field.maxBytes))
        return NumberEntry::Refused;
    // A second point stays in the fraction and fails the digit check below.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // A point is refused where no decimals are allowed, and so is one decimal too many: "1.234"
    // with 2 decimals.
    if (point != std::string_view::npos &&
        (field.decimals <= 0 || fraction.size() > static_cast<std::size_t>(field.decimals)))
        return NumberEntry::Refused;
    for (std::string_view part : {whole, fraction})
        for (char c : part)
            if (c < '0' || c > '9')
                return NumberEntry::Refused;
    // "." alone is unfinished; an empty text is complete only when the field allows empty.
    if (whole.empty() && fraction.empty())
        return text.empty() && field.emptyAllowed ? NumberEntry::Complete : NumberEntry::Unfinished;
    // ".5" is compared with a whole part of "0".
    const std::string_view digits = whole.empty() ? std::string_view("0") : whole;
    // More typing only makes a number larger, so above the maximum is refused, while below the
    // minimum stays open: with minimum 5, "1" is unfinished because "15" may follow.
    if (CompareWith(digits, fraction, field.maximum) > 0)
        return NumberEntry::Refused;
    if (CompareWith(digits, fraction, field.minimum) < 0)
        return NumberEntry::Unfinished;
    return NumberEntry::Complete;
}

bool NumberInRange(std::string_view text, const NumberField& field)
{
    return CheckNumberEntry(text, field) == NumberEntry::Complete;
}

std::string NumberRangeMessage(std::string_view label, const NumberField& field)
{
    std::string message(label);
    message += "は"_sj;
    // A maximum of 9999999999 shows as "9,999,999,999".
    message += InsertThousands(std::to_string(field.minimum).c_str());
    message += "から"_sj;
    message += InsertThousands(std::to_string(field.maximum).c_str());
    message += "までの数で入力してください."_sj;
    return message;
}

} // namespace sorvi::dialogs
