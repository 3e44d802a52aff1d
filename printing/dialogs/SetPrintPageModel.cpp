/*
 * Prepare loads the stored choice and resets the range; the setters keep each bound within the
 * page count; Accept stores the choice; GetRange gives it to the print.
 */
#include "printing/dialogs/SetPrintPageModel.h"

#include "common/settings/Registry.h"

#include <algorithm>
#include <cstdint>

namespace sorvi::printing {

void SetPrintPageModel::Prepare(int pageCount)
{
    std::int32_t select = 1;
    // A value that cannot be read counts as 1, the page on display.
    if (!RegReadBinary(kSetPrintPageSelectValue, &select, sizeof select))
        select = 1;
    SelectDisplayedPage(select != 0);
    // A count of 0 or less becomes 1, so Clamp's range 1..pageCount_ is never empty.
    pageCount_ = std::max(pageCount, 1);
    first_ = 1;
    last_ = pageCount_;
}

int SetPrintPageModel::Clamp(int page) const
{
    return std::clamp(page, 1, pageCount_);
}

void SetPrintPageModel::SetFirst(int page)
{
    first_ = Clamp(page);
}

void SetPrintPageModel::SetLast(int page)
{
    last_ = Clamp(page);
}

void SetPrintPageModel::Accept() const
{
    const std::int32_t select = displayedPage_ ? 1 : 0;
    RegWriteBinary(kSetPrintPageSelectValue, &select, sizeof select);
}

PageRange SetPrintPageModel::GetRange() const
{
    if (displayedPage_)
        return {0, 0};
    return {first_, last_};
}

} // namespace sorvi::printing
