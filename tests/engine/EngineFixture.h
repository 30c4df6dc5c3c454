// Helpers shared by the engine tests: task rows, scripts in the test folder, process checks.
#pragma once

#include "TaskRows.h"
#include "TestFolder.h"

#include "engine/ChildProcesses.h"
#include "engine/Launcher.h"
#include "store/TaskTable.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/wait.h>

namespace skedo::test {

// The activity log of the test folder.
inline QString logText(const TestFolder& folder)
{
    return QString::fromUtf8(folder.read(QStringLiteral("sktab.log")));
}

// Launches the row with its task as the command line; the process id it got (0 for none).
inline pid_t launchRow(int row)
{
    QString commandLine = taskTable().at(row, Field::task);
    launchTask(QString::number(row), commandLine);
    return taskTable().state(row).processId;
}

// Waits (running events) until the row's start is no longer between its attempts.
inline bool waitLaunchEnd(int row, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (isLaunching(row) && !deadline.hasExpired())
        QTest::qWait(1);
    return !isLaunching(row);
}

inline void putArguments(int row, const QString& arguments)
{
    taskTable().at(row, Field::argsCheck) = QStringLiteral("1");
    taskTable().at(row, Field::arguments) = arguments;
}

// Writes an executable shell script and returns its path.
inline QString writeScript(const QString& path, const QByteArray& body)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Whether any process of the group still exists.
// A member that was killed but is not yet reaped (an orphan waits for init to collect it, which
// lags on a loaded machine) counts as gone: it runs nothing and holds nothing open.
inline bool groupAlive(pid_t group)
{
    if (group <= 0 || (::kill(-group, 0) != 0 && errno != EPERM))
        return false;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString& pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold blanks, so read after its last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 2 && rest[2].toInt() == group && rest[0] != "Z" && rest[0] != "X")
            return true;
    }
    return false;
}

// Waits (running events) until the child has been reaped by the scheduler.
inline bool waitChildEnd(pid_t pid, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (ChildProcesses::instance().state(pid).kind != ChildState::Running)
            return true;
        QTest::qWait(1);
    }
    return false;
}

// Children of this process that are zombies (ended and not reaped).
inline int zombieChildren()
{
    int zombies = 0;
    const QString self = QString::number(::getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const QStringList fields = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (fields.size() > 1 && fields[1] == self && fields[0] == QLatin1String("Z"))
            ++zombies;
    }
    return zombies;
}

inline int openFdCount()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace skedo::test
