/*
 * Shows the designer's help through the installed viewer, reports a missing topic, and reads
 * binary settings values.
 */
#include "layout/designer-core/LayoutHelp.h"

#include "common/messages/MessageBox.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "platform/Help.h"
#include "platform/Services.h"

#include <string>

void ShowLayoutHelp(int command, long data)
{
    const sorvi::platform::HelpOutcome outcome = sorvi::platform::CurrentHelpViewer()->Show(command, data);
    // Only a NotFound outcome is reported, and never for close-all.
    if (outcome != sorvi::platform::HelpOutcome::NotFound || command == sorvi::platform::kHelpCloseAll)
        return;
    InfoMessage(std::string("ヘルプトピックが見つかりません.("_sj) + std::to_string(data) + ")", "QzLayoutHelp");
}

bool ReadLayoutRegistryBinary(std::string_view name, void* buffer, std::size_t size)
{
    return RegReadBinary(name, buffer, size);
}
