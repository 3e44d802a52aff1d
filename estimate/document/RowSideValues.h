#pragma once
// The values of a row that most rows of an estimate leave at 0: the four
// cost-element unit prices (set on the cost-element screen, or read from a
// file that has them) and the value that files carry for the row without
// any other use. A row holds them on the heap only while one of them is not
// 0, and reads them as 0 without; a 30000-row estimate saves 32 bytes a row
// against holding them in the row. A copy has storage of its own. Out of
// memory, a write or copy fails as any other allocation of the program
// does (std::bad_alloc), rather than losing a value as if it were kept.
#include "common/money/Amount.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace sorvi::estimate {

class RowSideValues {
public:
    RowSideValues() = default;
    RowSideValues(const RowSideValues& other) { CopyFrom(other); }
    RowSideValues(RowSideValues&& other) noexcept : values_(std::exchange(other.values_, nullptr)) {}
    RowSideValues& operator=(const RowSideValues& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    RowSideValues& operator=(RowSideValues&& other) noexcept
    {
        if (this != &other) {
            delete values_;
            values_ = std::exchange(other.values_, nullptr);
        }
        return *this;
    }
    ~RowSideValues() { delete values_; }

    // element: 0 material, 1 labour, 2 subcontract, 3 expenses.
    sorvi::money::Amount ElementUnitPrice(int element) const { return Read(element); }
    sorvi::money::Amount AuxValue() const { return Read(kAux); }
    void SetElementUnitPrice(int element, sorvi::money::Amount value) { Write(element, value); }
    void SetAuxValue(sorvi::money::Amount value) { Write(kAux, value); }
    void ClearElementUnitPrices()
    {
        for (int e = 0; e < 4; ++e)
            Write(e, sorvi::money::Amount());
    }

    // Whether the row holds storage, which it does only while a value is
    // not 0.
    bool Held() const { return values_ != nullptr; }
    // The values, kBytes of them, for a fingerprint; null without storage.
    const void* Bytes() const { return values_; }
    static constexpr std::size_t kBytes = 5 * sizeof(sorvi::money::Amount);

private:
    static constexpr int kAux = 4;
    struct Values {
        sorvi::money::Amount v[5] = {};
    };

    sorvi::money::Amount Read(int index) const
    {
        return values_ != nullptr ? values_->v[index] : sorvi::money::Amount();
    }

    void Write(int index, sorvi::money::Amount value)
    {
        if (values_ == nullptr) {
            if (value.IsZero())
                return;
            values_ = new Values;
        }
        values_->v[index] = value;
        if (std::all_of(std::begin(values_->v), std::end(values_->v),
                        [](sorvi::money::Amount a) { return a.IsZero(); })) {
            delete values_;
            values_ = nullptr;
        }
    }

    void CopyFrom(const RowSideValues& other)
    {
        if (other.values_ == nullptr) {
            delete values_;
            values_ = nullptr;
        } else if (values_ != nullptr) {
            *values_ = *other.values_;
        } else {
            values_ = new Values(*other.values_);
        }
    }

    Values* values_ = nullptr;
};

} // namespace sorvi::estimate
