// The value formats of the estimate print's fields.
#include "common/money/AmountText.h"
#include "common/settings/GlobalInform.h"
#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"
#include "printing/estimprint/PrintEstimManager.h"

#include <algorithm>
#include <string_view>

using sorvi::money::Amount;
using sorvi::money::Wide;
using namespace sorvi::sjis_literal;

namespace {

// The Roman numeral characters Ⅰ to Ⅹ.
constexpr const char* kRoman[10] = {"Ⅰ"_sj, "Ⅱ"_sj, "Ⅲ"_sj, "Ⅳ"_sj, "Ⅴ"_sj, "Ⅵ"_sj, "Ⅶ"_sj, "Ⅷ"_sj, "Ⅸ"_sj, "Ⅹ"_sj};

// A number text split at its point: the sign, the integer digits and the
// fraction digits (none when the text has no point).
struct NumberParts {
    std::string sign;
    std::string integer;
    std::string fraction;
    bool hasFraction = false;
};

NumberParts Split(std::string_view text)
{
    NumberParts parts;
    const std::size_t first = text.find_first_not_of(' ');
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    if (!text.empty() && text.front() == '-') {
        parts.sign = "-";
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    parts.integer = std::string(text.substr(0, point));
    if (point != std::string_view::npos) {
        parts.fraction = std::string(text.substr(point + 1));
        parts.hasFraction = true;
    }
    return parts;
}

// The digits with ',' every three from the right.
std::string Thousands(std::string_view digits)
{
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// The integer part with its sign, separated or plain. The sign is kept
// apart from the digits so that a value between -1 and 0 keeps its minus.
std::string IntegerPart(const NumberParts& parts, bool separators)
{
    return parts.sign + (separators ? Thousands(parts.integer) : parts.integer);
}

// How a value without fraction digits is completed.
enum class Tail {
    None,       // nothing
    BlankPlusD, // d + 1 blanks
    PointZeros, // "." and d zeros; nothing when d is 0
    Zeros,      // d zeros
    Blanks,     // d blanks
};

// One shape of a quantity or unit price: separators, how a fraction
// follows (dropped, with its point, or its digits alone) and the tail of a
// value without fraction.
enum class Fraction { Dropped, WithPoint, DigitsOnly };

struct Shape {
    bool separators;
    Fraction fraction;
    Tail tail;
};

std::string Shaped(std::string_view formatted, int decimals, const Shape& shape)
{
    const NumberParts parts = Split(formatted);
    std::string out = IntegerPart(parts, shape.separators);
    if (shape.fraction == Fraction::Dropped)
        return out;
    if (parts.hasFraction) {
        if (shape.fraction == Fraction::WithPoint)
            out += '.';
        return out + parts.fraction;
    }
    const auto d = static_cast<std::size_t>(decimals);
    switch (shape.tail) {
    case Tail::None: break;
    case Tail::BlankPlusD: out.append(d + 1, ' '); break;
    case Tail::PointZeros:
        // With no decimals there is no point to show and no zero to add.
        if (d != 0)
            out += '.' + std::string(d, '0');
        break;
    case Tail::Zeros: out.append(d, '0'); break;
    case Tail::Blanks: out.append(d, ' '); break;
    }
    return out;
}

int Decimals(int stored)
{
    return std::clamp(stored, 0, 4);
}

// Every single-byte character in its double-byte form.
std::string FullWidth(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            static constexpr const char* kDigits[10] = {"０"_sj, "１"_sj, "２"_sj, "３"_sj, "４"_sj,
                                                        "５"_sj, "６"_sj, "７"_sj, "８"_sj, "９"_sj};
            out += kDigits[c - '0'];
            continue;
        }
        switch (c) {
        case ',': out += "，"_sj; break;
        case '-': out += "－"_sj; break;
        case '\\': out += "￥"_sj; break;
        case '.': out += "．"_sj; break;
        case ' ': out += "　"_sj; break;
        default: out += c; break;
        }
    }
    return out;
}

// The steps of a money text.
struct MoneyShape {
    bool separators;
    bool yen; // "\%s-": the yen sign (byte 0x5C) before, a minus sign after
    bool fullWidth;
};

constexpr MoneyShape kRowAmountShapes[6] = {
    {true, false, false}, {false, false, false}, {true, true, false},
    {true, false, true},  {false, false, true},  {true, true, true},
};
constexpr MoneyShape kHeaderMoneyShapes[6] = {
    {true, true, true},  {true, false, true},  {false, false, true},
    {true, true, false}, {true, false, false}, {false, false, false},
};

std::string MoneyText(Amount amount, const MoneyShape& shape)
{
    const NumberParts parts = Split(FormatFixed(amount, 0, 0));
    std::string out = IntegerPart(parts, shape.separators);
    if (shape.yen)
        out = "\\" + out + "-";
    return shape.fullWidth ? FullWidth(out) : out;
}

// n right-aligned in width ("%*d").
std::string Padded(int n, int width)
{
    std::string text = std::to_string(n);
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// Replaces the minus sign at pos (of the given spelling) by "△".
void MinusMark(std::string& text, std::size_t pos, std::string_view minus)
{
    if (text.compare(pos, minus.size(), minus) == 0)
        text.replace(pos, minus.size(), "△"_sj);
}

} // namespace

std::string PrintEstimManager::RowNumberText(int level, int n) const
{
    switch (options_.RowNumberStyle(level)) {
    case sorvi::estimprint::kLetterNumbers:
        if (n >= 1 && n <= 26)
            return std::string(1, static_cast<char>('A' + n - 1));
        if (n >= 27 && n <= 52)
            return std::string(1, static_cast<char>('a' + n - 27));
        return {};
    case sorvi::estimprint::kDecimalNumbers: return std::to_string(n);
    case sorvi::estimprint::kRomanNumbers:
        if (n >= 1 && n <= 10)
            return kRoman[n - 1];
        if (n >= 11 && n <= 99) {
            const int units = n % 10;
            return std::string(kRoman[n / 10 - 1]) + kRoman[units == 0 ? 9 : units - 1];
        }
        return {};
    default: return {};
    }
}

std::string PrintEstimManager::QuantityText(Amount quantity, int format)
{
    static constexpr Shape kShapes[6] = {
        {true, Fraction::WithPoint, Tail::BlankPlusD},  {false, Fraction::WithPoint, Tail::BlankPlusD},
        {false, Fraction::DigitsOnly, Tail::Blanks},    {true, Fraction::WithPoint, Tail::PointZeros},
        {false, Fraction::WithPoint, Tail::PointZeros}, {false, Fraction::DigitsOnly, Tail::Zeros},
    };
    if (format < 0 || format > 5)
        return {};
    const int d = Decimals(sorvi::settings::CurrentInform().quantityDecimals);
    return Shaped(FormatQuantity(quantity), d, kShapes[format]);
}

std::string PrintEstimManager::UnitPriceText(Amount unitPrice, int format)
{
    static constexpr Shape kShapes[8] = {
        {true, Fraction::Dropped, Tail::None},          {false, Fraction::Dropped, Tail::None},
        {true, Fraction::WithPoint, Tail::PointZeros},  {false, Fraction::WithPoint, Tail::PointZeros},
        {false, Fraction::DigitsOnly, Tail::Zeros},     {true, Fraction::WithPoint, Tail::BlankPlusD},
        {false, Fraction::WithPoint, Tail::BlankPlusD}, {false, Fraction::DigitsOnly, Tail::Blanks},
    };
    if (format < 0 || format > 7)
        return {};
    const int d = Decimals(sorvi::settings::CurrentInform().unitPriceDecimals);
    return Shaped(FormatUnitPrice(unitPrice), d, kShapes[format]);
}

std::string PrintEstimManager::AmountText(Amount amount, int format) const
{
    if (format < 0 || format > 5)
        return {};
    std::string text = MoneyText(amount, kRowAmountShapes[format]);
    if (!options_.On(sorvi::estimprint::EstimPrintParam::UseMinusMark) || amount.Raw() >= 0)
        return text;
    switch (format) {
    case 0:
    case 1: MinusMark(text, 0, "-"); break;
    case 2: MinusMark(text, 1, "-"); break;
    case 3:
    case 4: MinusMark(text, 0, "－"_sj); break;
    default: MinusMark(text, std::string_view("￥"_sj).size(), "－"_sj); break;
    }
    return text;
}

std::string PrintEstimManager::HeaderMoneyText(Amount amount, int format)
{
    if (format < 0 || format > 5)
        return {};
    return MoneyText(amount, kHeaderMoneyShapes[format]);
}

std::string PrintEstimManager::RatioText(Amount a, Amount b)
{
    if (b.Raw() == 0)
        return "0.0";
    // Tenths of a percent: a x 1000 / b, halves away from zero.
    const Wide num = static_cast<Wide>(a.Raw()) * 1000;
    const Wide den = b.Raw();
    Wide tenths = (2 * num + (((num < 0) != (den < 0)) ? -den : den)) / (2 * den);
    const bool negative = tenths < 0;
    if (negative)
        tenths = -tenths;
    const Wide whole = tenths / 10;
    std::string digits;
    Wide rest = whole;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
        rest /= 10;
    } while (rest != 0);
    return (negative ? "-" : "") + digits + "." + static_cast<char>('0' + static_cast<int>(tenths % 10));
}

std::string PrintEstimManager::DateText(sorvi::date::PackedDate date, int format)
{
    if ((date.year == 0 && date.month == 0) || format < 0 || format > 7)
        return {};
    const bool shortYear = format <= 2 || format == 6;
    const std::string year = Padded(shortYear ? date.year % 100 : date.year, shortYear ? 2 : 4);
    const std::string month = Padded(date.month, 2);
    const std::string day = Padded(date.day, 2);
    if (format >= 6)
        return year + "/" + month + "/" + day;
    // 年, 月 and 日 close up (0, 3), are followed by a blank (1, 4) or
    // stand between blanks (2, 5).
    const int spacing = format % 3;
    const std::string before = spacing == 2 ? " " : "";
    const std::string after = spacing != 0 ? " " : "";
    return year + before + "年"_sj + after + month + before + "月"_sj + after + day + before + "日"_sj;
}
