#pragma once
// Process-wide state of the document windows that the main window's idle
// turn reads on the user-interface thread.
#include <atomic>

namespace sorvi::commands {

// Set while the item-master picker is open in any document window.
inline std::atomic<bool> ItemPickerOpen{false};

} // namespace sorvi::commands
