/*
 * Gives the program's one ItemPickerShared, a function-local static made on first call.
 */
#include "editor/ItemPickerShared.h"

namespace sorvi::editor {

ItemPickerShared& SharedItemPicker()
{
    static ItemPickerShared shared;
    return shared;
}

} // namespace sorvi::editor
