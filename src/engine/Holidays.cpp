// The holiday calendar: holiday.inf, its defaults, the sorted table and the holiday test.
#include "engine/Holidays.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/WindowHooks.h"
#include "engine/HolidayParse.h"
#include "notify/ActivityLog.h"
#include "store/DurableFile.h"
#include "store/KeptFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace skedo {
namespace {

// The table becomes the entries, sorted by key.
void fillTable(const PairTable& entries)
{
    PairTable& table = holidayTable();
    table = entries;
    clsSortSearch::mQuickSort(table, 0, static_cast<int>(table.size()) - 1);
}

// Installs entries given in file order: the table sorted by key, the display texts to the editor.
void installEntries(const PairTable& fileOrder)
{
    fillTable(fileOrder);

    QStringList texts;
    texts.reserve(static_cast<qsizetype>(fileOrder.size()));
    for (const auto& entry : fileOrder)
        texts << entry[0];
    callHook(hooks().showHolidayList, texts);
}

QByteArray currentDefaults()
{
    return defaultHolidayText(now().date().year());
}

void keepInvalidHolidayFile()
{
    QString failure;
    const QString kept = keepFileAside(holidayFilePath(), QStringLiteral("invalid"), failure);
    if (kept.isEmpty())
        writeLog(QStringLiteral("- holiday.inf is invalid and could not be kept before the default holidays replaced "
                                "it (%1).")
                     .arg(failure));
    else
        writeLog(QStringLiteral("- holiday.inf is invalid; it was kept as %1 and the default holidays replace it.")
                     .arg(kept));
}

} // namespace

PairTable& holidayTable()
{
    static PairTable table;
    return table;
}

QString holidayFilePath()
{
    return dataFilePath(QStringLiteral("holiday.inf"));
}

void writeDefaultHolidays()
{
    const QByteArray content = currentDefaults();
    // The table holds the defaults even when the folder cannot be written.
    fillTable(parseHolidayText(content).value_or(PairTable{}));

    QSaveFile file(holidayFilePath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content);
        // The rename of the commit reaches the disk only with its folder.
        if (file.commit())
            syncFolderOf(holidayFilePath());
    }
}

void loadHolidays()
{
    std::optional<PairTable> entries;
    QFile file(holidayFilePath());
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            // A file we may not read is left as it is; the defaults hold for this run.
            entries = parseHolidayText(currentDefaults());
        } else {
            entries = parseHolidayText(file.readAll());
            file.close();
            // The user's holidays are kept beside the file before the defaults replace them.
            if (!entries)
                keepInvalidHolidayFile();
        }
    }
    if (!entries) {
        // Missing or invalid: replaced by the defaults.
        writeDefaultHolidays();
        entries = parseHolidayText(currentDefaults());
    }
    installEntries(*entries);
}

bool isHoliday(const QDate& date)
{
    if (!date.isValid())
        return false;
    const PairTable& table = holidayTable();
    // The yyyyMMdd key; a year outside four digits matches no line of the file.
    const int year = date.year();
    if (year < 0 || year > 9999)
        return false;
    QString key(8, QLatin1Char('0'));
    const int digits[8] = {year / 1000,       year / 100 % 10,   year / 10 % 10,  year % 10,
                           date.month() / 10, date.month() % 10, date.day() / 10, date.day() % 10};
    for (int i = 0; i < 8; ++i)
        key[i] = QLatin1Char(static_cast<char>('0' + digits[i]));
    return clsSortSearch::mSearch(table, key, static_cast<int>(table.size()) - 1) >= 0;
}

} // namespace skedo
