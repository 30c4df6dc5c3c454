// The whole skedo program with task policies, on a fast clock (libfaketime): a missed start run once
// across a shutdown, a retry series with doubling and its reset, the three overlap choices against a
// task that outlives its interval, and the waits for AC power and the network against stand-ins of
// the real services (python3-dbusmock's upower and networkmanager templates) on a private system bus.
#include "ArmedDeadline.h"
#include "FastClockRun.h"

#include "engine/RunRecord.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

namespace {

constexpr int kSpeed = 20; // a fake minute in three real seconds
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kUpower = QStringLiteral("org.freedesktop.UPower");
const QString kNetwork = QStringLiteral("org.freedesktop.NetworkManager");

bool dbusmockInstalled()
{
    return QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) == 0;
}

QList<RunRecord> recordsOf(const FastClockRun& run, int task)
{
    QList<RunRecord> records;
    for (const QByteArray& line : run.read(QStringLiteral("runs.log")).split('\n'))
        if (const std::optional<RunRecord> r = decodeRunRecord(line); r && r->task == task)
            records.append(*r);
    return records;
}

QString describe(const QList<RunRecord>& records)
{
    QStringList parts;
    for (const RunRecord& r : records)
        parts << QStringLiteral("[due %1 start %2 end %3 %4 exit %5 attempt %6]")
                     .arg(r.due.toString(Qt::ISODate), r.start.toString(Qt::ISODate), r.end.toString(Qt::ISODate),
                          outcomeWord(r.outcome))
                     .arg(r.exitCode)
                     .arg(r.attempt);
    return parts.join(u' ');
}

// A shell script in the run's folder.
QString script(const FastClockRun& run, const QString& name, const QByteArray& body)
{
    const QString path = run.file(name);
    run.write(name, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList withPolicies(QStringList fields, const QString& policies)
{
    fields[Field::reserved14] = policies;
    return fields;
}

// A whole minute a little ahead of the real clock, in the test's own zone.
QDateTime nextMinute(int minutesAhead)
{
    const QDateTime real = QDateTime::currentDateTime();
    return QDateTime(real.date(), QTime(real.time().hour(), real.time().minute())).addSecs(60 * minutesAhead);
}

} // namespace

class PoliciesProgramTest : public QObject {
    Q_OBJECT

    QTemporaryDir busFolder;
    QProcess bus;
    QProcess upower;
    QProcess network;
    QProcess logind;
    QString address;

    static void stopProcess(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

    bool startMock(QProcess& mock, const QString& templateName, const QString& service)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        mock.setProcessEnvironment(env);
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start(kPython, {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                             QStringLiteral("--template"), templateName});
        if (!mock.waitForStarted(10000))
            return false;
        QDBusConnection test = QDBusConnection::connectToBus(address, QStringLiteral("test"));
        QElapsedTimer waited;
        waited.start();
        while (!test.interface()->isServiceRegistered(service).value()) {
            if (waited.elapsed() > 20000)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    // Sets a property of a stand-in service as the real one changes it: the value and its
    // PropertiesChanged signal.
    void setProperty(const QString& service, const QString& path, const QString& name, const QVariant& value)
    {
        QDBusConnection test = QDBusConnection::connectToBus(address, QStringLiteral("test"));
        QDBusMessage set = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        set << service << name << QVariant::fromValue(QDBusVariant(value));
        const QDBusMessage reply = test.call(set);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }

    void setOnBattery(bool on)
    {
        setProperty(kUpower, QStringLiteral("/org/freedesktop/UPower"), QStringLiteral("OnBattery"), on);
    }

    void setConnectivity(uint connectivity)
    {
        setProperty(kNetwork, QStringLiteral("/org/freedesktop/NetworkManager"), QStringLiteral("Connectivity"),
                    QVariant::fromValue(connectivity));
    }

private Q_SLOTS:
    void initTestCase()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        QVERIFY2(QFile::exists(skedoProgram()), "SKEDO_BIN_DIR must name the build's bin folder");
        if (fakeTimeLibrary().isEmpty())
            QSKIP("libfaketime is not installed (package faketime, scripts/install-deps.sh)");
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() || !dbusmockInstalled())
            QSKIP("dbus-daemon or python3-dbusmock is not installed (scripts/install-deps.sh)");
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                   QStringLiteral("--address=unix:path=") + busFolder.filePath(QStringLiteral("system_bus_socket"))});
        QVERIFY(bus.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 10000);
        address = QString::fromUtf8(bus.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
        // The program of every run below finds this bus as its system bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
        QVERIFY(startMock(upower, QStringLiteral("upower"), kUpower));
        QVERIFY(startMock(network, QStringLiteral("networkmanager"), kNetwork));
        QVERIFY(startMock(logind, QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1")));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("test"));
        stopProcess(logind);
        stopProcess(network);
        stopProcess(upower);
        stopProcess(bus);
    }

    // On battery and without the network, a task that waits for both stays "Waiting" with one line;
    // AC power alone does not start it, the network then does. A second task gives up after its
    // deadline and says so; a task without policies runs at its start all the while.
    void waitsForAcPowerAndTheNetwork()
    {
        setOnBattery(true);
        setConnectivity(1); // none
        FastClockRun run;
        const QDateTime start = nextMinute(2);
        const QString both = script(run, QStringLiteral("both.sh"), "echo ran >> \"$0.count\"\n");
        const QString late = script(run, QStringLiteral("late.sh"), "echo ran >> \"$0.count\"\n");
        const QString plain = script(run, QStringLiteral("plain.sh"), "echo ran >> \"$0.count\"\n");
        const QString daily = QStringLiteral("Daily mon tue wed thu fri sat sun");
        run.writeTasks(
            {withPolicies(programTaskFields(1, both, start, daily), QStringLiteral("wait-ac=on wait-network=on")),
             withPolicies(programTaskFields(2, late, start, daily), QStringLiteral("wait-network=on wait-deadline=2")),
             programTaskFields(3, plain, start, daily)});
        QVERIFY(run.startAhead(start, kSpeed));

        QTRY_VERIFY_WITH_TIMEOUT(run.logCount(QStringLiteral("- Completed task 3 ")) == 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(
            run.logCount(QStringLiteral("- Waiting for AC power and the network for task number 1 (")) == 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(run.logCount(QStringLiteral("- Waiting for the network for task number 2 (")) == 1,
                                 10000);
        QVERIFY(!QFile::exists(both + QStringLiteral(".count")));

        setOnBattery(false);
        // The deadline of task 2 (two fake minutes, six real seconds) passes meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(
            run.logCount(QStringLiteral(" was skipped after waiting 2 minutes for the network.")) == 1, 30000);
        QVERIFY2(!QFile::exists(both + QStringLiteral(".count")), "AC power alone started a task that waits for both");
        QCOMPARE(run.logCount(QStringLiteral("- Waiting for AC power and the network for task number 1 (")), 1);

        setConnectivity(4); // full
        QTRY_VERIFY_WITH_TIMEOUT(run.logCount(QStringLiteral("- Completed task 1 ")) == 1, 10000);
        QVERIFY(!QFile::exists(late + QStringLiteral(".count")));
        QVERIFY(run.stop());
        // Its record is due when the wait began, as a file wait's is.
        const QList<RunRecord> waited = recordsOf(run, 1);
        QCOMPARE(waited.size(), 1);
        QVERIFY2(waited[0].due >= start && waited[0].start > waited[0].due, qPrintable(describe(waited)));
    }

    // Without the services on the bus the conditions count as met, and the log says so once each.
    void withoutTheServicesTasksRun()
    {
        FastClockRun run;
        const QDateTime start = nextMinute(2);
        const QString job = script(run, QStringLiteral("job.sh"), "exit 0\n");
        run.writeTasks({withPolicies(programTaskFields(1, job, start, QStringLiteral("Minute 1")),
                                     QStringLiteral("wait-ac=on wait-network=on"))});
        const QByteArray kept = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(run.file(QStringLiteral("no-bus"))));
        const bool started = run.startAhead(start, kSpeed);
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", kept);
        QVERIFY(started);
        QTRY_VERIFY_WITH_TIMEOUT(run.logCount(QStringLiteral("- Completed task 1 ")) >= 2, 40000);
        QVERIFY(run.stop());
        QCOMPARE(run.logCount(QStringLiteral("- AC power cannot be checked: org.freedesktop.UPower is not on the "
                                             "system bus, so tasks that wait for AC power start without waiting.")),
                 1);
        QCOMPARE(run.logCount(QStringLiteral("- The network cannot be checked: org.freedesktop.NetworkManager is not "
                                             "on the system bus, so tasks that wait for the network start without "
                                             "waiting.")),
                 1);
        QCOMPARE(run.logCount(QStringLiteral("- Waiting for")), 0);
    }

    // A daily task whose starts passed while the program was shut down runs once at the next
    // start-up, due at the last start it missed, and its next start is ahead; the same task without
    // the policy is moved on unrun, as always.
    void aMissedStartRunsOnceAfterAShutdown()
    {
        FastClockRun run;
        const QDateTime start = nextMinute(2);
        const QString once = script(run, QStringLiteral("once.sh"), "echo ran >> \"$0.count\"\n");
        const QString plain = script(run, QStringLiteral("plain.sh"), "echo ran >> \"$0.count\"\n");
        const QString daily = QStringLiteral("Daily mon tue wed thu fri sat sun");
        run.writeTasks({withPolicies(programTaskFields(1, once, start, daily), QStringLiteral("missed=once")),
                        programTaskFields(2, plain, start, daily)});
        // Up an hour before the start, shut down before it comes.
        QVERIFY(run.start(start.addSecs(-3600), kSpeed));
        QTRY_VERIFY_WITH_TIMEOUT(run.logCount(QStringLiteral("- Skedo was started by user.")) == 1, 30000);
        QVERIFY(run.stop());
        // Up again three starts later, an hour after the last of them.
        const QDateTime lastMissed = start.addDays(2);
        QVERIFY(run.start(lastMissed.addSecs(3600), kSpeed));
        QTRY_VERIFY_WITH_TIMEOUT(run.logCount(QStringLiteral("- Completed task 1 ")) == 1, 30000);
        QVERIFY(run.stop());
        QCOMPARE(run.logCount(QStringLiteral("- Task 1 ") + once +
                              QStringLiteral(" ran once for the start missed at ") +
                              datetext::shortDate(lastMissed.date()) + QLatin1Char(' ') +
                              datetext::longTime(lastMissed.time()) + QLatin1Char('.')),
                 1);
        QCOMPARE(run.read(QStringLiteral("once.sh.count")), QByteArray("ran\n"));
        QVERIFY(!QFile::exists(plain + QStringLiteral(".count")));
        const QList<RunRecord> records = recordsOf(run, 1);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].due, lastMissed);
        // Both were moved on to the next day's start.
        const QString file = QString::fromUtf8(run.read(QStringLiteral("sktab.dat")));
        QCOMPARE(file.count(datetext::shortDate(lastMissed.date().addDays(1))), 2);
    }

    // The clock jumps over three daily starts while the machine "sleeps"; at logind's word of the
    // resume the task runs once, due at the last start it slept through, and its start moves on
    // past the present.
    void aStartMissedInASleepRunsOnce()
    {
        QTemporaryDir data;
        QTemporaryDir config;
        const QString offsetFile = data.filePath(QStringLiteral("faketime.rc"));
        const auto setOffset = [&](qint64 seconds) {
            QFile f(offsetFile);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("+") + QByteArray::number(seconds) + "\n");
        };
        setOffset(0);
        const QDateTime real = QDateTime::currentDateTimeUtc();
        const QDateTime start =
            QDateTime(real.date(), QTime(real.time().hour(), real.time().minute()), Qt::UTC).addSecs(7200);
        const QString job = data.filePath(QStringLiteral("job.sh"));
        {
            QFile f(job);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\necho ran >> \"$0.count\"\n");
        }
        QFile::setPermissions(job, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            QFile dat(data.filePath(QStringLiteral("sktab.dat")));
            QVERIFY(dat.open(QIODevice::WriteOnly));
            dat.write(defaultSettingsLine() +
                      taskLine(withPolicies(
                          programTaskFields(1, job, start, QStringLiteral("Daily mon tue wed thu fri sat sun")),
                          QStringLiteral("missed=once"))));
        }
        QProcess skedo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), fakeTimeLibrary());
        env.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), offsetFile);
        env.insert(QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1"));
        env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        skedo.setProcessEnvironment(env);
        skedo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        skedo.start(skedoProgram(), {});
        QVERIFY(skedo.waitForStarted(10000));
        const auto read = [&](const QString& name) {
            QFile f(data.filePath(name));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(armedForFarStart(skedo.processId(), start), 30000);

        const QDateTime lastMissed = start.addDays(2);
        setOffset(lastMissed.toSecsSinceEpoch() + 5 - QDateTime::currentSecsSinceEpoch());
        QDBusConnection test = QDBusConnection::connectToBus(address, QStringLiteral("test"));
        QDBusMessage emitSignal = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        emitSignal << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
                   << QStringLiteral("b")
                   << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(false))});
        const QDBusMessage reply = test.call(emitSignal);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));

        QTRY_VERIFY_WITH_TIMEOUT(read(QStringLiteral("sktab.log")).contains(QStringLiteral("- Completed task 1 ")),
                                 20000);
        // Moved on past the present: to the start after the last one missed.
        QTRY_VERIFY_WITH_TIMEOUT(
            read(QStringLiteral("sktab.dat")).contains(datetext::shortDate(lastMissed.date().addDays(1))), 20000);
        ::kill(static_cast<pid_t>(skedo.processId()), SIGTERM);
        QVERIFY(skedo.waitForFinished(15000));
        QCOMPARE(read(QStringLiteral("job.sh.count")), QStringLiteral("ran\n"));
        QCOMPARE(read(QStringLiteral("sktab.log"))
                     .count(QStringLiteral(" ran once for the start missed at ") +
                            datetext::shortDate(lastMissed.date()) + QLatin1Char(' ') +
                            datetext::longTime(lastMissed.time()) + QLatin1Char('.')),
                 1);
        std::optional<RunRecord> record;
        for (const QString& line : read(QStringLiteral("runs.log")).split(u'\n'))
            if (const std::optional<RunRecord> r = decodeRunRecord(line.toUtf8()))
                record = r;
        QVERIFY(record);
        QCOMPARE(record->due, lastMissed);
    }

    // A task that fails twice and then succeeds, then fails once and succeeds: the retries wait one
    // minute and then two (doubling), the count starts again after the success, and every attempt
    // is in runs.log with its number.
    void retriesDoubleAndReset()
    {
        FastClockRun run;
        const QDateTime start = nextMinute(2);
        // Attempts: fail, fail, success; then at the next start fail, success.
        const QString job = script(run, QStringLiteral("job.sh"),
                                   "n=$(cat \"$0.count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$0.count\"\n"
                                   "case $n in 1|2|4) exit 3;; esac\nexit 0\n");
        run.writeTasks({withPolicies(programTaskFields(1, job, start, QStringLiteral("Minute 10")),
                                     QStringLiteral("retry=3 retry-delay=1 retry-doubling=on"))});
        QVERIFY(run.startAhead(start, kSpeed));
        QTRY_VERIFY_WITH_TIMEOUT(recordsOf(run, 1).size() >= 5, 90000);
        QVERIFY(run.stop());
        const QList<RunRecord> r = recordsOf(run, 1).mid(0, 5);
        const QString seen = describe(r);
        const QList<int> attempts{r[0].attempt, r[1].attempt, r[2].attempt, r[3].attempt, r[4].attempt};
        QVERIFY2((attempts == QList<int>{1, 2, 3, 1, 2}), qPrintable(seen));
        const QList<int> codes{r[0].exitCode, r[1].exitCode, r[2].exitCode, r[3].exitCode, r[4].exitCode};
        QVERIFY2((codes == QList<int>{3, 3, 0, 3, 0}), qPrintable(seen));
        // The waits between an end and the next attempt: one minute, then two.
        const qint64 first = r[0].end.msecsTo(r[1].start);
        const qint64 second = r[1].end.msecsTo(r[2].start);
        QVERIFY2(first >= 60'000 && first < 120'000, qPrintable(seen));
        QVERIFY2(second >= 120'000, qPrintable(seen));
        QVERIFY2(r[3].due == start.addSecs(600), qPrintable(seen));
        QVERIFY2(r[3].end.msecsTo(r[4].start) < 120'000, qPrintable(seen)); // one minute again, not four
        QCOMPARE(run.logCount(QStringLiteral(" failed; it is tried again at ")), 3);
        QCOMPARE(run.logCount(QStringLiteral("(attempt 2 of 4).")), 2);
        QCOMPARE(run.logCount(QStringLiteral("(attempt 3 of 4).")), 1);
    }

    // Three tasks due every minute whose runs last until the test lets them end. Skip: no start
    // while it runs. Queue one: one run right after the long one, due at a start that came during
    // it. Stop and restart: the long run is stopped through the stop path and a new one starts.
    void overlapChoices()
    {
        FastClockRun run;
        const QDateTime start = nextMinute(2);
        const QByteArray body = "echo ran >> \"$0.count\"\nwhile [ ! -e \"$0.release\" ]; do sleep 0.1; done\n";
        const QString skip = script(run, QStringLiteral("skip.sh"), body);
        const QString queue = script(run, QStringLiteral("queue.sh"), body);
        const QString restart = script(run, QStringLiteral("restart.sh"), body);
        const QString minute = QStringLiteral("Minute 1");
        run.writeTasks(
            {programTaskFields(1, skip, start, minute),
             withPolicies(programTaskFields(2, queue, start, minute), QStringLiteral("overlap=queue-one")),
             withPolicies(programTaskFields(3, restart, start, minute), QStringLiteral("overlap=stop-and-restart"))});
        QVERIFY(run.startAhead(start, kSpeed));
        QTRY_VERIFY_WITH_TIMEOUT(
            run.logCount(QStringLiteral(" is still running; it runs again when this run ends.")) == 1, 40000);
        QTRY_VERIFY_WITH_TIMEOUT(run.logCount(QStringLiteral(" to start it again.")) >= 1, 20000);
        // Two more starts pass with the long runs going on.
        QTRY_VERIFY_WITH_TIMEOUT(run.logCount(QStringLiteral(" to start it again.")) >= 3, 30000);
        QCOMPARE(run.logCount(QStringLiteral(" is still running; it runs again when this run ends.")), 1);
        for (const QString& s : {skip, queue, restart})
            run.write(QFileInfo(s).fileName() + QStringLiteral(".release"), "");
        QTRY_VERIFY_WITH_TIMEOUT(recordsOf(run, 2).size() >= 2 && recordsOf(run, 1).size() >= 2, 30000);
        QVERIFY(run.stop());

        const QList<RunRecord> skipped = recordsOf(run, 1);
        const QList<RunRecord> queued = recordsOf(run, 2);
        const QList<RunRecord> restarted = recordsOf(run, 3);
        QVERIFY2(skipped[1].due > skipped[0].end, qPrintable(describe(skipped)));
        QVERIFY2(queued[1].due < queued[0].end && queued[1].due > queued[0].start, qPrintable(describe(queued)));
        QVERIFY2(queued[0].end.msecsTo(queued[1].start) < 60'000, qPrintable(describe(queued)));
        QVERIFY2(restarted.size() >= 3, qPrintable(describe(restarted)));
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(restarted[i].outcome == RunOutcome::StoppedForRestart, qPrintable(describe(restarted)));
            QVERIFY2(restarted[i + 1].due <= restarted[i].end, qPrintable(describe(restarted)));
        }
    }
};

QTEST_GUILESS_MAIN(PoliciesProgramTest)
#include "test_policies_program.moc"
