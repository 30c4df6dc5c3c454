// A save killed at any moment leaves a complete sktab.dat and a complete sktab.bak.
//
// The test program re-runs itself with --save-loop as a child that saves without end and says when
// each save ended; the test kills it (SIGKILL) at random moments within the time a save takes on
// this machine at this moment, and checks what each kill left behind.
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/DateText.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace skedo;
using namespace skedo::test;

namespace {

constexpr int kTasks = 120;

// Every task row of one save carries its version; a file mixing two saves shows two versions.
QString payload(qint64 version)
{
    return QStringLiteral("v%1 ").arg(version) + QString(900, QLatin1Char('x'));
}

// The version of every row of a file, or -1 when the file is invalid, incomplete or mixed.
qint64 versionOf(const QByteArray& content)
{
    const auto rows = parseTaskFile(content);
    if (!rows || rows->size() != size_t(kTasks + 1))
        return -1;
    const qint64 version = (*rows)[1][Field::reserved14].toLongLong();
    for (int r = 1; r <= kTasks; ++r) {
        const TaskRow& row = (*rows)[size_t(r)];
        if (row[Field::reserved14].toLongLong() != version || row[Field::description] != payload(version) ||
            row[Field::number] != QString::number(r))
            return -1;
    }
    return version;
}

// Reads the child's standard output until a line equal to `line` (false when the child ends first).
bool waitForLine(QProcess& child, const QByteArray& line)
{
    for (;;) {
        while (child.canReadLine())
            if (child.readLine().trimmed() == line)
                return true;
        if (!child.waitForReadyRead(30000))
            return false;
    }
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The child: continues from the version on disk and saves new versions until it is killed.
int saveLoop()
{
    datetext::setLocale(QLocale(QStringLiteral("en_US")));
    TaskTable& t = taskTable();
    t.rows[0] = *parseTaskFile(defaultSettingsLine())->begin();
    qint64 version = std::max<qint64>(0, versionOf(readFile(taskFilePath())));
    for (int r = 1; r <= kTasks; ++r) {
        t.at(r, Field::number) = QString::number(r);
        t.at(r, Field::task) = QStringLiteral("/usr/bin/job%1").arg(r);
        t.at(r, Field::startDate) = QStringLiteral("1/25/2004");
        t.at(r, Field::startTime) = QStringLiteral("02:30 AM");
        t.at(r, Field::status) = statustext::active;
    }
    t.taskCount = kTasks;
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        ++version;
        for (int r = 1; r <= kTasks; ++r) {
            t.at(r, Field::reserved14) = QString::number(version);
            t.at(r, Field::description) = payload(version);
        }
        if (!saveTaskFile())
            return 1;
        std::puts("saved");
        std::fflush(stdout);
    }
}

} // namespace

class CrashSafetyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateSettings(); }

    void killedSavesLeaveCompleteFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString dat = dir.filePath(QStringLiteral("sktab.dat"));
        const QString bak = dir.filePath(QStringLiteral("sktab.bak"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SKEDO_DIR"), dir.path());

        QRandomGenerator random(20261224);
        qint64 last = 0;
        int killsWithBackup = 0;
        for (int round = 0; round < 200; ++round) {
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-loop")});
            QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
            // A loaded machine makes every save slower: the child's second save shows how long
            // one takes now, and the kill lands within the next two.
            QVERIFY(waitForLine(child, "saved"));
            QElapsedTimer saving;
            saving.start();
            QVERIFY(waitForLine(child, "saved"));
            const qint64 saveUs = std::max<qint64>(1, saving.nsecsElapsed() / 1000);
            QThread::usleep(static_cast<unsigned long>(random.bounded(qint64(1), 2 * saveUs + 1)));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(30000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            QVERIFY(QFile::exists(dat)); // two saves ended before the kill
            const qint64 current = versionOf(readFile(dat));
            QVERIFY2(current > 0, qPrintable(QStringLiteral("sktab.dat incomplete after kill %1").arg(round)));
            QVERIFY(current >= last);
            last = current;
            if (QFile::exists(bak)) {
                ++killsWithBackup;
                const qint64 backup = versionOf(readFile(bak));
                QVERIFY2(backup > 0, qPrintable(QStringLiteral("sktab.bak incomplete after kill %1").arg(round)));
                // The backup is the file before the latest save, or that save had not yet begun.
                QVERIFY2(backup == current || backup == current - 1,
                         qPrintable(QStringLiteral("backup %1, file %2").arg(backup).arg(current)));
            }
        }
        QVERIFY2(last >= 10 && killsWithBackup > 0, "the child saved too rarely for the kills to mean much");
        qInfo("%lld saves in 200 runs", last);

        // The program itself loads what the last kill left, without a question.
        qputenv("SKEDO_DIR", QFile::encodeName(dir.path()));
        ScriptedPrompt prompt;
        QVERIFY(loadTaskFile());
        QCOMPARE(prompt.shown.size(), 0);
        QCOMPARE(taskTable().taskCount, kTasks);
        qunsetenv("SKEDO_DIR");
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--save-loop") == 0)
        return saveLoop();
    QCoreApplication app(argc, argv);
    CrashSafetyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_crashsafety.moc"
