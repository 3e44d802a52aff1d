/*
 * Reserves the engine for one job on construction, warning under the job's title when refused, and
 * releases it on destruction only if the reservation succeeded.
 */
#include "printing/engine/PrintJobGuard.h"

#include "common/text/SjisLiteral.h"
#include "printing/engine/PrinterManager.h"

using namespace sorvi::sjis_literal;

namespace sorvi::printing {

PrintJobGuard::PrintJobGuard(PrinterManager& engine, std::string_view title)
    : engine_(engine), held_(engine.TryReserve())
{
    if (!held_)
        engine_.Ui().ShowMessage(BoxKind::Warning, "他の印刷が終わってから実行して下さい."_sj, title);
}

PrintJobGuard::~PrintJobGuard()
{
    if (held_)
        engine_.Release();
}

} // namespace sorvi::printing
