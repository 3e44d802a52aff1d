#include "platform/EnvironmentOrder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using sorvi::test::ScopedEnv;

namespace {

// The environment's entries in their order.
std::vector<const char*> Entries()
{
    std::vector<const char*> entries;
    for (char** entry = environ; *entry != nullptr; ++entry)
        entries.push_back(*entry);
    return entries;
}

// A variable set among others, moved to the end, keeps its value, and
// removing it afterwards leaves every other entry where it was: a reader
// walking the environment at that moment finds every variable it looks for.
TEST(EnvironmentOrder, AVariableMovedLastIsRemovedWithoutMovingAnyOther)
{
    ScopedEnv first("SORVI_ORDER_FIRST", "1");
    ScopedEnv moved("SORVI_ORDER_MOVED", "startup-id_TIME42");
    ScopedEnv last("SORVI_ORDER_LAST", "3");

    sorvi::platform::MoveToEnvironmentEnd("SORVI_ORDER_MOVED");

    const std::vector<const char*> before = Entries();
    ASSERT_FALSE(before.empty());
    EXPECT_STREQ(before.back(), "SORVI_ORDER_MOVED=startup-id_TIME42");
    EXPECT_STREQ(std::getenv("SORVI_ORDER_FIRST"), "1");
    EXPECT_STREQ(std::getenv("SORVI_ORDER_LAST"), "3");

    ::unsetenv("SORVI_ORDER_MOVED");
    const std::vector<const char*> after = Entries();
    ASSERT_EQ(after.size() + 1, before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "entry " << i << " moved";
}

// Without the variable nothing changes.
TEST(EnvironmentOrder, AVariableNotSetStaysUnset)
{
    ScopedEnv absent("SORVI_ORDER_ABSENT", nullptr);
    const std::vector<const char*> before = Entries();

    sorvi::platform::MoveToEnvironmentEnd("SORVI_ORDER_ABSENT");

    EXPECT_EQ(std::getenv("SORVI_ORDER_ABSENT"), nullptr);
    EXPECT_EQ(Entries(), before);
}

} // namespace
