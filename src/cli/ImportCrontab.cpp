// skedo import-crontab [FILE|-] [--dry-run]: one task per crontab line a Skedo rule runs exactly
// as cron would; every other line is listed with its reason and nothing is added for it.
#include "cli/CliCommands.h"
#include "cli/CliData.h"
#include "cli/CrontabLine.h"
#include "cli/SchedulerLink.h"
#include "cli/TaskFileChanges.h"

#include "bus/TaskChanges.h"
#include "core/Clock.h"
#include "store/TaskTable.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <vector>

namespace skedo::cli {
namespace {

struct ImportCrontabText {
    Q_DECLARE_TR_FUNCTIONS(ImportCrontab)
};

// A crontab is small; anything near this is not one.
constexpr qint64 kMaxCrontabBytes = 4 * 1024 * 1024;

struct Wanted {
    int line;
    QVariantMap fields;
};

std::optional<QByteArray> readCrontab(const QString& name)
{
    QFile file;
    const bool standardInput = name.isEmpty() || name == QLatin1String("-");
    const bool opened = standardInput ? file.open(stdin, QIODevice::ReadOnly)
                                      : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    if (!opened) {
        refuse(ImportCrontabText::tr("%1 cannot be read: %2").arg(name, file.errorString()));
        return std::nullopt;
    }
    QByteArray text = file.read(kMaxCrontabBytes + 1);
    if (text.size() > kMaxCrontabBytes) {
        refuse(ImportCrontabText::tr("%1 is too large for a crontab").arg(standardInput ? QStringLiteral("-") : name));
        return std::nullopt;
    }
    return text;
}

QString describe(const QVariantMap& fields)
{
    return ImportCrontabText::tr("%1, first start %2: %3")
        .arg(fields.value(QStringLiteral("rule")).toString(), fields.value(QStringLiteral("start")).toString(),
             fields.value(QStringLiteral("description")).toString());
}

} // namespace

int importCrontab(const Request& request)
{
    const std::optional<QByteArray> text = readCrontab(request.words.value(0));
    if (!text)
        return kRefused;
    const TaskRead tasks = readTasks();
    const QString mailServer = tasks.rows ? tasks.rows->front()[SettingsField::mailServer] : QString();
    QString searchPath = QStringLiteral("/usr/bin:/bin"); // cron's own
    QString mailTo;
    std::vector<Wanted> wanted;
    bool allTaken = true;
    const QDateTime moment = now();
    const QStringList lines = QString::fromUtf8(*text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const CrontabLine line = readCrontabLine(lines[i], moment, searchPath);
        switch (line.kind) {
        case CrontabLine::Kind::Blank:
            break;
        case CrontabLine::Kind::Environment:
            if (line.name == QLatin1String("PATH")) {
                searchPath = line.value;
                writeOut(ImportCrontabText::tr("line %1: PATH: programs of the lines after it are looked for there\n")
                             .arg(number));
            } else if (line.name == QLatin1String("MAILTO") && !mailServer.isEmpty()) {
                mailTo = line.value;
                writeOut(ImportCrontabText::tr("line %1: MAILTO: the completion address of the tasks after it\n")
                             .arg(number));
            } else if (line.name == QLatin1String("MAILTO")) {
                writeOut(ImportCrontabText::tr("line %1: MAILTO is not used: no e-mail server is set up in Skedo\n")
                             .arg(number));
            } else {
                writeOut(ImportCrontabText::tr("line %1: %2 is not carried over: a task runs in Skedo's environment\n")
                             .arg(number)
                             .arg(line.name));
            }
            break;
        case CrontabLine::Kind::Refused:
            allTaken = false;
            writeOut(ImportCrontabText::tr("line %1: not imported, %2: %3\n")
                         .arg(number)
                         .arg(line.reason, lines[i].trimmed()));
            break;
        case CrontabLine::Kind::Task: {
            QVariantMap fields = line.fields;
            if (!mailTo.isEmpty())
                fields[QStringLiteral("mail-on-complete")] = QStringList{mailTo};
            wanted.push_back({number, fields});
            break;
        }
        }
    }
    if (request.dryRun) {
        for (const Wanted& w : wanted)
            writeOut(ImportCrontabText::tr("line %1: would add %2\n").arg(w.line).arg(describe(w.fields)));
        return allTaken ? kDone : kRefused;
    }
    if (wanted.empty())
        return allTaken ? kDone : kRefused;
    const Reach reach = reachTasks(false);
    if (reach == Reach::Refused)
        return kRefused;
    auto report = [&](const Wanted& w, bool done, int task, const QString& why) {
        if (done) {
            writeOut(
                ImportCrontabText::tr("line %1: added as task %2, %3\n").arg(w.line).arg(task).arg(describe(w.fields)));
        } else {
            allTaken = false;
            writeOut(ImportCrontabText::tr("line %1: not imported, %2\n").arg(w.line).arg(why));
        }
    };
    if (reach == Reach::Scheduler) {
        for (const Wanted& w : wanted) {
            const SchedulerReply reply = callScheduler(QStringLiteral("AddTask"), {w.fields});
            report(w, reply.ok, reply.values.value(0).toInt(), reply.error);
        }
    } else {
        const ChangeOutcome file = changeTaskFile([&] {
            for (const Wanted& w : wanted) {
                const ChangeOutcome outcome = skedo::addTask(w.fields, now());
                report(w, outcome.done, outcome.task, outcome.message);
            }
            return ChangeOutcome{true, 0, {}};
        });
        // A task file that does not read stops the import before its first line.
        if (!file.done) {
            refuse(file.message);
            return kRefused;
        }
    }
    return allTaken ? kDone : kRefused;
}

} // namespace skedo::cli
