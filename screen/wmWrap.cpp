/*
 * Builds the wrapper of one WinManager screen. Each member is initialized from the screen field of
 * the same name, UserWord1 to UserWord4 from UserWords 0 to 3, and Screen keeps the screen's
 * address.
 */
#include "screen/WinManager.h"

// Every member is taken from the screen passed in, in the order of the list; the four user words
// map one to one, UserWord1 to UserWords[0] up to UserWord4 to UserWords[3].
wmWrap::wmWrap(WinManager& screen)
    : Screen(&screen), LineCount(screen.LineCount), PixelWidth(screen.PixelWidth), PixelHeight(screen.PixelHeight),
      FuncKeyRow(screen.FuncKeyRow), MapWidth(screen.MapWidth), TextXLength(screen.TextXLength),
      TextYLength(screen.TextYLength), CursorX(screen.CursorX), CursorY(screen.CursorY), LineHeight(screen.LineHeight),
      CharWidth(screen.CharWidth), LineSpace(screen.LineSpace), FontSize(screen.FontSize),
      MessageLine(screen.MessageLine), ScreenWord(screen.ScreenWord), LineHeight2(screen.LineHeight2),
      CaretOn(screen.CaretOn), PickValue(screen.PickValue), FieldChanged(screen.FieldChanged),
      KeepCaret(screen.KeepCaret), TextChanged(screen.TextChanged), InsertMode(screen.InsertMode),
      ModeWord(screen.ModeWord), ImeOn(screen.ImeOn), AreaSaved(screen.AreaSaved), WideEdit(screen.WideEdit),
      WideDrawn(screen.WideDrawn), TabColumn(screen.TabColumn), Caret(screen.Caret), FuncKeyShift(screen.FuncKeyShift),
      EditFlag(screen.EditFlag), LinesStale(screen.LinesStale), ScreenChanged(screen.ScreenChanged),
      ForeColor(screen.ForeColor), BackColor(screen.BackColor), ScreenColor(screen.ScreenColor),
      FuncKeys(screen.FuncKeys), FuncKeyStack(screen.FuncKeyStack), UserWord1(screen.UserWords[0]),
      UserWord2(screen.UserWords[1]), UserWord3(screen.UserWords[2]), UserWord4(screen.UserWords[3]),
      StringSlots(screen.StringSlots)
{
}
