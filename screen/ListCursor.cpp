/*
 * Moves the caller's top and line in place for each key; the scrolling steps try the list first
 * and leave the cursor line to the wheel when the list cannot move.
 */
#include "screen/ListCursor.h"

#include <algorithm>

namespace sorvi::screen {

void ListCursor::Up()
{
    if (line_ > 0)
        --line_;
    else if (top_ > 0)
        --top_;
}

void ListCursor::Down()
{
    if (Position() >= count_)
        return;
    if (line_ < lines_ - 1)
        ++line_;
    else
        ++top_;
}

void ListCursor::PageUp()
{
    if (count_ < lines_ && top_ == 0)
        return;
    top_ = std::max(top_ - lines_, 0);
}

void ListCursor::PageDown()
{
    if (count_ < lines_)
        return;
    // With 25 rows in 10 lines: top 0 goes to 10, then since 30 is not below 25, to 16.
    top_ = top_ + 2 * lines_ < count_ ? top_ + lines_ : count_ - lines_ + 1;
}

bool ListCursor::ScrollUp()
{
    if (top_ <= 0)
        return false;
    --top_;
    return true;
}

bool ListCursor::ScrollDown()
{
    // This caps top at count - lines + 1.
    if (top_ + lines_ - 1 >= count_)
        return false;
    ++top_;
    return true;
}

void ListCursor::WheelUp()
{
    if (!ScrollUp() && line_ > 0)
        --line_;
}

void ListCursor::WheelDown()
{
    if (!ScrollDown() && Position() + 1 < count_)
        ++line_;
}

} // namespace sorvi::screen
