#pragma once
// Where an input field finds its value inside a record: a text (a char array
// member, or a text member with storage of its own) or a fixed-point amount
// (an Amount member). A field is made with the
// member (&Row::name) and finds the value in whatever record it is bound to.
// An empty binding finds nothing: a standalone field whose owner points it
// at its value itself.
#include "common/money/Amount.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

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
    // A text member of the record type R that keeps its text in storage of
    // its own (a row text: read as a C text, written with Set, at most
    // Text::kLimit bytes with the NUL). The field works on a copy of it,
    // which Store writes back.
    template <class R, class Text>
    requires requires(Text& text, const char* value)
    {
        Text::kLimit;
        text.Set(value);
        text.c_str();
    }
    RecordText(Text R::*member)
        : get_([member, copy = std::make_shared<std::vector<char>>(Text::kLimit)](void* record) -> char* {
              const char* value = (static_cast<R*>(record)->*member).c_str();
              const std::size_t length = std::min(std::strlen(value), Text::kLimit - 1);
              std::memcpy(copy->data(), value, length);
              std::fill(copy->begin() + static_cast<std::ptrdiff_t>(length), copy->end(), '\0');
              return copy->data();
          }),
          set_([member](void* record, const char* value) { (static_cast<R*>(record)->*member).Set(value); }),
          capacity_(static_cast<int>(Text::kLimit))
    {
    }
    // Any other place: get returns the text of a record, which holds at
    // least capacity bytes.
    RecordText(std::function<char*(void*)> get, int capacity) : get_(std::move(get)), capacity_(capacity) {}

    // The text in record; null for a null record or an empty binding. For a
    // member that keeps its own storage, a copy of the text (capacity bytes,
    // shared by every call of this binding) that Store writes back.
    char* In(void* record) const { return record != nullptr && get_ ? get_(record) : nullptr; }
    // True when In gives a copy rather than the record's own bytes.
    bool Copies() const { return static_cast<bool>(set_); }
    // Writes an edited text back into record (nothing where In gives the
    // record's own bytes, which the edit has changed already).
    void Store(void* record, const char* text) const
    {
        if (record != nullptr && set_ && text != nullptr)
            set_(record, text);
    }
    // Bytes the text may hold with its terminating zero; 0 when unknown.
    int Capacity() const { return capacity_; }
    explicit operator bool() const { return static_cast<bool>(get_); }

private:
    std::function<char*(void*)> get_;
    std::function<void(void*, const char*)> set_;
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
