/*
 * Works out the pixel places of the bar and its ten buttons from the four screen metrics alone;
 * the result depends on nothing but the arguments.
 */
#include "screen/FuncKeyLayout.h"

namespace sorvi::screen {

namespace {
// The caption font is 10/47 of the button width.
constexpr double CaptionFontRatio = 0.2127659574468085;
} // namespace

FuncKeyLayout LayoutFuncKeys(int pixelWidth, int charWidth, int lineHeight, int funcKeyRow)
{
    FuncKeyLayout layout;
    const int room = pixelWidth - 2 * charWidth;
    const int width = room / 10;
    // Half the remainder of the division goes before F1: with pixelWidth 660 and charWidth 8, room
    // is 644, each button is 64 wide and F1 starts at 2.
    int left = room % 10 / 2;
    for (int i = 0; i < 10; ++i) {
        FuncButtonPlace& button = layout.buttons[static_cast<std::size_t>(i)];
        button.left = left;
        button.top = 1;
        button.width = width;
        button.height = lineHeight + 2;
        button.fontHeight = static_cast<int>(width * CaptionFontRatio);
        left += width;
        if (i == 3 || i == 7)
            left += charWidth; // a cell between F1-F4, F5-F8 and F9-F10
    }
    layout.left = 2;
    // funcKeyRow is 1-based, so row 1 gives a top of 0.
    layout.top = (funcKeyRow - 1) * lineHeight;
    layout.width = pixelWidth;
    layout.height = lineHeight + 3;
    return layout;
}

} // namespace sorvi::screen
