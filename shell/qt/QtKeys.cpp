#include "shell/qt/QtKeys.h"

#include "platform/qt/QtText.h"
#include "screen/KeyCodes.h"

#include <QKeyEvent>

namespace sorvi::shellqt {

namespace {

constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_MENU = 18; // Alt

struct KeyEntry {
    int qtKey;
    int virtualKey;
};

constexpr KeyEntry KeyTable[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
};

// The control character a key typed with Ctrl gives (Ctrl+A is 1 ... Ctrl+Z
// is 26), or 0.
char ControlCharacter(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<char>(qtKey - Qt::Key_A + 1);
    return 0;
}

// The character a key typed: none while Alt is held; the editing keys give
// their control codes, Ctrl with a letter its control character, and other
// keys the text of the event unless it is a control character (Delete).
void Typed(const QKeyEvent& event, KeyStroke& stroke)
{
    if (stroke.modifiers.alt)
        return;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: stroke.typed = "\r"; return;
    case Qt::Key_Backspace: stroke.typed = "\b"; return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: stroke.typed = "\t"; return;
    case Qt::Key_Escape: stroke.typed = "\x1b"; return;
    default: break;
    }
    if (stroke.modifiers.ctrl) {
        if (const char c = ControlCharacter(event.key()))
            stroke.typed.assign(1, c);
        return;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return;
    }
    if (std::optional<std::string> bytes = sorvi::platform::qt::FromQString(text))
        stroke.typed = std::move(*bytes);
    else
        stroke.refused = true;
}

} // namespace

int VirtualKeyOf(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the virtual keys of letters and digits are their upper-case characters
    for (const KeyEntry& entry : KeyTable) {
        if (entry.qtKey == qtKey)
            return entry.virtualKey;
    }
    return 0;
}

KeyStroke TranslateKey(const QKeyEvent& event)
{
    KeyStroke stroke;
    stroke.virtualKey = VirtualKeyOf(event.key());
    const Qt::KeyboardModifiers held = event.modifiers();
    stroke.modifiers.shift = held.testFlag(Qt::ShiftModifier);
    stroke.modifiers.ctrl = held.testFlag(Qt::ControlModifier);
    stroke.modifiers.alt = held.testFlag(Qt::AltModifier);
    // What a modifier key's own event reports differs between platforms:
    // pressing it holds it, releasing it lets go.
    const bool pressed = event.type() == QEvent::KeyPress;
    switch (event.key()) {
    case Qt::Key_Shift: stroke.modifiers.shift = pressed; break;
    case Qt::Key_Control: stroke.modifiers.ctrl = pressed; break;
    case Qt::Key_Alt: stroke.modifiers.alt = pressed; break;
    default: break;
    }
    if (pressed)
        Typed(event, stroke);
    return stroke;
}

} // namespace sorvi::shellqt
