#pragma once
// Qt key events as the document window's input: the virtual key of the key
// (the codes of the key tables the screen's records carry), the modifiers
// held, and the character it typed as CP932 bytes.
//
// Only the keys the tables know get their virtual key: function keys,
// cursor keys, Insert, Delete, Home, End, the page keys, Esc, Enter, Tab,
// BackSpace, the modifiers, letters and digits. Other keys have none, so that
// a punctuation key is never taken for a cursor key whose code it shares.
// A character CP932 cannot hold is refused.
#include "screen/docwindow/AppFormLogic.h"

#include <string>

class QKeyEvent;

namespace sorvi::shellqt {

struct KeyStroke {
    int virtualKey = 0; // 0: none of the keys the tables know
    sorvi::docwindow::Modifiers modifiers;
    std::string typed;    // CP932 bytes of the character typed, empty when none
    bool refused = false; // the key typed a character CP932 cannot hold
};

// The virtual key of a Qt key, 0 when it has none.
int VirtualKeyOf(int qtKey);

// A key press or release: on a press the character it typed; the modifiers
// as they are after the event (pressing Shift holds it, releasing lets go).
KeyStroke TranslateKey(const QKeyEvent& event);

} // namespace sorvi::shellqt
