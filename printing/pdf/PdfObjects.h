#pragma once
// The objects of a PDF document as the writer builds them: each knows its
// object number and writes its own body. The document (TagPDFDocument)
// creates, numbers and owns them.
#include "common/containers/List.h"
#include "common/containers/OrderedArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorvi::pdf {
class PdfOutput;
}

class TagPDFContents;
class TagPDFDocument;
class TagPDFOutLineEntry;
class TagPDFOutLines;
class TagPDFPage;
class TagPDFPages;

class TagPDFObject {
public:
    TagPDFObject() = default;
    virtual ~TagPDFObject() = default;
    TagPDFObject(const TagPDFObject&) = delete;
    TagPDFObject& operator=(const TagPDFObject&) = delete;

    // Writes the object's body (between "N 0 obj\n" and "endobj\n").
    virtual void Write(sorvi::pdf::PdfOutput& out);

    int Number = 0; // 0 until registered
};

class TagPDFCatalog : public TagPDFObject {
public:
    void Write(sorvi::pdf::PdfOutput& out) override;

    TagPDFOutLines* Outlines = nullptr;
    TagPDFPages* Pages = nullptr; // the page tree node
};

// The document information dictionary; the texts belong to the document.
class TagPDFInfo : public TagPDFObject {
public:
    void Write(sorvi::pdf::PdfOutput& out) override;

    const std::string* Creator = nullptr;
    const std::string* Producer = nullptr;
    const std::string* Author = nullptr;
    const std::string* Title = nullptr;
    const std::string* Keywords = nullptr;
    const std::string* Subject = nullptr;
};

// What the outline root and its entries share: the place in the tree.
class TagPDFOuntLineBase : public TagPDFObject {
public:
    TagPDFOuntLineBase* Parent = nullptr;
    int Count = 0; // descendants (every entry is open)
    TagPDFOutLineEntry* First = nullptr;
    TagPDFOutLineEntry* Last = nullptr;
};

class TagPDFOutLineEntry : public TagPDFOuntLineBase {
public:
    void Write(sorvi::pdf::PdfOutput& out) override;

    std::string Key;
    int Level = 0;
    std::string Title;
    TagPDFPage* Page = nullptr;
    double Top = 0; // millimetres from the bottom of the page
    TagPDFOutLineEntry* Prev = nullptr;
    TagPDFOutLineEntry* Next = nullptr;
};

// The outline root. It also holds every entry, in key order.
class TagPDFOutLines : public TagPDFOuntLineBase {
public:
    TagPDFOutLines();

    void Write(sorvi::pdf::PdfOutput& out) override;

    // Inserts the entry at its place by CompareOutlineKeys; an entry whose
    // key equals one already present goes right after the equal entry the
    // bisection meets. Takes ownership. False when memory ran out (the entry
    // is then deleted).
    bool Insert(std::unique_ptr<TagPDFOutLineEntry> entry);
    int EntryCount() const { return entries_.Used; }
    TagPDFOutLineEntry* EntryAt(int i) const { return entries_.RecordAt(i)->get(); }

    // Links the entries into a tree (parents, siblings, first, last, counts).
    void BuildTree();

private:
    // Owns every entry given, also one that could not be listed when memory
    // ran out.
    TOrderdArray<std::unique_ptr<TagPDFOutLineEntry>> entries_;
};

// A page tree node: the pages and the common page size.
class TagPDFPages : public TagPDFObject {
public:
    void Write(sorvi::pdf::PdfOutput& out) override;

    List<TagPDFPage*> Kids;
    TagPDFPages* Parent = nullptr;
    double Height = 297; // millimetres
    double Width = 210;
};

class TagPDFPage : public TagPDFObject {
public:
    void Write(sorvi::pdf::PdfOutput& out) override;

    TagPDFContents* Contents = nullptr;
    TagPDFPages* Parent = nullptr;
};

class TagPDFFontDescriptor : public TagPDFObject {
public:
    void Write(sorvi::pdf::PdfOutput& out) override;

    const std::string* BaseFontName = nullptr;
    int Flags = 0;
};

class TagPDFDescendantFont : public TagPDFObject {
public:
    void Write(sorvi::pdf::PdfOutput& out) override;

    std::unique_ptr<TagPDFFontDescriptor> Descriptor;
    const std::string* BaseFontName = nullptr;
};

// A Type 0 font over the predefined CMap "90ms-RKSJ-H": the page content
// carries the program's Shift-JIS bytes and the reader supplies the glyphs.
class TagPDFFont : public TagPDFObject {
public:
    void Write(sorvi::pdf::PdfOutput& out) override;

    std::string Name;
    std::string ResourceName; // "F1", "F2", ...
    std::string BaseFontName;
    std::unique_ptr<TagPDFDescendantFont> Descendant;
};

class TagPDFXObject : public TagPDFObject {
public:
    std::string Name; // "Im1", "Im2", ...
};

namespace sorvi::pdf {

// An image in the form it is written: 8-bit palette indexes with a palette
// of up to 256 colours, or 24-bit red, green, blue; rows from the top.
struct PdfImageData {
    struct Colour {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
    };
    int Width = 0;
    int Height = 0;
    bool Indexed = false;        // true: one palette index byte per pixel
    std::vector<Colour> Palette; // Indexed only
    std::vector<std::uint8_t> Pixels;
};

} // namespace sorvi::pdf

class TagPDFBitmap : public TagPDFXObject {
public:
    explicit TagPDFBitmap(sorvi::pdf::PdfImageData image) : Image(std::move(image)) {}
    void Write(sorvi::pdf::PdfOutput& out) override;

    sorvi::pdf::PdfImageData Image;
};
