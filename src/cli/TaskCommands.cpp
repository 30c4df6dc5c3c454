// skedo list, skedo show N and skedo export: the task file as the program reads it.
#include "cli/CliCommands.h"
#include "cli/CliData.h"
#include "cli/TaskForms.h"

#include "store/TaskFileFormat.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <memory>

namespace skedo::cli {
namespace {

struct TaskCommandText {
    Q_DECLARE_TR_FUNCTIONS(TaskCommands)
};

QJsonArray allTasks(const TaskFileRows& rows)
{
    QJsonArray tasks;
    for (size_t r = 1; r < rows.size(); ++r)
        tasks.append(taskObject(rows[r]));
    return tasks;
}

} // namespace

void writeOut(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

void refuse(const QString& reason)
{
    std::fputs(QStringLiteral("skedo: %1\n").arg(reason).toLocal8Bit().constData(), stderr);
}

std::optional<int> taskNumber(const QString& word, int taskCount)
{
    bool ok = false;
    const int n = word.toInt(&ok);
    if (!ok || n < 1 || n > taskCount) {
        refuse(TaskCommandText::tr("there is no task number %1").arg(word));
        return std::nullopt;
    }
    return n;
}

int listTasks(const Request& request)
{
    const TaskRead read = readTasksOrRefuse();
    if (!read.rows)
        return kRefused;
    if (request.json) {
        writeOut(QString::fromUtf8(QJsonDocument(allTasks(*read.rows)).toJson(QJsonDocument::Indented)));
        return kDone;
    }
    for (size_t r = 1; r < read.rows->size(); ++r)
        writeOut(listLine((*read.rows)[r]) + QLatin1Char('\n'));
    return kDone;
}

int showTask(const Request& request)
{
    const TaskRead read = readTasksOrRefuse();
    if (!read.rows)
        return kRefused;
    const std::optional<int> n = taskNumber(request.words.value(0), read.taskCount());
    if (!n)
        return kRefused;
    const TaskRow& row = (*read.rows)[static_cast<size_t>(*n)];
    if (request.json)
        writeOut(QString::fromUtf8(QJsonDocument(taskObject(row)).toJson(QJsonDocument::Indented)));
    else
        writeOut(detailLines(row));
    return kDone;
}

int exportTasks(const Request& request)
{
    const TaskRead read = readTasksOrRefuse();
    if (!read.rows)
        return kRefused;
    if (request.json) {
        writeOut(QString::fromUtf8(QJsonDocument(allTasks(*read.rows)).toJson(QJsonDocument::Indented)));
        return kDone;
    }
    // The task file's own form, as a save would write it: a copy another data folder can load.
    auto table = std::make_unique<TaskTable>();
    for (size_t r = 0; r < read.rows->size(); ++r)
        table->rows[r] = (*read.rows)[r];
    table->taskCount = read.taskCount();
    const QByteArray bytes = composeTaskFile(*table);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return kDone;
}

} // namespace skedo::cli
