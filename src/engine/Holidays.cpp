// The holiday calendar: holiday.inf, its defaults, the sorted table and the holiday test.
#include "engine/Holidays.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/WindowHooks.h"
#include "engine/HolidayParse.h"
#include "engine/HolidaySave.h"
#include "notify/ActivityLog.h"
#include "store/DurableFile.h"
#include "store/KeptFile.h"
#include "store/RegularFile.h"

#include <QFile>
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
    emit hooks().showHolidayList(texts);
}

QByteArray currentDefaults()
{
    return defaultHolidayText(now().date().year());
}

void keepInvalidHolidayFile()
{
    const QString notRegular = notRegularSentence(holidayFilePath());
    QString failure;
    const QString kept = keepFileAside(holidayFilePath(), QStringLiteral("invalid"), failure);
    if (!notRegular.isEmpty()) {
        // Moved aside unread, so the defaults become a regular file of its own and nothing is
        // written through a link or into a pipe.
        if (kept.isEmpty())
            writeLog(QStringLiteral("- %1; it could not be moved aside (%2), so the default holidays hold for this run "
                                    "and nothing is written there.")
                         .arg(notRegular, failure));
        else
            writeLog(QStringLiteral("- %1; it was moved aside unread as %2 and the default holidays replace it.")
                         .arg(notRegular, kept));
        return;
    }
    if (kept.isEmpty())
        writeLog(QStringLiteral("- holiday.inf is invalid and could not be kept before the default holidays replaced "
                                "it (%1).")
                     .arg(failure));
    else
        writeLog(QStringLiteral("- holiday.inf is invalid; it was kept as %1 and the default holidays replace it.")
                     .arg(kept));
}

// A file an older single-byte program wrote: kept as it was, then saved again as UTF-8.
void rewriteSingleByteHolidayFile(const PairTable& fileOrder)
{
    QString failure;
    const QString kept = keepFileAside(holidayFilePath(), QStringLiteral("windows-1252"), failure);
    if (kept.isEmpty()) {
        writeLog(QStringLiteral("- holiday.inf is not UTF-8 text; it was read as Windows-1252 but is left as it is, "
                                "since the original could not be kept (%1).")
                     .arg(failure));
        return;
    }
    const bool saved = writeFileDurably(holidayFilePath(), composeHolidayText(fileOrder), &failure);
    writeLog(saved ? QStringLiteral("- holiday.inf is not UTF-8 text; it was read as Windows-1252, kept as %1, and is "
                                    "saved as UTF-8.")
                         .arg(kept)
                   : QStringLiteral("- holiday.inf is not UTF-8 text; it was read as Windows-1252 and kept as %1, but "
                                    "could not be saved as UTF-8 (%2).")
                         .arg(kept, failure));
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
    // A new file put in place by a rename: a link at the name is replaced, never written through.
    writeFileDurably(holidayFilePath(), content);
}

void loadHolidays()
{
    std::optional<PairTable> entries;
    const QString path = holidayFilePath();
    bool leaveFile = false;
    if (nameExists(path)) {
        // A regular file of a sane size only: a pipe would block start-up, a device never end.
        const DataFileRead read = readDataFile(path, kMaxDataFileBytes);
        bool windows1252 = false;
        switch (read.outcome) {
        case DataFileOutcome::Read:
            entries = parseHolidayText(read.content, &windows1252);
            if (entries && windows1252)
                rewriteSingleByteHolidayFile(*entries);
            break;
        case DataFileOutcome::Unreadable:
            // A file we may not read is left as it is; the defaults hold for this run.
            writeLog(QStringLiteral("- %1; the default holidays hold for this run.").arg(read.reason));
            leaveFile = true;
            break;
        case DataFileOutcome::Missing:
            break;
        case DataFileOutcome::NotRegular:
        case DataFileOutcome::TooLarge:
            break;
        }
        // The user's holidays are kept beside the file before the defaults replace them.
        if (!entries && !leaveFile) {
            keepInvalidHolidayFile();
            // A link or a pipe that could not be moved aside is not written to.
            leaveFile = !nonRegularKind(path).isEmpty();
        }
    }
    if (!entries && leaveFile) {
        entries = parseHolidayText(currentDefaults());
    } else if (!entries) {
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
