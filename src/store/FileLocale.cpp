// The locale records of the task file and its backup, and the reading of dates written elsewhere.
//
// A user service and a desktop session often run with different LANG values, and a short date such
// as 01/02/2027 means another day under another locale; the record lets the next load read the
// file as it was written, and the next save writes the current locale's forms. Each data folder
// ($SKEDO_DIR, a portable copy, the default one) has its own record, since each holds its own file.
#include "store/FileLocale.h"

#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace skedo {
namespace {

const QString kFolderKey = QStringLiteral("folder");
const QString kLocaleKey = QStringLiteral("locale");
const QString kBackupKey = QStringLiteral("backupLocale");

struct FolderRecord {
    QString folder;
    QString taskFile;
    QString backup;
};

// One name per folder, however it was reached (a link, a trailing slash, "..").
QString folderKey(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

std::vector<FolderRecord> readAll(QSettings& store)
{
    std::vector<FolderRecord> all;
    const int count = store.beginReadArray(settings::kFolderLocales);
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        all.push_back({store.value(kFolderKey).toString(), store.value(kLocaleKey).toString(),
                       store.value(kBackupKey).toString()});
    }
    store.endArray();
    return all;
}

void writeAll(QSettings& store, const std::vector<FolderRecord>& all)
{
    store.remove(settings::kFolderLocales);
    store.beginWriteArray(settings::kFolderLocales);
    int i = 0;
    for (const FolderRecord& r : all) {
        if (r.folder.isEmpty() || (r.taskFile.isEmpty() && r.backup.isEmpty()))
            continue;
        store.setArrayIndex(i++);
        store.setValue(kFolderKey, r.folder);
        store.setValue(kLocaleKey, r.taskFile);
        store.setValue(kBackupKey, r.backup);
    }
    store.endArray();
}

FolderRecord readFor(QSettings& store, const QString& folder)
{
    for (const FolderRecord& r : readAll(store))
        if (r.folder == folder)
            return r;
    return {folder, {}, {}};
}

void writeFor(QSettings& store, const FolderRecord& record)
{
    std::vector<FolderRecord> all = readAll(store);
    bool found = false;
    for (FolderRecord& r : all)
        if (r.folder == record.folder) {
            r = record;
            found = true;
        }
    if (!found)
        all.push_back(record);
    writeAll(store, all);
}

// The values in the settings store, read at the load so that each save writes only a change;
// read again when the data folder is another one.
struct Records {
    bool read = false;
    FolderRecord values;
};

Records& records()
{
    static Records instance;
    return instance;
}

FolderRecord& current()
{
    Records& r = records();
    const QString folder = folderKey(dataFolder());
    if (!r.read || r.values.folder != folder) {
        const auto store = settings::open();
        r.values = readFor(*store, folder);
        r.read = true;
    }
    return r.values;
}

void store(QString FolderRecord::*which, const QString& value)
{
    FolderRecord& known = current();
    if (known.*which == value)
        return;
    known.*which = value;
    const auto handle = settings::open();
    writeFor(*handle, known);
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

void moveSharedLocaleRecords()
{
    const auto handle = settings::open();
    QSettings& s = *handle;
    if (!s.contains(settings::kSharedTaskFileLocale) && !s.contains(settings::kSharedBackupFileLocale))
        return;
    // The pair was written for the folder of the last load, which "Path" names; without a "Path"
    // it can only have been this one.
    const QString named = s.value(settings::kPath).toString();
    const QString folder = folderKey(named.isEmpty() ? dataFolder() : named);
    FolderRecord record = readFor(s, folder);
    // A folder that has its own record already keeps it.
    if (record.taskFile.isEmpty() && record.backup.isEmpty()) {
        record.taskFile = s.value(settings::kSharedTaskFileLocale).toString();
        record.backup = s.value(settings::kSharedBackupFileLocale).toString();
        writeFor(s, record);
    }
    s.remove(settings::kSharedTaskFileLocale);
    s.remove(settings::kSharedBackupFileLocale);
    records().read = false;
}

QString recordedTaskFileLocale()
{
    records().read = false;
    return current().taskFile;
}

QString recordedBackupLocale()
{
    return current().backup;
}

void recordTaskFileInCurrentLocale()
{
    store(&FolderRecord::taskFile, datetext::localeName());
}

void recordBackupCopiedFromTaskFile()
{
    store(&FolderRecord::backup, current().taskFile);
}

void recordTaskFileRestoredFromBackup()
{
    store(&FolderRecord::taskFile, current().backup);
}

} // namespace skedo
