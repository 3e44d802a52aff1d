/*
 * Keeps one process-wide estimate print choice behind one mutex: setting copies a whole choice in
 * and reading copies it out, so a reader never sees a half-written choice.
 */
#include "printing/estimprint/EstimPrintChoice.h"

#include <mutex>

namespace sorvi::estimprint {

namespace {

std::mutex& ChoiceMutex()
{
    static std::mutex mutex;
    return mutex;
}

EstimPrintChoice& Choice()
{
    static EstimPrintChoice choice;
    return choice;
}

} // namespace

void SetEstimPrintChoice(const EstimPrintChoice& choice)
{
    const std::lock_guard lock(ChoiceMutex());
    Choice() = choice;
}

EstimPrintChoice CurrentEstimPrintChoice()
{
    const std::lock_guard lock(ChoiceMutex());
    return Choice();
}

} // namespace sorvi::estimprint
