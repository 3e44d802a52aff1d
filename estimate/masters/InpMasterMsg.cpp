/*
 * Builds the prompt text once; a null prompt leaves just the hint.
 */
#include "estimate/masters/InpMasterMsg.h"

#include "common/text/SjisLiteral.h"

InpMasterMsg::InpMasterMsg(const char* prompt)
{
    text_ = prompt != nullptr ? prompt : "";
    text_ += "(一覧:"_sj;
    text_ += "End)";
}
