// Qt key events as the document window's input: virtual keys, modifiers and
// the CP932 bytes of the character typed.
#include "shell/qt/QtKeys.h"

#include "common/text/SjisLiteral.h"
#include "screen/KeyCodes.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace sorvi::shellqt {
namespace {

using sorvi::docwindow::Modifiers;

// One key event and the stroke TranslateKey is expected to make of it: the Qt key with the
// modifiers held and its UTF-16 text, then the virtual key, modifiers and CP932 bytes expected;
// refused defaults to false, so only rows whose text CP932 cannot hold set it.
struct Case {
    const char* what;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers held;
    const char16_t* text;
    int virtualKey;
    Modifiers modifiers;
    std::string typed;
    bool refused = false;
};

TEST(QtKeys, KeyEventsGiveVirtualKeysModifiersAndTypedBytes)
{
    constexpr Modifiers none{};
    // The first field goes with Shift, the second with Ctrl, the third with Alt, as the rows using
    // these constants expect.
    constexpr Modifiers shift{true, false, false};
    constexpr Modifiers ctrl{false, true, false};
    constexpr Modifiers alt{false, false, true};
    // Modifiers come from the key itself as well as from those held: pressing Shift with nothing
    // held gives shift, and releasing it with Shift held gives none. F4 gives 115 and F20 gives
    // 131, sixteen apart as the keys are. A key of 0 stands for text that comes with no key, and
    // its bytes are the text's CP932 form: the yen sign arrives as the single byte 0x5C.
    const Case cases[] = {
        {"F4", QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier, u"", 115, none, ""},
        {"Alt+F4", QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier, u"", 115, alt, ""},
        {"F20", QEvent::KeyPress, Qt::Key_F20, Qt::NoModifier, u"", 131, none, ""},
        {"cursor keys", QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier, u"", VK_NEXT, ctrl, ""},
        {"Delete types nothing", QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, u"\x7f", VK_DELETE, none, ""},
        {"a letter", QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a", 'A', none, "a"},
        {"Shift and a letter", QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, u"A", 'A', shift, "A"},
        {"Ctrl and a letter", QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier, u"\x05", 'E', ctrl, "\x05"},
        {"Alt and a letter types nothing", QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, u"x", 'X', alt, ""},
        // Punctuation has no virtual key: '-' and '.' share the codes of
        // Insert and Delete.
        {"minus", QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, u"-", 0, none, "-"},
        {"period", QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, u".", 0, none, "."},
        {"Enter", QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r", 13, none, "\r"},
        {"Esc", QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier, u"\x1b", VK_ESCAPE, shift, "\x1b"},
        {"Shift+Tab", QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, u"", 9, shift, "\t"},
        {"BackSpace", QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, u"\b", 8, none, "\b"},
        {"Shift pressed", QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, u"", 16, shift, ""},
        {"Shift released", QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, u"", 16, none, ""},
        {"a released types nothing", QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, u"a", 'A', none, ""},
        {"Japanese text", QEvent::KeyPress, 0, Qt::NoModifier, u"漢", 0, none, "漢"_sj},
        {"the yen sign is 0x5C", QEvent::KeyPress, 0, Qt::NoModifier, u"\u00a5", 0, none, "\\"},
        {"a character CP932 cannot hold", QEvent::KeyPress, 0, Qt::NoModifier, u"\u00e5", 0, none, "", true},
    };
    for (const Case& c : cases) {
        // Names the failing row, since every row runs through the same checks.
        SCOPED_TRACE(c.what);
        // An empty u"" gives an event with no text, as function and cursor keys send.
        const QKeyEvent event(c.type, c.key, c.held, QString::fromUtf16(c.text));
        const KeyStroke stroke = TranslateKey(event);
        EXPECT_EQ(stroke.virtualKey, c.virtualKey);
        EXPECT_EQ(stroke.modifiers, c.modifiers);
        EXPECT_EQ(stroke.typed, c.typed);
        EXPECT_EQ(stroke.refused, c.refused);
    }
}

} // namespace
} // namespace sorvi::shellqt
