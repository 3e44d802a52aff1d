#pragma once
// Scanners over the lines and fields of the suite's text files (Shift-JIS).
//
// A reader holds a cursor into a zero-terminated text and takes one line or
// one field per call; the cursor moves on. Each call returns a buffer of its
// kind (one for lines, one for fields) that the next call of the same kind on
// the same thread overwrites: use or copy the result first. Every thread has
// its own two buffers.
//
// A lead byte of a double-byte character takes the next byte with it, so its
// second byte (which can be 0x5C or a letter) is never taken for a separator,
// quote, CR or LF. A lead byte is never paired with a zero, TAB, CR, LF, ','
// or '"' (none of them can be a second byte): in damaged text such a lone
// lead byte is dropped from the end of its field instead of swallowing the
// separator.
#include "common/money/Amount.h"

#include <cstddef>

namespace sorvi::text {

// Size of a field buffer with its terminating zero; a field holds at most
// kScanTextMax bytes.
inline constexpr std::size_t kScanBufferSize = 2001;
inline constexpr std::size_t kScanTextMax = kScanBufferSize - 1;

} // namespace sorvi::text

// The text up to the next LF or the end, cut at its first CR; the cursor
// moves past the LF. At the end of the text: an empty text, cursor
// unchanged. A line comes back whole whatever its length (the line buffer
// grows to hold it; the text is in memory already, so its size bounds the
// line), so an empty result always means an empty line or the end.
char* ReadLine(const char*& cursor);

// The text up to the next TAB or the end; the cursor moves past the TAB. At
// the end of the text: an empty text. A field longer than kScanTextMax bytes
// is cut to that length (without splitting a double-byte character) and
// passed over whole, so the next field is still the right one.
char* ReadTabField(const char*& cursor);

// ReadTabField read as the C library's atoi reads a number (leading blanks
// skipped, optional sign, digits up to the first non-digit, 0 when none).
int ReadTabInt(const char*& cursor);

// ReadTabField read as a decimal number times 10000, rounded to the nearest
// integer with halves to even: a fixed-point amount. 0 when it holds no
// number.
sorvi::money::Amount ReadTabFixed(const char*& cursor);

// Field n (counting from 0) of a TAB-separated text; an empty text when the
// text has fewer than n TABs (or n is negative). Uses the field buffer.
char* GetTabField(const char* text, int n);

// The next comma-separated field: leading spaces skipped; a field that
// begins with a double quote runs to the next double quote (a doubled quote
// is not an escape: the field ends at it), after which one more character,
// the separator, is passed; any other field runs to the next ','. At the end
// of the text: an empty text. Uses the field buffer; over-long fields are cut
// as in ReadTabField.
char* ReadCsvField(const char*& cursor);

// ReadCsvField for files that escape quotes: inside a quoted field two
// double quotes stand for one, and a single double quote closes the field;
// after it one more character, the separator, is passed. An unquoted field
// runs to the next ',' and keeps any double quote as it is.
char* ReadCsvFieldEscaped(const char*& cursor);
