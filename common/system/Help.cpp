/*
 * Passes a help command to the help viewer and reports a missing topic together with its data
 * number, except for HH_CLOSE_ALL.
 */
#include "common/system/Help.h"

#include "common/messages/MessageBox.h"
#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <string>

void ShowHelp(int command, long data)
{
    const sorvi::platform::HelpOutcome outcome = sorvi::platform::CurrentHelpViewer()->Show(command, data);
    if (outcome != sorvi::platform::HelpOutcome::NotFound || command == HH_CLOSE_ALL)
        return;
    InfoMessage(std::string("ヘルプトピックが見つかりません.("_sj) + std::to_string(data) + ")", "SorviHelp");
}
