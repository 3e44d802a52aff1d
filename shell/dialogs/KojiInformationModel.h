#pragma once
// The project-information dialog without its window: the controls with
// their byte limits, input-method states and pick lists, the texts the
// dialog shows for a project header, and what its OK stores into the header
// and the pick-list files. The window shows Fields() and writes back what
// the user typed; the model decides everything else.
#include "shell/dialogs/NumberField.h"
#include "shell/dialogs/PickListFile.h"

#include "estimate/document/KojiInformation.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sorvi::dialogs {

// The text controls, in tab order.
enum class KojiText : int {
    EstimateNo,
    Customer,
    Customer2,
    Honorific,
    ProjectName,
    Site,
    Validity,
    PaymentTerms,
    Note1,
    Note2,
    Note3,
    PersonInCharge,
    EstimateClass,
};
inline constexpr std::size_t kKojiTextCount = 13;

// The date boxes.
enum class KojiDate : int { Submission, PeriodStart, PeriodEnd };
inline constexpr std::size_t kKojiDateCount = 3;

// The rate edits with their up-downs.
enum class KojiRate : int { Cost, Adjust, Tax };
inline constexpr std::size_t kKojiRateCount = 3;

struct KojiTextSpec {
    const char* control; // the control's name
    const char* label;   // CP932; empty for a control without its own label
    int limit;           // most bytes
    bool imeOpen;        // the input method is opened in it
    int pickList;        // index into KojiPickLists(), -1 for a plain edit
};
const std::array<KojiTextSpec, kKojiTextCount>& KojiTextSpecs();

struct KojiDateSpec {
    const char* control;
    const char* label; // CP932
};
const std::array<KojiDateSpec, kKojiDateCount>& KojiDateSpecs();

struct KojiRateSpec {
    const char* control;
    const char* label; // CP932
    int minimum;       // the up-down's range, whole percent
    int maximum;
};
const std::array<KojiRateSpec, kKojiRateCount>& KojiRateSpecs();

struct PickListSpec {
    KojiText box;
    const char* fileName; // CP932, in the layout folder
    std::size_t maxEntries;
};
inline constexpr std::size_t kKojiPickListCount = 5;
const std::array<PickListSpec, kKojiPickListCount>& KojiPickLists();

// What the controls hold. Texts are CP932.
struct KojiInformationFields {
    std::array<std::string, kKojiTextCount> texts;
    std::array<std::string, kKojiDateCount> dates;
    std::array<std::string, kKojiRateCount> rates; // the edits' texts
    std::array<int, kKojiRateCount> steps{};       // the up-downs' positions, whole percent
    int priorityMode = 0;                          // 0 the standard estimate first, 1 the budget first

    std::string& Text(KojiText t) { return texts[static_cast<std::size_t>(t)]; }
    const std::string& Text(KojiText t) const { return texts[static_cast<std::size_t>(t)]; }
    std::string& Date(KojiDate d) { return dates[static_cast<std::size_t>(d)]; }
    std::string& Rate(KojiRate r) { return rates[static_cast<std::size_t>(r)]; }
    const std::string& Rate(KojiRate r) const { return rates[static_cast<std::size_t>(r)]; }
};

// A rate as its edit shows it: at most two decimals, an all-zero fraction
// dropped with its point (80, 85.5).
std::string RateText(fixed rate);
// A rate edit's text as a fixed-point rate: the leading number (0 when
// there is none) moved 0.000001 away from zero, times 10000, rounded to the
// nearest. No range is checked.
fixed ReadRateText(std::string_view text);
// The tax edit's text as a whole percent: read the same way, cut toward zero.
int ReadTaxText(std::string_view text);

// What a rate edit takes: a rate with up to two decimals within its
// up-down's range (the tax rate is then cut to a whole percent).
NumberField KojiRateField(KojiRate rate);
// The first rate edit, in tab order, whose text is no number of its field;
// the OK stores nothing while there is one.
std::optional<KojiRate> RateOutOfRange(const KojiInformationFields& fields);
// The message naming that edit and its range (CP932).
std::string RateRangeMessage(KojiRate rate);
// The dialog's caption (CP932), also of its messages.
const char* KojiInformationCaption();

// The controls of a header (the dialog's filling when it gets one).
KojiInformationFields FieldsOfHeader(const KojiInformation& header);
// The OK's changes of the header: texts cut to their fields on whole
// characters, dates (empty: no date; invalid: unchanged), rates, tax,
// priority and class.
void ApplyFields(const KojiInformationFields& fields, KojiInformation& header);

class KojiInformationModel {
public:
    // folder: the layout folder at each use (GetLayoutFolder unless given).
    explicit KojiInformationModel(std::function<std::filesystem::path()> folder = {});

    // Fills the controls from the header (the header itself is not kept:
    // the OK's caller hands it the header to change).
    void SetHeader(const KojiInformation& header);
    KojiInformationFields& Fields() { return fields_; }
    const KojiInformationFields& Fields() const { return fields_; }

    // Each time the dialog comes up: every pick list is read anew from its
    // file; a missing file or one that cannot be read leaves the list as it
    // was.
    void Activate();
    const PickList& List(std::size_t index) const { return lists_[index]; }

    // The OK: the fields into the header, then the pick lists confirmed and
    // the changed ones written, except over a file that was there but could
    // not be read at the last Activate.
    void Ok(KojiInformation& header);

private:
    std::filesystem::path FileOf(std::size_t index) const;

    std::function<std::filesystem::path()> folder_;
    KojiInformationFields fields_;
    std::array<PickList, kKojiPickListCount> lists_;
    // The list's file was there but could not be read at the last Activate.
    std::array<bool, kKojiPickListCount> unreadable_{};
};

} // namespace sorvi::dialogs
