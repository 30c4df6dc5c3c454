// libFuzzer target: any holiday file content is read, sorted and searched without a fault.
#include "engine/HolidayParse.h"
#include "store/SortSearch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto entries = skedo::parseHolidayText(content);
    if (!entries)
        return 0;
    const int high = static_cast<int>(entries->size()) - 1;
    for (const auto& entry : *entries) {
        // Every accepted line opens with a ten-character date and carries an eight-digit key.
        if (entry[1].size() != 8 || !skedo::isHolidayDateText(entry[0]))
            std::abort();
    }
    skedo::clsSortSearch::mQuickSort(*entries, 0, high);
    for (int i = 1; i <= high; ++i)
        if ((*entries)[static_cast<size_t>(i - 1)][1] > (*entries)[static_cast<size_t>(i)][1])
            std::abort();
    for (const auto& entry : *entries)
        if (skedo::clsSortSearch::mSearch(*entries, entry[1], high) < 0)
            std::abort();
    return 0;
}
