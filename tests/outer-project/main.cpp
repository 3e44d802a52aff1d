// Uses the estimate library the way an outside program would: through the
// include paths and the target that the subproject exports.
#include "estimate/document/KojiEstim.h"

#include <cstdio>

int main()
{
    KojiEstim estimate;
    std::printf("%d rows\n", estimate.RowCount());
    return estimate.changed;
}
