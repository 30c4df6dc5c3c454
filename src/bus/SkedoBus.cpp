// Each method checks its caller, then runs the change the window would make; the table's watch
// turns every change, from here or from the window, into the signals.
#include "bus/SkedoBus.h"

#include "bus/BusNames.h"
#include "bus/TaskChanges.h"
#include "bus/TaskMap.h"
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "engine/Holidays.h"
#include "engine/NextStart.h"
#include "engine/RunHistory.h"
#include "store/FrequencyRule.h"
#include "store/RegularFile.h"
#include "store/TableChanges.h"
#include "store/TextNumber.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <unistd.h>

namespace skedo {
namespace {

struct SkedoBusText {
    Q_DECLARE_TR_FUNCTIONS(SkedoBus)
};

QString startText(const StartMoment& start)
{
    return start.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           start.time.toString(QStringLiteral("HH:mm"));
}

QVariantMap runMap(const RunRecord& run)
{
    return QJsonDocument::fromJson(encodeRunRecord(run)).object().toVariantMap();
}

} // namespace

SkedoBus::SkedoBus(QObject* parent) : QObject(parent)
{
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

SkedoBus::~SkedoBus()
{
    if (bus_.isConnected()) {
        bus_.unregisterObject(busnames::path);
        bus_.unregisterService(busnames::service);
    }
}

bool SkedoBus::exportOn(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    QDBusConnection connection = bus;
    if (!connection.registerObject(busnames::path, this,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals))
        return false;
    if (!connection.registerService(busnames::service)) {
        connection.unregisterObject(busnames::path);
        return false;
    }
    bus_ = connection;
    const TaskTable& table = taskTable();
    seen_.assign(table.rows.begin() + 1, table.rows.begin() + 1 + table.taskCount);
    connect(&tableChanges(), &TableChanges::changed, this, &SkedoBus::tableChanged, Qt::UniqueConnection);
    return true;
}

bool SkedoBus::callerAllowed()
{
    if (!calledFromDBus())
        return true;
    const QString sender = message().service();
    auto known = callerUids_.constFind(sender);
    if (known == callerUids_.cend()) {
        // Asked of the bus itself, without an event pass: the answer is one short message.
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixUser"));
        ask << sender;
        const QDBusMessage reply = connection().call(ask, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            sendErrorReply(QDBusError::AccessDenied, SkedoBusText::tr("the caller's user could not be told"));
            return false;
        }
        if (callerUids_.size() > 256)
            callerUids_.clear();
        known = callerUids_.insert(sender, reply.arguments().constFirst().toUInt());
    }
    if (*known != ::getuid()) {
        sendErrorReply(QDBusError::AccessDenied, SkedoBusText::tr("only the user who runs Skedo may use it"));
        return false;
    }
    return true;
}

void SkedoBus::refuse(const QString& text)
{
    if (calledFromDBus())
        sendErrorReply(busnames::refused, text);
}

bool SkedoBus::taskOrRefuse(int n)
{
    if (n >= 1 && n <= taskTable().taskCount)
        return true;
    refuse(noSuchTaskText(QString::number(n)));
    return false;
}

QString SkedoBus::DataFolder()
{
    if (!callerAllowed())
        return {};
    return dataFolder();
}

QList<QVariantMap> SkedoBus::ListTasks()
{
    QList<QVariantMap> tasks;
    if (!callerAllowed())
        return tasks;
    const TaskTable& table = taskTable();
    for (int n = 1; n <= table.taskCount; ++n)
        tasks << taskMap(table.rows[static_cast<size_t>(n)]);
    return tasks;
}

QVariantMap SkedoBus::GetTask(int n)
{
    if (!callerAllowed() || !taskOrRefuse(n))
        return {};
    return taskMap(taskTable().rows[static_cast<size_t>(n)]);
}

int SkedoBus::AddTask(const QVariantMap& fields)
{
    if (!callerAllowed())
        return 0;
    const ChangeOutcome outcome = addTask(fields, now());
    if (!outcome.done)
        refuse(outcome.message);
    return outcome.task;
}

void SkedoBus::UpdateTask(int n, const QVariantMap& fields)
{
    if (!callerAllowed())
        return;
    const ChangeOutcome outcome = updateTask(n, fields, now());
    if (!outcome.done)
        refuse(outcome.message);
}

void SkedoBus::RemoveTask(int n)
{
    if (!callerAllowed())
        return;
    const ChangeOutcome outcome = removeTask(n);
    if (!outcome.done)
        refuse(outcome.message);
}

QString SkedoBus::SetActive(int n, bool active)
{
    if (!callerAllowed())
        return {};
    const ChangeOutcome outcome = setTaskActive(n, active);
    if (!outcome.done)
        refuse(outcome.message);
    return outcome.message;
}

void SkedoBus::RunNow(int n)
{
    if (!callerAllowed())
        return;
    const ChangeOutcome outcome = runTaskNow(n);
    if (!outcome.done)
        refuse(outcome.message);
}

void SkedoBus::Stop(int n)
{
    if (!callerAllowed())
        return;
    const ChangeOutcome outcome = stopTask(n);
    if (!outcome.done)
        refuse(outcome.message);
}

QStringList SkedoBus::NextStarts(int n, int count)
{
    QStringList starts;
    if (!callerAllowed() || !taskOrRefuse(n))
        return starts;
    const TaskRow& row = taskTable().rows[static_cast<size_t>(n)];
    const std::optional<QDate> date = datetext::parseDate(row[Field::startDate]);
    if (!date) {
        refuse(SkedoBusText::tr("task %1 has no start date that reads").arg(n));
        return starts;
    }
    const StartMoment stored{*date, datetext::parseTime(row[Field::startTime]).value_or(QTime())};
    starts << startText(stored);
    const int more = std::clamp(count, 1, 1000) - 1;
    for (const StartMoment& start :
         upcomingStarts(FrequencyRule::parse(row[Field::frequency]), stored, readsAsOne(row[Field::skipHolidays]), more,
                        [](const QDate& d) { return isHoliday(d); }))
        starts << startText(start);
    return starts;
}

QList<QVariantMap> SkedoBus::History(int n, int count)
{
    QList<QVariantMap> runs;
    if (!callerAllowed() || (n != 0 && !taskOrRefuse(n)))
        return runs;
    const TaskTable& table = taskTable();
    QList<RunRecord> found;
    const int first = n == 0 ? 1 : n;
    const int last = n == 0 ? table.taskCount : n;
    const int wanted = std::clamp(count, 1, 10000);
    for (int t = first; t <= last; ++t)
        found << recentRuns(t, table.at(t, Field::task), wanted);
    std::stable_sort(found.begin(), found.end(),
                     [](const RunRecord& a, const RunRecord& b) { return a.start > b.start; });
    for (qsizetype i = 0; i < found.size() && i < wanted; ++i)
        runs << runMap(found[i]);
    return runs;
}

QByteArray SkedoBus::Output(int n, int run)
{
    if (!callerAllowed() || !taskOrRefuse(n))
        return {};
    const QList<RunRecord> runs = recentRuns(n, taskTable().at(n, Field::task), std::max(run, 1));
    if (run < 1 || runs.size() < run) {
        refuse(SkedoBusText::tr("task %1 has no run %2").arg(n).arg(run));
        return {};
    }
    const QString path = outputPathOf(runs[run - 1]);
    if (path.isEmpty()) {
        refuse(SkedoBusText::tr("run %1 of task %2 kept no output").arg(run).arg(n));
        return {};
    }
    const DataFileRead read = readDataFile(path, kMaxDataFileBytes);
    if (read.outcome != DataFileOutcome::Read) {
        refuse(read.reason);
        return {};
    }
    return read.content;
}

void SkedoBus::tableChanged()
{
    const TaskTable& table = taskTable();
    const size_t count = static_cast<size_t>(table.taskCount);
    const size_t rows = std::max(count, seen_.size());
    for (size_t i = 0; i < rows; ++i) {
        const int n = static_cast<int>(i) + 1;
        const TaskRow* now = i < count ? &table.rows[i + 1] : nullptr;
        const TaskRow* before = i < seen_.size() ? &seen_[i] : nullptr;
        if (now && before && *now == *before)
            continue;
        const QString wasStatus = before ? (*before)[Field::status] : QString();
        const QString isStatus = now ? (*now)[Field::status] : QString();
        emit TaskChanged(n);
        const bool wasRunning = wasStatus == statustext::running;
        const bool isRunning = isStatus == statustext::running;
        if (!wasRunning && isRunning)
            emit RunStarted(n);
        if (wasRunning && !isRunning && now && (*now)[Field::task] == (*before)[Field::task]) {
            const QList<RunRecord> last = recentRuns(n, (*now)[Field::task], 1);
            emit RunEnded(n, last.isEmpty() ? outcomeWord(RunOutcome::Unknown) : outcomeWord(last.first().outcome));
        }
    }
    seen_.assign(table.rows.begin() + 1, table.rows.begin() + 1 + table.taskCount);
}

} // namespace skedo
