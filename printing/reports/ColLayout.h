#pragma once
// One column of a list report's table: where it stands on the engine's
// character grid, its titles, the value it printed on the current line and
// the running sums of its values. The report points a column at its own
// text or number once; before each row it rewrites that text or number, and
// the manager (PrinterColumManager) asks the column to print it.
//
// Positions and widths are character columns of the engine's grid, counted
// from 1. A number or ratio column of width -1 is hidden: it computes and
// sums but puts nothing on the page.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PrinterManager;

// A title as the manager laid it out: at column x, spread over width
// columns (0: natural spacing).
struct ColumTitle {
    int x = 0;
    int width = 0;
    std::string text; // CP932
};

class ColLayout {
public:
    static constexpr int kLevels = 10; // levels of the running sums
    static constexpr int kSlots = 3;   // sums per level
    static constexpr std::size_t kTextLimit = 100;

    // x -1: right after the column before it. title: CP932; the part before
    // a "$$" is the title of the column's group, the rest its own title.
    ColLayout(int x, int width, int groupFlag, std::string_view title);
    virtual ~ColLayout() = default;
    ColLayout(const ColLayout&) = delete;
    ColLayout& operator=(const ColLayout&) = delete;

    // 'S' text, 'D' number, 'P' ratio.
    virtual char Kind() const = 0;
    // Prints the column's value of the current row; level selects the
    // running sums it is added to.
    virtual void Print(int level) = 0;
    // Prints running sum [level][slot]; with reset the sum is cleared at the
    // end of the line. Nothing by default.
    virtual void PrintSubtotal(int level, int slot, bool reset);

    // Set by the manager.
    PrinterManager* engine = nullptr;
    const std::vector<std::unique_ptr<ColLayout>>* columns = nullptr;

    int x;
    int width;
    int groupFlag;
    std::string title;
    std::unique_ptr<ColumTitle> titleLine0; // group title
    std::unique_ptr<ColumTitle> titleLine1; // column title
    double currentValue = 0;
    std::array<std::array<bool, kSlots>, kLevels> resetMarks{};
    std::array<std::array<double, kSlots>, kLevels> sums{};
    int divisor = 1;
    bool printedOnLine = false;
    // What the column printed on the current line (the clipboard's field).
    std::string text;

    bool Hidden() const { return width == -1; }
    // Keeps text within the column's text limit, never splitting a
    // double-byte character.
    void SetText(std::string_view value);
    // Marks running sum [level][slot] to be cleared at the end of the line.
    void MarkReset(int level, int slot)
    {
        resetMarks[level][slot] = true;
        resetPending_ = true;
    }
    // Clears the marked sums, the current value, the printed flag and text.
    void EndLine();

private:
    bool resetPending_ = false; // a sum is marked: most lines have none
};
