/*
 * Strips the program prefix from the progress texts, and confirms an abort before the job is told
 * to cancel.
 */
#include "printing/dialogs/ProgressModel.h"

#include "common/messages/MessageBox.h"
#include "printing/engine/PrinterManager.h"

#include <string>

namespace sorvi::printing {

std::string_view WithoutProgramPrefix(std::string_view text)
{
    // The trailing blank is part of the prefix, so "Sorvix" stays whole.
    constexpr std::string_view kPrefix = "Sorvi ";
    if (text.starts_with(kPrefix))
        text.remove_prefix(kPrefix.size());
    return text;
}

bool ProgressModel::Abort()
{
    // No leaves the job running and the window open.
    if (!ConfirmMessage(kAbortQuestion, kAbortCaption))
        return false;
    if (job_ != nullptr)
        job_->RequestCancel();
    return true;
}

} // namespace sorvi::printing
