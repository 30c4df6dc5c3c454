// libFuzzer target: any holiday file that is read gives, once written back, the same entries field for
// field, and its table sorts and searches without a fault.
#include "engine/HolidayParse.h"
#include "engine/HolidaySave.h"
#include "store/SortSearch.h"
#include "store/TaskTable.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, size_t entry = 0)
{
    std::fprintf(stderr, "holidays: %s (entry %zu)\n", what, entry);
    std::abort();
}

// The same entries in the same order, display text and key alike.
void compareEntries(const skedo::PairTable& expected, const skedo::PairTable& actual, const char* what)
{
    if (actual.size() != expected.size())
        fail(what, actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        if (actual[i][0] != expected[i][0] || actual[i][1] != expected[i][1])
            fail(what, i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto entries = skedo::parseHolidayText(content);
    if (!entries)
        return 0;
    QStringList shown;
    for (size_t i = 0; i < entries->size(); ++i) {
        const auto& entry = (*entries)[i];
        // Every accepted line opens with a ten-character date and carries its yyyyMMdd key.
        const QString& display = entry[0];
        if (!skedo::isHolidayDateText(display.left(10)))
            fail("no date", i);
        if (entry[1] != display.mid(6, 4) + display.mid(0, 2) + display.mid(3, 2))
            fail("key is not the date's", i);
        // The display text has one tab between the date part and the description: the editor and
        // the writer split it there.
        const QString datePart = display.left(display.indexOf(QLatin1Char('\t')));
        if (datePart.contains(skedo::kFieldSeparator) || display.indexOf(QLatin1Char('\t')) < 10)
            fail("date part", i);
        if (display.mid(datePart.size() + 1).contains(skedo::kFieldSeparator))
            fail("separator in the description", i);
        shown << display;
    }

    // Written back in file order, the file reads as the same entries.
    const QByteArray written = skedo::composeHolidayText(*entries);
    bool windows1252 = true;
    const auto again = skedo::parseHolidayText(written, &windows1252);
    if (!again)
        fail("written file refused");
    if (windows1252)
        fail("written file is not UTF-8");
    compareEntries(*entries, *again, "entry changed by a write");

    // The editor's save of the list it was shown: when it accepts the list, the file it writes reads
    // back as the sorted table it installs.
    if (skedo::checkHolidayEntries(shown).fault == skedo::HolidayEntryFault::None) {
        const skedo::PairTable sorted = skedo::sortedHolidayEntries(shown);
        const auto saved = skedo::parseHolidayText(skedo::composeHolidayText(sorted));
        if (!saved)
            fail("saved list refused");
        compareEntries(sorted, *saved, "entry changed by the editor's save");
    }

    const int high = static_cast<int>(entries->size()) - 1;
    skedo::clsSortSearch::mQuickSort(*entries, 0, high);
    for (int i = 1; i <= high; ++i)
        if ((*entries)[static_cast<size_t>(i - 1)][1] > (*entries)[static_cast<size_t>(i)][1])
            fail("not sorted", size_t(i));
    for (const auto& entry : *entries)
        if (skedo::clsSortSearch::mSearch(*entries, entry[1], high) < 0)
            fail("key not found");
    return 0;
}
