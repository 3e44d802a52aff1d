#pragma once
// Where an input field finds its value inside a record: a text (a char array
// member) or a fixed-point amount (an Amount member). A field is made with the
// member (&Row::name) and finds the value in whatever record it is bound to.
// An empty binding finds nothing: a standalone field whose owner points it
// at its value itself.
#include "common/money/Amount.h"

#include <cstddef>
#include <functional>

class RecordText {
public:
    RecordText() = default;
    // A char array member of the record type R.
    template <class R, std::size_t N>
    RecordText(char (R::*member)[N])
        : get_([member](void* record) -> char* { return static_cast<R*>(record)->*member; }),
          capacity_(static_cast<int>(N))
    {
    }
    // Any other place: get returns the text of a record, which holds at
    // least capacity bytes.
    RecordText(std::function<char*(void*)> get, int capacity) : get_(std::move(get)), capacity_(capacity) {}

    // The text in record; null for a null record or an empty binding.
    char* In(void* record) const { return record != nullptr && get_ ? get_(record) : nullptr; }
    // Bytes the text may hold with its terminating zero; 0 when unknown.
    int Capacity() const { return capacity_; }
    explicit operator bool() const { return static_cast<bool>(get_); }

private:
    std::function<char*(void*)> get_;
    int capacity_ = 0;
};

class RecordAmount {
public:
    RecordAmount() = default;
    // An amount member (value x 10000) of the record type R.
    template <class R>
    RecordAmount(sorvi::money::Amount R::*member)
        : get_([member](void* record) -> sorvi::money::Amount* { return &(static_cast<R*>(record)->*member); })
    {
    }
    explicit RecordAmount(std::function<sorvi::money::Amount*(void*)> get) : get_(std::move(get)) {}

    // The amount in record; null for a null record or an empty binding.
    sorvi::money::Amount* In(void* record) const { return record != nullptr && get_ ? get_(record) : nullptr; }
    explicit operator bool() const { return static_cast<bool>(get_); }

private:
    std::function<sorvi::money::Amount*(void*)> get_;
};
