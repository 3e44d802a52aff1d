#pragma once
// Building and tidying the lines of the suite's TAB- and comma-separated
// text files (Shift-JIS). A writer appends field by field and strips the
// last separator.
#include <string>
#include <string_view>

// Appends text and a TAB.
void AppendTabField(std::string& line, std::string_view text);

// Appends text and ','. A text holding a double quote, ',' or a space is put
// in double quotes first; double quotes inside are written as they are (not
// doubled), as the files of the other programs that read them expect.
void AppendCsvField(std::string& line, std::string_view text);

// Appends text and ','. A text holding a double quote, ',' or a space is put
// in double quotes, and every double quote inside is written twice, so that
// ReadCsvFieldEscaped gives the text back whole.
void AppendCsvFieldEscaped(std::string& line, std::string_view text);

// Removes one TAB at the end, when there is one.
void StripTrailingTab(std::string& line);

// Removes one ',' at the end, when there is one.
void StripTrailingComma(std::string& line);

// The texts below end at their first zero byte.

// Cuts text at its first CR or LF (stepping over double-byte characters).
// Returns text.
char* CutAtLineEnd(char* text);
void CutAtLineEnd(std::string& text);

// Turns every full-width space (0x81 0x40) into two spaces, then cuts the run
// of spaces at the end. The length never grows. Returns text.
char* TrimTrailingSpaces(char* text);
void TrimTrailingSpaces(std::string& text);
