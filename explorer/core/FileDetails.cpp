/*
 * Builds the text lines of the details pane for the selected files. No files give no lines,
 * several give a single count line, and one readable file gives eight lines from its project
 * header: names, site, customers, row count, totals, dates, validity and three notes.
 */
#include "explorer/core/FileDetails.h"

#include "common/date/PackedDate.h"
#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"

#include <string>

namespace sorvi::explorer {

namespace {

std::string Amount(sorvi::money::Amount amount)
{
    return InsertThousands(FormatFixed(amount, 0, 0));
}

// The blanks between two items of a line.
constexpr const char* kGap = "           "; // 11

} // namespace

std::vector<std::string> ShowFileDetails(const std::vector<std::filesystem::path>& files, const HeaderReader& reader)
{
    std::vector<std::string> lines;
    if (files.empty())
        return lines;
    // Two or more files give one line holding the count, so three files show 3, and no header is
    // read.
    if (files.size() > 1) {
        lines.push_back(std::string("選択 "_sj) + std::to_string(files.size()) + " 件"_sj);
        return lines;
    }
    KojiInformation h;
    // An unreadable single file gives no lines at all.
    if (reader(files.front(), h) == KojiInformation::kUnknownFile)
        return lines;
    const std::string submitted = FormatDateKanji(h.submissionDate);
    const std::string start = FormatDateKanji(h.periodStart);
    const std::string end = FormatDateKanji(h.periodEnd);
    lines.push_back(std::string("工事名称: "_sj) + h.projectName + "               " + "現場住所: "_sj + h.site);
    lines.push_back(std::string("顧客名称: "_sj) + h.customer + "  " + h.customer2);
    // The profit is taken on the raw amounts before formatting, so rounding does not make it
    // differ from the two totals shown.
    lines.push_back(std::string("見積書行数: "_sj) + std::to_string(h.rowCount) + kGap + "実行予算: "_sj +
                    Amount(h.budgetTotal) + kGap + "見積金額: "_sj + Amount(h.submittedTotal) + kGap + "予定利益: "_sj +
                    Amount(h.submittedTotal - h.budgetTotal));
    lines.push_back(std::string("見積書提出日: "_sj) + submitted + kGap + "予定工期: "_sj + start + "～"_sj + end);
    lines.push_back(std::string("見積書期限: "_sj) + h.validity);
    lines.push_back(std::string("摘要１: "_sj) + h.notes[0]);
    lines.push_back(std::string("摘要２: "_sj) + h.notes[1]);
    lines.push_back(std::string("摘要３: "_sj) + h.notes[2]);
    return lines;
}

} // namespace sorvi::explorer
