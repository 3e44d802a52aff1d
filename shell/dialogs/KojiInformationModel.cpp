/*
 * Converts between a project header and the texts of the dialog's controls, and keeps the dialog's
 * pick lists. A small table maps each text control to its fixed-size char array in the header, and
 * each date box to its date, so FieldsOfHeader and ApplyFields walk the same controls in tab
 * order. Rates go out as trimmed two-decimal text plus whole-percent up-down positions, and they
 * come back through the leading-number reader. The model reads the pick-list files on Activate. On
 * Ok it changes the header first, then saves each list whose confirmed entry changed it, but only
 * when its file was readable.
 */
#include "shell/dialogs/KojiInformationModel.h"

#include "common/date/PackedDate.h"
#include "common/money/FixedPoint.h"
#include "common/settings/ProgramFolders.h"
#include "common/text/NumberParse.h"
#include "common/text/NumberText.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace sorvi::dialogs {

namespace {

constexpr int kNoList = -1;

// The header field of each text control, with its size (limit + 1).
struct TextField {
    char* data;
    std::size_t size;
};

template <std::size_t N>
TextField FieldOf(char (&field)[N])
{
    // N is the whole array, terminator byte included, so every copy into or out of the field is
    // bounded by the array itself.
    return {field, N};
}

TextField HeaderText(KojiInformation& h, KojiText t)
{
    switch (t) {
    case KojiText::EstimateNo: return FieldOf(h.estimateNo);
    case KojiText::Customer: return FieldOf(h.customer);
    case KojiText::Customer2: return FieldOf(h.customer2);
    case KojiText::Honorific: return FieldOf(h.honorific);
    case KojiText::ProjectName: return FieldOf(h.projectName);
    case KojiText::Site: return FieldOf(h.site);
    case KojiText::Validity: return FieldOf(h.validity);
    case KojiText::PaymentTerms: return FieldOf(h.paymentTerms);
    case KojiText::Note1: return FieldOf(h.notes[0]);
    case KojiText::Note2: return FieldOf(h.notes[1]);
    case KojiText::Note3: return FieldOf(h.notes[2]);
    case KojiText::PersonInCharge: return FieldOf(h.personInCharge);
    case KojiText::EstimateClass: return FieldOf(h.estimateClass);
    }
    return {nullptr, 0};
}

sorvi::date::PackedDate& HeaderDate(KojiInformation& h, KojiDate d)
{
    switch (d) {
    case KojiDate::Submission: return h.submissionDate;
    case KojiDate::PeriodStart: return h.periodStart;
    // PeriodEnd falls through to periodEnd, as does any value outside the enumeration, so a
    // reference is always returned.
    case KojiDate::PeriodEnd: break;
    }
    return h.periodEnd;
}

double ReadNumber(std::string_view text)
{
    // The rate edits and the tax edit are all read through here. The nudge away from zero keeps a
    // parsed 8.9999999 from truncating to 8 in ReadTaxText.
    return AddRoundingEpsilon(sorvi::text::ParseLeadingNumber(text));
}

} // namespace

const std::array<KojiTextSpec, kKojiTextCount>& KojiTextSpecs()
{
    // The limit column is the most bytes. The last column indexes KojiPickLists() and must match
    // its order: 0 estimate No., 1 customer, 2 honorific, 3 person in charge, 4 class.
    static const std::array<KojiTextSpec, kKojiTextCount> specs = {{
        {"ComboBoxEstimNo", "見積書No."_sj, 10, false, 0},
        {"ComboBoxKokyakuName", "顧  客  名"_sj, 40, true, 1},
        {"EditKokyakuName2", "顧 客 名 ２"_sj, 40, true, kNoList},
        {"ComboBoxKeisyo", "敬称"_sj, 6, true, 2},
        {"EditKojiName", "工  事  名"_sj, 40, true, kNoList},
        {"EditAddr", "施工場所"_sj, 40, true, kNoList},
        {"EditYukokigen", "見積有効期限"_sj, 30, true, kNoList},
        {"EditHaraijyouken", "支払条件"_sj, 40, true, kNoList},
        {"EditTekiyo0", "摘  要"_sj, 80, true, kNoList},
        {"EditTekiyo1", "", 80, true, kNoList},
        {"EditTekiyo2", "", 80, true, kNoList},
        {"ComboBoxEigyoMan", "担  当  者"_sj, 20, true, 3},
        {"ComboBoxDataType", "見積書分類"_sj, 16, true, 4},
    }};
    return specs;
}

const std::array<KojiDateSpec, kKojiDateCount>& KojiDateSpecs()
{
    static const std::array<KojiDateSpec, kKojiDateCount> specs = {{
        {"EditTeisyutuDate", "提出日"_sj},
        {"EditKokiStart", "工  期"_sj},
        {"EditKokiEnd", "～"_sj},
    }};
    return specs;
}

const std::array<KojiRateSpec, kKojiRateCount>& KojiRateSpecs()
{
    // The range columns are whole percent: 5 to 500 for the cost and adjust rates, 0 to 30 for
    // tax.
    static const std::array<KojiRateSpec, kKojiRateCount> specs = {{
        {"EditGenkaRate", "原価率"_sj, 5, 500},
        {"EditAdjustRate", "調整率"_sj, 5, 500},
        {"EditTax", "消費税率"_sj, 0, 30},
    }};
    return specs;
}

const std::array<PickListSpec, kKojiPickListCount>& KojiPickLists()
{
    // The order must match the pickList indices in KojiTextSpecs. The last column caps how many
    // entries ConfirmPickEntry lets a list keep.
    static const std::array<PickListSpec, kKojiPickListCount> lists = {{
        {KojiText::EstimateNo, "見積書No.txt"_sj, 100},
        {KojiText::Customer, "顧客名.txt"_sj, 1000},
        {KojiText::Honorific, "敬称.txt"_sj, 20},
        {KojiText::PersonInCharge, "担当者.txt"_sj, 300},
        {KojiText::EstimateClass, "見積書分類.txt"_sj, 100},
    }};
    return lists;
}

std::string RateText(fixed rate)
{
    std::string text = FormatFixed(rate, 0, 2);
    // Trailing zeros are stripped only when there is a point, so 80.00 becomes 80 and 85.50
    // becomes 85.5. A text without a point keeps zeros that are digits of the number.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

fixed ReadRateText(std::string_view text)
{
    // Scaling by 10000 with rounding turns "85.5" into the raw value 855000.
    return fixed(sorvi::money::ScaleToFixed(ReadNumber(text)));
}

int ReadTaxText(std::string_view text)
{
    const double percent = std::trunc(ReadNumber(text));
    // The test is written so that a NaN fails it as well. Such a value, or one outside int, reads
    // as 0 instead of going through an undefined cast.
    if (!(percent > -2147483648.0 && percent < 2147483648.0))
        return 0;
    return static_cast<int>(percent);
}

NumberField KojiRateField(KojiRate rate)
{
    const KojiRateSpec& spec = KojiRateSpecs()[static_cast<std::size_t>(rate)];
    return NumberField{spec.minimum, spec.maximum, 2, 0, false};
}

std::optional<KojiRate> RateOutOfRange(const KojiInformationFields& fields)
{
    // The edits are checked in tab order, so the first bad edit is the one reported.
    for (KojiRate rate : {KojiRate::Cost, KojiRate::Adjust, KojiRate::Tax})
        if (!NumberInRange(fields.Rate(rate), KojiRateField(rate)))
            return rate;
    return std::nullopt;
}

std::string RateRangeMessage(KojiRate rate)
{
    return NumberRangeMessage(KojiRateSpecs()[static_cast<std::size_t>(rate)].label, KojiRateField(rate));
}

const char* KojiInformationCaption()
{
    return "工事情報の設定"_sj;
}

KojiInformationFields FieldsOfHeader(const KojiInformation& header)
{
    KojiInformation h = header; // the field table hands out writable fields
    KojiInformationFields f;
    for (std::size_t i = 0; i < kKojiTextCount; ++i) {
        const TextField field = HeaderText(h, static_cast<KojiText>(i));
        // strnlen stops at the array's end, so a field filled to its last byte without a
        // terminator is still read within bounds.
        f.texts[i] = std::string(field.data, strnlen(field.data, field.size));
    }
    for (std::size_t i = 0; i < kKojiDateCount; ++i)
        f.dates[i] = FormatDateSlashesZero(HeaderDate(h, static_cast<KojiDate>(i)));
    // Raw is the rate times 10000, so 855000 gives the up-down position 85, cut toward zero.
    const auto percent = [](fixed rate) { return static_cast<int>(rate.Raw() / 10000); };
    f.Rate(KojiRate::Cost) = RateText(header.costRate);
    f.steps[0] = percent(header.costRate);
    f.Rate(KojiRate::Adjust) = RateText(header.adjustRate);
    f.steps[1] = percent(header.adjustRate);
    f.Rate(KojiRate::Tax) = std::to_string(header.taxRate);
    f.steps[2] = header.taxRate;
    // Any stored mode other than 1 shows as 0.
    f.priorityMode = header.priorityMode == 1 ? 1 : 0;
    return f;
}

void ApplyFields(const KojiInformationFields& fields, KojiInformation& header)
{
    for (std::size_t i = 0; i < kKojiTextCount; ++i) {
        const TextField field = HeaderText(header, static_cast<KojiText>(i));
        // StrCopyN is bounded by the array's full size, so an over-long text is cut to the field.
        StrCopyN(field.data, fields.texts[i].c_str(), field.size);
    }
    for (std::size_t i = 0; i < kKojiDateCount; ++i)
        (void)ParseDateText(fields.dates[i], HeaderDate(header, static_cast<KojiDate>(i)));
    header.costRate = ReadRateText(fields.Rate(KojiRate::Cost));
    header.adjustRate = ReadRateText(fields.Rate(KojiRate::Adjust));
    header.taxRate = ReadTaxText(fields.Rate(KojiRate::Tax));
    // Any nonzero field value is stored as 1.
    header.priorityMode = fields.priorityMode == 0 ? 0 : 1;
}

KojiInformationModel::KojiInformationModel(std::function<std::filesystem::path()> folder)
    : folder_(folder ? std::move(folder) : std::function<std::filesystem::path()>(GetLayoutFolder))
{
}

void KojiInformationModel::SetHeader(const KojiInformation& header)
{
    fields_ = FieldsOfHeader(header);
}

std::filesystem::path KojiInformationModel::FileOf(std::size_t index) const
{
    const auto name = sorvi::sjis::PathFromSjis(KojiPickLists()[index].fileName);
    // A file name with no path form gives an empty path.
    return name ? folder_() / *name : std::filesystem::path();
}

void KojiInformationModel::Activate()
{
    for (std::size_t i = 0; i < kKojiPickListCount; ++i) {
        PickListRead read = ReadPickList(FileOf(i));
        if (read.file == PickListFileState::Read)
            lists_[i] = std::move(read.list);
        // A missing file is made by the first write; a file that is there
        // but could not be read is never written over with a list that
        // lacks its entries.
        unreadable_[i] = read.file == PickListFileState::Unreadable;
    }
}

void KojiInformationModel::Ok(KojiInformation& header)
{
    // The header is changed before any list is written, so a failed list write does not undo the
    // header's changes.
    ApplyFields(fields_, header);
    for (std::size_t i = 0; i < kKojiPickListCount; ++i) {
        const PickListSpec& spec = KojiPickLists()[i];
        // The entry is still confirmed into the list in memory for an unreadable file; only the
        // write to the file is held back.
        if (ConfirmPickEntry(lists_[i], fields_.Text(spec.box), spec.maxEntries) && !unreadable_[i])
            (void)WritePickList(FileOf(i), lists_[i]);
    }
}

} // namespace sorvi::dialogs
