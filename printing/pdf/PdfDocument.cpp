/*
 * A PDF document is built in two phases: BeginDocument takes the output file and registers the
 * catalog, the outline root, one page tree node and two fonts with their descendant and descriptor
 * objects; NewPage then adds pages, flushing each finished page's operators to a page store so
 * that only one page stays in memory. RegisterObject gives every object the next number and keeps
 * it in objects_, whose order is the order WriteFile emits objects in and builds the
 * cross-reference table from. Most failures are noted rather than thrown, and EndDocument reports
 * them, then commits or discards the atomic output file.
 */
#include "printing/pdf/PdfDocument.h"

#include "common/io/AtomicFile.h"
#include "printing/pdf/OutlineKeys.h"
#include "printing/pdf/PdfContents.h"
#include "printing/pdf/PdfNumbers.h"
#include "printing/pdf/PdfOutput.h"
#include "printing/pdf/PdfPageStore.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>

using sorvi::pdf::AppendInt;
using sorvi::pdf::AppendReference;
using sorvi::pdf::PdfOutput;

namespace {

constexpr int kMincyoFlags = 7; // fixed pitch, serif, symbolic
constexpr int kGothicFlags = 5; // fixed pitch, symbolic

} // namespace

// The info dictionary points at these members, so Title, Author and the rest can be assigned any
// time before EndDocument and still reach the file.
TagPDFDocument::TagPDFDocument(std::string creator)
    : Creator(creator), Producer(std::move(creator)), pageStore_(std::make_unique<sorvi::pdf::PdfPageStore>())
{
    if (!pageStore_->IsOpen())
        NoteFailure(pageStore_->Error());
    catalog_.Outlines = &outlines_;
    info_.Creator = &Creator;
    info_.Producer = &Producer;
    info_.Author = &Author;
    info_.Title = &Title;
    info_.Keywords = &Keywords;
    info_.Subject = &Subject;
}

TagPDFDocument::~TagPDFDocument() = default;

void TagPDFDocument::NoteFailure(int error)
{
    // Only the first error code is kept as the cause; later failures just set failed_.
    failed_ = true;
    if (error_ == 0)
        error_ = error;
}

bool TagPDFDocument::BeginDocument(std::unique_ptr<sorvi::io::AtomicFile> output)
{
    if (!output)
        throw std::invalid_argument("Invarid Stream");
    output_ = std::move(output);
    // Numbering restarts at 1 and the fonts are added again, so Mincyo is font 0 and Gothic font
    // 1, the indices SetFont accepts.
    ClearObjects();
    AddFont("Mincyo", kMincyoFlags);
    AddFont("Gothic", kGothicFlags);

    // Registration order fixes the object numbers: catalog 1, outlines 2, page tree node 3, then
    // three objects per font (4 to 6, then 7 to 9).
    RegisterObject(&catalog_);
    RegisterObject(&outlines_);
    const int nodeIndex = pageNodes_.New();
    if (nodeIndex < 0)
        throw std::bad_alloc();
    TagPDFPages* node = pageNodes_.Item(nodeIndex);
    node->Height = PageHeight;
    node->Width = PageWidth;
    catalog_.Pages = node;
    RegisterObject(node);
    for (int i = 0; i < fonts_.Count; ++i) {
        TagPDFFont& font = **fonts_.Item(i);
        RegisterObject(&font);
        RegisterObject(font.Descendant.get());
        RegisterObject(font.Descendant->Descriptor.get());
    }
    begun_ = true;
    ended_ = false;
    // A failure to clear the page store ends the call with false; failures noted earlier also give
    // false through failed_.
    if (!pageStore_->Clear()) {
        NoteFailure(pageStore_->Error());
        return false;
    }
    return !failed_;
}

TagPDFPages* TagPDFDocument::SetPaper(int paperCode, int orientation)
{
    // Codes not listed get 210 x 297 mm; 8 gives 297 x 420, 11 and 12 give 250 x 354, and 13 gives
    // 182 x 257.
    double shortSide = 210;
    double longSide = 297;
    switch (paperCode) {
    case 8:
        shortSide = 297;
        longSide = 420;
        break;
    case 11:
    case 12:
        shortSide = 250;
        longSide = 354;
        break;
    case 13:
        shortSide = 182;
        longSide = 257;
        break;
    default: break;
    }
    // With orientation 1 the width is the short side; any other value swaps the sides, so code 13
    // with orientation 2 gives 257 x 182.
    if (orientation == 1) {
        PageWidth = shortSide;
        PageHeight = longSide;
    } else {
        PageWidth = longSide;
        PageHeight = shortSide;
    }
    TagPDFPages* node = PageTreeNode();
    if (node != nullptr) {
        node->Height = PageHeight;
        node->Width = PageWidth;
    }
    return node;
}

TagPDFContents* TagPDFDocument::NewPage()
{
    // The previous page is flushed before the new one is made, so its buffer is empty when
    // TakeBufferRoom hands its capacity over; a failed flush is noted and the new page is made
    // anyway.
    TagPDFContents* finished = CurrentContents;
    if (finished != nullptr && !finished->Flush())
        NoteFailure(pageStore_->Error());
    const int index = contents_.New();
    if (index < 0)
        throw std::bad_alloc();
    *contents_.Item(index) = std::make_unique<TagPDFContents>(*this);
    CurrentContents = contents_.Item(index)->get();
    if (finished != nullptr)
        CurrentContents->TakeBufferRoom(*finished);
    // The page object is numbered just before its content stream.
    RegisterObject(CurrentContents->Page());
    RegisterObject(CurrentContents);
    return CurrentContents;
}

int TagPDFDocument::AddImage(sorvi::pdf::PdfImageData image)
{
    auto bitmap = std::make_unique<TagPDFBitmap>(std::move(image));
    bitmap->Name = "Im";
    // Names run Im1, Im2 and so on, taken from the count before the new slot, so each name is its
    // index plus one.
    AppendInt(bitmap->Name, images_.Count + 1);
    const int index = images_.New();
    if (index < 0) {
        NoteFailure(ENOMEM);
        return -1;
    }
    RegisterObject(bitmap.get());
    *images_.Item(index) = std::move(bitmap);
    return index;
}

int TagPDFDocument::AddOutline(std::string_view key, std::string_view title, TagPDFPage* page)
{
    const int level = OutlineLevel(key);
    if (level < 0)
        return 0;
    // Without a page, the bookmark points at the most recent page.
    if (page == nullptr) {
        if (contents_.Count == 0)
            return 0; // a bookmark needs a page to point at
        page = contents_.Item(contents_.Count - 1)->get()->Page();
    }
    auto entry = std::make_unique<TagPDFOutLineEntry>();
    entry->Key.assign(key);
    entry->Title.assign(title);
    entry->Page = page;
    entry->Level = level;
    entry->Top = PageHeight;
    TagPDFOutLineEntry* raw = entry.get();
    if (!outlines_.Insert(std::move(entry))) {
        NoteFailure(ENOMEM);
        return 0;
    }
    RegisterObject(raw);
    return 1;
}

int TagPDFDocument::AddFont(std::string_view name, int flags)
{
    // A name already present returns its index and adds no font.
    for (int i = 0; i < fonts_.Count; ++i) {
        if ((*fonts_.Item(i))->Name == name)
            return i;
    }
    auto font = std::make_unique<TagPDFFont>();
    font->Name.assign(name);
    font->ResourceName = "F";
    AppendInt(font->ResourceName, fonts_.Count + 1);
    font->BaseFontName = font->Name;
    font->Descendant = std::make_unique<TagPDFDescendantFont>();
    font->Descendant->BaseFontName = &font->BaseFontName;
    font->Descendant->Descriptor = std::make_unique<TagPDFFontDescriptor>();
    font->Descendant->Descriptor->BaseFontName = &font->BaseFontName;
    font->Descendant->Descriptor->Flags = flags;
    // Fonts are not registered here; BeginDocument registers each font's three objects after both
    // fonts are added.
    const int index = fonts_.New();
    if (index < 0) {
        NoteFailure(ENOMEM);
        return -1;
    }
    *fonts_.Item(index) = std::move(font);
    return index;
}

int TagPDFDocument::RegisterObject(TagPDFObject* object)
{
    // A failed push still uses up the number, and the noted failure later makes EndDocument fail.
    object->Number = ++objectCounter_;
    if (!objects_.Push(object))
        NoteFailure(ENOMEM); // the object would be missing from the file
    return object->Number;
}

void TagPDFDocument::ClearObjects()
{
    CurrentContents = nullptr;
    fonts_.Clear();
    images_.Clear();
    contents_.Clear();
    // Only the count is reset, so the list keeps its memory for the next document.
    objects_.Count = 0;
    objectCounter_ = 0;
}

bool TagPDFDocument::EndDocument(bool freeStream)
{
    // EndDocument runs once per BeginDocument; a second call returns false.
    if (!begun_ || ended_ || !output_)
        return false;
    ended_ = true;
    if (CurrentContents != nullptr && !CurrentContents->Flush())
        NoteFailure(pageStore_->Error());
    CurrentContents = nullptr;
    // The outline tree is built only after every bookmark has been inserted.
    outlines_.BuildTree();

    PdfOutput out(output_.get());
    // A noted failure fails the document even when the writing itself succeeded; the file's own
    // error is taken only when no cause was recorded.
    const bool written = WriteFile(out) && !failed_;
    if (!written && error_ == 0)
        error_ = output_->Error();
    // With freeStream false, the file stays with the document, neither committed nor discarded,
    // until ReleaseOutput takes it.
    if (!freeStream)
        return written;
    std::unique_ptr<sorvi::io::AtomicFile> file = std::move(output_);
    if (!written) {
        file->Discard();
        failed_ = true;
        return false;
    }
    if (!file->Commit()) {
        NoteFailure(file->Error());
        return false;
    }
    return true;
}

std::unique_ptr<sorvi::io::AtomicFile> TagPDFDocument::ReleaseOutput()
{
    return std::move(output_);
}

bool TagPDFDocument::WriteFile(PdfOutput& out)
{
    // The info dictionary is registered last, so it gets the highest number and is written after
    // every other object.
    RegisterObject(&info_);
    out.Write("%PDF-1.3\n");
    std::vector<std::uint64_t> offsets;
    offsets.reserve(static_cast<std::size_t>(objects_.Count));
    for (int i = 0; i < objects_.Count; ++i) {
        TagPDFObject* object = objects_[i];
        // Each offset is taken before the object's "n 0 obj" line, which is the position a
        // cross-reference entry gives.
        offsets.push_back(out.Position());
        AppendInt(out.Buffer(), object->Number);
        out.Buffer() += " 0 obj\n";
        object->Write(out);
        out.Write("endobj\n");
    }
    const std::uint64_t xref = out.Position();
    std::string s = "xref\n0 ";
    AppendInt(s, objects_.Count + 1);
    // The entry count is the objects plus the free entry for object 0; the offsets follow in
    // objects_ order, which matches numbers 1 to Count.
    s += "\n0000000000 65535 f \n";
    out.Write(s);
    for (std::uint64_t offset : offsets) {
        if (offset >= 10000000000u) { // past what ten digits hold: the entry grows
            char wide[32];
            std::snprintf(wide, sizeof wide, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
            out.Write(wide);
            continue;
        }
        // Ten digits, zero-padded: every entry is 20 bytes.
        char entry[] = "0000000000 00000 n \n";
        // Digits are filled from the right, so offset 1234 becomes 0000001234; offset 0 leaves the
        // template as it is.
        for (int digit = 9; digit >= 0 && offset != 0; --digit, offset /= 10)
            entry[digit] = static_cast<char>('0' + offset % 10);
        out.Write(std::string_view(entry, sizeof entry - 1));
    }
    s = "trailer\n<<\n/Size ";
    AppendInt(s, objects_.Count + 1);
    s += "\n/Root ";
    AppendReference(s, catalog_.Number);
    s += "\n/Info ";
    AppendReference(s, info_.Number);
    s += "\n>>\nstartxref\n";
    // startxref gives the byte position of the "xref" keyword, recorded before the table was
    // written.
    AppendInt(s, static_cast<std::int64_t>(xref));
    s += "\n%%EOF\n";
    out.Write(s);
    return out.Flush();
}
