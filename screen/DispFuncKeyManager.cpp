/*
 * Holds a screen's function-key set: its own -1-terminated copy of the key list and two
 * FunctionStr label sets, of which the shifted one is made only when shift labels first arrive.
 * Unfreeze and Refresh hand the drawing to the screen's DrawFuncKeys whenever a screen is set.
 */
#include "screen/DispFuncKeyManager.h"

#include "screen/WinManager.h"

DispFuncKeyManager::DispFuncKeyManager(WinManager* screen, const int* keys, const char* const* labels,
                                       const char* const* shiftLabels)
    : Screen(screen), normal_(std::make_unique<FunctionStr>(labels))
{
    SetKeys(keys);
    // Null shift labels leave the shifted set absent.
    if (shiftLabels != nullptr)
        shifted_ = std::make_unique<FunctionStr>(shiftLabels);
}

void DispFuncKeyManager::Set(const int* keys, const char* const* labels, const char* const* shiftLabels)
{
    SetKeys(keys);
    normal_->SetLabels(labels);
    if (shiftLabels != nullptr)
        SetShiftLabels(shiftLabels);
}

void DispFuncKeyManager::SetShiftLabels(const char* const* labels)
{
    if (shifted_ == nullptr)
        shifted_ = std::make_unique<FunctionStr>(labels);
    else
        shifted_->SetLabels(labels);
}

void DispFuncKeyManager::SetKeys(const int* keys)
{
    // The copy stops at the first -1, and a -1 is always appended. So {112, 113, -1} is stored as
    // {112, 113, -1}, and null is stored as {-1}.
    keys_.clear();
    if (keys != nullptr) {
        for (; *keys != -1; ++keys)
            keys_.push_back(*keys);
    }
    keys_.push_back(-1);
}

void DispFuncKeyManager::SetLabel(int n, const char* text)
{
    // Zero, negative numbers and numbers above twice LabelCount are ignored. With ten labels, n 15
    // sets shifted label 5.
    if (n >= 1 && n <= FunctionStr::LabelCount)
        normal_->SetLabel(n, text);
    else if (n > FunctionStr::LabelCount && n <= 2 * FunctionStr::LabelCount && shifted_ != nullptr)
        shifted_->SetLabel(n - FunctionStr::LabelCount, text);
}

void DispFuncKeyManager::Freeze()
{
    frozen_ = 1;
}

void DispFuncKeyManager::Unfreeze()
{
    // Unfreeze redraws even when nothing changed while frozen; Freeze itself draws nothing.
    frozen_ = 0;
    if (Screen != nullptr)
        Screen->DrawFuncKeys();
}

void DispFuncKeyManager::Refresh()
{
    if (Screen != nullptr)
        Screen->DrawFuncKeys();
}
