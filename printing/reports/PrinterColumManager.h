#pragma once
// The column printer every list report prints its table with. The report
// describes its columns once; row by row it rewrites the texts and numbers
// the columns point to and asks the manager to print the row in the
// columns its row kind selects. The manager places the columns on the print
// engine's character grid, prints their titles, keeps their running sums,
// collects frame and rule lines and draws them when the page ends. In the
// engine's clipboard mode a line on which a column printed becomes exactly
// one TAB-separated field per column.
//
// A manager serves one report run, made after the engine's job has begun.
#include "printing/reports/ColLayout.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class PrinterManager;

// One row kind of a report: the level (0 to 9) whose running sums its
// columns use, and the columns (0 to 23) that print in it.
struct RowKindColumns {
    static constexpr int kMaxColumns = 24;
    std::int8_t level = 0;
    std::array<std::uint8_t, kMaxColumns> columns{};
};
using RowKindTable = std::span<const RowKindColumns>;

// Builds a row kind that prints the listed columns.
RowKindColumns SelectColumns(int level, std::initializer_list<int> columns);

// A frame or rule line waiting for the end of the page: its type and the
// engine's line position when it was registered.
struct tagRegistFrameType {
    std::uint8_t type = 0;
    int y = 0;
};

// The frame types of AddFrame.
enum FrameType : int {
    kFrameTop = 0,       // top of the frame
    kGroupTop = 1,       // top of the separators between group members
    kClosingLine = 2,    // a thick closing line across the table
    kThinRule = 3,       // a thin line across the table
    kDottedRule = 4,     // a dotted line across the table
    kThickRule = 5,      // a thick line across the table
    kFrameBottom = 6,    // bottom of the frame
    kThickFromLeft = 7,  // a thick line from the left edge of the page area
    kThinFromLeft = 8,   // a thin line from the left edge of the page area
    kThickFromLeft2 = 9, // the same as 7
};

class PrinterColumManager {
public:
    // Lays the columns out and builds their titles; from now on every whole
    // number the engine prints carries thousands separators. The table
    // must outlive the manager and have a row for every kind printed.
    PrinterColumManager(PrinterManager& engine, std::vector<std::unique_ptr<ColLayout>> columns, RowKindTable rowKinds);
    PrinterColumManager(const PrinterColumManager&) = delete;
    PrinterColumManager& operator=(const PrinterColumManager&) = delete;

    // Title line 0 (group titles) or 1 (column titles).
    void PrintTitles(int line);
    void PrintRow(int rowKind);
    void PrintSubtotalRow(int rowKind, int slot, bool reset);
    // A text of the report's choice in column i; x or width -1 take the
    // column's own.
    void PrintTextInColumn(int i, int x, int width, std::string_view text);
    void AddFrame(int type);
    void EndLine();
    void EndPage();

    // The largest x + width over the visible columns.
    int TableWidth() const { return tableWidth_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    ColLayout& Column(int i) const { return *columns_[static_cast<std::size_t>(i)]; }
    bool NewLineFlag(int i) const { return newLineFlags_[static_cast<std::size_t>(i)]; }
    const std::vector<tagRegistFrameType>& Frames() const { return frames_; }

private:
    void Layout();
    void BuildTitles(std::size_t i);
    template <class Step>
    void PrintColumns(int rowKind, Step step);
    void FlushClipboard();
    void DrawFrames();

    PrinterManager& engine_;
    std::vector<std::unique_ptr<ColLayout>> columns_;
    RowKindTable rowKinds_;
    int tableWidth_ = 0;
    std::vector<bool> newLineFlags_;
    std::vector<tagRegistFrameType> frames_;
};
