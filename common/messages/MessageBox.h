#pragma once
// The program's message boxes. Two families, so that every information,
// warning, error and question looks and sounds the same wherever it is
// raised:
//
// - the C-text boxes (MsgInfo, MsgWarning, MsgError, MsgWarningBox,
//   MsgErrorBox) sound a 400 Hz tone (warning 100 ms, error 200 ms) and show
//   the program's default caption when the caption is null;
// - the string boxes (InfoMessage, WarningMessage, ErrorMessage,
//   ConfirmMessage) sound the desktop's sound of their kind and show the
//   application title "Sorvimax" when the caption is empty.
//
// All are modal, owned by the active window, and may be called from any
// thread (a document thread's call is shown on the GUI thread and waits).
// Texts are CP932. The boxes return the button pressed (OK 1, Yes 6, No 7;
// see sorvi::platform::MessageAnswer).
#include <string>
#include <string_view>

namespace sorvi::messages {

// The caption of a C-text box given none, and the application title of a
// string box given an empty one.
inline constexpr const char* kDefaultCaption = "Sorvimax";
inline constexpr const char* kApplicationTitle = "Sorvimax";

// The title that boxes given no caption show: kApplicationTitle unless the
// program set its own at start (the layout designer shows "QzLayout").
void SetApplicationTitle(std::string_view title);
std::string ApplicationTitle();

} // namespace sorvi::messages

int MsgInfo(const char* text, const char* caption = nullptr);
int MsgWarning(const char* text, const char* caption = nullptr);
int MsgError(const char* text, const char* caption = nullptr);
int MsgWarningBox(const char* text, const char* caption = nullptr);
int MsgErrorBox(const char* text, const char* caption = nullptr);

int InfoMessage(const std::string& text, const std::string& caption = std::string());
int WarningMessage(const std::string& text, const std::string& caption = std::string());
int ErrorMessage(const std::string& text, const std::string& caption = std::string());
// A Yes/No question; true exactly when Yes was pressed.
bool ConfirmMessage(const std::string& text, const std::string& caption = std::string());

// A 400 Hz tone of 300 ms.
void AlarmBeep();
