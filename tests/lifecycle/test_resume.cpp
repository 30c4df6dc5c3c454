// The whole skedo program after a sleep: on a private system bus a stand-in logind
// (python3-dbusmock's template) says PrepareForSleep(false) after the faked clock has moved past a
// task's start, and the task starts at once.
#include "ArmedDeadline.h"
#include "FastClockRun.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kPython = QStringLiteral("/usr/bin/python3");

bool dbusmockInstalled()
{
    return QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) == 0;
}

} // namespace

class ResumeTest : public QObject {
    Q_OBJECT

    QTemporaryDir busFolder;
    QProcess bus;
    QProcess logind;
    QString address;

    void stopProcess(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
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

        // A bus of its own, standing in for the system bus.
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                   QStringLiteral("--address=unix:path=") + busFolder.filePath(QStringLiteral("system_bus_socket"))});
        QVERIFY(bus.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 10000);
        address = QString::fromUtf8(bus.readLine()).trimmed();
        QVERIFY(!address.isEmpty());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        logind.setProcessEnvironment(env);
        logind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        logind.start(kPython, {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                               QStringLiteral("--template"), QStringLiteral("logind")});
        QVERIFY(logind.waitForStarted(10000));
        QDBusConnection test = QDBusConnection::connectToBus(address, QStringLiteral("test"));
        QVERIFY(test.isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(test.interface()->isServiceRegistered(kLogind).value(), 20000);
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("test"));
        stopProcess(logind);
        stopProcess(bus);
    }

    // The clock moves two hours while the machine "sleeps"; the kernel's deadline does not know the
    // faked clock, so only logind's word can start the task: it does within a second, and not
    // before the word comes.
    void aStartPassedInASleepRunsAtTheResume()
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

        // Due in two hours of the real clock: the fake clock gets there only by the jump.
        const QDateTime real = QDateTime::currentDateTimeUtc();
        const QDateTime start =
            QDateTime(real.date(), QTime(real.time().hour(), real.time().minute()), Qt::UTC).addSecs(7200);
        const QString started = data.filePath(QStringLiteral("started"));
        const QString job = data.filePath(QStringLiteral("job.sh"));
        {
            QFile script(job);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\n: > \"" + QFile::encodeName(started) + "\"\n");
        }
        QFile::setPermissions(job, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            QFile dat(data.filePath(QStringLiteral("sktab.dat")));
            QVERIFY(dat.open(QIODevice::WriteOnly));
            dat.write(defaultSettingsLine() + taskLine(programTaskFields(1, job, start, QStringLiteral("Hourly 1"))));
        }

        QProcess skedo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        env.insert(QStringLiteral("LD_PRELOAD"), fakeTimeLibrary());
        env.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), offsetFile);
        env.insert(QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1"));
        env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        skedo.setProcessEnvironment(env);
        skedo.setProcessChannelMode(QProcess::ForwardedChannels);
        skedo.start(skedoProgram(), {});
        QVERIFY(skedo.waitForStarted(10000));
        const auto log = [&] {
            QFile f(data.filePath(QStringLiteral("sktab.log")));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        // Started up, and so listening (the match is set before start-up begins), and the first
        // tick has armed the kernel's deadline for the start, two hours of the real clock ahead.
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("- Skedo was started by user.")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(armedForFarStart(skedo.processId(), start), 20000);

        setOffset(start.toSecsSinceEpoch() + 5 - QDateTime::currentSecsSinceEpoch());
        QTest::qWait(1500);
        QVERIFY2(!QFile::exists(started), "the task started before anything told the program of the jump");

        QDBusConnection test = QDBusConnection::connectToBus(address, QStringLiteral("test"));
        QDBusMessage emitSignal = QDBusMessage::createMethodCall(
            kLogind, kLogindPath, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        emitSignal << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
                   << QStringLiteral("b")
                   << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(false))});
        QElapsedTimer sinceResume;
        const QDBusMessage reply = test.call(emitSignal);
        sinceResume.start();
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 10000);
        const qint64 took = sinceResume.elapsed();
        QVERIFY2(took < 1000, qPrintable(QStringLiteral("the task started %1 ms after the resume").arg(took)));
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("- Completed task ")), 10000);

        ::kill(static_cast<pid_t>(skedo.processId()), SIGTERM);
        QVERIFY(skedo.waitForFinished(15000));
        QCOMPARE(skedo.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(ResumeTest)
#include "test_resume.moc"
