// The filling of one page of an estimate print: the row fields of the lines
// placed on the page, the header fields, the customer names with the
// honorific, and the page's bookmark; then its drawing on a canvas.
#include "common/settings/StartupOptions.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/DnKoshu.h"
#include "layout/model/InsertDataCatalogue.h"
#include "layout/model/LayoutDraw.h"
#include "printing/estimprint/LayoutItemPdf.h"
#include "printing/estimprint/PrintEstimManager.h"
#include "printing/pdf/PdfContents.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

using sorvi::money::Amount;
using namespace sorvi::estimprint;
using namespace sorvi::sjis_literal;

namespace {

// The row fields (index 1 to 17) a line fills, bit n for index n.
constexpr std::uint32_t PageFieldMask(std::initializer_list<int> indexes)
{
    // Each listed index sets its own bit, so {7, 10} gives 128 + 1024 = 1152; indexes must stay
    // below 32 for the shift to fit the mask.
    std::uint32_t mask = 0;
    for (const int i : indexes)
        mask |= 1u << i;
    return mask;
}
// Bits 1 to 17 are set and bit 0 stays clear, so the mask is 0x3FFFE; bit 0 is never tested
// because index 0 marks a header field.
constexpr std::uint32_t kMaskAll = PageFieldMask({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
// Everything except the budget and submitted unit prices (fields 7 and 10); used for rows with
// children that are not breakdown sheets, and for lump-sum rows.
constexpr std::uint32_t kMaskNoUnitPrices = kMaskAll & ~PageFieldMask({7, 10});
// Number, names, remark, both amounts and both ratios; no unit, quantities, unit prices,
// difference, profit rate or codes.
constexpr std::uint32_t kMaskDiscountTax = PageFieldMask({1, 2, 3, 4, 8, 11, 14, 15});
// Names, remark, both amounts, their difference and the profit rate; no row number.
constexpr std::uint32_t kMaskTotals = PageFieldMask({2, 3, 4, 8, 11, 12, 13});
// Names, remark and the two unit prices only, so a per-unit line shows no amounts.
constexpr std::uint32_t kMaskPerUnit = PageFieldMask({2, 3, 4, 7, 10});
// Only the two names and the remark.
constexpr std::uint32_t kMaskNames = PageFieldMask({2, 3, 4});

// The bytes of a fixed-width text field up to its NUL.
template <std::size_t N>
std::string_view PageFieldView(const char (&field)[N])
{
    // strnlen stops at N, so a field filled to its last byte with no NUL still gives all N bytes.
    return {field, strnlen(field, N)};
}

template <std::size_t Limit, std::size_t Room>
std::string_view PageFieldView(const sorvi::estimate::RowText<Limit, Room>& field)
{
    // RowText fields give their text through their own View.
    return field.View();
}

// The text cut to len bytes; a double-byte character the cut would split
// becomes a blank, so the result is exactly len bytes long.
std::string PageCutBlank(std::string_view text, int len)
{
    // A negative len counts as 0, so the result is then empty.
    const auto limit = static_cast<std::size_t>(std::max(len, 0));
    if (text.size() <= limit)
        return std::string(text);
    // SafeCut keeps a double-byte character whole, and resize then pads with blanks back to
    // exactly limit bytes; the printed column width stays fixed either way.
    std::string out(sorvi::sjis::SafeCut(text, limit));
    out.resize(limit, ' ');
    return out;
}

} // namespace

// The source of one printed line: an estimate row, or a line made from one
// with its own names and amounts.
struct PrintEstimManager::PrintedLine {
    const KojiEstim_Tag* row = nullptr; // codes and quantities; null for a cleared row
    // The row kind chooses texts later: expense rows lose their second name, and tax rows lose
    // their ratios.
    int kind = RowItem;
    int level = 0;
    // -1 marks a top-level line; the ratio fields then measure against the header totals.
    int parentId = -1;
    // Taken from isBreakdownSheet; when unit prices are printed, it makes the remark carry the
    // sheet reference.
    bool costBreakdown = false;
    std::string name;
    std::string name2;
    std::string remark;
    std::string unit;
    // These may be sums or header totals set by LineSource rather than the row's own amounts.
    Amount budgetAmount{};
    Amount standardAmount{};
    Amount submittedAmount{};
};

// The state of the filling of one page.
struct PrintEstimManager::PageFill {
    // The unit of the last line whose unit field was filled, for the ditto mark; a fresh PageFill
    // per page means the mark never carries across pages.
    std::string previousUnit;
    // The sheet of the page's first control, or -1 until one is met; it chooses the title and the
    // ratio base.
    int firstSheet = -1;
    // Sibling sums are computed once, at the first unit-price control of the page.
    bool unitPriceMet = false;
    // Sums of the siblings under the unit-price row's parent; they serve as the ratio base and the
    // closing line's amounts.
    Amount sumBudget{};
    Amount sumStandard{};
    Amount sumSubmitted{};
    // The parent of the last plain row line met on the page; the unit-price title takes its sheet
    // number.
    int lastParent = -1;
    // Layout object ids of header fields 2, 3 and 4, recorded for PlaceHonorific; -1 when the page
    // has no such field.
    int customer1 = -1;
    int customer2 = -1;
    int honorific = -1;
};

// The text is cut to kFieldCapacity without splitting a double-byte character.
void PrintEstimManager::SetFieldText(EstimFormData& object, std::string_view text)
{
    object.SetText(sorvi::sjis::SafeCut(text, kFieldCapacity));
}

std::string PrintEstimManager::FullNumber(int rowId) const
{
    // The ancestors of the row from the level-0 one down to its parent.
    std::vector<int> chain;
    // Walks up the parent ids; it stops at a negative or out-of-range id, or after kMaxLevel + 1
    // entries, so a parent loop cannot run forever.
    for (int id = estimate_->Row(rowId)->parentId;
         id >= 0 && id < estimate_->RowCount() && chain.size() <= KojiEstim::kMaxLevel;
         id = estimate_->Row(id)->parentId)
        chain.push_back(id);
    // Reversed so the top-level ancestor comes first.
    std::reverse(chain.begin(), chain.end());
    std::string out;
    // At most seven parts are joined, and the first empty part ends the number; parts p0 and p1
    // give "p0-p1".
    for (std::size_t depth = 0; depth < chain.size() && depth < 7; ++depth) {
        // The depth serves as the level, so each ancestor is formatted by its place in the chain.
        const std::string part = RowNumberText(static_cast<int>(depth), RowNumber(chain[depth]));
        if (part.empty())
            break;
        if (depth != 0)
            out += '-';
        out += part;
    }
    return out;
}

// Sums over all print controls, not just this page's, every plain row line that shares the control
// row's parent and is an item, expense or discount.
void PrintEstimManager::UnitPriceSums(const tagOrderControl& control, PageFill& fill) const
{
    const int parent = estimate_->Row(control.row)->parentId;
    // Reset first so the sums never add onto an earlier page's values.
    fill.sumBudget = fill.sumStandard = fill.sumSubmitted = Amount{};
    for (const tagOrderControl& other : controls_) {
        if (other.kind != kRowLine)
            continue;
        const KojiEstim_Tag& row = *estimate_->Row(other.row);
        if (row.parentId != parent || (row.kind != RowItem && row.kind != RowExpense && row.kind != RowDiscount))
            continue;
        fill.sumBudget += row.budgetAmount;
        fill.sumStandard += row.standardAmount;
        fill.sumSubmitted += row.submittedAmount;
    }
}

namespace {

// A null newName keeps the row's own name; the other three texts always come from the row.
void PageCopyRow(const KojiEstim_Tag& row, const char* newName, std::string& name, std::string& name2,
                 std::string& remark, std::string& unit)
{
    name = newName != nullptr ? newName : std::string(PageFieldView(row.name));
    name2 = PageFieldView(row.name2);
    remark = PageFieldView(row.remark);
    unit = PageFieldView(row.unit);
}

} // namespace

// Fills out with the line's source and returns the mask of row fields it may fill, or -1 when the
// line prints nothing.
int PrintEstimManager::LineSource(const tagOrderControl& control, PageFill& fill, PrintedLine& out) const
{
    const KojiEstim_Tag& row = *estimate_->Row(control.row);
    const KojiEstim_Tag* parent = row.parentId >= 0 ? estimate_->Row(row.parentId) : nullptr;
    // Copies codes, names and amounts from source; the branches below override what they need.
    auto take = [&out](const KojiEstim_Tag& source) {
        out.row = &source;
        out.kind = source.kind;
        out.level = source.level;
        out.parentId = source.parentId;
        out.costBreakdown = source.isBreakdownSheet != 0;
        PageCopyRow(source, nullptr, out.name, out.name2, out.remark, out.unit);
        out.budgetAmount = source.budgetAmount;
        out.standardAmount = source.standardAmount;
        out.submittedAmount = source.submittedAmount;
    };
    switch (control.kind) {
    case kRowLine: {
        take(row);
        // Recorded for the title's sheet number on unit-price pages.
        fill.lastParent = row.parentId;
        switch (row.kind) {
        case RowSubtotal:
        case RowTotal: return static_cast<int>(kMaskTotals);
        case RowComment: return static_cast<int>(kMaskNames);
        case RowDiscount:
        case RowTax: return static_cast<int>(kMaskDiscountTax);
        default: break;
        }
        // Example: a row with 3 children and isBreakdownSheet 0 is grouped, so it gets
        // kMaskNoUnitPrices; with isBreakdownSheet set it keeps all fields unless it is lump-sum.
        const bool children = row.childCount > 0;
        const bool grouped = children && row.isBreakdownSheet == 0;
        return static_cast<int>(grouped || row.IsLumpSum() != 0 ? kMaskNoUnitPrices : kMaskAll);
    }
    case kHeadingLine:
        // A top-level row has no heading to print; the line is skipped but still counted by
        // FillLayoutItems.
        if (parent == nullptr)
            return -1;
        take(*parent);
        // The parent's full number and name are joined with a blank and cut to 60 bytes without
        // splitting a character.
        out.name = std::string(
            sorvi::sjis::SafeCut(FullNumber(control.row) + " " + std::string(PageFieldView(parent->name)), 60));
        return static_cast<int>(kMaskNames);
    case kPerUnitLine: {
        if (parent == nullptr)
            return -1;
        take(*parent);
        char text[96];
        // "1" is right-aligned in 15 columns and followed by the parent's unit and the per-unit
        // label; snprintf truncates at 95 bytes. A unit "m" gives fourteen blanks, then "1 m " and
        // the label.
        std::snprintf(text, sizeof text, "%15s %s %s", "1", parent->unit, "当り単価"_sj);
        out.name = text;
        out.name2.clear();
        return static_cast<int>(kMaskPerUnit);
    }
    case kTotalRowClosing: take(row); return static_cast<int>(kMaskTotals);
    default: break;
    }
    // A closing line made by the print.
    out = PrintedLine{};
    out.kind = RowTotal;
    out.name = "  合      計"_sj;
    // A unit-price sheet closes with the sibling sums computed for this page.
    if (control.sheet == kUnitPriceSheet) {
        out.budgetAmount = fill.sumBudget;
        out.standardAmount = fill.sumStandard;
        out.submittedAmount = fill.sumSubmitted;
    } else if (parent != nullptr) {
        // Under a parent, the closing line carries the parent's amounts; a breakdown sheet labels
        // it as a subtotal and other sheets as a total.
        take(*parent);
        if (control.sheet == kBreakdownSheet)
            out.name = "  小      計"_sj;
        else
            out.name = "  合      計"_sj;
        out.name2.clear();
        out.remark.clear();
    } else {
        // A top-level closing line takes the estimate's header totals.
        const KojiInformation& header = estimate_->header;
        out.budgetAmount = header.budgetTotal;
        out.standardAmount = header.standardTotal;
        out.submittedAmount = header.submittedTotal;
    }
    return static_cast<int>(kMaskTotals);
}

std::string PrintEstimManager::RowFieldText(int index, const PrintedLine& line, const tagOrderControl& control,
                                            PageFill& fill, int format) const
{
    const bool blankQuantity = options_.On(EstimPrintParam::BlankQuantity);
    const bool blankUnitPrice = options_.On(EstimPrintParam::BlankUnitPrice);
    const bool blankAmount = options_.On(EstimPrintParam::BlankAmount);
    const Amount zero{};
    const KojiEstim_Tag* row = line.row;
    switch (index) {
    // Level and row position are formatted together by RowNumberText.
    case 1: return RowNumberText(line.level, RowNumber(control.row));
    // Padded or cut to exactly ItemName1Len bytes, so the name column keeps its width.
    case 2: return PageCutBlank(line.name, ItemName1Len.load());
    case 3: return line.kind == RowExpense ? std::string() : line.name2;
    case 4: {
        // Without the unit-price option, or for a line that is not a breakdown, only the remark
        // prints.
        if (!options_.On(EstimPrintParam::PrintUnitPrice) || !line.costBreakdown)
            return line.remark;
        const int sheet = SheetNumber(control.row);
        // With no sheet number, the field is left empty, remark included.
        if (sheet == 0)
            return {};
        // Example: remark "A" and sheet 3 give "A 3" followed by the sheet label.
        return line.remark + " " + std::to_string(sheet) + "号 代価表"_sj;
    }
    case 5: {
        std::string text = line.unit;
        // With the ditto option, a unit equal to the previous filled one prints the ditto mark; an
        // empty unit never does.
        if (options_.On(EstimPrintParam::UseSameMark) && !line.unit.empty() && line.unit == fill.previousUnit)
            text = "〃"_sj;
        // Updated on every fill, so each comparison is with the line just before.
        fill.previousUnit = line.unit;
        return text;
    }
    // Print-made lines have no row, so their quantities and unit prices read as zero.
    case 6: return blankQuantity ? std::string() : QuantityText(row ? row->budgetQuantity : zero, format);
    case 7: return blankUnitPrice ? std::string() : UnitPriceText(row ? row->budgetUnitPrice : zero, format);
    case 8: return blankAmount ? std::string() : AmountText(line.budgetAmount, format);
    case 9: return blankQuantity ? std::string() : QuantityText(row ? row->submittedQuantity : zero, format);
    case 10: return blankUnitPrice ? std::string() : UnitPriceText(row ? row->submittedUnitPrice : zero, format);
    case 11: return blankAmount ? std::string() : AmountText(line.submittedAmount, format);
    // Submitted minus budget; field 13 gives this difference as a ratio of the submitted amount.
    case 12: return AmountText(line.submittedAmount - line.budgetAmount, format);
    case 13: return RatioText(line.submittedAmount - line.budgetAmount, line.submittedAmount);
    case 14:
    case 15: {
        // Tax lines show no ratios.
        if (line.kind == RowTax)
            return {};
        const bool budget = index == 14;
        Amount base;
        // On a page that began on a unit-price sheet, ratios use the sibling sums; top-level lines
        // use the header totals; others use the parent's amounts. If the parent lookup fails, the
        // base stays default-constructed.
        if (fill.firstSheet == kUnitPriceSheet)
            base = budget ? fill.sumBudget : fill.sumSubmitted;
        else if (line.parentId < 0)
            base = budget ? estimate_->header.budgetTotal : estimate_->header.submittedTotal;
        else if (const KojiEstim_Tag* parent = estimate_->Row(line.parentId))
            base = budget ? parent->budgetAmount : parent->submittedAmount;
        return RatioText(budget ? line.budgetAmount : line.submittedAmount, base);
    }
    case 16: {
        // Empty when there is no row, when the code has no index, or when the classification
        // master is not loaded.
        const int id = row != nullptr ? BunruiCodeIndex(row->bunruiCode) : -1;
        return id >= 0 && BUNRUI::Instance() != nullptr ? std::string(BUNRUI::Instance()->Format(id)) : std::string();
    }
    case 17: {
        const int id = row != nullptr ? DnKoshuCodeIndex(row->dnKoshuCode) : -1;
        return id >= 0 && DNKOSHU::Instance() != nullptr ? std::string(DNKOSHU::Instance()->Format(id)) : std::string();
    }
    default: return {};
    }
}

std::string PrintEstimManager::HeaderFieldText(int type, const PageFill& fill, int page, int format) const
{
    const KojiInformation& h = estimate_->header;
    const bool blankAmount = options_.On(EstimPrintParam::BlankAmount);
    // The blank-amount option empties money fields 6 to 12, but the profit rate (13) still prints.
    if (blankAmount && type >= 6 && type <= 12)
        return {};
    switch (type) {
    case 1: return std::string(PageFieldView(h.estimateNo));
    case 2: return std::string(PageFieldView(h.customer));
    case 3: return std::string(PageFieldView(h.customer2));
    // Two leading blanks separate the honorific; PlaceHonorific then moves it beside the name.
    case 4: return "  " + std::string(PageFieldView(h.honorific));
    case 5: return DateText(h.submissionDate, format);
    case 6: return HeaderMoneyText(h.SubmittedTotalWithoutTax(), format);
    case 7: return HeaderMoneyText(h.submittedTax, format);
    case 8: return HeaderMoneyText(h.SubmittedTotalWithTax(), format);
    case 9: return HeaderMoneyText(h.BudgetTotalWithoutTax(), format);
    case 10: return HeaderMoneyText(h.budgetTax, format);
    case 11: return HeaderMoneyText(h.BudgetTotalWithTax(), format);
    case 12: return HeaderMoneyText(h.ProfitAmount(), format);
    // The profit rate of the totals, as a row's [利益率] gives it.
    case 13: return RatioText(h.SubmittedTotalWithoutTax() - h.BudgetTotalWithoutTax(), h.SubmittedTotalWithoutTax());
    case 14: return std::string(PageFieldView(h.projectName));
    case 15: return std::string(PageFieldView(h.site));
    case 16: return DateText(h.periodStart, format);
    case 17: return DateText(h.periodEnd, format);
    case 18: return std::string(PageFieldView(h.validity));
    case 19: return std::string(PageFieldView(h.paymentTerms));
    case 20:
    case 21:
    // Types 20, 21 and 22 read notes 0, 1 and 2.
    case 22: return std::string(PageFieldView(h.notes[type - 20]));
    case 23: {
        // The vendor's name prints only while the vendor filter is active and the master is
        // loaded.
        if (!estimate_->VendorFilterActive() || BUNRUI::Instance() == nullptr)
            return {};
        const int id = BunruiCodeIndex(estimate_->vendorFilterCode);
        return id >= 0 ? std::string(PageFieldView(BUNRUI::Instance()->Item(id).name)) : std::string();
    }
    case 24: return std::string(PageFieldView(h.personInCharge));
    case 25: {
        const LayoutHeader& lh = layout_.header;
        switch (fill.firstSheet) {
        case kSummarySheet: return std::string(PageFieldView(lh.titles[LayoutHeader::SummaryTitle]));
        case kSummaryDetailSheet: return std::string(PageFieldView(lh.titles[LayoutHeader::SummaryDetailTitle]));
        case kBreakdownSheet: return std::string(PageFieldView(lh.titles[LayoutHeader::BreakdownTitle]));
        case kUnitPriceSheet: {
            // The sheet number comes from the parent of the page's last row line; 0 leaves the
            // title empty.
            const int sheet = SheetNumber(fill.lastParent);
            if (sheet == 0)
                return {};
            return std::to_string(sheet) + "号 "_sj +
                   std::string(PageFieldView(lh.titles[LayoutHeader::UnitPriceTitle]));
        }
        default: return {};
        }
    }
    case 26: {
        char text[16];
        // Two columns wide; a print with cover rows adds one, so page 4 prints " 5" with a cover
        // and " 4" without.
        std::snprintf(text, sizeof text, "%2d", page + (coverRows_ != 0 ? 1 : 0));
        return text;
    }
    default: return {};
    }
}

void PrintEstimManager::StartBookmark(int rowId)
{
    // A top-level row bookmarks the summary under key "1"; otherwise the key is "1" followed by
    // each ancestor's 1-based position, top first.
    const KojiEstim_Tag& row = *estimate_->Row(rowId);
    const KojiEstim_Tag* parent = row.parentId >= 0 ? estimate_->Row(row.parentId) : nullptr;
    if (parent == nullptr) {
        bookmarkKey_ = "1";
        bookmarkTitle_ = "総括書"_sj;
        return;
    }
    std::vector<int> chain;
    for (int id = row.parentId; id >= 0 && id < estimate_->RowCount() && chain.size() <= KojiEstim::kMaxLevel;
         id = estimate_->Row(id)->parentId)
        chain.push_back(id);
    bookmarkKey_ = "1";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        bookmarkKey_ += "-" + std::to_string(RowNumber(*it) + 1);
    // The title is the parent's number text, a dot and the parent's name, cut to 20 bytes.
    bookmarkTitle_ = std::string(sorvi::sjis::SafeCut(
        RowNumberText(parent->level, RowNumber(row.parentId)) + "." + std::string(PageFieldView(parent->name)), 20));
}

void PrintEstimManager::PlaceHonorific(const PageFill& fill, const LayoutDrawContext& context)
{
    EstimFormData* c1 = fill.customer1 >= 0 ? layout_.Object(fill.customer1) : nullptr;
    EstimFormData* c2 = fill.customer2 >= 0 ? layout_.Object(fill.customer2) : nullptr;
    EstimFormData* h = fill.honorific >= 0 ? layout_.Object(fill.honorific) : nullptr;
    // When only the first customer line has text, the name moves to the second line, which the
    // honorific then follows.
    if (c1 != nullptr && c2 != nullptr && !c1->Text().empty() && c2->Text().empty()) {
        const std::string name(c1->Text());
        SetFieldText(*c2, name);
        SetFieldText(*c1, "");
    }
    if (h == nullptr || (c1 == nullptr && c2 == nullptr))
        return;
    // The honorific follows the second customer line when that has text, and the first otherwise.
    EstimFormData* base = c2 != nullptr && !c2->Text().empty() ? c2 : c1;
    // A non-positive scale would make the divisions below meaningless, so nothing is moved.
    if (base == nullptr || context.scaleX <= 0 || context.scaleY <= 0)
        return;
    const auto height = [&context](const EstimFormData& o) {
        // Pixel height is fontSize × pixelsPerInchY / 720; 105 at 300 dpi gives 43.
        return static_cast<long long>(o.fontSize) * context.pixelsPerInchY / 720;
    };
    const long long baseHeight = height(*base);
    const long long honorificHeight = height(*h);
    // Each byte is half a height wide, so a double-byte character takes a full height; 4 bytes at
    // 40 px give 80.
    const long long width = static_cast<long long>(h->Text().size()) * honorificHeight / 2;
    // x is the end of the base text: its left in device pixels plus half a height per byte.
    auto x = static_cast<long long>(base->left * context.scaleX) +
             static_cast<long long>(base->Text().size()) * baseHeight / 2;
    std::string text(base->Text());
    // Blanks cover the honorific's width; a base too small to measure (a
    // height of 0) or a full field stops the widening.
    long long covered = 0;
    // Each blank covers half the base height, or at least 1; width 80 with base height 43 adds 4
    // blanks, covering 84.
    while (covered < width && baseHeight > 0 && text.size() < kFieldCapacity) {
        text += ' ';
        covered += baseHeight / 2 > 0 ? baseHeight / 2 : 1;
    }
    SetFieldText(*base, text);
    // Aligns the bottoms of the honorific and the base text.
    const auto y = static_cast<long long>(base->top * context.scaleY) + baseHeight - honorificHeight;
    // Dividing by the scale turns device pixels back into layout units.
    const auto newLeft = static_cast<std::int32_t>(static_cast<double>(x) / context.scaleX);
    const auto newTop = static_cast<std::int32_t>(static_cast<double>(y) / context.scaleY);
    // Right and bottom move by the same offset before left and top are replaced, so the object
    // keeps its size.
    h->right += newLeft - h->left;
    h->bottom += newTop - h->top;
    h->left = newLeft;
    h->top = newTop;
}

int PrintEstimManager::FillLayoutItems(int page, const LayoutDrawContext& context)
{
    // With no estimate or no objects on the page, nothing is filled and the bookmark stays as it
    // was.
    if (estimate_ == nullptr || SelectPageObjects(page) == 0)
        return 0;
    // Every insert field is cleared first, so no text from an earlier page stays behind.
    for (const int id : pageObjects_) {
        EstimFormData& object = *layout_.Object(id);
        if (object.insertType >= 1 && object.insertType <= 43)
            SetFieldText(object, "");
    }
    // Kept so a page under the same bookmark as the one before adds no second outline entry.
    previousBookmarkKey_ = bookmarkKey_;
    bookmarkKey_.clear();
    bookmarkTitle_.clear();
    PageFill fill;
    PrintedLine line;
    int lines = 0;
    // The controls are in page order: the page's controls are one run.
    auto control = std::lower_bound(controls_.begin(), controls_.end(), page,
                                    [](const tagOrderControl& c, int p) { return c.page < p; });
    for (; control != controls_.end() && control->page == page; ++control) {
        // Every control counts, including those whose line is skipped.
        ++lines;
        // The page's bookmark comes from its first control.
        if (bookmarkKey_.empty())
            StartBookmark(control->row);
        if (!fill.unitPriceMet && control->sheet == kUnitPriceSheet) {
            fill.unitPriceMet = true;
            UnitPriceSums(*control, fill);
        }
        if (fill.firstSheet < 0)
            fill.firstSheet = control->sheet;
        const int mask = LineSource(*control, fill, line);
        if (mask < 0)
            continue;
        for (const int id : pageObjects_) {
            EstimFormData& object = *layout_.Object(id);
            // A row field is filled only by the control whose line matches the object's lineIndex.
            if (object.kind != LayoutObjectKind::InsertData || object.insertType < 1 || object.insertType > 43 ||
                object.lineIndex != control->line)
                continue;
            const int index = InsertDataCatalogue::Row(object.insertType).rowFieldIndex;
            // Index 0 marks a header field; other fields are filled only if the line's mask has
            // their bit. A comment row (mask 0x1C) fills fields 2 to 4 only.
            if (index != 0 && (mask & (1 << index)) != 0)
                SetFieldText(object, RowFieldText(index, line, *control, fill, object.formatIndex));
        }
    }
    // Header fields come after the rows, so firstSheet and lastParent are already known.
    for (const int id : pageObjects_) {
        EstimFormData& object = *layout_.Object(id);
        const int type = object.insertType;
        if (object.kind != LayoutObjectKind::InsertData || type < 1 || type > 43 ||
            InsertDataCatalogue::Row(type).rowFieldIndex != 0)
            continue;
        SetFieldText(object, HeaderFieldText(type, fill, page, object.formatIndex));
        if (type == 2)
            fill.customer1 = id;
        else if (type == 3)
            fill.customer2 = id;
        else if (type == 4)
            fill.honorific = id;
        else if (type == 25 && fill.firstSheet == kUnitPriceSheet && !object.Text().empty())
            bookmarkTitle_ = std::string(object.Text());
    }
    PlaceHonorific(fill, context);
    // A page with no controls is the cover and is bookmarked under key "0".
    if (lines == 0) {
        bookmarkKey_ = "0";
        bookmarkTitle_ = "表紙"_sj;
    }
    // A key equal to the one kept at the start of this call is dropped, so no outline entry is
    // added.
    if (bookmarkKey_ == previousBookmarkKey_)
        bookmarkKey_.clear();
    return lines;
}

std::vector<int> PrintEstimManager::DrawOrder() const
{
    // A stable sort keeps page order among equal zOrder values; lower values are drawn first.
    std::vector<int> order = pageObjects_;
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return layout_.Object(a)->zOrder < layout_.Object(b)->zOrder; });
    return order;
}

int PrintEstimManager::PrintPage(const LayoutDrawContext& context, int page)
{
    // Fills before drawing; returns the page's control count, which is 0 for a cover page.
    const int lines = FillLayoutItems(page, context);
    for (const int id : DrawOrder())
        layout_.Object(id)->Draw(context, true);
    return lines;
}

int PrintEstimManager::PrintPagePdf(const LayoutDrawContext& context, TagPDFContents& contents, int page)
{
    const int lines = FillLayoutItems(page, context);
    // With no objects on the page, nothing is drawn and no outline entry is added.
    if (pageObjects_.empty())
        return lines;
    for (const int id : DrawOrder())
        DrawLayoutItemPdf(*layout_.Object(id), contents);
    // The outline entry is added only when the page opened a new bookmark.
    if (!bookmarkKey_.empty())
        contents.AddOutline(bookmarkKey_, bookmarkTitle_);
    return lines;
}

std::string PrintEstimManager::DumpFilledFields() const
{
    std::string out;
    for (const int id : pageObjects_) {
        const EstimFormData& object = *layout_.Object(id);
        // Only insert fields holding text are listed, one per line: id, insert type, line index
        // and text.
        if (object.insertType < 1 || object.insertType > 43 || object.Text().empty())
            continue;
        out += std::to_string(id) + ' ' + std::to_string(object.insertType) + ' ' + std::to_string(object.lineIndex) +
               ' ' + std::string(object.Text()) + '\n';
    }
    return out;
}
