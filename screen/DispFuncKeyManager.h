#pragma once
// One function-key set of a screen: the keys the screen accepts, the labels
// of the bar and, optionally, the labels shown while Shift is held.
//
// The set keeps its own copy of the key list, so a caller may pass a list
// that does not outlive the call.
#include "screen/FunctionStr.h"

#include <memory>
#include <vector>

class WinManager;

class DispFuncKeyManager {
public:
    // keys: ScreenKeyCode values ending with -1 (null: none); labels and
    // shiftLabels: null or ten C strings. Without shift labels the set has
    // no shifted labels.
    DispFuncKeyManager(WinManager* screen, const int* keys, const char* const* labels, const char* const* shiftLabels);
    DispFuncKeyManager(const DispFuncKeyManager&) = delete;
    DispFuncKeyManager& operator=(const DispFuncKeyManager&) = delete;

    // Replaces the key list and the normal labels (null labels empty them);
    // shift labels, when given, are copied into the shifted set, which is
    // made when the set has none.
    void Set(const int* keys, const char* const* labels, const char* const* shiftLabels);
    // Copies labels into the shifted set, making it when the set has none.
    void SetShiftLabels(const char* const* labels);
    void SetKeys(const int* keys);
    // n 1 to 10: normal label n; n 11 to 20: shifted label n - 10 (nothing
    // when the set has no shifted labels).
    void SetLabel(int n, const char* text);

    // While frozen the bar is not redrawn. Unfreeze draws the bar again.
    void Freeze();
    void Unfreeze();
    // Draws the bar when it needs drawing.
    void Refresh();

    // The key list, ending with -1.
    const int* Keys() const { return keys_.data(); }
    FunctionStr& NormalLabels() { return *normal_; }
    // Null when the set has no shifted labels.
    FunctionStr* ShiftLabels() { return shifted_.get(); }
    bool IsFrozen() const { return frozen_ != 0; }

    WinManager* Screen;

private:
    std::vector<int> keys_;
    std::unique_ptr<FunctionStr> normal_;
    std::unique_ptr<FunctionStr> shifted_;
    int frozen_ = 0;
};
