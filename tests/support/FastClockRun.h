// The whole skedo program on a fast clock (libfaketime preloaded) with its own data folder and tasks.
#pragma once

#include "TestFolder.h"

#include "core/DateText.h"
#include "store/TaskTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace skedo::test {

// The preloadable libfaketime of this system, or empty when the package is not installed.
inline QString fakeTimeLibrary()
{
    const QStringList found = QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs);
    for (const QString& arch : found) {
        const QString path = QStringLiteral("/usr/lib/") + arch + QStringLiteral("/faketime/libfaketime.so.1");
        if (QFile::exists(path))
            return path;
    }
    return QFile::exists(QStringLiteral("/usr/lib/faketime/libfaketime.so.1"))
               ? QStringLiteral("/usr/lib/faketime/libfaketime.so.1")
               : QString();
}

// The skedo program of the build.
inline QString skedoProgram()
{
    QString folder = qEnvironmentVariable("SKEDO_BIN_DIR");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return folder + QStringLiteral("/skedo");
}

// A task row of the task file: start at the given moment, every option off, normal priority.
inline QStringList programTaskFields(int number, const QString& task, const QDateTime& start, const QString& frequency)
{
    QStringList fields(kFieldCount);
    fields[Field::number] = QString::number(number);
    fields[Field::task] = task;
    fields[Field::startDate] = datetext::shortDate(start.date());
    fields[Field::startTime] = datetext::longTime(start.time());
    fields[Field::status] = QStringLiteral("Active");
    fields[Field::frequency] = frequency;
    for (int f :
         {Field::fileCheck, Field::argsCheck, Field::emailOnLaunch, Field::skipHolidays, Field::emailOnComplete})
        fields[f] = QStringLiteral("0");
    fields[Field::priority] = QStringLiteral("n");
    return fields;
}

// One run of skedo on a clock that starts at `start` and goes `speed` times as fast as the real one.
// The clock of the program and of every task it starts is faked; the test's own clock is not.
class FastClockRun {
public:
    QString folder() const { return data_.path(); }
    QString file(const QString& name) const { return data_.filePath(name); }

    void writeTasks(const QList<QStringList>& rows)
    {
        QByteArray content = defaultSettingsLine();
        for (const QStringList& row : rows)
            content += taskLine(row);
        write(QStringLiteral("sktab.dat"), content);
    }

    void write(const QString& name, const QByteArray& content) const
    {
        QFile f(file(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
    }

    QByteArray read(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool start(const QDateTime& fakeStart, int speed)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), data_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), fakeTimeLibrary());
        if (zone_.isEmpty()) {
            env.insert(QStringLiteral("FAKETIME"), QStringLiteral("@") +
                                                       fakeStart.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                                                       QStringLiteral(" x") + QString::number(speed));
        } else {
            // In a zone of its own the start is given as an instant: a local text would be read in
            // that zone, and in an hour its clock repeats it could stand for either occurrence.
            env.insert(QStringLiteral("TZ"), zone_);
            env.insert(QStringLiteral("FAKETIME_FMT"), QStringLiteral("%s"));
            env.insert(QStringLiteral("FAKETIME"), QStringLiteral("@") + QString::number(fakeStart.toSecsSinceEpoch()) +
                                                       QStringLiteral(" x") + QString::number(speed));
        }
        env.insert(QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(skedoProgram(), {});
        return process_.waitForStarted(10000);
    }

    // Starts the program so that `due` comes on the fast clock kStartMarginMs of real time later. A start-up
    // that ends after a start has passed moves that start on without running it, so on a loaded machine a
    // shorter margin leaves the first occurrences, or a whole day of them, unrun.
    static constexpr int kStartMarginMs = 5000;
    bool startAhead(const QDateTime& due, int speed)
    {
        return start(due.addMSecs(-qint64(kStartMarginMs) * speed), speed);
    }

    // The program's time zone (TZ) from the next start on; empty: the test's own.
    void setTimeZone(const QString& zone) { zone_ = zone; }

    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() == QProcess::Running; }

    // SIGTERM and the wait for a clean end: true when it ended by itself with exit code 0.
    bool stop(int timeoutMs = 15000)
    {
        if (process_.state() == QProcess::NotRunning)
            return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        if (process_.waitForFinished(timeoutMs))
            return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        process_.kill();
        process_.waitForFinished(5000);
        return false;
    }

    ~FastClockRun()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // The activity log's lines that contain the text.
    int logCount(const QString& text) const
    {
        return static_cast<int>(QString::fromUtf8(read(QStringLiteral("sktab.log"))).count(text));
    }

private:
    QTemporaryDir data_;
    QTemporaryDir config_;
    QProcess process_;
    QString zone_;
};

} // namespace skedo::test
