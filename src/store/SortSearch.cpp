// clsSortSearch: quicksort with the middle entry as pivot, and the bisection search that goes with it.
#include "store/SortSearch.h"

#include <utility>

namespace skedo {
namespace {

// Keys compare by character code, so "Z" < "a" and "10" < "9".
bool less(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace

void clsSortSearch::mQuickSort(PairTable& table, int low, int high)
{
    if (high >= static_cast<int>(table.size()))
        high = static_cast<int>(table.size()) - 1;
    if (low < 0)
        low = 0;
    // The two sub-ranges are disjoint, so sorting the smaller one by recursion and the larger one
    // by looping gives the same order as sorting both recursively, with a stack depth of log n.
    while (high > low) {
        int i = low;
        int j = high;
        const QString pivot = table[static_cast<size_t>((low + high) / 2)][1];
        while (i <= j) {
            while (i < high && less(table[static_cast<size_t>(i)][1], pivot))
                ++i;
            while (j > low && less(pivot, table[static_cast<size_t>(j)][1]))
                --j;
            if (i <= j) {
                std::swap(table[static_cast<size_t>(i)], table[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        }
        const bool leftSmaller = (j - low) < (high - i);
        if (leftSmaller) {
            if (low < j)
                mQuickSort(table, low, j);
            if (!(i < high))
                return;
            low = i;
        } else {
            if (i < high)
                mQuickSort(table, i, high);
            if (!(low < j))
                return;
            high = j;
        }
    }
}

int clsSortSearch::mSearch(const PairTable& table, const QString& value, int high)
{
    if (high >= static_cast<int>(table.size()))
        high = static_cast<int>(table.size()) - 1;
    int low = 0;
    while (low <= high) {
        // The nearest integer to (low + high) / 2, a half going to the even one.
        const int sum = low + high;
        int mid = sum / 2;
        if (sum % 2 != 0 && mid % 2 != 0)
            ++mid;
        const QString& key = table[static_cast<size_t>(mid)][1];
        if (key == value)
            return mid;
        if (less(value, key))
            high = mid - 1;
        else
            low = mid + 1;
    }
    return -1;
}

} // namespace skedo
