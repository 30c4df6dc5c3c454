// A copy of the program started while a terminal command holds the data folder's lock: it waits
// for the command to end and then becomes the scheduler, with the command's change in its table;
// a running copy's lock still ends a start at once, and a crashed command's lock is taken over.
#include "CommandRun.h"

#include "lifecycle/SingleInstance.h"
#include "store/TaskFileFormat.h"

#include <QDBusMessage>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

using namespace commandrun;
using namespace skedo;

namespace {

// Whether some process holds an flock on the file (a shared lock is refused only then).
bool flockedByAnyone(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Whether the process has the file open: a start looking at the command mark has it open for as
// long as it waits.
bool hasOpen(qint64 pid, const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == target)
            return true;
    return false;
}

} // namespace

class StartBesideCommandTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> data_;
    QTemporaryDir config_;
    PrivateBus bus_;
    std::vector<std::unique_ptr<QProcess>> copies_;

    QString file(const char* name) const { return data_->filePath(QLatin1String(name)); }
    QString holdFile() const { return config_.filePath(QStringLiteral("hold")); }

    QProcessEnvironment env() const { return environment(data_->path(), config_.path(), bus_.address()); }
    // A command that, once it holds the lock, holds it until the hold file is removed.
    QProcessEnvironment holdingEnv() const
    {
        QProcessEnvironment held = env();
        held.insert(QStringLiteral("SKEDO_TEST_HOLD_LOCK_WHILE"), holdFile());
        return held;
    }
    QStringList addArguments(const QString& description) const
    {
        return {QStringLiteral("add"),    QStringLiteral("--program"),     QStringLiteral("/bin/true"),
                QStringLiteral("--rule"), QStringLiteral("weekdays"),      QStringLiteral("--start"),
                tomorrowAt("10:30"),      QStringLiteral("--description"), description};
    }

    // The program as a start would run it (a login's autostart): headless, no arguments.
    QProcess& startCopy()
    {
        auto copy = std::make_unique<QProcess>();
        copy->setProcessEnvironment(env());
        copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy->start(skedoProgram(), {});
        copy->waitForStarted(30000);
        copies_.push_back(std::move(copy));
        return *copies_.back();
    }
    bool isScheduler(QProcess& copy)
    {
        return QTest::qWaitFor(
            [&] {
                return copy.state() == QProcess::Running &&
                       bus_.connection().interface()->isServiceRegistered(QStringLiteral("org.skedo.Skedo")).value();
            },
            120000);
    }
    // A command started with the hold, once it holds both the lock and its mark.
    std::unique_ptr<QProcess> holdingCommand(const QString& description)
    {
        QFile(holdFile()).open(QIODevice::WriteOnly);
        std::unique_ptr<QProcess> command = startCommand(holdingEnv(), addArguments(description));
        if (!QTest::qWaitFor(
                [&] { return QFile::exists(file("skedo.lock")) && flockedByAnyone(file("skedo-command.lock")); },
                60000))
            return nullptr;
        return command;
    }
    QString taskDescription(int n)
    {
        QDBusMessage m =
            QDBusMessage::createMethodCall(QStringLiteral("org.skedo.Skedo"), QStringLiteral("/org/skedo/Skedo"),
                                           QStringLiteral("org.skedo.Skedo1"), QStringLiteral("GetTask"));
        m.setArguments({n});
        const QDBusMessage reply = bus_.connection().call(m, QDBus::Block, 30000);
        return qdbus_cast<QVariantMap>(reply.arguments().value(0)).value(QStringLiteral("description")).toString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(bus_.start()); }
    void init() { data_ = std::make_unique<QTemporaryDir>(); }
    // Each test's scheduler gives the bus name up before the next one starts.
    void cleanup()
    {
        QFile::remove(holdFile());
        for (auto& copy : copies_) {
            copy->terminate();
            if (!copy->waitForFinished(30000)) {
                copy->kill();
                copy->waitForFinished();
            }
        }
        copies_.clear();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !bus_.connection().interface()->isServiceRegistered(QStringLiteral("org.skedo.Skedo")).value();
            },
            30000));
    }

    void aStartWaitsForTheCommandAndThenSchedules()
    {
        std::unique_ptr<QProcess> command = holdingCommand(QStringLiteral("added beside a start"));
        QVERIFY(command);
        QProcess& copy = startCopy();
        // The start has found the lock held and is waiting on the command's mark.
        QVERIFY(QTest::qWaitFor(
            [&] { return copy.state() != QProcess::Running || hasOpen(copy.processId(), file("skedo-command.lock")); },
            60000));
        QVERIFY2(copy.state() == QProcess::Running, "the start took the command for a running copy and ended");
        QVERIFY(QFile::remove(holdFile()));

        const Run r = finish(*command);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("1\n"));
        QVERIFY(isScheduler(copy));
        QVERIFY(!QFile::exists(file("pi.dat")));
        QVERIFY(readAll(file("skedo.lock")).startsWith(QByteArray::number(copy.processId()) + '\n'));
        const std::optional<TaskFileRows> rows = parseTaskFile(readAll(file("sktab.dat")));
        QVERIFY(rows && rows->size() == 2);
        QCOMPARE((*rows)[1][Field::description], QStringLiteral("added beside a start"));
        QCOMPARE(taskDescription(1), QStringLiteral("added beside a start"));
    }

    // A command that holds the lock past the wait: the start ends as beside a running copy, after
    // the wait and no later, and the command's change still lands.
    void aHoldPastTheWaitEndsTheStart()
    {
        std::unique_ptr<QProcess> command = holdingCommand(QStringLiteral("held long"));
        QVERIFY(command);
        QElapsedTimer waited;
        waited.start();
        QProcess& copy = startCopy();
        QVERIFY(copy.waitForFinished(120000));
        QVERIFY(waited.elapsed() >= std::chrono::milliseconds(kCommandHoldWait).count());
        QCOMPARE(copy.exitCode(), 0);
        QCOMPARE(readAll(file("pi.dat")), QByteArray("running\r\n"));
        QVERIFY(QFile::remove(holdFile()));
        QCOMPARE(finish(*command).exitCode, 0);
        QVERIFY(readAll(file("sktab.dat")).contains("held long"));
    }

    void aRunningCopysLockEndsAStartAtOnce()
    {
        // What a start that ends at once costs here: -stop with nothing running takes the lock
        // and ends, as a second start does once it has found the lock held.
        QElapsedTimer reference;
        reference.start();
        QCOMPARE(finish(*startCommand(env(), {QStringLiteral("-stop")})).exitCode, 0);
        const qint64 plainStart = reference.elapsed();

        QProcess& first = startCopy();
        QVERIFY(isScheduler(first));
        // Held still, so that the second start's marker stays until it is looked at.
        ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);
        QElapsedTimer second;
        second.start();
        QProcess& copy = startCopy();
        QVERIFY(copy.waitForFinished(120000));
        const qint64 secondStart = second.elapsed();
        ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
        qInfo("a start with nothing running ended after %lld ms, a start beside a running copy after %lld ms",
              plainStart, secondStart);
        QCOMPARE(copy.exitCode(), 0);
        QCOMPARE(readAll(file("pi.dat")), QByteArray("running\r\n"));
        // A start that waited out a command's hold would have taken the whole wait on top.
        QVERIFY(secondStart < plainStart + std::chrono::milliseconds(kCommandHoldWait).count());
        QCOMPARE(first.state(), QProcess::Running);
    }

    void aCrashedCommandsLockIsTakenOver()
    {
        std::unique_ptr<QProcess> command = holdingCommand(QStringLiteral("never written"));
        QVERIFY(command);
        command->kill();
        QVERIFY(command->waitForFinished(30000));
        QVERIFY(QFile::exists(file("skedo.lock")));

        QProcess& copy = startCopy();
        QVERIFY(isScheduler(copy));
        QVERIFY(!QFile::exists(file("pi.dat")));
        QVERIFY(readAll(file("skedo.lock")).startsWith(QByteArray::number(copy.processId()) + '\n'));
        QVERIFY(!readAll(file("sktab.dat")).contains("never written"));
    }
};

QTEST_GUILESS_MAIN(StartBesideCommandTest)
#include "test_startbesidecommand.moc"
