// Reading the task file, the holidays and the run history the way the program does, read-only.
#include "cli/CliData.h"

#include "cli/CliCommands.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "engine/HolidayParse.h"
#include "store/FileLocale.h"
#include "store/RegularFile.h"

#include <QCoreApplication>
#include <QStringList>

namespace skedo::cli {
namespace {

struct CliDataText {
    Q_DECLARE_TR_FUNCTIONS(CliData)
};

} // namespace

QString dataFolderFile(const QString& name)
{
    return dataFolderWithoutCreating() + QLatin1Char('/') + name;
}

TaskRead readTasksOrRefuse()
{
    TaskRead read = readTasks();
    if (!read.rows)
        refuse(read.reason);
    return read;
}

TaskRead readTasks()
{
    TaskRead result;
    const QString path = dataFolderFile(QStringLiteral("sktab.dat"));
    const DataFileRead read = readDataFile(path, kMaxTaskFileBytes);
    if (read.outcome == DataFileOutcome::Missing) {
        // No file yet: the table a first start would write, without tasks.
        result.rows = TaskFileRows(1);
        const QStringList header = kTaskFileHeader.split(kFieldSeparator);
        for (qsizetype f = 0; f < header.size() && f < kFieldCount; ++f)
            result.rows->front()[static_cast<size_t>(f)] = header[f];
        return result;
    }
    if (read.outcome != DataFileOutcome::Read) {
        result.reason = read.reason;
        return result;
    }
    result.rows = parseTaskFile(read.content);
    if (!result.rows) {
        result.reason = CliDataText::tr("%1 is not a valid task file").arg(path);
        return result;
    }
    const QString writtenIn = recordedTaskFileLocale();
    if (!writtenIn.isEmpty() && writtenIn != datetext::localeName())
        convertStartsFrom(*result.rows, writtenIn, datetext::clock24());
    return result;
}

std::optional<HolidayTest> readHolidays(QString& reason)
{
    const QString path = dataFolderFile(QStringLiteral("holiday.inf"));
    const DataFileRead read = readDataFile(path, kMaxDataFileBytes);
    if (read.outcome == DataFileOutcome::Missing)
        return HolidayTest([](const QDate&) { return false; });
    std::optional<PairTable> table;
    if (read.outcome == DataFileOutcome::Read)
        table = parseHolidayText(read.content);
    if (!table) {
        reason = read.outcome == DataFileOutcome::Read ? CliDataText::tr("%1 is not a valid holiday file").arg(path)
                                                       : read.reason;
        return std::nullopt;
    }
    return HolidayTest([keys = std::move(*table)](const QDate& date) {
        const QString key = date.toString(QStringLiteral("yyyyMMdd"));
        for (const auto& entry : keys) {
            if (entry[1] == key)
                return true;
        }
        return false;
    });
}

std::vector<RunRecord> readRuns()
{
    std::vector<RunRecord> runs;
    for (const QString& name : {QStringLiteral("runs-old.log"), QStringLiteral("runs.log")}) {
        const DataFileRead read = readDataFile(dataFolderFile(name), kMaxDataFileBytes);
        if (read.outcome != DataFileOutcome::Read)
            continue;
        for (const QByteArray& line : read.content.split('\n')) {
            if (std::optional<RunRecord> record = decodeRunRecord(line.trimmed()))
                runs.push_back(std::move(*record));
        }
    }
    return runs;
}

} // namespace skedo::cli
