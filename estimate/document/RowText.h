#pragma once
// A text field of a row: a Shift-JIS text of at most Limit - 1 bytes (Limit
// counts the terminating NUL, as the field's width in the files does), held
// in Room bytes of the row itself while it fits there and on the heap
// otherwise. Most texts of real estimates are far shorter than their limit,
// so a row keeps only the room its usual texts need.
//
// The text is read as a NUL-terminated `const char*` and written only
// through Set, which cuts a longer text as a text field of Limit bytes is
// cut (never ending on a lone lead byte). A copy always has storage of its
// own. The bytes of the room after the text are zero while the text lies in
// it; the last one is the marker of a text on the heap, whose address then
// takes the first word of the room that lies at an address aligned for a
// pointer (the room itself lies at any byte of its row). A leak checker
// looks for addresses only at such words: an address kept anywhere else
// makes a live text look leaked. The word's place follows from the room's
// address, so a copy or a move carries the address from the other text's
// word to its own; a row copied byte for byte to another row keeps it in
// place, since every row lies at an address aligned for a pointer.
#include "common/text/Sjis.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace sorvi::estimate {

// The longest prefix of text, up to an embedded NUL, that a text field of
// `limit` bytes holds: at most limit - 1 bytes, never ending on a lone lead
// byte.
inline std::string_view FieldCut(std::string_view text, std::size_t limit)
{
    if (limit == 0)
        return {};
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    return text.substr(0, sorvi::sjis::SafeCutLength(text, limit - 1));
}

template <std::size_t Limit, std::size_t Room>
class RowText {
    static_assert(Room >= alignof(char*) + sizeof(char*) && Room < Limit,
                  "the room holds an aligned address and a marker wherever it lies, and less than a field");

public:
    static constexpr std::size_t kLimit = Limit;

    RowText() = default;
    RowText(const RowText& other)
    {
        if (other.OnHeap())
            Store(other.View());
        else
            std::memcpy(room_, other.room_, Room);
    }
    // A move takes the other text's heap storage; the other becomes empty.
    RowText(RowText&& other) noexcept { Take(other); }
    RowText& operator=(const RowText& other)
    {
        if (this == &other)
            return *this;
        if (!OnHeap() && !other.OnHeap())
            std::memcpy(room_, other.room_, Room);
        else
            Assign(other.View());
        return *this;
    }
    RowText& operator=(RowText&& other) noexcept
    {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    ~RowText() { Release(); }

    const char* c_str() const { return OnHeap() ? Heap() : room_; }
    operator const char*() const { return c_str(); }
    char operator[](std::size_t i) const { return c_str()[i]; }
    bool Empty() const { return room_[0] == '\0' && !OnHeap(); }
    std::size_t Length() const { return std::strlen(c_str()); }
    std::string_view View() const { return std::string_view(c_str()); }

    // The text cut to the field's limit (see FieldCut).
    void Set(std::string_view text) { Assign(FieldCut(text, Limit)); }
    void Set(const char* text) { Set(std::string_view(text != nullptr ? text : "")); }
    // A text already cut to the field's limit (by FieldCut or as a text
    // field of Limit bytes is filled), stored as it is.
    void SetCut(std::string_view text) { Assign(text.substr(0, std::min(text.size(), Limit - 1))); }
    void Clear()
    {
        Release();
        std::memset(room_, 0, Room);
    }

    // True when the text lies on the heap (it is longer than the room).
    bool Spilled() const { return OnHeap(); }

    friend bool operator==(const RowText& a, const RowText& b) { return a.View() == b.View(); }
    friend bool operator==(const RowText& a, const std::string& b) { return a.View() == b; }

private:
    char room_[Room] = {};

    bool OnHeap() const { return room_[Room - 1] != '\0'; }

    // Where in the room the address of a text on the heap lies: the room's
    // first byte at an address aligned for a pointer.
    std::size_t AddressSlot() const
    {
        const auto at = reinterpret_cast<std::uintptr_t>(room_);
        return static_cast<std::size_t>((alignof(char*) - at % alignof(char*)) % alignof(char*));
    }
    char* Heap() const
    {
        char* at;
        std::memcpy(&at, room_ + AddressSlot(), sizeof at);
        return at;
    }
    // Makes the empty room hold the address of a text on the heap.
    void KeepHeap(char* at)
    {
        std::memcpy(room_ + AddressSlot(), &at, sizeof at);
        room_[Room - 1] = 1;
    }

    // Takes the other text into this empty storage, its heap storage
    // included; the other becomes empty. The other's address moves to this
    // room's own slot, which lies elsewhere when the rooms are aligned
    // differently.
    void Take(RowText& other)
    {
        if (other.OnHeap()) {
            char* at = other.Heap();
            std::memset(room_, 0, Room);
            KeepHeap(at);
        } else {
            std::memcpy(room_, other.room_, Room);
        }
        std::memset(other.room_, 0, Room);
    }

    // Replaces the text by one already within the limit, which may lie in
    // this very storage (a part of the text set again).
    void Assign(std::string_view text)
    {
        char copy[Limit];
        if (Holds(text.data())) {
            std::memcpy(copy, text.data(), text.size());
            text = std::string_view(copy, text.size());
        }
        Clear();
        Store(text);
    }

    bool Holds(const char* at) const
    {
        const auto inside = [at](const char* start, std::size_t bytes) {
            const auto a = reinterpret_cast<std::uintptr_t>(at);
            const auto s = reinterpret_cast<std::uintptr_t>(start);
            return a >= s && a < s + bytes;
        };
        return inside(room_, Room) || (OnHeap() && inside(Heap(), Limit));
    }

    // Writes the text into empty storage.
    void Store(std::string_view text)
    {
        if (text.size() < Room) {
            std::memmove(room_, text.data(), text.size());
            std::memset(room_ + text.size(), 0, Room - text.size());
            return;
        }
        char* at = static_cast<char*>(std::malloc(text.size() + 1));
        // Out of memory: fails as any other text of the program would,
        // rather than keeping a shortened text as if it were whole.
        if (at == nullptr)
            throw std::bad_alloc();
        std::memcpy(at, text.data(), text.size());
        at[text.size()] = '\0';
        std::memset(room_, 0, Room);
        KeepHeap(at);
    }

    void Release()
    {
        if (OnHeap())
            std::free(Heap());
    }
};

} // namespace sorvi::estimate
