// The holiday editor's save: the list checked, sorted by date, written durably, then installed.
#include "engine/HolidaySave.h"

#include "core/Blanks.h"
#include "engine/HolidayParse.h"
#include "engine/Holidays.h"
#include "store/DurableFile.h"
#include "store/TaskTable.h"

namespace skedo {
namespace {

constexpr QChar kTab = QLatin1Char('\t');

} // namespace

HolidayEntryCheck checkHolidayEntries(const QStringList& displayTexts)
{
    for (const QString& text : displayTexts) {
        const QStringView entry = trimBlanks(text);
        const qsizetype tab = entry.indexOf(kTab);
        // The key is cut from fixed positions, so the date must be exactly ten characters long.
        if (tab != 10 || !isHolidayDateText(entry.left(10)))
            return {HolidayEntryFault::BadDate, text};
        const QStringView description = entry.mid(tab + 1);
        if (description.contains(kFieldSeparator) || description.contains(QLatin1Char('\n')) ||
            description.contains(QLatin1Char('\r')))
            return {HolidayEntryFault::BadDescription, text};
    }
    return {};
}

PairTable sortedHolidayEntries(const QStringList& displayTexts)
{
    PairTable entries;
    entries.reserve(static_cast<size_t>(displayTexts.size()));
    for (const QString& text : displayTexts) {
        const QString entry = trimBlanks(text).toString();
        QString key = entry.mid(6, 4);
        key += entry.mid(0, 2);
        key += entry.mid(3, 2);
        entries.push_back({entry, key});
    }
    clsSortSearch::mQuickSort(entries, 0, static_cast<int>(entries.size()) - 1);
    return entries;
}

QByteArray composeHolidayText(const PairTable& entries)
{
    QString text;
    for (const auto& entry : entries) {
        const qsizetype tab = entry[0].indexOf(kTab);
        text += entry[0].left(tab);
        text += kFieldSeparator;
        text += tab < 0 ? QString() : entry[0].mid(tab + 1);
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool saveHolidayEntries(const PairTable& entries)
{
    if (!writeFileDurably(holidayFilePath(), composeHolidayText(entries)))
        return false;
    holidayTable() = entries;
    return true;
}

} // namespace skedo
