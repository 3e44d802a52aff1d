/*
 * Routes busy and cursor-shape requests to the current pointer service; TSetCursor captures the
 * shape at construction and puts it back on Restore and again on destruction.
 */
#include "common/system/BusyCursor.h"

#include "platform/Services.h"

int BeginBusyCursor()
{
    sorvi::platform::CurrentPointer()->SetMainWindowBusy(true);
    return 1;
}

int EndBusyCursor()
{
    sorvi::platform::CurrentPointer()->SetMainWindowBusy(false);
    return 1;
}

TSetCursor::TSetCursor(sorvi::platform::CursorShape cursor)
    : pointer_(sorvi::platform::CurrentPointer()), saved_(pointer_->Shape())
{
    pointer_->SetShape(cursor);
}

TSetCursor::~TSetCursor()
{
    Restore();
}

void TSetCursor::Restore()
{
    pointer_->SetShape(saved_);
}
