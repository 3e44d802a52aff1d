#pragma once
// The rows job of the print tests: a list of an estimate's rows in tree
// order, indented by level, with their execution-budget amounts, printed
// through the engine's character grid. The command-line driver and the
// print windows' probe run it.
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "printing/engine/PrinterManager.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::test {

using namespace sorvi::sjis_literal;

struct Row {
    int level;
    std::string name;
    double amount;
};

// The live rows in tree order: each parent followed by its children in
// their sequence.
inline std::vector<Row> RowsInTreeOrder(const KojiEstim& doc, std::optional<int> maxLevel)
{
    std::map<int, std::vector<int>> children;
    for (int id = 0; id < doc.RowCount(); ++id) {
        const KojiEstim_Tag* row = doc.Row(id);
        if (row != nullptr && row->inUse != 0 && row->level >= 0)
            children[row->parentId].push_back(id);
    }
    for (auto& [parent, ids] : children)
        std::sort(ids.begin(), ids.end(), [&](int a, int b) { return doc.Row(a)->sequence < doc.Row(b)->sequence; });
    std::vector<Row> rows;
    const auto walk = [&](const auto& self, int parent) -> void {
        const auto found = children.find(parent);
        if (found == children.end())
            return;
        for (const int id : found->second) {
            const KojiEstim_Tag* row = doc.Row(id);
            if (!maxLevel || row->level <= *maxLevel)
                rows.push_back({row->level, row->name.c_str(), static_cast<double>(row->budgetAmount.Raw()) / 10000});
            if (id != parent)
                self(self, id);
        }
    };
    walk(walk, -1);
    return rows;
}

// The list through the character grid (printer, preview, clipboard).
inline void PrintRows(PrinterManager& engine, std::string_view title, bool withLevel, const std::vector<Row>& rows)
{
    const int dialog = withLevel ? sorvi::printing::kSelectPrinterLevel : sorvi::printing::kSelectPrinter;
    if (engine.BeginJob(title, 100, dialog) == 0)
        return;
    engine.ShowProgress("ただ今印刷中です..."_sj);
    int page = 1;
    engine.LineCounter = 0;
    for (const Row& row : rows) {
        engine.PrintText(1 + 2 * row.level, 0, row.name);
        engine.PrintNumber(80, 20, row.amount);
        engine.DrawLine(0, engine.Y + engine.LineHeight() - 1, engine.Pitch() * 100, engine.Y + engine.LineHeight() - 1,
                        0);
        engine.NewLine();
        if (engine.LineCounter >= engine.LinesPerPage()) {
            engine.PrintFooter(101, page++);
            engine.EndPage();
        }
        if (engine.CheckCancel() != 0)
            break;
    }
    if (!engine.Closed()) {
        engine.PrintFooter(101, page);
        engine.EndPage();
    }
    engine.EndJob();
}

} // namespace sorvi::test
