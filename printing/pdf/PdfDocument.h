#pragma once
// The PDF writer of the estimate print: PDF 1.3 without compression and
// without embedded fonts. Japanese text is set in two Type 0 fonts, "Mincyo"
// and "Gothic", over the CMap "90ms-RKSJ-H", so page contents carry the
// program's Shift-JIS bytes unchanged. The object graph stays in memory;
// finished pages wait in the page store (memory up to a bound, then a
// private scratch file); EndDocument writes header, objects, cross-reference
// table and trailer in one pass.
//
// The output is a sorvi::io::AtomicFile: the PDF appears under its name only
// when it was written completely, and a document deleted before that leaves
// nothing behind.
#include "common/containers/MArray.h"
#include "printing/pdf/PdfObjects.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::io {
class AtomicFile;
}
namespace sorvi::pdf {
class PdfPageStore;
}

class TagPDFDocument {
public:
    // creator: the creator and producer text ("Sorvi 3.50").
    explicit TagPDFDocument(std::string creator);
    ~TagPDFDocument();
    TagPDFDocument(const TagPDFDocument&) = delete;
    TagPDFDocument& operator=(const TagPDFDocument&) = delete;

    // Starts the document on an opened output file. A null file throws
    // std::invalid_argument("Invarid Stream"). False when the scratch file
    // for the pages could not be made (see Error).
    bool BeginDocument(std::unique_ptr<sorvi::io::AtomicFile> output);

    // Page size by paper code (8 A3, 11 and 12 B4, 13 B5, else A4) and
    // orientation (1 portrait, else landscape). Returns the page tree node
    // (null before BeginDocument).
    TagPDFPages* SetPaper(int paperCode, int orientation);

    // Ends the current page and begins a new one, which becomes current.
    TagPDFContents* NewPage();

    // A new image object (every call makes one); the result is its index.
    int AddImage(sorvi::pdf::PdfImageData image);

    // A bookmark with a dotted numeric key to the top of the page (null: the
    // last page). 1 added; 0 when the key has no digits or there is no page.
    int AddOutline(std::string_view key, std::string_view title, TagPDFPage* page);

    // Ends the last page and writes the whole file. With freeStream the
    // output is closed and put in place under its name; without it the
    // written output stays open here (ReleaseOutput). True when every write,
    // the close and the rename succeeded; false leaves no new file.
    bool EndDocument(bool freeStream);

    // The output when EndDocument was asked not to free it.
    std::unique_ptr<sorvi::io::AtomicFile> ReleaseOutput();

    int AddFont(std::string_view name, int flags);
    int RegisterObject(TagPDFObject* object);
    void ClearObjects();

    // errno of the first failed write (0 when none or unknown).
    int Error() const { return error_; }
    bool Failed() const { return failed_; }
    void NoteFailure(int error = 0);

    int FontCount() const { return fonts_.Count; }
    const TagPDFFont* Font(int index) const { return fonts_.Item(index)->get(); }
    int ImageCount() const { return images_.Count; }
    const TagPDFXObject* Image(int index) const { return images_.Item(index)->get(); }
    const List<TagPDFObject*>& Objects() const { return objects_; }
    TagPDFPages* PageTreeNode() const
    {
        return pageNodes_.Count == 0 ? nullptr : const_cast<TagPDFPages*>(pageNodes_.Item(pageNodes_.Count - 1));
    }
    sorvi::pdf::PdfPageStore& PageStore() { return *pageStore_; }
    int PageCount() const { return contents_.Count; }
    const TagPDFOutLines& Outlines() const { return outlines_; }

    std::string Creator;
    std::string Producer;
    std::string Author;
    std::string Title;
    std::string Subject;
    std::string Keywords;
    double PageHeight = 297; // millimetres; A4 portrait until SetPaper
    double PageWidth = 210;
    TagPDFContents* CurrentContents = nullptr;

private:
    bool WriteFile(sorvi::pdf::PdfOutput& out);

    int objectCounter_ = 0;
    std::unique_ptr<sorvi::io::AtomicFile> output_;
    std::unique_ptr<sorvi::pdf::PdfPageStore> pageStore_;
    TagPDFCatalog catalog_;
    TagPDFInfo info_;
    TagPDFOutLines outlines_;
    MArray<TagPDFPages> pageNodes_;                    // elements never move
    MArray<std::unique_ptr<TagPDFContents>> contents_; // in page order
    MArray<std::unique_ptr<TagPDFFont>> fonts_;
    MArray<std::unique_ptr<TagPDFXObject>> images_;
    List<TagPDFObject*> objects_; // in number order, not owned
    bool begun_ = false;
    bool ended_ = false;
    bool failed_ = false;
    int error_ = 0;
};
