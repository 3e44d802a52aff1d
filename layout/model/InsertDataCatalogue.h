#pragma once
// The fixed table of insert-data field types: the placeholders of a layout
// that the estimating program fills with values of the estimate when it
// prints. Type numbers and format indexes are stored in layout files, so the
// order of the rows and of the formats never changes.
#include <cstdint>
#include <string_view>

// One type of insert-data field.
struct InsertDataType {
    const char* name;           // shown in the designer's type list
    const char* sample;         // shown in the field while it is designed and no format applies
    std::int32_t rowField;      // 0: from the project header, totals or page; 1: from an estimate row
    std::int32_t formatGroup;   // 0..4, -1 when the type has no formats
    std::int32_t rowFieldIndex; // 1..17 for row fields, 0 for header fields
};

// One display format of a format group.
struct InsertDataFormat {
    const char* label;  // shown in the designer's format list
    const char* sample; // replaces the field's text in the designer
};

class InsertDataCatalogue {
public:
    static constexpr int MaxType = 43;       // types 1..43; 0 is none
    static constexpr int TypeCount = 44;     // rows 0..43
    static constexpr int MaxFormatGroup = 4; // groups 0..4

    // The row of a type; a type outside 0..43 gives the row of type 0.
    static const InsertDataType& Row(int type);

    // A type outside 1..43 becomes 0.
    static int NormalizedType(int type);
    // True when the group is one of 0..4.
    static bool IsValidGroup(int group);
    // The type's format group, -1 when it has none (also for types outside 0..43).
    static int FormatGroup(int type);
    // Number of formats of a group (8, 6, 6, 6, 8), 0 for an invalid group.
    static int FormatCount(int group);
    // The format (group, index); null outside the group's formats.
    static const InsertDataFormat* Format(int group, int index);
    // Label and sample of (group, index), empty outside the group's formats.
    static std::string_view FormatLabel(int group, int index);
    static std::string_view FormatSample(int group, int index);

    // The text an insert-data field shows in the designer: the sample of its
    // format, or when it has none (or that sample is empty) the type's
    // sample. A type outside 1..43 counts as 0 (empty text), a format of a
    // type without group as -1.
    static std::string_view FieldText(int type, int formatIndex);
};
