/*
 * Defines the single wheel-state instance; Init fills the scroll lines from the pointer service
 * once.
 */
#include "common/system/IntelliMouse.h"

#include "platform/Services.h"

constinit TIntelliMouse IntelliMouse;

void TIntelliMouse::Init()
{
    if (Initialized)
        return;
    Initialized = true;
    ScrollLines = sorvi::platform::CurrentPointer()->WheelScrollLines();
    WheelPresent = true;
}
