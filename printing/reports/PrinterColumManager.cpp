/*
 * Implements the column manager: layout gives every column its x, the engine and the column list,
 * and marks columns that must start a new line, and titles are built once from "group$$own"
 * strings. Row printing walks the columns a row kind selects, and each EndLine hands the columns'
 * texts to the clipboard line and then clears them. Frames are only recorded with the current y
 * and are drawn together at EndPage, so a frame must be added before the EndPage of its page.
 */
#include "printing/reports/PrinterColumManager.h"

#include "printing/engine/PrinterManager.h"

#include <algorithm>

// Each column number must be below RowKindColumns::kMaxColumns.
RowKindColumns SelectColumns(int level, std::initializer_list<int> columns)
{
    RowKindColumns kind;
    kind.level = static_cast<std::int8_t>(level);
    for (const int c : columns)
        kind.columns[static_cast<std::size_t>(c)] = 1;
    return kind;
}

PrinterColumManager::PrinterColumManager(PrinterManager& engine, std::vector<std::unique_ptr<ColLayout>> columns,
                                         RowKindTable rowKinds)
    : engine_(engine), columns_(std::move(columns)), rowKinds_(rowKinds)
{
    // Layout runs first so that titles and the table width exist before any row prints.
    Layout();
    engine_.DigitGrouping = true;
    frames_.reserve(102);
}

void PrinterColumManager::Layout()
{
    // A column with x -1 is placed one blank after the column before it: after a column at 2 with
    // width 13, the next starts at 16, and the first such column starts at 1.
    int next = 1;
    for (auto& column : columns_) {
        column->engine = &engine_;
        column->columns = &columns_;
        if (column->x == -1)
            column->x = next;
        next = column->x + column->width + 1;
    }
    newLineFlags_.assign(columns_.size(), false);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const ColLayout& column = *columns_[i];
        // Hidden columns add no table width, get no titles and keep their new-line flag false, yet
        // they still serve as the column before the next one.
        if (column.Hidden())
            continue;
        tableWidth_ = std::max(tableWidth_, column.x + column.width);
        if (i > 0) {
            const ColLayout& before = *columns_[i - 1];
            newLineFlags_[i] = before.x + before.width > column.x;
        }
        BuildTitles(i);
    }
}

void PrinterColumManager::BuildTitles(std::size_t i)
{
    ColLayout& column = *columns_[i];
    if (column.title.empty())
        return;
    const std::string_view all = column.title;
    const std::size_t mark = all.find("$$");
    const std::string_view own = mark == std::string_view::npos ? all : all.substr(mark + 2);
    const bool text = column.Kind() == 'S';
    if (mark != std::string_view::npos) {
        const std::string_view group = all.substr(0, mark);
        // Text columns put the group title 3 in from the column start, with width 0.
        if (text) {
            column.titleLine0 = std::make_unique<ColumTitle>(ColumTitle{column.x + 3, 0, std::string(group)});
        } else {
            // The group spans the column and the members that follow it.
            int span = column.width;
            for (std::size_t j = i + 1; j < columns_.size() && columns_[j]->groupFlag == 1; ++j)
                span += columns_[j]->width + 1;
            const int length = static_cast<int>(group.size());
            // Short group titles start a third of the way into the span and long ones are centred:
            // with a span of 30, an 8-byte title gets offset 10 and width 10, and a 14-byte title
            // gets offset 8 and width 14.
            const int offset = length > span / 3 ? (span - length) / 2 : span / 3;
            column.titleLine0 =
                std::make_unique<ColumTitle>(ColumTitle{column.x + offset, span - 2 * offset, std::string(group)});
        }
    }
    const int length = static_cast<int>(own.size());
    ColumTitle line{column.x, 0, std::string(own)};
    // Text titles are indented by 3 when that still fits; other titles shorter than the column
    // move one right with width one less, and longer ones take the column's width.
    if (text) {
        if (length + 3 <= column.width)
            line.x = column.x + 3;
    } else if (length < column.width) {
        line = {column.x + 1, column.width - 1, std::string(own)};
    } else {
        line.width = column.width;
    }
    column.titleLine1 = std::make_unique<ColumTitle>(std::move(line));
}

void PrinterColumManager::PrintTitles(int line)
{
    for (auto& column : columns_) {
        const ColumTitle* title = line == 0 ? column->titleLine0.get() : column->titleLine1.get();
        if (title == nullptr)
            continue;
        engine_.PrintText(title->x, title->width, title->text);
        // The title also becomes the column's clipboard text for the line.
        column->SetText(title->text);
    }
}

template <class Step>
void PrinterColumManager::PrintColumns(int rowKind, Step step)
{
    const RowKindColumns& kind = rowKinds_[static_cast<std::size_t>(rowKind)];
    // Columns beyond the 24 that a row kind can select are never printed.
    const int count = std::min(ColumnCount(), RowKindColumns::kMaxColumns);
    bool printedBefore = false;
    for (int i = 0; i < count; ++i) {
        ColLayout& column = *columns_[static_cast<std::size_t>(i)];
        if (kind.columns[static_cast<std::size_t>(i)] == 0) {
            // An unselected column still counts as printed if it printed earlier on this line, so
            // a later column with the new-line flag moves down.
            printedBefore = printedBefore || column.printedOnLine;
            continue;
        }
        const bool suppressed = engine_.Suppress;
        // A hidden column runs its step with output suppressed, and the engine's previous suppress
        // state is restored afterwards.
        if (column.Hidden())
            engine_.Suppress = true;
        // A column that begins left of the end of the one before it goes
        // on a line of its own, unless nothing printed on this line yet.
        if (newLineFlags_[static_cast<std::size_t>(i)] && printedBefore)
            engine_.NewLine();
        step(column, kind.level);
        column.printedOnLine = true;
        printedBefore = true;
        engine_.Suppress = suppressed;
    }
}

void PrinterColumManager::PrintRow(int rowKind)
{
    PrintColumns(rowKind, [](ColLayout& column, int level) { column.Print(level); });
}

void PrinterColumManager::PrintSubtotalRow(int rowKind, int slot, bool reset)
{
    PrintColumns(rowKind, [slot, reset](ColLayout& column, int level) { column.PrintSubtotal(level, slot, reset); });
}

void PrinterColumManager::PrintTextInColumn(int i, int x, int width, std::string_view text)
{
    ColLayout& column = Column(i);
    if (x == -1)
        x = column.x;
    if (width == -1)
        width = column.width;
    column.SetText(text);
    engine_.PrintText(x, width, text);
}

void PrinterColumManager::AddFrame(int type)
{
    // In clipboard mode no frames are recorded.
    if (engine_.OutputMode == sorvi::printing::kClipboardMode)
        return;
    frames_.push_back({static_cast<std::uint8_t>(type), engine_.Y});
}

void PrinterColumManager::FlushClipboard()
{
    // A line with no column text keeps what the engine collected; column texts are cleared in
    // every mode.
    const bool any = std::any_of(columns_.begin(), columns_.end(), [](const auto& c) { return !c->text.empty(); });
    if (engine_.OutputMode == sorvi::printing::kClipboardMode && any) {
        // The columns' fields replace what the engine collected on the line.
        engine_.ClearClipboardLine();
        // Every column adds a field, empty ones too, so the line gets one field per column.
        for (const auto& column : columns_)
            engine_.AddClipboardField(column->text);
    }
    for (const auto& column : columns_)
        column->text.clear();
}

void PrinterColumManager::EndLine()
{
    FlushClipboard();
    // Column texts reach the clipboard before the columns end their line and the engine moves
    // down.
    for (const auto& column : columns_)
        column->EndLine();
    engine_.NewLine();
}

void PrinterColumManager::DrawFrames()
{
    // Positions are in engine units, with p per character column and h as half a column: with p 10
    // and tableWidth_ 100, rules run from 5 to 1000.
    const int p = engine_.ColumnPitch;
    const int h = p / 2;
    const int right = tableWidth_ * p;
    const int fromLeftEnd = (tableWidth_ - 1) * p;
    int top = 0;
    int groupTop = 0;
    int closing = 0;
    int bottom = 0;
    // Rules are drawn at once, while for top, group top, closing and bottom only the last one
    // registered on the page counts.
    for (const tagRegistFrameType& frame : frames_) {
        switch (frame.type) {
        case kFrameTop: top = frame.y; break;
        case kGroupTop: groupTop = frame.y; break;
        case kClosingLine: closing = frame.y; break;
        case kFrameBottom: bottom = frame.y; break;
        case kThinRule: engine_.DrawLine(h, frame.y, right, frame.y, 0); break;
        case kDottedRule: engine_.DrawLine(h, frame.y, right, frame.y, 3); break;
        case kThickRule: engine_.DrawLine(h, frame.y, right, frame.y, 2); break;
        case kThickFromLeft:
        case kThickFromLeft2: engine_.DrawLine(0, frame.y, fromLeftEnd, frame.y, 2); break;
        case kThinFromLeft: engine_.DrawLine(0, frame.y, fromLeftEnd, frame.y, 0); break;
        default: break;
        }
    }
    // A position of 0 counts as unset: a frame whose top was registered on
    // a page's first line draws nothing.
    const auto separators = [&](int group, int from) {
        for (std::size_t i = 1; i < columns_.size(); ++i)
            if (columns_[i]->groupFlag == group) {
                // A separator stands half a column to the left of the column's start and runs down
                // to the bottom: with p 10, a column at x 16 gets one at 145.
                const int x = (columns_[i]->x - 1) * p - h;
                engine_.DrawLine(x, from, x, bottom, 0);
            }
    };
    // The outer frame and the separators of group flag 0 need both a top and a bottom, and columns
    // with group flag 1 hang from the group top.
    if (top != 0 && bottom != 0) {
        engine_.DrawLine(h, top, right, bottom, 2);
        separators(0, top);
    }
    if (groupTop != 0 && bottom != 0)
        separators(1, groupTop);
    if (closing != 0)
        engine_.DrawLine(h, closing, right, closing, 2);
    // Frames are cleared so that the next page starts with none.
    frames_.clear();
}

void PrinterColumManager::EndPage()
{
    // Frames are drawn before the engine ends the page.
    FlushClipboard();
    DrawFrames();
    engine_.EndPage();
}
