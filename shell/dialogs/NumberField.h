#pragma once
// A dialog field that takes a plain number (a rate, a price): digits with
// at most one point and a given count of decimals, no sign, no separators,
// within a range. While the user types, a text that can never become such
// a number is refused (a letter, a minus, a second point, one decimal too
// many, a value above the range); one that may still become one (empty, or
// below the range) is let through and checked when the dialog's OK comes.
#include <string>
#include <string_view>

namespace sorvi::dialogs {

struct NumberField {
    long long minimum; // whole units
    long long maximum;
    int decimals;      // the most digits after the point; 0 takes no point
    int maxBytes;      // the most bytes of text; 0 for no limit
    bool emptyAllowed; // an empty field is a complete entry (no value)
};

enum class NumberEntry {
    Refused,    // no typing can make it a number of the field
    Unfinished, // may still become one
    Complete,   // a number of the field within its range
};

// How a text typed into the field stands.
NumberEntry CheckNumberEntry(std::string_view text, const NumberField& field);

// The OK's check: the text is a complete entry of the field.
bool NumberInRange(std::string_view text, const NumberField& field);

// The message of an entry out of range (CP932): the field's label and its
// range, as "原価率は5から500までの数で入力してください.".
std::string NumberRangeMessage(std::string_view label, const NumberField& field);

} // namespace sorvi::dialogs
