#include "common/calc/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kUnchanged = 12345.0;

struct Evaluated {
    int ok;
    double value;
};

Evaluated Eval(const std::string& text)
{
    double value = kUnchanged;
    const int ok = EvaluateExpression(text, value);
    return {ok, value};
}

TEST(ExpressionEvaluatorTest, PrecedenceAndOrder)
{
    struct Case {
        const char* text;
        double expected;
    };
    // clang-format off
    const Case cases[] = {
        {"1+2*3*4", 25},     {"2*3*4+1", 25},  {"(1+2)*3", 9},      {"8/2/2", 2},     {"10-2-3", 5},
        {"2-3*4", -10},      {"2*(3+4)*5", 70}, {"((7))", 7},       {"1+2-3+4", 4},  {"12/4*3", 9},
        {"-3+5", 2},         {"(-3)*2", -6},   {"2*(-3)", -6},      {"1.5*2", 3},     {".5+.5", 1},
        {"1.5.2", 1.5},      {"5.", 5},        {".", 0},            {"0.00005", 0.0001},
        {"--3", -3},         // a second unary minus at the start sets the sign again
        // A minus right before '(' negates the whole group, and binds before
        // the operators around it.
        {"-(3+2)", -5},      {"2*(-(1+1))", -4}, {"-(2)", -2},    {"-(2)*3", -6},   {"-(2)-3", -5},
        {"-(3+2)*2", -10},   {"1-(-(2))", 3},    {"-(-(3))", 3},  {"-(-3)", 3},     {"-((1+2)*3)", -9},
        {"-(8)/(2)", -4},    {"(-(4)+1)*2", -6}, {"--(3)", -3},   {"-(1/3)*3", -0.9999},
        {"-(1-3)", 2},       {"-(0)", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto r = Eval(c.text);
        EXPECT_EQ(r.ok, 1) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.expected) << c.text;
    }
}

TEST(ExpressionEvaluatorTest, EveryStepIsRoundedToFourDecimals)
{
    EXPECT_DOUBLE_EQ(Eval("1/3").value, 0.3333);
    EXPECT_DOUBLE_EQ(Eval("2/3").value, 0.6667);
    EXPECT_DOUBLE_EQ(Eval("1/3*3").value, 0.9999);
    EXPECT_DOUBLE_EQ(Eval("-2/3").value, -0.6667);
    EXPECT_DOUBLE_EQ(Eval("0.12345").value, 0.1235);
}

TEST(ExpressionEvaluatorTest, RefusedExpressionsLeaveTheResult)
{
    // clang-format off
    const std::string refused[] = {
        "5/0", "5/(1-1)", "3+", "(3", "3)", "", "12 34", "2*-3", "*3", "3**4", "()", "2(3)",
        "(3)(4)", "1 ", "-", "+", "3+)", "-()", "-(", "-(3", "2-(3)(4)", "-(2)3", "2*-(3)",
        "99999999999999999999999999",
        "999999999999999*999999999999999",
        std::string(400, '9'),
    };
    // clang-format on
    for (const std::string& text : refused) {
        const auto r = Eval(text);
        EXPECT_EQ(r.ok, 0) << text;
        EXPECT_EQ(r.value, kUnchanged) << text;
    }
}

TEST(ExpressionEvaluatorTest, OtherCharactersAreSkippedExceptAfterANumber)
{
    EXPECT_DOUBLE_EQ(Eval("3+ 4").value, 7);
    EXPECT_DOUBLE_EQ(Eval("( 3)").value, 3);
    EXPECT_EQ(Eval("3 +4").ok, 0);
}

TEST(ExpressionEvaluatorTest, AtMostFiftyTokens)
{
    // A complete expression has an odd number of tokens: "1" and k times
    // "+1" make 2k + 1.
    const auto sum = [](int ones) {
        std::string text = "1";
        for (int i = 1; i < ones; ++i)
            text += "+1";
        return text;
    };
    const auto r49 = Eval(sum(25));
    EXPECT_EQ(r49.ok, 1);
    EXPECT_DOUBLE_EQ(r49.value, 25);
    EXPECT_EQ(Eval("-" + sum(25)).ok, 1);                    // a unary minus stores no token
    EXPECT_DOUBLE_EQ(Eval("(" + sum(23) + ")*2").value, 46); // 49 tokens
    EXPECT_EQ(Eval("(" + sum(25) + ")").ok, 0);              // 51 tokens
    EXPECT_EQ(Eval(sum(26)).ok, 0);                          // 51 tokens
    // A negation of a group is a token of its own.
    EXPECT_DOUBLE_EQ(Eval("-(" + sum(24) + ")").value, -24); // 50 tokens
    EXPECT_EQ(Eval("-(" + sum(24) + ")*2").ok, 0);           // 52 tokens
}

} // namespace
