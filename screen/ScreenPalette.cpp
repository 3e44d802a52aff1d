/*
 * Makes one shared pen per palette index and marks each one live or dead. The same functions pair
 * the pens with the print engine in the main window's start-up and close.
 */
#include "screen/ScreenPalette.h"

#include "printing/engine/PrintEngine.h"

std::array<sorvi::screen::ScreenPen, 16> ScreenPens{};

void CreateScreenPens()
{
    for (std::size_t i = 0; i < ScreenPens.size(); ++i)
        ScreenPens[i] = {sorvi::screen::ColourValue(ScreenPalette[i]), true};
}

void DeleteScreenPens()
{
    for (auto& pen : ScreenPens)
        pen.live = false;
}

void CreateSharedResources()
{
    CreateScreenPens();
    CreatePrinterManager();
}

void FreeSharedResources()
{
    DeleteScreenPens();
    DestroyPrinterManager();
}
