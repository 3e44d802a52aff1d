#include "estimate/files/FileFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using sorvi::money::Amount;

TEST(FileFields, AmountFieldsAreReadAsTheirDecimalValue)
{
    const struct {
        std::string_view text;
        std::int64_t raw;
    } cases[] = {
        {"0", 0},      {"7", 70000},   {"9", 90000},   {"", 0},        {"-", 0},         {".", 0},
        {"a", 0},      {" ", 0},       {"-0", 0},      {"+3", 30000},  {"-3", -30000},   {" 5", 50000},
        {"07", 70000}, {"12", 120000}, {"3.5", 35000}, {"0.00005", 1}, {"-0.00005", -1}, {"5x", 50000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorvi::estimate::ParseFixed(c.text).Raw(), c.raw) << '"' << c.text << '"';
}

TEST(FileFields, AmountsAreWrittenInTheirShortestDecimalText)
{
    const struct {
        std::int64_t raw;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "0.0001"},
        {-1, "-0.0001"},
        {10000, "1"},
        {-90000, "-9"},
        {12500, "1.25"},
        {-1234567890123, "-123456789.0123"},
    };
    for (const auto& c : cases) {
        std::string text;
        sorvi::estimate::AppendFixed(text, Amount(c.raw));
        EXPECT_EQ(text, c.text) << c.raw;
    }
}

} // namespace
