// A fingerprint of everything a whole calculation of the tree reads and
// writes: every pool row with its labour-rate values, the root row, the tax
// settings of the header, the settings record and the labour unit prices.
// The calculation is idempotent, so a tree whose fingerprint is the one taken
// right after its last whole calculation would come out of another one
// unchanged; RecalculateSubtree then leaves it as it is. Any write to a row,
// however it is made, changes the fingerprint, so nothing has to report
// its edits for this to hold.
#include "estimate/document/BugakariArray.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bugakari.h"
#include "common/settings/GlobalInform.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace {

// Four independent multiply-rotate lanes over 8-byte words: fast enough
// to cost a small part of the calculation it stands for.
class Fingerprint {
public:
    void Bytes(const void* data, std::size_t size)
    {
        const auto* at = static_cast<const unsigned char*>(data);
        std::size_t k = 0;
        for (; k + 32 <= size; k += 32) {
            Mix(0, Word(at + k));
            Mix(1, Word(at + k + 8));
            Mix(2, Word(at + k + 16));
            Mix(3, Word(at + k + 24));
        }
        for (; k + 8 <= size; k += 8)
            Mix(0, Word(at + k));
        if (k < size) {
            std::uint64_t tail = 0;
            std::memcpy(&tail, at + k, size - k);
            Mix(1, tail ^ (static_cast<std::uint64_t>(size - k) << 56));
        }
    }
    template <class T>
    void Value(const T& value)
    {
        Bytes(&value, sizeof value);
    }
    std::uint64_t Result() const
    {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (const std::uint64_t lane : lanes_)
            h = (h ^ lane) * 0xff51afd7ed558ccdULL, h ^= h >> 33;
        return h;
    }

private:
    static std::uint64_t Word(const unsigned char* at)
    {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    void Mix(std::size_t lane, std::uint64_t word)
    {
        std::uint64_t h = (lanes_[lane] ^ word) * 0x87c37b91114253d5ULL;
        lanes_[lane] = (h << 31) | (h >> 33);
    }
    std::uint64_t lanes_[4] = {1, 2, 3, 4};
};

// The bytes of the plain fields up to the end of the last one: the tail
// padding of the struct is where the row keeps its labour-rate block id,
// which tells only where the amounts lie.
static_assert(std::is_standard_layout_v<KojiEstimRowFields>);
constexpr std::size_t kFieldBytes = offsetof(KojiEstimRowFields, remark) + sizeof(KojiEstimRowFields::remark);

// The plain fields of a row. A text on the heap counts by its content (its
// room, which holds its address, counts as zero bytes), so that equal rows
// give equal fingerprints and a text rewritten in place is seen; so do the
// side values, held on the heap only while one of them is not 0.
void RowFields(Fingerprint& print, const KojiEstimRowFields& fields)
{
    const bool spilled =
        fields.name.Spilled() || fields.name2.Spilled() || fields.remark.Spilled() || fields.itemPathCode.Spilled();
    const bool side = fields.sideValues.Held();
    if (!spilled && !side) {
        print.Bytes(&fields, kFieldBytes);
        return;
    }
    unsigned char copy[kFieldBytes];
    std::memcpy(copy, static_cast<const void*>(&fields), sizeof copy);
    const auto offsetOf = [&fields](const auto& field) {
        return static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&field) -
                                        reinterpret_cast<const unsigned char*>(&fields));
    };
    const auto text = [&](const auto& field) {
        if (!field.Spilled())
            return;
        std::memset(copy + offsetOf(field), 0, sizeof field);
        const std::string_view content = field.View();
        print.Value(content.size());
        print.Bytes(content.data(), content.size());
    };
    text(fields.name);
    text(fields.name2);
    text(fields.remark);
    text(fields.itemPathCode);
    if (side) {
        std::memset(copy + offsetOf(fields.sideValues), 0, sizeof fields.sideValues);
        print.Bytes(fields.sideValues.Bytes(), sorvi::estimate::RowSideValues::kBytes);
    }
    print.Bytes(copy, sizeof copy);
}

} // namespace

std::uint64_t KojiEstim::CalculationFingerprint() const
{
    Fingerprint print;
    const int columns = KojiEstim_Tag::LabourColumns();
    print.Value(rows.Count);
    print.Value(maxRows);
    print.Value(columns);
    print.Value(header.taxRate);
    print.Value(header.hasTaxRow);
    print.Value(sorvi::settings::CurrentInform());
    const BUGAKARI* table = BUGAKARI::Instance();
    print.Value(table);
    if (table != nullptr)
        for (int j = 0; j < std::min(columns, 100); ++j) {
            print.Value(table->BudgetUnitPrice(j));
            print.Value(table->EstimateUnitPrice(j));
        }
    // A row without a labour-rate block prints as one whose amounts are
    // all 0: which rows hold a block changes nothing of the result.
    static constexpr fixed kNoAmounts[kMaxLabourColumns] = {};
    const auto labourBytes = sizeof(fixed) * static_cast<std::size_t>(std::clamp(columns, 0, kMaxLabourColumns));
    const auto row = [&](const KojiEstim_Tag& r) {
        RowFields(print, r);
        print.Bytes(r.labourAmounts != nullptr ? r.labourAmounts : kNoAmounts, labourBytes);
    };
    row(rootRow);
    for (int id = 0; id < rows.Count; ++id)
        row(*Row(id));
    return print.Result();
}
