// skedo history [N] [--json]: the runs runs.log keeps, newest first, of every task or of one.
#include "cli/CliCommands.h"
#include "cli/CliData.h"

#include "core/DateText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace skedo::cli {
namespace {

QString outcomeText(const RunRecord& run)
{
    if (run.outcome == RunOutcome::Exited)
        return QStringLiteral("exit %1").arg(run.exitCode);
    if (run.outcome == RunOutcome::Signalled)
        return QStringLiteral("signal %1").arg(run.signal);
    return outcomeWord(run.outcome);
}

} // namespace

int runHistory(const Request& request)
{
    std::optional<int> only;
    if (!request.words.isEmpty()) {
        const TaskRead read = readTasksOrRefuse();
        if (!read.rows)
            return kRefused;
        only = taskNumber(request.words.value(0), read.taskCount());
        if (!only)
            return kRefused;
    }
    std::vector<RunRecord> runs = readRuns();
    QJsonArray list;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (only && run->task != *only)
            continue;
        if (request.json) {
            list.append(QJsonDocument::fromJson(encodeRunRecord(*run)).object());
            continue;
        }
        writeOut(QStringList{QString::number(run->task), datetext::defaultText(run->start.toLocalTime()),
                             outcomeText(*run), run->program}
                     .join(QLatin1Char('\t')) +
                 QLatin1Char('\n'));
    }
    if (request.json)
        writeOut(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)));
    return kDone;
}

} // namespace skedo::cli
