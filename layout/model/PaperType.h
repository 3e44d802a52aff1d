#pragma once
// The paper a layout is designed for (the header's paper type) and its extent.
#include <cstdint>

enum PaperType : std::int32_t {
    B5Landscape = 0,
    A4Portrait = 1,
    A4Landscape = 2,
};

struct PaperTypeInfo {
    PaperType type;
    const char* comboText;     // the designer's paper list
    std::int32_t width;        // 0.1 mm, the page frame and the printed page
    std::int32_t height;       // 0.1 mm
    std::int32_t printerPaper; // 13 B5, 9 A4 (the printer's paper codes)
    std::int32_t orientation;  // 1 portrait, 2 landscape
};

// The row of a paper type; null for a value that is not a known paper type
// (a header read from a file may hold anything).
const PaperTypeInfo* FindPaperType(std::int32_t paperType);
