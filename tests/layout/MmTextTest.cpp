// Lengths in 0.1 mm shown and read as millimetres, whatever the locale.
#include "layout/designer-core/MmText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

namespace {

// A locale whose decimal point is a comma, for the C library where one is
// installed and always for C++ streams; the former ones come back after.
class CommaLocale {
public:
    CommaLocale() : oldCpp_(std::locale::global(std::locale(std::locale::classic(), new Comma)))
    {
        if (const char* old = std::setlocale(LC_NUMERIC, nullptr))
            oldC_ = old;
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                cLocale_ = true;
                break;
            }
        }
    }
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, oldC_.c_str());
        std::locale::global(oldCpp_);
    }
    bool CLocaleHasComma() const { return cLocale_ && *std::localeconv()->decimal_point == ','; }

private:
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::locale oldCpp_;
    std::string oldC_ = "C";
    bool cLocale_ = false;
};

struct TextCase {
    const char* text;
    std::int32_t tenths;
};

// clang-format off
const TextCase kReadCases[] = {
    {"12.5", 125}, {"-3.25", -32}, {"12.34", 123}, {"abc", 0}, {"12.5mm", 125}, {"  7", 70},
    {"0.29999", 3}, {"-0.5mm", -5}, {"", 0}, {"1e2", 1000}, {"99999999999", 2147483647},
};
// clang-format on

} // namespace

TEST(MmTextTest, TenthsShowAsMillimetresWithTheirTenth)
{
    const TextCase cases[] = {{"12.5", 125}, {"12", 120},   {"-0.5", -5}, {"-12.5", -125},
                              {"0", 0},      {"-12", -120}, {"0.1", 1},   {"300", 3000}};
    for (const TextCase& c : cases)
        EXPECT_EQ(TenthsToMmText(c.tenths), c.text) << c.tenths;
    // By value: an earlier result is not overwritten by the next call.
    const std::string first = TenthsToMmText(125);
    EXPECT_EQ(TenthsToMmText(-5), "-0.5");
    EXPECT_EQ(first, "12.5");
}

TEST(MmTextTest, TheLeadingNumberIsReadInTenthsTruncated)
{
    for (const TextCase& c : kReadCases)
        EXPECT_EQ(MmTextToTenths(c.text), c.tenths) << c.text;
    EXPECT_DOUBLE_EQ(MmTextToTenthsReal("12.5mm"), 125.001);
    EXPECT_DOUBLE_EQ(MmTextToTenthsReal("-5"), -50.001);
}

TEST(MmTextTest, ACommaDecimalLocaleChangesNothing)
{
    const CommaLocale comma;
    for (const TextCase& c : kReadCases)
        EXPECT_EQ(MmTextToTenths(c.text), c.tenths) << c.text;
    EXPECT_DOUBLE_EQ(MmTextToTenthsReal("12.5"), 125.001);
    EXPECT_EQ(TenthsToMmText(-125), "-12.5");
    if (!comma.CLocaleHasComma())
        std::printf("no C locale with a decimal comma is installed; the C++ locale was changed only\n");
}
