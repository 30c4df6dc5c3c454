// The quicksort and bisection search of clsSortSearch over (item, key) pair tables.
#include "store/SortSearch.h"

#include <utility>

namespace skedo {
namespace {

// QString's ordering compares UTF-16 code units: upper case before lower case, "10" before "9".
const QString& key(const PairTable& table, int entry)
{
    return table[static_cast<size_t>(entry)][1];
}

void sortRange(PairTable& table, int low, int high)
{
    if (high <= low)
        return;
    int i = low;
    int j = high;
    const QString pivot = key(table, (low + high) / 2);
    while (i <= j) {
        while (i < high && key(table, i) < pivot)
            ++i;
        while (j > low && pivot < key(table, j))
            --j;
        if (i <= j) {
            std::swap(table[static_cast<size_t>(i)], table[static_cast<size_t>(j)]);
            ++i;
            --j;
        }
    }
    if (low < j)
        sortRange(table, low, j);
    if (i < high)
        sortRange(table, i, high);
}

// The integer nearest to (low + high) / 2, a half going to the even integer.
int midPoint(int low, int high)
{
    const int sum = low + high;
    if (sum % 2 == 0)
        return sum / 2;
    const int below = (sum - 1) / 2;
    return below % 2 == 0 ? below : below + 1;
}

} // namespace

void clsSortSearch::mQuickSort(PairTable& table, int low, int high)
{
    // Entries outside the table do not exist; the range is cut to the table.
    if (low < 0)
        low = 0;
    if (high >= static_cast<int>(table.size()))
        high = static_cast<int>(table.size()) - 1;
    sortRange(table, low, high);
}

int clsSortSearch::mSearch(const PairTable& table, const QString& value, int high)
{
    if (high >= static_cast<int>(table.size()))
        high = static_cast<int>(table.size()) - 1;
    int low = 0;
    while (low <= high) {
        const int mid = midPoint(low, high);
        const QString& probe = key(table, mid);
        if (probe == value)
            return mid;
        if (value < probe)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return -1;
}

} // namespace skedo
