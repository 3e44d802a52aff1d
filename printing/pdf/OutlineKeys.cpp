/*
 * Bookmark keys are read through one scanner, ForEachNumber, which hands each digit run, with its
 * leading zeros stripped, to a callback that can stop the scan early. The three exported functions
 * differ only in what their callback keeps: the i-th run, a count of runs, or every run for a
 * pairwise numeric comparison.
 */
#include "printing/pdf/OutlineKeys.h"

#include "common/text/Sjis.h"

#include <vector>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Splits the key into its digit runs, stepping over double-byte characters
// (whose second byte may look like a digit or a letter).
template <typename Visit>
void ForEachNumber(std::string_view key, Visit&& visit)
{
    std::size_t i = 0;
    while (i < key.size()) {
        if (!IsDigit(key[i])) {
            // A non-digit byte may start a two-byte character; stepping by the character's whole
            // length keeps its second byte from being read as the start of a digit run.
            i += sorvi::sjis::CharLength(key, i);
            continue;
        }
        std::size_t end = i;
        while (end < key.size() && IsDigit(key[end]))
            ++end;
        std::string_view run = key.substr(i, end - i);
        // One digit is always kept: "007" becomes "7" and "000" becomes "0", so CompareRuns can
        // order by length first.
        while (run.size() > 1 && run.front() == '0')
            run.remove_prefix(1);
        if (!visit(run))
            return;
        i = end;
    }
}

// Numeric comparison of two digit runs without leading zeros.
int CompareRuns(std::string_view a, std::string_view b)
{
    // Without leading zeros, the longer run is the larger number ("10" > "9"); runs of equal
    // length compare as text, which for digits is numeric order.
    if (a.size() != b.size())
        return a.size() > b.size() ? 1 : -1;
    const int c = a.compare(b);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

} // namespace

std::string OutlineKeyNumber(std::string_view key, int i)
{
    std::string result;
    int index = 0;
    ForEachNumber(key, [&](std::string_view run) {
        if (index++ == i) {
            result.assign(run);
            return false;
        }
        return true;
    });
    return result;
}

int OutlineLevel(std::string_view key)
{
    int count = 0;
    ForEachNumber(key, [&](std::string_view) {
        ++count;
        return true;
    });
    // "1.2" gives two runs and so level 1; a key without digits gives -1, which AddOutline treats
    // as no bookmark.
    return count - 1;
}

int CompareOutlineKeys(std::string_view a, std::string_view b)
{
    std::vector<std::string_view> na;
    std::vector<std::string_view> nb;
    ForEachNumber(a, [&](std::string_view run) {
        na.push_back(run);
        return true;
    });
    ForEachNumber(b, [&](std::string_view run) {
        nb.push_back(run);
        return true;
    });
    for (std::size_t i = 0;; ++i) {
        const bool hasA = i < na.size();
        const bool hasB = i < nb.size();
        if (!hasA && !hasB)
            return 0;
        // The keys are equal so far, and the one that runs out of numbers first sorts first: "1" <
        // "1.1".
        if (!hasA)
            return -1;
        if (!hasB)
            return 1;
        const int c = CompareRuns(na[i], nb[i]);
        if (c != 0)
            return c;
    }
}
