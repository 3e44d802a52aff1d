#pragma once
// The list prints' output conditions: output target, margins and paper,
// kept as the 20-byte binary setting "PrintOutCondition". The output-target
// dialogs edit them; PrinterManager::BeginJob reads target and margins.
#include <cstdint>
#include <string>

struct PrintOutCondition {
    std::int32_t OutputTarget = 0; // 0 printer, 1 preview, 2 clipboard text
    std::int32_t TopMargin = 0;    // 1/100 mm
    std::int32_t LeftMargin = 0;   // 1/100 mm
    std::int32_t PaperSize = 9;    // printer paper code (9 A4)
    std::int32_t Orientation = 2;  // 1 portrait, 2 landscape

    // {0, 0, 0, 9, 2}.
    void SetDefaults();
    // Reads the setting; the defaults when it is missing, of another size or
    // unreadable.
    void Load();
    // Writes the setting; true when it was written.
    bool Save() const;
};

static_assert(sizeof(PrintOutCondition) == 20);

// The total level of a list print that asks for it (the output-target
// dialog with a level): the report sets the text shown beside the level and
// the level offered before it begins its job, and reads the level chosen
// after the dialog was confirmed.
struct PrintLevel {
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 6;

    std::string Label; // CP932
    int Position = 1;  // kLowest .. kHighest
};

namespace sorvi::printing {
inline constexpr const char* kPrintOutConditionValue = "PrintOutCondition";
}
