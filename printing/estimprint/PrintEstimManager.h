#pragma once
// The model of one estimate print through a layout file: the layout read,
// the row lines its pages offer, the rows of the estimate that print with
// their numbers, their order as printed lines of a sheet kind, and the cut
// of those lines into pages (optionally merging short pages). The page
// filling reads, page by page, the lines placed on it; the texts its fields
// show come from the value formats below.
//
// The manager changes only the estimate's view list (left in tree order)
// and the rows' print marks, which it clears again when it goes.
//
// Texts are CP932. Every text builder returns a string of its own.
#include "common/date/PackedDate.h"
#include "common/money/Amount.h"
#include "layout/model/LayoutDocument.h"
#include "printing/estimprint/EstimPrintParam.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class KojiEstim;
class TagPDFContents;
struct LayoutDrawContext;

class PrintEstimManager {
public:
    // Line kinds of an order control.
    enum LineKind : std::uint8_t {
        kRowLine = 0,         // an estimate row
        kHeadingLine = 1,     // the heading of a group
        kPerUnitLine = 2,     // 当り単価 of a unit-price breakdown
        kTotalRowClosing = 3, // the closing line taken from the group's own total row
        kMadeClosing = 4,     // the closing total line made by the print
    };

    // One printed line. For kinds 1 to 4 the row is the last printed row of
    // the group; the line belongs to the group's parent row.
    struct tagOrderControl {
        std::int32_t row = -1;
        std::uint8_t sheet = 0; // SheetKind
        std::uint8_t kind = 0;  // LineKind
        std::int32_t page = -1; // from 0; -1 until pagination
        std::int32_t line = -1; // on the page from 0; -1 until pagination
        friend bool operator==(const tagOrderControl&, const tagOrderControl&) = default;
    };

    // The insert-data type whose fields count a layout page's row lines
    // (「[項目名称１]」).
    static constexpr int kItemName1Type = 28;
    // Bits of the layout field flags.
    static constexpr int kBudgetFieldFlag = 1;    // an execution-budget row field (types 32 to 34)
    static constexpr int kSubmittedFieldFlag = 4; // a submitted-estimate row field (types 35 to 37)

    // The print of the estimate with the options through the layout file;
    // LayoutLoaded() tells whether the layout could be read.
    PrintEstimManager(KojiEstim& estimate, const sorvi::estimprint::EstimPrintParam& options,
                      const std::filesystem::path& layoutPath);
    // Only the value formats, for no estimate.
    explicit PrintEstimManager(const sorvi::estimprint::EstimPrintParam& options);
    // Clears the print mark of every row of the estimate.
    ~PrintEstimManager();
    PrintEstimManager(const PrintEstimManager&) = delete;
    PrintEstimManager& operator=(const PrintEstimManager&) = delete;

    const sorvi::estimprint::EstimPrintParam& Options() const { return options_; }

    // ---- The layout ----
    // Reads the layout file and counts its row lines; false (layout not
    // loaded) when the file cannot be opened or is no layout.
    bool LoadLayout(const std::filesystem::path& path);
    bool LayoutLoaded() const { return layoutLoaded_; }
    const LayoutDocument& Layout() const { return layout_; }
    // The line indexes of the row fields, the line counts of both layout
    // pages, the layout field flags and the cover rows.
    void CountLayoutRows();
    // Fills the page objects with the ids of the objects of the page's
    // layout page (0 for page 0, 1 for the others), by insert-data type and
    // then top edge; their count.
    int SelectPageObjects(int page);
    const std::vector<int>& PageObjects() const { return pageObjects_; }
    int CoverLines() const { return coverLines_; }
    int FollowingLines() const { return followingLines_; }
    int LayoutFieldFlags() const { return layoutFlags_; }
    // 0 no row lines on the cover, 1 level-0 rows on the cover, 2 they did
    // not all fit on it.
    int CoverRows() const { return coverRows_; }

    // ---- The order ----
    // Marks, numbers and orders the rows and cuts them into pages (packing
    // short pages when the options say so); the page count, 0 when nothing
    // prints.
    int BuildPrintOrder();
    void MarkRows();
    void BuildOrderControls();
    int Paginate();
    int PackFewData();
    // The sheet kind of the first line on the page; without lines 0 for
    // page 0 and -1 for any other page.
    int SheetOfPage(int page) const;
    int PageCount() const { return pageCount_; }
    const std::vector<tagOrderControl>& OrderControls() const { return controls_; }
    // The printed number of a numbered row (0 for others).
    int RowNumber(int rowId) const;
    // The printed cost-breakdown rows with children, in tree order; a row's
    // position plus one is its sheet number (号).
    const std::vector<int>& CostBreakdownRows() const { return costBreakdowns_; }
    // The sheet number of a cost-breakdown row, 0 when it has none.
    int SheetNumber(int rowId) const;
    const std::vector<int>& GroupStarts() const { return groupStarts_; }
    // One line per order control: "row sheet kind page line".
    std::string DumpOrderControls() const;

    // ---- Page filling ----
    // The largest text an insert-data field holds.
    static constexpr std::size_t kFieldCapacity = EstimFormData::TextWindow - 1;
    // Writes the estimate's values into the insert-data fields of the page's
    // layout page (row fields of the lines on the page, header fields, the
    // customer names and honorific) and sets the page's bookmark; the
    // number of lines placed on the page.
    int FillLayoutItems(int page, const LayoutDrawContext& context);
    // Fills the page and draws every live object of its layout page in
    // z-order on the context's canvas at the page offset; the lines filled.
    int PrintPage(const LayoutDrawContext& context, int page);
    // Fills the page and draws every object of its layout page in z-order
    // into the PDF page, then adds the page's bookmark; the lines filled.
    // The context gives the job's resolution for the honorific's place.
    int PrintPagePdf(const LayoutDrawContext& context, TagPDFContents& contents, int page);
    // Stores the text in the object, cut to the field's capacity without
    // splitting a double-byte character.
    static void SetFieldText(EstimFormData& object, std::string_view text);
    // The bookmark of the page filled last: its key is empty when the page
    // continues the part of the page before it.
    const std::string& BookmarkKey() const { return bookmarkKey_; }
    const std::string& BookmarkTitle() const { return bookmarkTitle_; }
    // One line per filled field of the page filled last, in the order of
    // the page objects: "id type line text".
    std::string DumpFilledFields() const;

    // ---- Value formats: the texts of the insert-data fields ----
    // The row number n of a row of the level in that level's style:
    // letters A-Z then a-z, decimal, the Roman numeral characters Ⅰ-Ⅹ (11
    // to 99 as the tens' and the units' character, a units 0 as Ⅹ), or
    // nothing; a number the style cannot show gives nothing.
    std::string RowNumberText(int level, int n) const;
    // A quantity (format 0..5) or unit price (format 0..7) with the
    // decimals of the settings record, shaped by the field's format.
    static std::string QuantityText(sorvi::money::Amount quantity, int format);
    static std::string UnitPriceText(sorvi::money::Amount unitPrice, int format);
    // A row amount in whole yen (format 0..5), with "△" for a negative
    // amount when the minus mark is on.
    std::string AmountText(sorvi::money::Amount amount, int format) const;
    // A money total of the header in whole yen (format 0..5); never "△".
    static std::string HeaderMoneyText(sorvi::money::Amount amount, int format);
    // a / b x 100 with one decimal; "0.0" when b is 0.
    static std::string RatioText(sorvi::money::Amount a, sorvi::money::Amount b);
    // A date (format 0..7); empty when its year and month are both 0.
    static std::string DateText(sorvi::date::PackedDate date, int format);

private:
    bool IsCostBreakdown(int rowId) const;
    // Gives every ancestor of the row the has-printed-descendant flag.
    void FlagAncestors(int rowId, std::vector<char>& flagged) const;
    // Appends the controls of the group that starts at the view position.
    void AppendGroup(int start);
    // Moves the controls of the taken pages onto the first of them.
    void MergePages(const std::vector<int>& taken, const std::vector<int>& firstControl,
                    const std::vector<int>& counts);
    void RenumberPages();

    // Page filling.
    struct PrintedLine;
    struct PageFill;
    int LineSource(const tagOrderControl& control, PageFill& fill, PrintedLine& out) const;
    std::string RowFieldText(int index, const PrintedLine& line, const tagOrderControl& control, PageFill& fill,
                             int format) const;
    std::string HeaderFieldText(int type, const PageFill& fill, int page, int format) const;
    std::string FullNumber(int rowId) const;
    void UnitPriceSums(const tagOrderControl& control, PageFill& fill) const;
    void StartBookmark(int rowId);
    void PlaceHonorific(const PageFill& fill, const LayoutDrawContext& context);
    // The page objects by z-order.
    std::vector<int> DrawOrder() const;

    sorvi::estimprint::EstimPrintParam options_;
    KojiEstim* estimate_ = nullptr;
    LayoutDocument layout_;
    bool layoutLoaded_ = false;
    std::vector<tagOrderControl> controls_;
    int layoutFlags_ = 0;
    int coverRows_ = 0;
    int pageCount_ = 0;
    int coverLines_ = 0;
    int followingLines_ = 0;
    int totalLevel_ = 7;
    std::vector<int> groupStarts_;
    std::vector<int> pageObjects_;
    std::vector<int> rowNumbers_; // by row id
    std::vector<int> costBreakdowns_;
    std::vector<char> hasChildren_; // by row id, from the tree order
    std::vector<int> viewPosition_; // by row id, -1 outside the view
    std::string bookmarkKey_;
    std::string bookmarkTitle_;
    std::string previousBookmarkKey_;
};
