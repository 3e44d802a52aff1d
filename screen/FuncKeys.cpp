// The function-key sets of a screen and the bar that shows the current one.
// Runs on the document thread; the window lays the bar out and shows what
// FuncBar holds.
#include "screen/DispFuncKeyManager.h"
#include "screen/KeyCodes.h"
#include "screen/WinManager.h"
#include "screen/WindowMessages.h"

#include <string>
#include <memory>

DispFuncKeyManager* WinManager::PushFuncKeys(const int* keys, const char* const* labels, const char* const* shiftLabels)
{
    // The new set is made before the current one is moved aside; a null current set is not pushed.
    auto set = std::make_unique<DispFuncKeyManager>(this, keys, labels, shiftLabels);
    if (FuncKeys != nullptr)
        FuncKeyStack.push_back(std::move(FuncKeys));
    FuncKeys = std::move(set);
    // A shift state of -1 together with the dirty flag makes the next DrawFuncKeys rebuild the bar
    // whatever ShiftDown is.
    FuncKeyShift = -1;
    FuncKeyDirty = 1;
    return FuncKeys.get();
}

int WinManager::PopFuncKeys()
{
    // With an empty stack the current set stays and 1 is still returned.
    if (FuncKeyStack.empty())
        return 1;
    FuncKeys = std::move(FuncKeyStack.back());
    FuncKeyStack.pop_back();
    FuncKeyShift = -1;
    FuncKeyDirty = 1;
    if (FuncKeys != nullptr)
        FuncKeys->Unfreeze();
    return 1;
}

void WinManager::SetFuncKeys(const int* keys, const char* const* labels, const char* const* shiftLabels)
{
    if (FuncKeys != nullptr)
        FuncKeys->Set(keys, labels, shiftLabels);
}

void WinManager::SetFuncKeyList(const int* keys)
{
    FuncKeyDirty = 1;
    if (FuncKeys != nullptr)
        FuncKeys->SetKeys(keys);
    DrawFuncKeys();
}

void WinManager::DrawFuncKeys()
{
    // Nothing is drawn without a set, for a frozen set, or when nothing changed since the last
    // draw in this shift state.
    if (FuncKeys == nullptr || FuncKeys->IsFrozen() || (FuncKeyDirty == 0 && FuncKeyShift == ShiftDown))
        return;
    FunctionStr* const shifted = FuncKeys->ShiftLabels();
    if (ShiftDown != 0 && shifted == nullptr)
        return; // the bar keeps what it shows
    FunctionStr& labels = ShiftDown != 0 ? *shifted : FuncKeys->NormalLabels();
    const int first = ShiftDown != 0 ? ScreenKeyCode::ShiftF1 : ScreenKeyCode::F1;

    // The enable flags are rebuilt from the -1-ended key list; only the ten codes from first
    // count, so unshifted F3 (131) enables index 2.
    labels.Enabled.fill(0);
    for (const int* key = FuncKeys->Keys(); *key != -1; ++key) {
        if (*key >= first && *key < first + FunctionStr::LabelCount)
            labels.Enabled[static_cast<std::size_t>(*key - first)] = 1;
    }

    sorvi::screen::FuncKeyCaptions bar;
    static constexpr char Digits[] = "1234567890";
    for (int i = 0; i < FunctionStr::LabelCount; ++i) {
        const auto b = static_cast<std::size_t>(i);
        const bool on = labels.Enabled[b] != 0;
        // The key's digit, a blank and the label.
        const char* label = on ? labels.Label(i) : "      ";
        std::string& caption = bar.captions[b];
        // Digits[9] is '0', so F10's caption starts "0 ", F3's "3 ".
        caption.assign({Digits[i], ' '});
        caption.append(label);
        bar.enabled[b] = on;
    }
    FuncBar.Show(bar);
    Host->FuncKeyBarChanged();

    // The shift state is recorded only on a draw that was not dirty; after a push it stays -1, so
    // the next call draws once more and then records it.
    if (FuncKeyDirty == 0)
        FuncKeyShift = ShiftDown;
    FuncKeyDirty = 0;
}

int WinManager::LayoutFuncKeys()
{
    // The layout is only requested by a message posted to the form; 1 is returned at once.
    PostToForm(UM_LAYOUT_FUNCKEYS, 0, 0);
    return 1;
}
