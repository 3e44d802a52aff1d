#pragma once
// Temporary strings and Shift-JIS cuts.
//
// TempStr and TempBuf hand out slots of the calling thread's two rings (16
// slots of 512 bytes each, see containers/StringRing.h): a result stays
// valid until 16 further takes from the same ring on the same thread.
// Callers copy what they keep. A slot holds at most 511 bytes of text.
#include <cstddef>

namespace sorvi::text {

inline constexpr std::size_t kTempSlotTextMax = 511; // bytes of text a ring slot holds

} // namespace sorvi::text

// A copy of text in the next slot of the copy ring; a null text gives an
// empty slot. A text longer than 511 bytes is cut to 511 bytes or less
// without splitting a double-byte character.
char* TempStr(const char* text);

// The next slot of the scratch ring, 512 zero bytes.
char* TempBuf();

// Cuts the Shift-JIS text in buffer in place to len bytes. A text shorter
// than len is left as it is; otherwise the result is exactly len bytes long,
// and a double-byte character that the cut would split becomes one space.
// Returns buffer. A negative len acts as 0.
char* CutSjis(char* buffer, int len);

// TempStr copy of text, then CutSjis.
char* TempCutSjis(const char* text, int len);

// A text pointer given where a C text is expected: returned unchanged.
inline const char* AsCString(const char* p)
{
    return p;
}
inline char* AsCString(char* p)
{
    return p;
}

// Copies at most size - 1 bytes of src into dst and always terminates dst
// within size bytes (nothing is written when size is 0). The copy ends
// before a double-byte character that would not fit whole. A null src
// copies as an empty text. Returns dst.
char* StrCopyN(char* dst, const char* src, std::size_t size);
