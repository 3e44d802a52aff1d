/*
 * Gives the ten explorer fields their captions, alignment and default widths, and turns a file's
 * project header, name and write time into a row's ten texts. FieldTexts fills the row by field
 * id, formatting the amount with SubmittedAmountText and the write time with UpdateDateText.
 */
#include "explorer/core/ExplorerField.h"

#include "common/date/PackedDate.h"
#include "common/text/NumberText.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <cstdio>
#include <ctime>

namespace sorvi::explorer {

namespace {

constexpr const char* kCaptions[kFieldCount] = {
    "工事名称"_sj, "顧客名称"_sj, "見積Ｎｏ．"_sj, "見積書分類"_sj,   "提出日"_sj,
    "担当者"_sj,   "提出金額"_sj, "現場住所"_sj,   "ファイル名称"_sj, "更新日"_sj,
};

} // namespace

const char* FieldCaption(int field)
{
    // Ids outside 0..kFieldCount-1 get an empty caption instead of reading past the table.
    return field >= 0 && field < kFieldCount ? kCaptions[field] : "";
}

bool FieldRightAligned(int field)
{
    return field == kSubmissionDate || field == kSubmittedAmount || field == kUpdateDate;
}

int FieldWidthChars(int field)
{
    // Project name, customer, estimate No., estimate class, submission date,
    // person in charge, submitted amount ("%12s"), site, file name, update
    // date.
    static constexpr int kChars[kFieldCount] = {20, 14, 10, 10, 8, 8, 12, 14, 12, 8};
    // An id outside the table gets 10 characters.
    return field >= 0 && field < kFieldCount ? kChars[field] : 10;
}

std::string SubmittedAmountText(sorvi::money::Amount amount)
{
    const char* grouped = InsertThousands(FormatFixed(amount, 0, 0));
    char text[64];
    // %12s pads a shorter text on the left to 12 characters; a longer one is kept whole, up to the
    // 63 characters the buffer holds.
    std::snprintf(text, sizeof text, "%12s", grouped);
    return text;
}

std::string UpdateDateText(std::int64_t writeTimeNs)
{
    // Integer division drops the fraction of a second; a time localtime_r cannot convert gives an
    // empty text.
    const std::time_t seconds = static_cast<std::time_t>(writeTimeNs / 1000000000);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr)
        return {};
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections; the modulo keeps the last
    // two digits of the year.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", (local.tm_year + 1900) % 100, local.tm_mon + 1, local.tm_mday);
    return text;
}

RowTexts FieldTexts(const KojiInformation& header, const std::filesystem::path& fileName, std::int64_t writeTimeNs)
{
    RowTexts texts;
    texts[kProjectName] = header.projectName;
    texts[kCustomer] = header.customer;
    texts[kEstimateNo] = header.estimateNo;
    texts[kEstimateClass] = header.estimateClass;
    texts[kSubmissionDate] = FormatDateSlashesZero(header.submissionDate);
    texts[kPersonInCharge] = header.personInCharge;
    texts[kSubmittedAmount] = SubmittedAmountText(header.submittedTotal);
    texts[kSite] = header.site;
    // A name CP932 cannot hold still gives a text, its unmappable characters replaced.
    texts[kFileName] = sorvi::sjis::PathToSjisLossy(fileName);
    texts[kUpdateDate] = UpdateDateText(writeTimeNs);
    return texts;
}

} // namespace sorvi::explorer
