// Reads an estimate file with the estimate reader and prints what the
// end-to-end journeys check: the header's three totals, then one line per
// live row in tree order with its level, name (Shift-JIS as stored) and the
// raw fixed-point quantity, unit price and amount of the execution budget,
// the standard estimate and the submitted estimate, TAB-separated.
//
// Usage: read_estimate <file>; exit code 1 when the file cannot be read.
#include "estimate/document/KojiEstim.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_estimate <file>\n");
        return 2;
    }
    const std::filesystem::path path = argv[1];
    if (!std::filesystem::is_regular_file(path))
        return 1;
    KojiEstim document;
    if (document.Load(path) != 1)
        return 1;
    const KojiInformation& h = document.header;
    std::printf("totals\t%lld\t%lld\t%lld\n", static_cast<long long>(h.budgetTotal.Raw()),
                static_cast<long long>(h.standardTotal.Raw()), static_cast<long long>(h.submittedTotal.Raw()));
    document.BuildTreeOrder(1, 0);
    for (int pos = 0; pos < document.Used; ++pos) {
        const KojiEstim_Tag* r = document.Row(document.Items[pos]);
        std::printf("row\t%d\t%s\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\n", r->level, r->name.c_str(),
                    static_cast<long long>(r->budgetQuantity.Raw()), static_cast<long long>(r->budgetUnitPrice.Raw()),
                    static_cast<long long>(r->budgetAmount.Raw()), static_cast<long long>(r->standardQuantity.Raw()),
                    static_cast<long long>(r->standardUnitPrice.Raw()), static_cast<long long>(r->standardAmount.Raw()),
                    static_cast<long long>(r->submittedQuantity.Raw()),
                    static_cast<long long>(r->submittedUnitPrice.Raw()),
                    static_cast<long long>(r->submittedAmount.Raw()));
    }
    return 0;
}
