// skedo add, edit, remove, enable, disable, run and stop: through the running copy when there is
// one, else on the task file under the lock; skedo output N [RUN]: a run's captured output.
#include "cli/CliCommands.h"
#include "cli/CliData.h"
#include "cli/SchedulerLink.h"
#include "cli/TaskFileChanges.h"

#include "bus/TaskChanges.h"
#include "core/Clock.h"
#include "store/RegularFile.h"
#include "store/TaskTable.h"

#include <QCoreApplication>

#include <algorithm>

#include <cstdio>

namespace skedo::cli {
namespace {

void writeBytes(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

struct ChangeCommandsText {
    Q_DECLARE_TR_FUNCTIONS(ChangeCommands)
};

// The number a word gives, checked against the table only where the table is (the running copy
// or the file); here only that it is a number at all.
std::optional<int> numberWord(const QString& word)
{
    bool ok = false;
    const int n = word.toInt(&ok);
    if (!ok || n < 1) {
        refuse(noSuchTaskText(word));
        return std::nullopt;
    }
    return n;
}

int finish(bool done, const QString& message)
{
    if (!done) {
        refuse(message);
        return kRefused;
    }
    if (!message.isEmpty())
        writeOut(message + QLatin1Char('\n'));
    return kDone;
}

// One change, by whichever way reaches the table.
int change(const QString& method, const QVariantList& arguments, const std::function<ChangeOutcome()>& onFile,
           bool printNumber = false)
{
    const Reach reach = reachTasks(false);
    if (reach == Reach::Refused)
        return kRefused;
    if (reach == Reach::Scheduler) {
        const SchedulerReply reply = callScheduler(method, arguments);
        if (!reply.ok)
            return finish(false, reply.error);
        if (printNumber)
            return finish(true, reply.values.value(0).toString());
        return finish(true, reply.values.value(0).typeId() == QMetaType::QString ? reply.values.value(0).toString()
                                                                                 : QString());
    }
    const ChangeOutcome outcome = changeTaskFile(onFile);
    return finish(outcome.done, outcome.done && printNumber ? QString::number(outcome.task) : outcome.message);
}

int schedulerOnly(const QString& method, int n)
{
    if (reachTasks(true) == Reach::Refused)
        return kRefused;
    const SchedulerReply reply = callScheduler(method, {n});
    return finish(reply.ok, reply.ok ? QString() : reply.error);
}

} // namespace

int addTask(const Request& request)
{
    return change(
        QStringLiteral("AddTask"), {request.fields}, [&] { return skedo::addTask(request.fields, now()); }, true);
}

int editTask(const Request& request)
{
    const std::optional<int> n = numberWord(request.words.value(0));
    if (!n)
        return kRefused;
    return change(QStringLiteral("UpdateTask"), {*n, request.fields},
                  [&] { return updateTask(*n, request.fields, now()); });
}

int removeTask(const Request& request)
{
    const std::optional<int> n = numberWord(request.words.value(0));
    if (!n)
        return kRefused;
    return change(QStringLiteral("RemoveTask"), {*n}, [&] { return skedo::removeTask(*n); });
}

int enableTask(const Request& request)
{
    const std::optional<int> n = numberWord(request.words.value(0));
    if (!n)
        return kRefused;
    return change(QStringLiteral("SetActive"), {*n, true}, [&] { return setTaskActive(*n, true); });
}

int disableTask(const Request& request)
{
    const std::optional<int> n = numberWord(request.words.value(0));
    if (!n)
        return kRefused;
    return change(QStringLiteral("SetActive"), {*n, false}, [&] { return setTaskActive(*n, false); });
}

int runTask(const Request& request)
{
    const std::optional<int> n = numberWord(request.words.value(0));
    return n ? schedulerOnly(QStringLiteral("RunNow"), *n) : kRefused;
}

int stopTask(const Request& request)
{
    const std::optional<int> n = numberWord(request.words.value(0));
    return n ? schedulerOnly(QStringLiteral("Stop"), *n) : kRefused;
}

int runOutput(const Request& request)
{
    const std::optional<int> n = numberWord(request.words.value(0));
    if (!n)
        return kRefused;
    int run = 1;
    if (request.words.size() > 1) {
        bool ok = false;
        run = request.words[1].toInt(&ok);
        if (!ok || run < 1) {
            refuse(ChangeCommandsText::tr("the run is counted from 1, the newest; not %1").arg(request.words[1]));
            return kRefused;
        }
    }
    const Reach reach = reachTasks(false);
    if (reach == Reach::Refused)
        return kRefused;
    if (reach == Reach::Scheduler) {
        const SchedulerReply reply = callScheduler(QStringLiteral("Output"), {*n, run});
        if (!reply.ok)
            return finish(false, reply.error);
        writeBytes(reply.values.value(0).toByteArray());
        return kDone;
    }
    // No copy runs: runs.log and the output folder are read as they are.
    const TaskRead read = readTasksOrRefuse();
    if (!read.rows)
        return kRefused;
    if (!taskNumber(QString::number(*n), read.taskCount()))
        return kRefused;
    const QString program = (*read.rows)[static_cast<size_t>(*n)][Field::task];
    std::vector<RunRecord> runs = readRuns();
    std::vector<RunRecord> own;
    std::copy_if(runs.rbegin(), runs.rend(), std::back_inserter(own),
                 [&](const RunRecord& r) { return r.task == *n && r.program == program; });
    if (static_cast<int>(own.size()) < run)
        return finish(false, ChangeCommandsText::tr("task %1 has no run %2").arg(*n).arg(run));
    const RunRecord& chosen = own[static_cast<size_t>(run - 1)];
    if (chosen.output.isEmpty())
        return finish(false, ChangeCommandsText::tr("run %1 of task %2 kept no output").arg(run).arg(*n));
    const DataFileRead output = readDataFile(dataFolderFile(chosen.output), kMaxDataFileBytes);
    if (output.outcome != DataFileOutcome::Read)
        return finish(false, output.reason);
    writeBytes(output.content);
    return kDone;
}

} // namespace skedo::cli
