// The task table: rows 0 to 500 of 26 text fields, the run-time state beside each row.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <sys/types.h>

namespace skedo {

inline constexpr int kMaxTasks = 500;
inline constexpr int kFieldCount = 26;
inline const QString kFieldSeparator = QStringLiteral("-!-");
inline const QString kReminderMarker = QStringLiteral("** Automated Reminder **");

// Field indexes of a task row.
enum Field : int {
    number = 0,
    task = 1,
    startDate = 2,
    startTime = 3,
    runTaskOn = 4,
    status = 5,
    frequency = 6,
    fileCheck = 7,
    requiredFiles = 8,
    argsCheck = 9,
    arguments = 10,
    emailOnLaunch = 11,
    launchMessage = 12,
    launchAddresses = 13,
    reserved14 = 14,
    reserved15 = 15,
    reserved16 = 16,
    reserved17 = 17,
    reserved18 = 18,
    description = 19,
    skipHolidays = 20,
    stopAfter = 21,
    emailOnComplete = 22,
    completeMessage = 23,
    completeAddresses = 24,
    priority = 25,
};

// Field indexes of the settings row, row 0.
enum SettingsField : int {
    mailServer = 7,
    runAtLogon = 10,
    warnOnExit = 11,
};

namespace statustext {
inline const QString active = QStringLiteral("Active");
inline const QString inactive = QStringLiteral("Inactive");
inline const QString waiting = QStringLiteral("Waiting");
inline const QString starting = QStringLiteral("Starting");
inline const QString running = QStringLiteral("Running");
} // namespace statustext

using TaskRow = std::array<QString, kFieldCount>;

// The instant the scheduler's last step put a row's start at, with the date and time it wrote for
// it: a start in the hour the clock repeats stands for two instants, and only the step that wrote
// it knows which one it meant. It holds while the row's texts still read as that date and time.
struct KnownStart {
    QDate date;
    QTime time;
    qint64 instantMs = 0;
    int clockChange = 0; // how a change of the clock concerns it, in the engine's terms

    friend bool operator==(const KnownStart&, const KnownStart&) = default;
};

// Run-time state of a row's policies (store/TaskPolicies.h); never saved. Instants are ms since
// the epoch, 0 for none.
struct PolicyRuntime {
    qint64 missedStartMs = 0;  // a start missed while the program was not running, to run once for
    qint64 retryAtMs = 0;      // when the next attempt of a failed run is due
    int attempt = 0;           // the attempt of the run in progress or last ended; 0: no series
    int retryOfAttempt = 0;    // the attempt the pending retry will be
    qint64 queuedDueMs = 0;    // a start that met the run in progress, to run once that run ends
    bool queuedReady = false;  // the run it waited for has ended
    qint64 launchDueMs = 0;    // the due instant of the launch the policies are making
    qint64 delayedStartMs = 0; // the start whose random delay was chosen
    qint64 randomDelayMs = 0;
    bool conditionWait = false;     // "Waiting" for AC power or the network
    bool conditionLogged = false;   // its waiting line was written
    bool settleAfterLaunch = false; // a start missed in a sleep: the start moves past now after its run
    qint64 waitSinceMs = 0;         // when that wait began
    bool policyWait = false;        // "Waiting" for a retry, a condition or a queued start
};

// Run-time state of a row; never saved.
struct TaskRuntime {
    pid_t processId = 0;
    QString remoteStartReply;
    // The address of the machine that sent remoteStartReply: keys are unique per machine only.
    QString remoteMachine;
    QString startedAt;
    bool runNowRequested = false;
    bool waitLogged = false;
    bool manualRun = false; // the run in progress was asked for outside the schedule (Run Task)
    // The row was launched while its rule gave no later start; the next time it comes due it is
    // made inactive instead of running again (the scheduler tick).
    bool ranWithoutNextStart = false;
    // The run history's key of the row's remote run in progress (0: none).
    quint64 runId = 0;
    KnownStart knownStart; // no date: none known
    PolicyRuntime policy;
};

struct TaskTable {
    std::array<TaskRow, kMaxTasks + 1> rows;
    std::array<TaskRuntime, kMaxTasks + 1> runtime;
    int taskCount = 0;
    bool clock24 = false;
    QString smtpServer;

    QString& at(int row, int field) { return rows[static_cast<size_t>(row)][static_cast<size_t>(field)]; }
    const QString& at(int row, int field) const { return rows[static_cast<size_t>(row)][static_cast<size_t>(field)]; }
    TaskRuntime& state(int row) { return runtime[static_cast<size_t>(row)]; }

    // Every field and every run-time state emptied; the counters back to their start.
    void clear();
};

// The one process-wide table.
TaskTable& taskTable();

// Whether a task text is the reminder marker "** Automated Reminder **". The one reading for every
// layer: blanks at either end and letter case do not matter (the launcher compares without regard
// to case; the editor shows such a row as a reminder, so every other reader agrees with both).
bool isReminderTask(const QString& task);
// Whether the row is a reminder: isReminderTask of its task field.
bool isReminder(const TaskRow& row);

// Whether a status is one of the run-time states ("Waiting", "Starting", "Running") that exist only
// while the program runs and are saved as "Active".
bool isInProgress(const QString& status);

} // namespace skedo
