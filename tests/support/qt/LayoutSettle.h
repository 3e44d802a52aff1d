#pragma once
// Helpers of the tests that check a window's toolbars fit: waiting for the
// layout to settle, and the names of the items a toolbar hides.
#include <QCoreApplication>

#include <string>
#include <vector>

namespace sorvi::test {

// Runs the event loop until state() stands still over one more round of
// events (a main window lays its toolbars out over several rounds); false
// when it still changes after fifty rounds.
template <class State>
bool Settled(State state)
{
    for (int round = 0; round < 50; ++round) {
        const auto before = state();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (round > 0 && state() == before)
            return true;
    }
    return false;
}

// The names, each followed by a blank: "" when there are none, so that a
// failed expectation names every hidden item.
inline std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + ' ';
    return text;
}

} // namespace sorvi::test
