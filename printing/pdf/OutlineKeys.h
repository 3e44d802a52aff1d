#pragma once
// Bookmark keys: dotted numbers such as "1", "1.2", "1.10". A key reads as
// its sequence of decimal numbers, each a maximal run of digits; anything
// else separates ("1.2", "1-2" and "第1章2節" all read as 1, 2).
#include <string>
#include <string_view>

// The i-th number (0-based) of the key as decimal text without leading
// zeros ("0" for a run of zeros), or "" when the key has fewer numbers.
std::string OutlineKeyNumber(std::string_view key, int i);

// The count of numbers minus one: the bookmark's depth (-1 without digits).
int OutlineLevel(std::string_view key);

// -1, 0 or 1: numbers compared one by one, numerically; a missing number
// sorts before any number, so "1" < "1.1" and "1.2" < "1.10".
int CompareOutlineKeys(std::string_view a, std::string_view b);
