#pragma once
// What the function-key bar of a window shows: the captions of its ten
// buttons (F1 to F10) and which of them are enabled.
//
// The document thread sets them when it draws the bar; the window reads them
// on the user-interface thread to update its buttons, so both go through a
// mutex. Each change raises the version, which lets the window skip updates
// that changed nothing it has not shown yet.
#include <array>
#include <mutex>
#include <string>

namespace sorvi::screen {

struct FuncKeyCaptions {
    static constexpr int ButtonCount = 10;
    std::array<std::string, ButtonCount> captions{}; // Shift-JIS
    std::array<bool, ButtonCount> enabled{};
    friend bool operator==(const FuncKeyCaptions&, const FuncKeyCaptions&) = default;
};

class FuncKeyBar {
public:
    // Document thread: the bar now shows these captions.
    void Show(const FuncKeyCaptions& captions);
    // Any thread: what the bar shows.
    FuncKeyCaptions Captions() const;
    // Any thread: raised by every Show; 0 before the first.
    int Version() const;

private:
    mutable std::mutex mutex_;
    FuncKeyCaptions captions_;
    int version_ = 0;
};

} // namespace sorvi::screen
