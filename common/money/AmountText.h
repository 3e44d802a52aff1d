#pragma once
// Texts of quantities and unit prices with the decimals of the settings
// record, for screen cells, exchange files and printed columns.
//
// Each result lives in the next slot of one of the calling thread's
// temporary-string rings (the scratch ring, or the copy ring for
// FormatFixed2) and stays valid until 16 further takes from that ring.
// Callers copy what they keep.
#include "common/money/Amount.h"

// The quantity with the quantity decimals, an all-zero fraction dropped with
// its point (two decimals: 12.5 -> "12.50", 12 -> "12"); no padding.
const char* FormatQuantity(sorvi::money::Amount value);
// FormatQuantity; when the decimals are above 0 and the text has no point,
// decimals + 1 spaces are appended so whole numbers line up with the others.
const char* FormatQuantityPadded(sorvi::money::Amount value);
// The same with the unit-price decimals.
const char* FormatUnitPrice(sorvi::money::Amount value);
const char* FormatUnitPricePadded(sorvi::money::Amount value);
// The value with two decimals, an all-zero fraction dropped.
const char* FormatFixed2(sorvi::money::Amount value);
