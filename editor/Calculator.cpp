// The calculator pop-up of the input screens: an expression typed on one
// line, its value shown with two decimals, and the choice to set it, edit
// the expression again or leave.
#include "common/calc/ExpressionEvaluator.h"
#include "common/money/FixedPoint.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "screen/program/CommandIds.h"
#include "screen/KeyCodes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace cmd = sorvi::commands::cmd;

namespace {

// The pop-up is 40 columns by 4 lines. The title is centred in kWidth, and the expression field
// takes kExpressionWidth of those columns.
constexpr int kWidth = 40;
constexpr int kHeight = 4;
constexpr int kExpressionWidth = 30;
// Passed to EditLine as the characters the expression may hold: digits, point, parentheses and the
// four operators.
constexpr const char* kExpressionCharacters = "0123456789.()*/+-";
constexpr int kSpace = ' ';

// Hundredths of the value, halves away from zero.
long long Hundredths(double value)
{
    // llround rounds halves away from zero: a scaled 12.5 becomes 13, and −12.5 becomes −13.
    return std::llround(AddRoundingEpsilon(value) * 100.0);
}

// The value with exactly two decimals.
std::string TwoDecimals(double value)
{
    const long long h = Hundredths(value);
    // Division and remainder work on the magnitude, with the sign written separately. Then h = −5
    // prints "-0.05", and h = −1234 prints "-12.34". Dividing −5 by 100 would give 0 and lose the
    // minus.
    const long long magnitude = h < 0 ? -h : h;
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", h < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

} // namespace

// Returns true only when the user set a value, which is then in `result`. The colours pushed here
// are popped after the loop, and the area under the pop-up is restored.
bool KojiEstimClass::Calculator(double& result, const char* initialText)
{
    Screen->PushColors();
    sorvi::screen::PopupRect r;
    Screen->PlacePopup(kWidth, kHeight, r);
    Screen->DrawPopupShadow(r, 7, 0);
    Screen->DrawPopupFrame(r, 4, 0, sorvi::screen::ShapeFilledBox);
    Screen->DrawPopupFrame(r, 2, 5, sorvi::screen::ShapeFrame);
    Screen->DrawPopupFrame(r, 0, 7, sorvi::screen::ShapeFilledBox);
    const char* title = "電卓    終了:ESC"_sj;
    const int titleLength = static_cast<int>(std::strlen(title));
    const int titleColumn = r.x1 + (kWidth - titleLength) / 2;
    Screen->FillCells(r.x1, r.y1, kWidth, 5);
    Screen->SetColors(0, 5);
    Screen->PutText(titleColumn, r.y1, title);
    Screen->SetColors(0, 7);
    Screen->PutText(r.x1 + 8, r.y1 + 2, "=");

    const int answer = CalculatorLoop(r, result, initialText);
    Screen->PopColors();
    Screen->RestoreArea(0);
    Screen->ClearMessage();
    return answer != 0;
}

int KojiEstimClass::CalculatorLoop(const sorvi::screen::PopupRect& r, double& result, const char* initialText)
{
    // An initial text of "0" starts an empty expression. The buffer is zeroed, so an appended
    // operator is still followed by a zero.
    char text[kExpressionWidth + 2] = {};
    if (initialText != nullptr && std::strcmp(initialText, "0") != 0)
        StrCopyN(text, initialText, sizeof text);
    // A pending operator from the grid is appended so the user goes on with the expression: "120"
    // with '*' gives "120*". This happens only while the text is shorter than 30 bytes.
    if (initialText != nullptr && grid != nullptr && grid->pendingOperator != 0) {
        const std::size_t n = std::strlen(text);
        if (n < kExpressionWidth)
            text[n] = static_cast<char>(grid->pendingOperator);
    }
    const char* prompt = "計算式を入力してください."_sj;
    Screen->ShowPrompt(prompt);
    // The expression is shown with the caret after it.
    Screen->SetColors(0, 7);
    Screen->PutField(r.x1 + 1, r.y1 + 1, -kExpressionWidth, text);
    Screen->Caret = static_cast<int>(std::strlen(text));
    Screen->KeepCaret = 1;
    for (;;) {
        Screen->SetColors(0, 7);
        const int key = Screen->EditLine(r.x1 + 1, r.y1 + 1, kExpressionWidth, sorvi::screen::EditMode::Text, text,
                                         kExpressionCharacters);
        // Esc leaves without a value. A close request also sets `leaveAll` so the callers leave,
        // and other commands are ignored.
        if (key == ScreenKeyCode::Esc)
            return 0;
        if (key == ScreenKeyCode::Command) {
            if (Screen->Command != cmd::CloseRequest)
                continue;
            state.leaveAll = 1;
            return 0;
        }
        if (key != ScreenKeyCode::Enter)
            continue;
        double value = 0;
        // When the expression cannot be evaluated, a warning is shown and editing resumes on the
        // same text.
        if (EvaluateExpression(text, value) == 0) {
            Screen->Warn("計算エラー"_sj, "電卓"_sj);
            Screen->ShowPrompt(prompt);
            continue;
        }
        Screen->PutField(r.x1 + 10, r.y1 + 2, 9, TwoDecimals(value).c_str());
        Screen->SetColors(1, 7);
        Screen->PutText(r.x1 + 2, r.y1 + 3, "Enter:セット  ESC:終了  SPACE:再計算"_sj);
        for (;;) {
            // Space is a key here, not text.
            char none[1] = {0};
            // An empty zero-width field only waits for a key; space is its one allowed character.
            const int next = Screen->EditLine(r.x1 + 1, r.y1 + 1, 0, sorvi::screen::EditMode::Text, none, " ");
            if (next == ScreenKeyCode::Enter) {
                // The value is set rounded to hundredths, as shown: 10/3 shows 3.33 and sets 3.33.
                result = static_cast<double>(Hundredths(value)) / 100.0;
                return 1;
            }
            if (next == ScreenKeyCode::Esc)
                return 0;
            if (next == kSpace)
                break;
            if (next == ScreenKeyCode::Command && Screen->Command == cmd::CloseRequest) {
                state.leaveAll = 1;
                return 0;
            }
        }
        // Space clears the value and the hint, and the expression is edited again.
        Screen->BlankField(r.x1 + 10, r.y1 + 2, 9);
        Screen->BlankField(r.x1 + 2, r.y1 + 3, kWidth - 2);
        Screen->ShowPrompt(prompt);
    }
}
