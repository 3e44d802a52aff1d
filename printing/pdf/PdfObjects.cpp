/*
 * Writes the body of each kind of PDF object into the output's buffer and hands it over with
 * Written. The outline entries are also linked into a tree here. References go through AppendRef,
 * which prints the target's Number, so the objects need their numbers before any body is written.
 * Bitmaps write their pixel bytes as a stream after the dictionary. BuildTree has to run after the
 * last Insert and before the outline objects are written, because their Parent, Prev, Next, First,
 * Last and Count come from it.
 */
#include "printing/pdf/PdfObjects.h"

#include "printing/pdf/OutlineKeys.h"
#include "printing/pdf/PdfContents.h"
#include "printing/pdf/PdfDocument.h"
#include "printing/pdf/PdfNumbers.h"
#include "printing/pdf/PdfOutput.h"
#include "printing/pdf/PdfStrings.h"

#include <algorithm>
#include <ctime>

using sorvi::pdf::AppendInt;
using sorvi::pdf::AppendPoints;
using sorvi::pdf::AppendReference;
using sorvi::pdf::AppendTextString;
using sorvi::pdf::PdfOutput;

namespace {

void AppendRef(std::string& out, const TagPDFObject* object)
{
    // A null target is written as a reference to object 0.
    AppendReference(out, object != nullptr ? object->Number : 0);
}

void AppendTwoDigits(std::string& out, int value)
{
    // Only the last two decimal digits are kept, with a leading zero: 7 gives "07".
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// Local time as yyyymmddhhnnss.
std::string PdfDateNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's tm, so no shared static result is involved.
    localtime_r(&now, &local);
    std::string s;
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: tm_mon 0 is written as 01.
    AppendInt(s, local.tm_year + 1900);
    AppendTwoDigits(s, local.tm_mon + 1);
    AppendTwoDigits(s, local.tm_mday);
    AppendTwoDigits(s, local.tm_hour);
    AppendTwoDigits(s, local.tm_min);
    AppendTwoDigits(s, local.tm_sec);
    return s;
}

std::string_view TextOf(const std::string* text)
{
    // A null text pointer is written as an empty string.
    return text != nullptr ? std::string_view(*text) : std::string_view();
}

} // namespace

// The base object writes nothing, so its body stays empty.
void TagPDFObject::Write(PdfOutput&)
{
}

void TagPDFCatalog::Write(PdfOutput& out)
{
    std::string& s = out.Buffer();
    s += "<<\n/Type /Catalog\n/Outlines ";
    AppendRef(s, Outlines);
    s += "\n/Pages ";
    AppendRef(s, Pages);
    s += "\n";
    // The reader opens the bookmark panel only when there is at least one entry.
    if (Outlines != nullptr && Outlines->EntryCount() > 0)
        s += "/PageMode /UseOutlines\n";
    s += ">>\n";
    out.Written();
}

void TagPDFInfo::Write(PdfOutput& out)
{
    // The time is read once, so the creation and modification dates are identical.
    const std::string date = PdfDateNow();
    std::string& s = out.Buffer();
    s += "<<\n/CreationDate (D:" + date + ")\n/ModDate (D:" + date + ")\n/Creator ";
    AppendTextString(s, TextOf(Creator));
    s += "\n/Producer ";
    AppendTextString(s, TextOf(Producer));
    s += "\n/Author ";
    AppendTextString(s, TextOf(Author));
    s += "\n/Title ";
    AppendTextString(s, TextOf(Title));
    s += "\n/Keywords ";
    AppendTextString(s, TextOf(Keywords));
    s += "\n/Subject ";
    AppendTextString(s, TextOf(Subject));
    s += "\n>>\n";
    out.Written();
}

void TagPDFOutLines::Write(PdfOutput& out)
{
    std::string& s = out.Buffer();
    s += "<<\n/Type /Outlines\n";
    if (First != nullptr) {
        s += "/First ";
        AppendRef(s, First);
        s += "\n/Last ";
        AppendRef(s, Last);
        s += "\n";
    }
    s += "/Count ";
    AppendInt(s, EntryCount());
    s += "\n>>\n";
    out.Written();
}

TagPDFOutLines::TagPDFOutLines()
    : entries_(
          [](const std::unique_ptr<TagPDFOutLineEntry>* key, const std::unique_ptr<TagPDFOutLineEntry>* record) {
              // Entries are ordered by their keys alone; equal keys compare equal here.
              return CompareOutlineKeys((*key)->Key, (*record)->Key);
          },
          nullptr)
{
}

bool TagPDFOutLines::Insert(std::unique_ptr<TagPDFOutLineEntry> entry)
{
    // A negative index from the ordered array means the entry could not be listed.
    return entries_.Insert(std::move(entry)) >= 0;
}

void TagPDFOutLines::BuildTree()
{
    First = nullptr;
    Last = nullptr;
    // The root is rebuilt from zero, which makes repeated calls give the same links. Its final
    // Count covers every entry: one entry with two children gives the root 3, because each entry
    // adds its own Count plus one to its parent, children first.
    Count = 0;
    const int n = EntryCount();
    if (n == 0)
        return;
    // Levels are shifted so that the shallowest becomes 0: levels 2, 3, 2 become 0, 1, 0, and
    // lastAtLevel gets highest - lowest + 1 slots.
    int lowest = EntryAt(0)->Level;
    int highest = lowest;
    for (int i = 0; i < n; ++i) {
        lowest = std::min(lowest, EntryAt(i)->Level);
        highest = std::max(highest, EntryAt(i)->Level);
    }
    for (int i = 0; i < n; ++i) {
        TagPDFOutLineEntry* e = EntryAt(i);
        e->Level -= lowest;
        e->Count = 0;
        e->First = e->Last = nullptr;
        e->Prev = e->Next = nullptr;
        e->Parent = nullptr;
    }
    // Sorted order puts every entry after its ancestors. An entry hangs on
    // the last entry seen one level up; when a level was skipped (keys 1 and
    // 1.1.1), on the nearest shallower one, or on the root. Siblings are the
    // children of one parent, so every chain stays whole.
    std::vector<TagPDFOutLineEntry*> lastAtLevel(static_cast<std::size_t>(highest - lowest) + 1, nullptr);
    for (int i = 0; i < n; ++i) {
        TagPDFOutLineEntry* e = EntryAt(i);
        const auto level = static_cast<std::size_t>(e->Level);
        TagPDFOuntLineBase* parent = this;
        // The search walks from one level up toward level 0. With levels 0 and 2, the level-2
        // entry finds slot 1 empty and hangs on the level-0 entry. Level-0 entries keep the root
        // as their parent.
        for (std::size_t up = level; up > 0; --up) {
            if (lastAtLevel[up - 1] != nullptr) {
                parent = lastAtLevel[up - 1];
                break;
            }
        }
        e->Parent = parent;
        // The entry joins the end of its parent's chain of children; when the chain is empty, it
        // also becomes First.
        e->Prev = parent->Last;
        if (parent->Last != nullptr)
            parent->Last->Next = e;
        else
            parent->First = e;
        parent->Last = e;
        lastAtLevel[level] = e;
        // Clearing the deeper slots keeps a later entry out of an older branch. With levels 0, 1,
        // 0, 2, the level-2 entry must hang on the second level-0 entry, not on the earlier
        // level-1 entry.
        for (std::size_t deeper = level + 1; deeper < lastAtLevel.size(); ++deeper)
            lastAtLevel[deeper] = nullptr;
    }
    // Counts from the deepest entries up: every entry counts its descendants.
    for (int i = n - 1; i >= 0; --i)
        EntryAt(i)->Parent->Count += EntryAt(i)->Count + 1;
}

void TagPDFOutLineEntry::Write(PdfOutput& out)
{
    std::string& s = out.Buffer();
    s += "<<\n/Parent ";
    AppendRef(s, Parent);
    s += "\n/Title ";
    AppendTextString(s, Title);
    s += "\n";
    if (Prev != nullptr) {
        s += "/Prev ";
        AppendRef(s, Prev);
        s += "\n";
    }
    if (Next != nullptr) {
        s += "/Next ";
        AppendRef(s, Next);
        s += "\n";
    }
    // The destination is the page's top at Top, converted to points, with left 0 and zoom 0, which
    // keeps the reader's current zoom.
    s += "/Dest [ ";
    AppendRef(s, Page);
    s += " /XYZ 0 ";
    AppendPoints(s, Top);
    s += " 0 ]\n";
    // Count is the number of descendants; its positive value shows the entry open. Leaf entries
    // leave it out.
    if (Count != 0) {
        s += "/Count ";
        AppendInt(s, Count);
        s += "\n";
    }
    if (First != nullptr) {
        s += "/First ";
        AppendRef(s, First);
        s += "\n/Last ";
        AppendRef(s, Last);
        s += "\n";
    }
    s += ">>\n";
    out.Written();
}

void TagPDFPages::Write(PdfOutput& out)
{
    std::string& s = out.Buffer();
    s += "<<\n/Type /Pages\n";
    if (Parent != nullptr) {
        s += "/Parent ";
        AppendRef(s, Parent);
        s += "\n";
    }
    s += "/MediaBox [ 0 0 ";
    AppendPoints(s, Width);
    s += " ";
    AppendPoints(s, Height);
    s += " ]\n/Kids [ ";
    // /Count is the number of direct kids of this node.
    for (int i = 0; i < Kids.Count; ++i)
        AppendRef(s, Kids[i]);
    s += "]\n/Count ";
    AppendInt(s, Kids.Count);
    s += "\n>>\n";
    out.Written();
}

void TagPDFPage::Write(PdfOutput& out)
{
    std::string& s = out.Buffer();
    s += "<<\n/Type /Page\n/Parent ";
    AppendRef(s, Parent);
    s += "\n/Resources <<\n/Font <<\n";
    // The resources list only the fonts and images that the page's contents recorded as used, by
    // their index in the document.
    const TagPDFDocument& document = Contents->Document();
    const List<int>& fontsUsed = Contents->FontsUsed();
    for (int i = 0; i < fontsUsed.Count; ++i) {
        const TagPDFFont* font = document.Font(fontsUsed[i]);
        s += '/';
        s += font->ResourceName;
        s += ' ';
        AppendRef(s, font);
        s += "\n";
    }
    s += ">>\n";
    const List<int>& imagesUsed = Contents->ImagesUsed();
    const bool images = imagesUsed.Count > 0;
    if (images) {
        s += "/XObject <<\n";
        for (int i = 0; i < imagesUsed.Count; ++i) {
            const TagPDFXObject* image = document.Image(imagesUsed[i]);
            s += '/';
            s += image->Name;
            s += ' ';
            AppendRef(s, image);
            s += "\n";
        }
        s += ">>\n";
    }
    s += "/ProcSet [ /PDF /Text ";
    // /ImageC is added only when the page draws an image.
    if (images)
        s += "/ImageC";
    s += "]\n>>\n/Contents ";
    AppendRef(s, Contents);
    s += "\n>>\n";
    out.Written();
}

void TagPDFFont::Write(PdfOutput& out)
{
    std::string& s = out.Buffer();
    s += "<<\n/Type /Font\n/Subtype /Type0\n/BaseFont /" + BaseFontName + "\n/Name /" + ResourceName +
         "\n/DescendantFonts [";
    // The Type 0 font refers to its descendant CIDFont, which in turn refers to its descriptor, so
    // all three need numbers.
    AppendRef(s, Descendant.get());
    s += "]\n/Encoding /90ms-RKSJ-H\n>>\n";
    out.Written();
}

void TagPDFDescendantFont::Write(PdfOutput& out)
{
    std::string& s = out.Buffer();
    s += "<<\n/Type /Font\n/Subtype /CIDFontType2\n/WinCharSet /128\n/BaseFont /";
    s += TextOf(BaseFontName);
    // The range form of /W gives CIDs 231 through 631 a width of 500, half of the default width
    // 1000.
    s += "\n/CIDSystemInfo <<\n/Registry (Adobe)\n/Ordering (Japan1)\n/Supplement 2\n>>\n/DW 1000\n"
         "/W [231 631 500 ]\n/FontDescriptor ";
    AppendRef(s, Descriptor.get());
    s += "\n>>\n";
    out.Written();
}

void TagPDFFontDescriptor::Write(PdfOutput& out)
{
    std::string& s = out.Buffer();
    s += "<<\n/Type /FontDescriptor\n/BaseFont /";
    s += TextOf(BaseFontName);
    s += "\n/Ascent 859\n/CapHeight 859\n/Descent -141\n/MissingWidth 500\n/Flags ";
    AppendInt(s, Flags);
    s += "\n/ItalicAngle 0\n/StemV 78\n/FontBBox [0 -141 1000 859 ]\n>>\n";
    out.Written();
}

void TagPDFBitmap::Write(PdfOutput& out)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string& s = out.Buffer();
    s += "<<\n/Type /XObject\n/Subtype /Image\n/Name /" + Name + "\n";
    if (Image.Indexed) {
        // The palette is always written with 256 entries to match the highest index 255. Missing
        // entries are black, and each entry is six hex digits.
        s += "/ColorSpace [/Indexed /DeviceRGB 255 <";
        for (std::size_t i = 0; i < 256; ++i) {
            const sorvi::pdf::PdfImageData::Colour c =
                i < Image.Palette.size() ? Image.Palette[i] : sorvi::pdf::PdfImageData::Colour{};
            for (const std::uint8_t b : {c.red, c.green, c.blue}) {
                s += kHex[b >> 4];
                s += kHex[b & 0x0F];
            }
            s += ' ';
        }
        s += "> ]\n";
    } else {
        s += "/ColorSpace /DeviceRGB\n";
    }
    s += "/Width ";
    AppendInt(s, Image.Width);
    s += "\n/Height ";
    AppendInt(s, Image.Height);
    s += "\n/BitsPerComponent 8\n/Length ";
    // The length is the raw pixel byte count because the stream is not compressed: an indexed 10
    // by 4 image has 40 bytes, an RGB one 120.
    AppendInt(s, static_cast<std::int64_t>(Image.Pixels.size()));
    s += "\n>>\nstream\n";
    // Written hands over the dictionary text first, so it comes before the pixel bytes in the
    // file.
    out.Written();
    out.Write(Image.Pixels.data(), Image.Pixels.size());
    out.Write("\nendstream\n");
}
