// The locale records of the task file and its backup, and the reading of dates written elsewhere.
//
// A user service and a desktop session often run with different LANG values, and a short date such
// as 01/02/2027 means another day under another locale; the record lets the next load read the
// file as it was written, and the next save writes the current locale's forms.
#include "store/FileLocale.h"

#include "core/DateText.h"
#include "core/Settings.h"

#include <optional>
#include <vector>

namespace skedo {
namespace {

// The values in the settings store, read at the load so that each save writes only a change.
struct Records {
    bool read = false;
    QString taskFile;
    QString backup;
};

Records& records()
{
    static Records instance;
    return instance;
}

Records& current()
{
    Records& r = records();
    if (!r.read) {
        const auto store = settings::open();
        r.taskFile = store->value(settings::kTaskFileLocale).toString();
        r.backup = store->value(settings::kBackupFileLocale).toString();
        r.read = true;
    }
    return r;
}

void store(const QString& key, QString& known, const QString& value)
{
    if (known == value)
        return;
    known = value;
    const auto handle = settings::open();
    if (value.isEmpty())
        handle->remove(key);
    else
        handle->setValue(key, value);
}

} // namespace

void convertStartsFrom(TaskFileRows& rows, const QString& writtenIn, bool clock24)
{
    struct Start {
        std::optional<QDate> date;
        std::optional<QTime> time;
    };
    std::vector<Start> starts(rows.size());
    {
        const datetext::ScopedLocale writer{QLocale(writtenIn)};
        for (size_t r = 1; r < rows.size(); ++r)
            starts[r] = {datetext::parseDate(rows[r][Field::startDate]),
                         datetext::parseTime(rows[r][Field::startTime])};
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        if (starts[r].date)
            rows[r][Field::startDate] = datetext::shortDate(*starts[r].date);
        if (starts[r].time)
            rows[r][Field::startTime] = datetext::canonicalTime(*starts[r].time, clock24);
    }
}

QString recordedTaskFileLocale()
{
    records().read = false;
    return current().taskFile;
}

void recordTaskFileInCurrentLocale()
{
    store(settings::kTaskFileLocale, current().taskFile, datetext::localeName());
}

void recordBackupCopiedFromTaskFile()
{
    Records& r = current();
    store(settings::kBackupFileLocale, r.backup, r.taskFile);
}

void recordTaskFileRestoredFromBackup()
{
    Records& r = current();
    store(settings::kTaskFileLocale, r.taskFile, r.backup);
}

} // namespace skedo
