#pragma once
// The designer's one open layout: header, object store, selection, page,
// z-order counters, file name and modified flag.
#include "layout/model/LayoutFile.h"

#include <cstdint>
#include <filesystem>
#include <string>

// The attributes the designer gives new objects; the attribute commands
// change them while nothing is selected.
struct LayoutDefaults {
    std::int32_t lineWidthIndex = 0;
    std::int32_t lineStyleIndex = 0; // solid
    std::int32_t lineColor = 0;      // black
    std::int32_t paint = 0;          // hollow
    std::int32_t paintColor = 0;
    std::int32_t fontColor = 0;
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::int32_t underline = 0;
    // 「ＭＳ 明朝」 when the screen offers that face, else empty (the
    // designer sets it from its face list at start).
    std::string fontName;
    std::int32_t fontSize = 100; // 10 pt
    std::int32_t alignment = 0;  // of free strings: left
    std::int32_t insertType = 0;
    std::int32_t formatIndex = -1;

    LayoutDefaults();
};

class LayoutDocument {
public:
    LayoutHeader header;
    // Objects by id (their index). Slots never move and are never reused:
    // a deleted object keeps its slot with live 0 and is not written.
    LayoutObjectStore objects;
    int selected = -1;            // the selected object's id, -1 none
    std::int32_t currentPage = 0; // 0 cover, 1 breakdown
    // A new object or one brought to the front takes the front counter,
    // one sent to the back the back counter; they stay above and below
    // every live object's z-order and survive ClearLayout.
    std::int32_t frontCounter = 0;
    std::int32_t backCounter = -1;
    std::filesystem::path fileName; // empty for a new layout
    bool modified = false;
    LayoutDefaults defaults;

    LayoutDocument() { header.Init(); }
    LayoutDocument(const LayoutDocument&) = delete;
    LayoutDocument& operator=(const LayoutDocument&) = delete;

    // The object of an id, null outside the store.
    EstimFormData* Object(int id);
    const EstimFormData* Object(int id) const;
    int SlotCount() const { return objects.Count; }

    // A fresh live object on the current page in front of all others; its
    // id, or -1 when no slot could be made.
    int NewObject();
    // The z-order for an object brought to the front / sent to the back.
    std::int32_t TakeFrontOrder() { return frontCounter++; }
    std::int32_t TakeBackOrder() { return backCounter--; }

    // Deselects, clears the modified flag, releases every object and all
    // slots and makes the header fresh. The file name and the z-order
    // counters stay; the (empty) layout counts as read whole.
    void ClearLayout();

    // Reads the file and, when it is a layout, puts it in place of the
    // layout. False when the file cannot be opened or is not a layout: the
    // layout, selection, file name and modified flag stay as they were. On
    // success the file name is the absolute path,
    // the modified flag is clear, page 0 is shown and the front counter is
    // raised above the objects read. ReadWholeFile() then tells whether the
    // objects ran to the end of the file or the reading stopped early.
    bool LoadLayoutFile(const std::filesystem::path& path);
    bool ReadWholeFile() const { return readWholeFile_; }

    // Writes the layout (a header-only file when no object is live). True
    // clears the modified flag, and the layout counts as read whole again:
    // the file written holds all of it. False leaves any former file as it
    // was and the flag set.
    bool SaveLayoutFile(const std::filesystem::path& path);

private:
    bool readWholeFile_ = true;
};
