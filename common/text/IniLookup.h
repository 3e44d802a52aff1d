#pragma once
// Lookups on lists of text lines: NAME=value lines and [section] blocks of
// ini-style text such as the update list fetched from the server. Names,
// keys and sections match without regard to the case of single-byte letters
// (double-byte characters are compared exactly). The text may come from
// outside: every lookup is a bounded walk over the lines and accepts any
// bytes.
#include "common/text/StringList.h"

#include <string>
#include <string_view>

// Index of the first line that begins with name + "=", or -1.
int FindNameIndex(const TStringList& list, std::string_view name);

// The text after name + "=" on that line; an empty text when there is none.
std::string GetNameValue(const TStringList& list, std::string_view name);

// Replaces that line by name=value, or appends name=value when there is none.
// An empty value deletes the line (and adds nothing when there is none).
void SetNameValue(TStringList& list, std::string_view name, std::string_view value);

// Clears out and fills it with the lines of [section]: the lines after its
// header up to the next header, empty lines inside kept except at the end.
// An empty section name means the lines before the first header. A header
// matches when the line begins with "[" + section + "]".
void GetIniSection(const TStringList& list, std::string_view section, TStringList& out);

// The value of key in [section] (an empty section name: before the first
// header): the text after "key=" on the first line of the section that
// begins with it, with the blanks, '=' and TABs at its start passed over. A
// line with nothing left is passed over in favour of a later one. An empty
// text when there is none.
std::string GetIniValue(const TStringList& list, std::string_view section, std::string_view key);
