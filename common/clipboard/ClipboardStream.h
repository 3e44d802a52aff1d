#pragma once
// The clipboard formats of the suite and the transfer of a memory stream's
// bytes to and from the clipboard.
//
// Format table, by index:
//   0  the text format (CP932 text)
//   1  registered format "SorviEstimData" (copied estimate rows)
//   2  registered format "SorviCalcData" (in the table, not used)
// A registered format gets its identifier the first time this process puts
// data in it and keeps it for the rest of the run. Until then the program
// neither reads nor reports that format, even when the clipboard holds data
// of that name from an earlier run.
//
// A put is one copy: it empties the clipboard and puts the stream in every
// format asked for, so that nothing an earlier copy of this or another
// program left stays beside it (another program's "text/html" would be
// pasted instead of our text by a program that prefers it).
//
// Put and get try twice, 100 ms apart, so that a short hold of the clipboard
// by another program does not fail the copy or paste; failures are reported
// by the result only. The clipboard is closed again on every path.
#include "common/io/MemoryStream.h"

#include <initializer_list>

namespace sorvi::clip {

inline constexpr int kTextFormat = 0;
inline constexpr int kEstimDataFormat = 1;
inline constexpr int kCalcDataFormat = 2;
inline constexpr int kFormatCount = 3;

// Name of a registered format of the table; nullptr for the text format and
// for an index outside the table.
const char* FormatName(int index);

// Forgets the identifiers registered so far, as at program start (tests).
void ResetFormatTable();

} // namespace sorvi::clip

// Puts the whole content of the stream on the clipboard as one copy, in the
// formats of the table indexes in their order: the clipboard is emptied
// first. An empty stream succeeds at once without touching the clipboard.
// False for an index outside the table, or when the clipboard refused the
// copy.
bool ClipboardPutStream(const sorvi::io::MemoryStream& stream, std::initializer_list<int> indexes);
// The same with one format.
bool ClipboardPutStream(const sorvi::io::MemoryStream& stream, int index);

// Replaces the stream's content by the clipboard's data of the format of the
// table index, leaving the position at its end. False (stream unchanged) when
// the format was not put during this run, the clipboard holds none or cannot
// be opened, or the index is outside the table.
bool ClipboardGetStream(sorvi::io::MemoryStream& stream, int index);

// True when the clipboard holds data in the format of the table index; false
// when the format was not put during this run. The clipboard is not opened:
// the answer comes even while another program or thread holds it open.
bool ClipboardHasFormat(int index);
