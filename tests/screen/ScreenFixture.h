#pragma once
// A 100 x 30 screen over a recording surface (8 x 16 font, rows of 20
// pixels), a scripted host and recording desktop services, with the
// process-wide pens made.
#include "platform/Services.h"
#include "screen/RecordingSurface.h"
#include "screen/ScreenPalette.h"
#include "screen/ScriptedHost.h"
#include "screen/WinManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sorvi::screen::test {

using Kind = SurfaceCall::Kind;

class ScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        CreateSharedResources();
        MakeScreen(100, 30);
    }
    void TearDown() override
    {
        screen.reset();
        FreeSharedResources();
    }

    void MakeScreen(int columns, int rows)
    {
        screen.reset();
        surface = std::make_unique<RecordingSurface>(8, 16);
        screen = std::make_unique<WinManager>(nullptr, *surface, host, columns, rows, 8, 4);
        surface->Forget();
    }

    // The characters of a 1-based row, columns from..to.
    std::string Row(int row, int from = 1, int to = -1) const
    {
        if (to < 0)
            to = screen->TextXLength;
        return std::string(screen->CellText(from - 1, row - 1), static_cast<std::size_t>(to - from + 1));
    }
    int Fore(int column, int row) const { return screen->CellAttr(column - 1, row - 1)[0]; }
    int Back(int column, int row) const { return screen->CellAttr(column - 1, row - 1)[1]; }
    int Map(int column, int row) const
    {
        return screen->BackMap[static_cast<std::size_t>((row - 1) * screen->TextXLength + column - 1)];
    }
    int TextsDrawn() const { return surface->CountOf(Kind::Text); }

    sorvi::platform::ScopedRecordingServices services; // message boxes, beeps, busy cursor
    ScriptedHost host;
    std::unique_ptr<RecordingSurface> surface;
    std::unique_ptr<WinManager> screen;
};

inline const Rgb Silver{192, 192, 192};
inline const Rgb Black{0, 0, 0};
inline const Rgb Yellow{255, 255, 0};
inline const Rgb White{255, 255, 255};

} // namespace sorvi::screen::test
