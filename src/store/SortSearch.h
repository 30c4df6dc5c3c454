// clsSortSearch: the quicksort and bisection search over pair tables of (item, key) texts.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace skedo {

// Entry e holds its item in column 0 and its key in column 1.
using PairTable = std::vector<std::array<QString, 2>>;

class clsSortSearch {
public:
    // Sorts entries low..high (inclusive) by key, comparing keys by character code.
    static void mQuickSort(PairTable& table, int low, int high);
    // Bisection over entries 0..high of a sorted table; the entry whose key equals value, or -1.
    static int mSearch(const PairTable& table, const QString& value, int high);
};

} // namespace skedo
