/*
 * Checks that an input prompt's text is the given message with the list-key hint appended,
 * including for an empty message and a vendor master's prompt.
 */
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/InpMasterMsg.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(InpMasterMsg, AppendsTheListKeyHint)
{
    EXPECT_EQ(std::string(InpMasterMsg("abc").Text()), "abc(一覧:End)"_sj);
    EXPECT_EQ(std::string(InpMasterMsg("").Text()), "(一覧:End)"_sj);
    BUNRUI vendors;
    EXPECT_EQ(std::string(vendors.Prompt().Text()), "業者コードを入力してください.(一覧:End)"_sj);
}

} // namespace
