#pragma once
// A main window as the user first meets it: shown, the start-up complete and
// the start menu put away.
#include "shell/qt/MainFrame.h"

#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace sorvi::test {

inline std::unique_ptr<TQzMainFrame> StartedMainFrame(const startup::StartupEnvironment& environment)
{
    auto frame = std::make_unique<TQzMainFrame>(std::vector<std::string>{}, environment);
    QSignalSpy complete(frame.get(), &TQzMainFrame::StartupComplete);
    frame->Show();
    EXPECT_TRUE(complete.wait(5000));
    frame->MainFramePopupMenu()->hide();
    return frame;
}

} // namespace sorvi::test
