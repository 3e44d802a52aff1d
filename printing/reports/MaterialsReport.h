#pragma once
// The materials report: every material (row with an item code) of the open
// estimate, grouped by item path code and item code, with its code, name,
// item detail (its second name), vendor, total quantity and unit, and the
// quantity used at each site (parent row of coded rows). Sites beyond the first page width
// print on further page sets that repeat the same materials. One job on the
// calling thread; the estimate's view is left in tree order.
#include <string>
#include <string_view>

class KojiEstim;
class PrinterManager;

namespace sorvi::reports {

void PrintMaterialsReport(PrinterManager& engine, KojiEstim& estimate);

// The number of page sets for a number of sites: the first shows 8 sites,
// every further one 23.
int MaterialsPageSets(int sites);
// The first site of a page set.
int MaterialsFirstSite(int pageSet);
// A text as a field of fieldBytes bytes (its terminator included) of the
// material line holds it: at most fieldBytes - 1 bytes, a double-byte
// character that the cut would split replaced by a blank.
std::string MaterialField(std::string_view text, int fieldBytes);

} // namespace sorvi::reports
