#pragma once
// What a layout object is (the kind field of an object record).
#include <cstdint>

// Stored as an int32; a value read from a file may be outside the list.
enum class LayoutObjectKind : std::int32_t {
    FreeString = 0, // followed in the file by its text and face name
    Line = 1,       // from (left, top) to (right, bottom)
    Rectangle = 2,
    RoundRect = 3,  // rectangle with rounded corners
    InsertData = 4, // an insert-data field; followed by its text and face name
    Bitmap = 5,     // a picture; followed by a bitmap file image
};
