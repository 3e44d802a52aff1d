#pragma once
// The estimate document: the row tree of one estimate or of the item master,
// with its project header, item-name records, current view of rows and the
// bookkeeping of the editor that works on it.
//
// Rows live in a paged pool and are named by their index there, the row id:
// stable for the life of the document, reused after a row is freed. The
// IndexIterator base is the view: the row ids currently shown or processed,
// in display order, followed by spare ids (free rows ready for new rows).
#include "common/containers/IndexIterator.h"
#include "common/containers/MArray.h"
#include "estimate/document/ItemParent.h"
#include "estimate/document/KojiEstimTag.h"
#include "estimate/document/KojiInformation.h"
#include "estimate/document/MessageLine.h"
#include "estimate/document/SortIndex.h"

#include <atomic>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <span>
#include <vector>

class KojiEstim : public IndexIterator {
public:
    static constexpr int kMaxRows = 30000;
    static constexpr int kSpareRows = 100; // rows kept ready ahead of demand
    static constexpr int kMaxLevel = 6;

    int maxRows = kMaxRows;
    KojiEstim_Tag workRow;
    KojiEstim_Tag rootRow; // level -1: the parent of the level-0 rows
    MArray<KojiEstim_Tag> rows;
    int labourColumnCount;
    ItemParentContainer itemParents;
    std::atomic<int> changed{0}; // read by the main window while the document thread edits
    fixed budgetGrandTotal{};
    fixed standardGrandTotal{};
    fixed submittedGrandTotal{};
    int cachedViewParent = -2; // parent whose child order the view holds; -2 none
    char vendorFilterCode[7] = {};

    // Editor state: set by the editor screens, polled by the main window.
    std::atomic<int> restartEditor{0};
    std::atomic<int> commandsAllowed{1};
    std::atomic<int> lastLevelInSheet{0};
    std::atomic<int> currentLevelInSheet{0};
    std::atomic<int> closeRequested{0};
    std::atomic<int> editorWord6{-1};
    std::atomic<int> editorWord7{0};
    std::atomic<int> pickerBusy{0};
    std::atomic<int> printing{0};
    std::atomic<int> rangeSelected{0};
    std::atomic<int> searchHits{0};
    std::atomic<int> outlineShown{0};
    std::atomic<int> levelParent{-1};
    std::atomic<int> currentRow{-1};
    std::atomic<int> levelDepth{0};

    TIndexIterator selection{100};
    std::string fileName;
    void* ownerWindow;
    sorvi::estimate::MessageLine* screen;
    KojiInformation header;

    // An empty document: no rows, no view; Clear or a load fills it.
    explicit KojiEstim(sorvi::estimate::MessageLine* screenLine = nullptr, void* owner = nullptr);
    ~KojiEstim();
    KojiEstim(const KojiEstim&) = delete;
    KojiEstim& operator=(const KojiEstim&) = delete;

    KojiEstim_Tag* Row(int id) { return rows.Item(id); }
    const KojiEstim_Tag* Row(int id) const { return rows.Item(id); }
    int RowCount() const { return rows.Count; }

    // A count of the edits of what the views are built from: a row made
    // live or free, a row's parent, level, sequence, hidden or marked flag,
    // the size of the pool. Every edit of the document counts itself; code
    // that writes these fields of a row directly calls NoteRowEdit after
    // it. While the count stays, BuildFullOrder gives back the order it
    // built last instead of building it again.
    void NoteRowEdit() { ++rowEdits_; }
    std::uint64_t RowEditCount() const { return rowEdits_; }

    // A new, empty estimate: header defaults, no rows, an empty view and at
    // least 100 pool rows. Build a view before asking for new rows. 1.
    int Clear();
    // Clears every pool row and empties the item-name records.
    void ClearRows();
    // Adds up to n rows (never beyond maxRows); the row count reached.
    int GrowPool(int n);
    // Makes the first spare id live and lists it last in the view; -1 when
    // there is none. Keeps 100 spare ids ahead while the pool can grow.
    int NewRowId();
    // A new cleared, live row with the header's rates and the given place;
    // -1 when the pool is full.
    int NewRow(int level, int parentId, int kind, int sequence);
    int UsedRowCount() const;
    int HasTaxRow() const;
    // Adds delta to the sequence of the row and of its later siblings (hidden
    // ones too); the number of rows moved.
    int ShiftSiblings(int rowId, int delta);
    // Restores the tree invariants after a load or paste: clears rows whose
    // parent is missing, free, not an item row or in a cycle with them, rows
    // deeper than level 6 and tax rows below level 0; sets every level from
    // the parent's and, without a vendor filter, every child count.
    void RepairLinks();
    // The three breakdown totals of a row: -1 the grand totals; a cost
    // breakdown sheet its unit prices x breakdown quantity; else its amounts.
    void GroupTotals(int rowId, fixed* budget, fixed* standard, fixed* submitted) const;
    // Sets the hidden flag of every live row.
    void SetHiddenAll(int value);
    // True while the vendor filter code names a vendor of the master.
    bool VendorFilterActive() const;

    // Views.
    void BuildChildOrder(int parentId, int force);
    void BuildFullOrder();
    void BuildSubtreeOrder(int parentId, int force);
    void BuildMarkedOrder();
    int RenumberChildren(int parentId);
    int CountChildrenInView();
    int BuildTreeOrder(int rebuild, int renumber);
    int FilterView(int zeroQuantityKind, int maxLevel);
    int FilterViewByVendor(const char* vendorCode);

    // ---- Transfer files for the sibling programs and the BCS.CSV exchange
    // (estimate/TransferFiles.cpp, estimate/BcsCsv.cpp) ----
    // Writes "SorviData.txt" into the Dorna folder: the header line and every
    // priced leaf row (and every breakdown sheet) in row-id order. 1 when
    // written; 0 after a message when the folder or the file failed.
    [[nodiscard]] int TransferToDorna();
    // Writes "SorviLink.txt" into the Pelto folder: the header line and the
    // item rows of the 0-based level in tree order. 1 when it ended normally
    // (no file is left when no row matched); 0 after a message on a failure,
    // which leaves no partial file. The view is given back unchanged.
    [[nodiscard]] int TransferToPelto(int level);
    // Writes the whole document as a BCS.CSV file with the execution-budget
    // (amount kind 0) or submitted-estimate (1) quantities and prices. 1 when
    // written; 0 when there was nothing to write or the file failed. Leaves
    // the view in full order with recounted child counts.
    [[nodiscard]] int SaveBcsCsv(const std::filesystem::path& path, int amountKind);
    // Reads a BCS.CSV file as new rows below parent (-1: the top) at level,
    // after the sibling with the given sequence (100000 when there is no
    // current row); amount kind 0 takes the prices as execution budget, 1 as
    // standard estimate. The number of rows stored; 0 when the file cannot
    // be opened.
    [[nodiscard]] int LoadBcsCsv(const std::filesystem::path& path, int level, int parent, int sequence,
                                 int amountKind);
    // LoadBcsCsv from a file already open for reading, without the messages
    // of opening it.
    [[nodiscard]] int ReadBcsCsv(std::FILE* file, int level, int parent, int sequence, int amountKind);
    // ---- end of the transfer and exchange files ----

    // Sort comparisons of two row ids of this document.
    int CompareRowSequence(const int* a, const int* b) const;
    int CompareRowTreePosition(const int* a, const int* b) const;

    // ---- Calculation, labour-rate rows and the estimate file ----------
    // (GroupCalculation.cpp, LabourRateRows.cpp, EstimateFile.cpp)

    // One group: the children (ids in sibling order) of a parent row (-1 the
    // root) get their amounts, rate rows, subtotals, totals and tax; the
    // parent gets the group total, and for -1 the grand totals are set.
    // Nothing happens for an empty list.
    void CalculateGroupRows(int parentId, std::span<const int> children);
    // The group of the parent's live, visible children in sequence order;
    // with recursive 1 every child with a non-zero child count first gets its
    // own subtree computed.
    void CalculateTree(int parentId, int recursive);
    // CalculateTree (row, 0), then the row's GroupTotals into the outputs.
    void CalculateGroup(int rowId, fixed* budget, fixed* standard, fixed* submitted);
    // The labour-rate rows of every group with a row in the view that needs
    // them, then the whole tree from the root.
    void RecalculateAll();
    // The group of the row, then of each ancestor, last the root's.
    void RecalculateAncestors(int rowId);
    // The header's three totals and taxes, and the tax row's amounts, from
    // the level-0 rows of the view.
    void UpdateHeaderTotals();
    // Makes the view the row's subtree (-1 the whole document), resets its
    // parent rows, recomputes leaf amounts when recomputeLeaves is 1 (summing
    // the leaves' budget and submitted amounts into the outputs when given),
    // then RecalculateAll.
    // The whole tree (-1, recomputing leaves, no sums) is left as it is when
    // its CalculationFingerprint is still the one its last whole calculation
    // left: a calculation would change nothing then.
    void RecalculateSubtree(int rowId, fixed* budgetSum, fixed* submittedSum, int recomputeLeaves);
    // A fingerprint of all a whole calculation reads and writes: the pool
    // rows and their labour-rate values, the root row, the header's tax
    // fields, the settings record and the labour unit prices.
    std::uint64_t CalculationFingerprint() const;
    // The row's budget quantity carried through the cost-breakdown sheets
    // above it.
    fixed EffectiveQuantity(int rowId) const;
    // Collects the labour-rate values of the group's rows into its
    // labour-rate rows, making new ones at the end of the group as needed
    // (appended to the list). The number of contributions; 1 without doing
    // anything while a vendor filter is in force. The list may be the view.
    int CalculateLabourRates(TIndexIterator& group);
    int CalculateLabourRates(std::vector<int>& group);

    // The rows an estimate file holds and how many of them a load took.
    // `whole` is false when part of the file could not be read: a read
    // error, a cut or damaged line, fewer rows than the header counts, or
    // more rows than a document holds.
    struct RowsRead {
        int read = 0;
        int held = 0;
        bool whole = true;
    };

    // Loads an estimate or item-master file: 1 when loaded or when the file
    // does not exist (then a new empty estimate with no file name); 0 when it
    // exists but cannot be opened or is no estimate file. A file that could
    // not be read whole is loaded as far as it could be read, with a warning
    // that says how many of its rows were read; the document is then marked
    // changed and keeps no file name, so that the next save asks for one
    // instead of writing the part over the whole file.
    // Loading the item master (kind ItemMaster), that warning says it is the
    // item master and names its file: it comes up while the user works in
    // an estimate.
    // A caller that must choose when the warning shows (a window read out of
    // sight shows it once the window is shown) gives heldWarning: the
    // warning is put there instead of being shown, and left empty when the
    // file was read whole.
    enum class LoadedFile { Estimate, ItemMaster };
    struct LoadWarning {
        std::string text; // CP932; empty: nothing to warn of
        std::string caption;
    };
    [[nodiscard]] int Load(const std::filesystem::path& path, LoadedFile kind = LoadedFile::Estimate,
                           LoadWarning* heldWarning = nullptr);
    // The same from a file the caller opened for reading (and closes); path
    // names it (the legacy reader opens the file again by its name).
    [[nodiscard]] int Load(std::FILE* file, const std::filesystem::path& path, LoadedFile kind = LoadedFile::Estimate,
                           LoadWarning* heldWarning = nullptr);
    // Reads row lines and then item-name lines from the rest of an open
    // file, or from the clipboard's copied rows when file is null, into the
    // tree under parentId with base level baseLevel, before the sibling of
    // sequence insertBefore. The rows read get `changed` = changedValue and,
    // when newRows is given, their ids are listed there. The number of rows;
    // poolFull, when given, tells whether rows were left unread because the
    // pool had no free row left.
    [[nodiscard]] int ReadRows(std::FILE* file, int baseLevel, int parentId, int insertBefore, int changedValue,
                               std::vector<int>* newRows, bool* poolFull = nullptr);
    // The same from text in memory (up to its first NUL).
    [[nodiscard]] int ReadRowsFromText(std::string_view text, int baseLevel, int parentId, int insertBefore,
                                       int changedValue, std::vector<int>* newRows);
    // Writes the document to the file through a temporary file that replaces
    // it only when everything was written: 1 on success, and the document
    // takes the file's name; 0 when the file cannot be created (nothing else
    // done) or a write fails (after an error box; the old file stays as it
    // was and the document keeps its name).
    [[nodiscard]] int Save(const std::filesystem::path& path);
    // Longest line the file reader takes; a longer line is damaged.
    static constexpr std::size_t kMaxFileLine = 65536;
    // ---- end of calculation and file ----------------------------------

    // ---- Imports: legacy estimate files and price-survey data ----------
    // Reads a legacy estimate file ("Sorvi.Data") into the emptied document:
    // the header, and record i into pool row i. A missing file gives a new,
    // empty estimate with no file name: 1. A file that cannot be opened or
    // whose header is not recognised: 0, the document empty. Otherwise 1;
    // the caller repairs the links, builds the views and recalculates. When
    // given, `read` receives the records read of those the file holds.
    [[nodiscard]] int LoadLegacy(const std::filesystem::path& name, RowsRead* read = nullptr);
    // Asks for the data floppy of a price-survey body (0 経済調査会,
    // 1 建設物価調査会) and a file on it, and reads that file's price records
    // into the document as a three-level tree (ReadKeizaiFD). The number of
    // records read; 0 when the user cancels.
    int ImportPriceFloppy(int publisher);
    // ---- End of imports --------------------------------------------------

    // ---- Rate derivations, tree edits, row copy, simple text, same items ----

    // Rate derivations over the part of the tree below a row (its live, not
    // hidden descendants; the whole document for a total row). Each leaves
    // the view list changed; callers rebuild the view they show.

    // The row's cost rate, cut to a whole percent, into every item row
    // below it: parents only store it, leaves derive their prices by the
    // header's priority mode. Recalculates the whole document.
    void ApplyCostRate(int rowId);
    // The rate into every item row below the row; leaves get their
    // submitted unit price and amount from it, and *sum the total of those
    // amounts. Recalculates the whole document.
    void ApplyAdjustRate(int rowId, const fixed* rate, fixed* sum);
    // The row's submitted amount becomes what the part below it comes to at
    // the row's adjust rate (cut to a whole percent). No other row changes.
    void SetAdjustedAmount(int rowId);
    // Searches the whole-percent adjust rate that brings the part below the
    // row closest to the row's submitted amount, stores it as the row's
    // adjust rate and sets the amount by SetAdjustedAmount. 1 when found, 0
    // (nothing changed) when the part's standard amounts sum to 0.
    int FitAdjustRate(int rowId);

    // Tree edits of the editor's level.

    // A new empty row at view index i, before the row C there, which must be
    // live: C and its later siblings move one on. The new row has C's old
    // sequence, the given level and parent and the header's default rates.
    // -1 when i lists no row or no spare id is left.
    int InsertRow(int viewIndex, int level, int parentId);
    // Swaps the row at the view index with the one before (after) it, in the
    // view and in sibling order; nothing at the ends of the list.
    void MoveViewRowUp(int viewIndex);
    void MoveViewRowDown(int viewIndex);
    // Stores the vendor filter code (at most 6 bytes): saves the sequences
    // when a filter comes into force and restores them when it ends.
    void SetVendorFilter(const char* code);
    // savedSequence = sequence for every live row.
    void SaveSequences();
    // sequence = savedSequence for every live row. Among siblings that
    // include rows made after the sequences were saved, the new rows keep
    // their place after the row that came before them, and the group is
    // numbered 0, 1, 2, ... in that order.
    void RestoreSequences();
    // Kind of the current row (currentRow); -1 when it names no live row.
    int CurrentRowKind() const;
    // Appends to the list every live descendant of the listed rows, level by
    // level below the level of the first listed row; within a level grouped
    // by ascending parent id, then by sequence. The ids in the list after.
    int SortByLevel(TIndexIterator& list);

    // Row copy to the clipboard.

    // The rows of the view as row lines (LF-ended), the item-name lines they
    // need and a NUL, on the clipboard as text and as "SorviEstimData" (one
    // copy, replacing whatever the clipboard held) and, when a file name is
    // given, written to that file. Rows without an item path code are lent
    // one built from their ancestors for the copy. 1, or 0 when the
    // clipboard refused the copy (the caller tells the user).
    [[nodiscard]] int CopyViewToClipboard(const std::filesystem::path& copyFile);
    // The listed live rows in tree order become the view and are copied as
    // by CopyViewToClipboard without a file; its result.
    [[nodiscard]] int CopyRowsToClipboard(const TIndexIterator& ids);
    // pathCodeLent = 0 for every pool row.
    void ClearPathCodeLent();

    // Simple text exchange.

    // The view's rows as TAB-separated simple text on the clipboard (text
    // format); the number of rows written.
    int CopyViewAsSimpleText();
    // Reads simple text from the clipboard into new rows under the parent,
    // after the sibling with sequence afterSequence; the first row lands on
    // the level, the others keep their distance to it. The rows added; 0
    // when the clipboard holds no text. Links, counts and amounts are left
    // to the caller (repair, recalculation, renumbering).
    int PasteSimpleText(int level, int parentId, int afterSequence);

    // The view becomes the live, not hidden rows that keep accepts, in
    // ascending row id; free rows go to the free-id stack.
    void BuildAscendingView(const std::function<bool(int, const KojiEstim_Tag&)>& keep);

    // Item paths and same items.

    // The item path of a row as a key: the nearest stored path code of the
    // row or an ancestor, then the item codes of the ancestors below it, "-"
    // between. A value of the calling thread, overwritten by its next call.
    const ItemCodeKey* ItemPathCode(int rowId);
    // The names along the row's item path, "-" between, at most 81 bytes, in
    // a temporary-string slot of the calling thread.
    char* ItemPathNames(int rowId);
    // The selection becomes the other live rows with the row's item code and
    // item path (none when the row has no item code).
    TIndexIterator& SelectSameItems(int rowId);
    // When the view holds the children of a cost-breakdown sheet with an item
    // code: every other row with that item code takes the sheet's values
    // and a copy of its whole breakdown in place of its own. The number of
    // rows updated; 0 when there is nothing to do. No recalculation.
    int UpdateSameItems();

private:
    // True when the view has a spare id; drops live ids from the spare part.
    bool HasSpareId();
    // Grows the pool, by whole steps of kSpareRows rows, so that kSpareRows
    // spare ids are left after `coming` more new rows (never beyond
    // maxRows); the new ids join the spare ids.
    void KeepSpareIdsAhead(int coming = 0);
    // ---- end of rate derivations, tree edits, row copy, simple text, same items ----

private:
    int LoadOpenFile(std::FILE* file, const std::filesystem::path& path, LoadedFile kind, LoadWarning* heldWarning);
    void SyncIdRange();
    template <class Keep>
    void BuildView(bool fromTop, Keep&& keep);
    // Orders the view that BuildView made as Sort with
    // CompareRowTreePosition does (the same spare ids, rows of equal place in
    // the same order), in time linear in the pool for a consistent tree:
    // the rows below `top` (-1 the whole tree) one level after the other.
    void OrderByTreePosition(int top);
    void ShowProgress();
    void ClearProgress();

    // Keeps, for BuildChildOrder, the pool grouped as a scan of it from the
    // top meets the rows: the free ids, and for each parent its live,
    // visible rows (the level-0 rows for -1), each in falling id order. Built
    // again only when the edit count or the pool size changed, so that a
    // child order then walks its parent's rows instead of the pool.
    void KeepChildGroups();
    // Orders the listed ids by sequence without comparing them, when their
    // sequences are distinct and spread over a range not much wider than
    // the list (what any sort by sequence gives then): true. False, with the
    // list unchanged, otherwise.
    bool PlaceBySequence();
    std::vector<int> sequenceSlots_;
    // The view slots (list and spare ids) BuildChildOrder built for a
    // parent, with the edit count and pool size they were built at: while
    // both stay (the same rows are listed) and the listed rows' sequences
    // still rise along it, the same parent's order is copied back instead
    // of being built again. Entering and leaving a level build the same
    // few orders many times over.
    struct KeptChildOrder {
        int parent = -2; // -2: nothing kept
        int rows = -1;
        std::uint64_t edits = 0;
        int used = 0;
        std::vector<int> ids; // the view slots: list, then spare ids
    };
    std::array<KeptChildOrder, 4> keptChildOrders_{};
    std::size_t nextKeptChildOrder_ = 0;
    // Copies the kept order of parentId into the view; false when none is
    // kept for the document as it is now.
    bool ReplayChildOrder(int parentId);
    // The listed ids ordered by sequence (ties in the sort's order).
    void OrderBySequence();
    void KeepChildOrder(int parentId);

    std::uint64_t rowEdits_ = 0;
    // The groups of KeepChildGroups: the rows of parent p are
    // childIds_[childStart_[p + 1]] .. childIds_[childStart_[p + 2] - 1].
    std::vector<int> childStart_;
    std::vector<int> childIds_;
    std::vector<int> freeIds_;
    std::uint64_t childGroupEdits_ = 0;
    int childGroupRows_ = -1; // the pool size they were built for; -1 none
    // Scratch of the view builds and of the calculation's walk over the
    // tree, kept between them.
    SiblingGroups siblingGroups_;
    std::vector<int> visits_;
    // The view slots (list and spare ids) of the last full order, and the
    // edit count they were built at.
    std::vector<int> fullOrderSlots_;
    int fullOrderUsed_ = 0;
    std::uint64_t fullOrderEdits_ = 0;
    bool fullOrderKept_ = false;
    // CalculationFingerprint right after the last whole calculation.
    std::uint64_t calculatedFingerprint_ = 0;
    bool calculatedKept_ = false;
};
