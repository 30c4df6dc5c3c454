// Imported crontab lines run when cron would run them: the import under a fixed fake time, then the
// whole program on a fast clock, and runs.log's due instants compared with cron's times.
#include "CommandRun.h"
#include "FastClockRun.h"

#include "engine/RunRecord.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>

using namespace skedo;
using namespace skedo::test;

class CrontabRunsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void importedLinesRunAtCronsTimes()
    {
        if (fakeTimeLibrary().isEmpty())
            QSKIP("libfaketime is not installed");
        // Monday 4 January 2027, 09:58: the import's "now".
        const QDateTime importedAt(QDate(2027, 1, 4), QTime(9, 58));
        FastClockRun run;
        QTemporaryDir config;
        QProcessEnvironment env = commandrun::environment(run.folder(), config.path(),
                                                          QStringLiteral("unix:path=") + config.filePath("no-bus"));
        env.insert(QStringLiteral("LD_PRELOAD"), fakeTimeLibrary());
        env.insert(QStringLiteral("FAKETIME"),
                   QStringLiteral("@") + importedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QProcess import;
        import.setProcessEnvironment(env);
        import.start(commandrun::skedoProgram(), {QStringLiteral("import-crontab"), QStringLiteral("-")});
        import.write("*/15 * * * * /bin/true\n0 */2 * * * /bin/true\n30 10 * * 1-5 /bin/true\n");
        import.closeWriteChannel();
        const commandrun::Run imported = commandrun::finish(import);
        QVERIFY2(imported.exitCode == 0, imported.out.constData());

        // What cron runs from 10:00 to 12:30 that day, by task.
        std::map<int, QStringList> expected;
        for (QTime t(10, 0); t <= QTime(12, 30); t = t.addSecs(15 * 60))
            expected[1] << t.toString(QStringLiteral("HH:mm"));
        expected[2] = QStringList{"10:00", "12:00"};
        expected[3] = QStringList{"10:30"};

        const int speed = 120;
        QVERIFY(run.startAhead(QDateTime(importedAt.date(), QTime(10, 0)), speed));
        std::map<int, QStringList> due;
        auto readDue = [&] {
            due.clear();
            for (const QByteArray& line : run.read(QStringLiteral("runs.log")).split('\n'))
                if (const std::optional<RunRecord> r = decodeRunRecord(line.trimmed()))
                    if (r->due.toLocalTime() < QDateTime(importedAt.date(), QTime(12, 35)))
                        due[r->task] << r->due.toLocalTime().toString(QStringLiteral("HH:mm"));
            return due[1].contains(QStringLiteral("12:30")) && due[2].contains(QStringLiteral("12:00"));
        };
        // Bounded by the fast clock itself: 2.6 hours of it take under 80 s, and the wait is generous.
        QVERIFY2(QTest::qWaitFor(readDue, 600000), run.read(QStringLiteral("runs.log")).constData());
        QVERIFY(run.stop());
        readDue();
        QCOMPARE(due[1], expected[1]);
        QCOMPARE(due[2], expected[2]);
        QCOMPARE(due[3], expected[3]);
    }
};

QTEST_GUILESS_MAIN(CrontabRunsTest)
#include "test_crontab_runs.moc"
