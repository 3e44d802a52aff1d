#include "common/text/NumberParse.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace {

TEST(NumberParse, LeadingNumberReadsAsStrtodInTheCLocale)
{
    const std::vector<std::pair<std::string_view, double>> cases = {
        {"1234567", 1234567.0}, {"  0001234567", 1234567.0}, {"-12.5x", -12.5}, {"+3", 3.0},
        {"1,5", 1.0},           {"2e3", 2000.0},             {".5", 0.5},       {"", 0.0},
        {"abc", 0.0},           {"--1", 0.0},                {"+-1", 0.0},      {"inf", 0.0},
        {"nan", 0.0},           {"1e999", 0.0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(sorvi::text::ParseLeadingNumber(text), expected) << text;
}

} // namespace
