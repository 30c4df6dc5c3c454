// The whole skedo program, offscreen, a data folder each: one scheduler per folder, the signals
// of a second start, and the ways -stop ends a running copy.
#include "TestFolder.h"

#include "lifecycle/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace skedo::test;

namespace {

QString skedoProgram()
{
    return qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/skedo");
}

// A data folder with a task file, and copies of skedo started on it.
class Desk {
public:
    Desk()
    {
        QFile dat(data_.filePath(QStringLiteral("sktab.dat")));
        dat.open(QIODevice::WriteOnly);
        dat.write(defaultSettingsLine());
    }
    ~Desk()
    {
        for (auto& copy : copies_) {
            if (copy->state() != QProcess::NotRunning) {
                copy->kill();
                copy->waitForFinished(5000);
            }
        }
    }

    QProcess& start(const QStringList& arguments)
    {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), data_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        copy->setProcessEnvironment(env);
        copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy->start(skedoProgram(), arguments);
        copy->waitForStarted(10000);
        copies_.push_back(std::move(copy));
        return *copies_.back();
    }
    // Starts a copy and waits for it to end by itself.
    int run(const QStringList& arguments, int limit = 15000)
    {
        QProcess& copy = start(arguments);
        if (!copy.waitForFinished(limit))
            return -1;
        return copy.exitStatus() == QProcess::NormalExit ? copy.exitCode() : -2;
    }
    // Waits until the running copy is the scheduler (its start-up line is in the log).
    bool waitUntilRunning(const QString& line = QStringLiteral(" - Skedo was started by user.\r\n"))
    {
        return QTest::qWaitFor([&] { return log().contains(line); }, 15000);
    }

    bool exists(const QString& name) const { return QFile::exists(data_.filePath(name)); }
    QByteArray read(const QString& name) const
    {
        QFile f(data_.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& content) const
    {
        QFile f(data_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
    }
    QString log() const { return QString::fromUtf8(read(QStringLiteral("sktab.log"))); }

private:
    QTemporaryDir data_;
    QTemporaryDir config_;
    std::vector<std::unique_ptr<QProcess>> copies_;
};

bool stillRunning(QProcess& copy, int forMs)
{
    return !copy.waitForFinished(forMs) && copy.state() == QProcess::Running;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFile::exists(skedoProgram()), "SKEDO_BIN_DIR must name the build's bin folder"); }

    void secondStartSignalsTheFirst_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("quietly");
        QTest::newRow("plain start") << QStringList{} << false;
        QTest::newRow("logon start -m") << QStringList{"-m"} << true;
        QTest::newRow("-M is not -m") << QStringList{"-M"} << false;
    }
    void secondStartSignalsTheFirst()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, quietly);
        Desk desk;
        QProcess& first = desk.start({});
        QVERIFY(desk.waitUntilRunning());
        // Held still, so that the markers of the second copy stay until they are looked at.
        ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);
        QElapsedTimer second;
        second.start();
        QCOMPARE(desk.run(arguments), 0);
        QVERIFY2(second.elapsed() < 10000, "the second copy ends at once");
        QCOMPARE(desk.read(QStringLiteral("pi.dat")), QByteArray("running\r\n"));
        QCOMPARE(desk.exists(QStringLiteral("rm.dat")), quietly);
        ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
        // The first copy serves the markers on its next tick and goes on running.
        QTRY_VERIFY_WITH_TIMEOUT(!desk.exists(QStringLiteral("pi.dat")), 30000);
        QVERIFY(!desk.exists(QStringLiteral("rm.dat")));
        QVERIFY(stillRunning(first, 500));
        QCOMPARE(desk.log().count(QStringLiteral("Skedo was started by user.")), 1);
    }

    void stopEndsTheRunningCopy()
    {
        Desk desk;
        QProcess& first = desk.start({});
        QVERIFY(desk.waitUntilRunning());
        QElapsedTimer stopping;
        stopping.start();
        QCOMPARE(desk.run({QStringLiteral(" -Stop")}), 0);
        QVERIFY(first.waitForFinished(10000));
        qInfo("the running copy ended %lld ms after -stop was started", stopping.elapsed());
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(!desk.exists(QStringLiteral("stp.dat")));
        QVERIFY(!desk.exists(QStringLiteral("skedo.lock")));
        QVERIFY(desk.log().contains(QStringLiteral(" - User stopped Skedo with the -stop command line argument.\r\n")));
        QVERIFY(!desk.log().contains(QStringLiteral("User terminated Skedo!")));
    }

    void stopWithNothingRunningLeavesNoMarker()
    {
        Desk desk;
        QCOMPARE(desk.run({QStringLiteral("-stop")}), 0);
        QVERIFY(!desk.exists(QStringLiteral("stp.dat")));
        QVERIFY(desk.log().contains(QStringLiteral(" - User stopped Skedo with the -stop command line argument.\r\n")));
        // The next start therefore runs as the scheduler.
        QProcess& next = desk.start({QStringLiteral("-m")});
        QVERIFY(stillRunning(next, 3500));
        QVERIFY(!desk.log().contains(QStringLiteral("Skedo was started by user.")));
    }

    void markerLeftByACrashIsServedAtTheNextStart()
    {
        Desk desk;
        desk.write(QStringLiteral("stp.dat"), "stop\r\n");
        QElapsedTimer started;
        started.start();
        QCOMPARE(desk.run({}, 10000), 0);
        qInfo("a start with a waiting stp.dat ended after %lld ms", started.elapsed());
        QVERIFY(!desk.exists(QStringLiteral("stp.dat")));
        QVERIFY(!desk.log().contains(QStringLiteral("User terminated Skedo!")));
    }

    void ordinaryStartWithCapitalM()
    {
        Desk desk;
        QProcess& copy = desk.start({QStringLiteral("-M")});
        QVERIFY(desk.waitUntilRunning());
        QVERIFY(stillRunning(copy, 1000));
        ::kill(static_cast<pid_t>(copy.processId()), SIGTERM);
        QVERIFY(copy.waitForFinished(10000));
        QCOMPARE(copy.exitCode(), 0);
        QVERIFY(!desk.log().contains(QStringLiteral("User terminated Skedo!")));
    }

    void twoCopiesAtOnceLeaveOneScheduler()
    {
        constexpr int kRounds = 30;
        for (int round = 0; round < kRounds; ++round) {
            Desk desk;
            QProcess& a = desk.start({});
            QProcess& b = desk.start({});
            // One of the two ends by itself; the other stays the scheduler.
            QVERIFY(QTest::qWaitFor(
                [&] { return a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning; }, 15000));
            QProcess& ended = a.state() == QProcess::NotRunning ? a : b;
            QProcess& survivor = &ended == &a ? b : a;
            QVERIFY2(stillRunning(survivor, 300), qPrintable(QStringLiteral("round %1").arg(round)));
            QCOMPARE(ended.exitCode(), 0);
            QVERIFY(desk.waitUntilRunning());
            QCOMPARE(desk.log().count(QStringLiteral("Skedo was started by user.")), 1);
            ::kill(static_cast<pid_t>(survivor.processId()), SIGTERM);
            QVERIFY(survivor.waitForFinished(10000));
        }
    }

    // A lock file whose holder cannot be read (a power cut before its write reached the disk, or
    // damage) and that no live copy holds is stale: the next start becomes the scheduler.
    void unreadableLockWithoutAHolderIsStale_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("damaged") << QByteArray("\x01\x02 not a lock\n");
    }
    void unreadableLockWithoutAHolderIsStale()
    {
        QFETCH(QByteArray, content);
        Desk desk;
        desk.write(QStringLiteral("skedo.lock"), content);
        QProcess& copy = desk.start({});
        QVERIFY(desk.waitUntilRunning());
        QVERIFY(stillRunning(copy, 300));
        QVERIFY(!desk.exists(QStringLiteral("pi.dat")));
        ::kill(static_cast<pid_t>(copy.processId()), SIGTERM);
        QVERIFY(copy.waitForFinished(10000));
    }

    // The same unreadable lock while a live copy holds it (its content lost, its lock kept): the
    // start signals that copy and ends, as with any running copy.
    void unreadableLockOfALiveHolderIsKept()
    {
        QTemporaryDir data;
        qputenv("SKEDO_DIR", QFile::encodeName(data.path()));
        const QString path = data.filePath(QStringLiteral("skedo.lock"));
        QLockFile holder(path);
        QVERIFY(holder.tryLock(0));
        QVERIFY(QFile::resize(path, 0));
        skedo::resetInstanceLock();
        QVERIFY(skedo::anotherCopyRunning());
        skedo::resetInstanceLock();
        holder.unlock();
        QFile(path).open(QIODevice::WriteOnly); // empty again, and nobody holds it
        QVERIFY(!skedo::anotherCopyRunning());
        skedo::resetInstanceLock();
        qunsetenv("SKEDO_DIR");
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "test_singleinstance.moc"
