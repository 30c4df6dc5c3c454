// The whole skedo program under load on a fast clock: many minute tasks keep their schedule, rules
// that cannot move hold no row up, and limits that pass together for tasks of every shape neither
// hang the program nor leave a process.
#include "FastClockRun.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <climits>
#include <csignal>

using namespace skedo;
using namespace skedo::test;

namespace {

bool groupAlive(pid_t group)
{
    return group > 0 && (::kill(-group, 0) == 0 || errno == EPERM);
}

QByteArray script(const QByteArray& body)
{
    return "#!/bin/sh\n" + body + "\n";
}

} // namespace

class LoadTest : public QObject {
    Q_OBJECT

    const QDate monday{2027, 1, 4};

    void writeScript(FastClockRun& run, const QString& name, const QByteArray& body)
    {
        run.write(name, script(body));
        QFile::setPermissions(run.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private Q_SLOTS:
    void initTestCase()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        QVERIFY2(QFile::exists(skedoProgram()), "SKEDO_BIN_DIR must name the build's bin folder");
        if (fakeTimeLibrary().isEmpty())
            QSKIP("libfaketime is not installed (package faketime, scripts/install-deps.sh)");
    }

    // Twenty "Minute 1" tasks at sixty times the real pace: every one is launched every minute (a
    // late tick on a busy machine may cost one an occurrence or two, never a quarter of them).
    // A task whose end was seen while its launch was still going on was left "Running" with no
    // process, and every later occurrence was skipped.
    void minuteTasksKeepTheirSchedule()
    {
        constexpr int kTasks = 20;
        constexpr int kRealSeconds = 20;
        FastClockRun run;
        QList<QStringList> rows;
        for (int n = 1; n <= kTasks; ++n)
            rows.append(programTaskFields(n, QStringLiteral("/bin/true"), QDateTime(monday, QTime(10, 0)),
                                          QStringLiteral("Minute 1")));
        run.writeTasks(rows);
        QVERIFY(run.startAhead(QDateTime(monday, QTime(10, 0)), 60));
        QTest::qWait(FastClockRun::kStartMarginMs + kRealSeconds * 1000);
        QVERIFY(run.running());
        QVERIFY(run.stop());

        QList<int> launches;
        for (int n = 1; n <= kTasks; ++n)
            launches.append(run.logCount(QStringLiteral("- Began task %1 /bin/true.").arg(n)));
        const int most = *std::max_element(launches.begin(), launches.end());
        const int fewest = *std::min_element(launches.begin(), launches.end());
        qInfo("launches per task over about %d fast minutes: fewest %d, most %d", kRealSeconds, fewest, most);
        QVERIFY2(most >= kRealSeconds / 2, "the fast clock did not run");
        const auto dropped =
            std::count_if(launches.begin(), launches.end(), [most](int n) { return n < most * 3 / 4; });
        QVERIFY2(dropped == 0, qPrintable(QStringLiteral("%1 of %2 tasks dropped out of their schedule (fewest "
                                                         "launches %3, most %4)")
                                              .arg(dropped)
                                              .arg(kTasks)
                                              .arg(fewest)
                                              .arg(most)));
        // Each run ends and is reported; only those still running at the stop are not.
        QVERIFY(run.logCount(QStringLiteral("- Completed task ")) >=
                run.logCount(QStringLiteral("- Began task ")) - kTasks);
    }

    // Rules whose next start cannot move, ahead of ordinary minute tasks: each runs at most once and
    // is made inactive with a line that says why, and the rows behind them keep their schedule.
    void rulesThatCannotMoveHoldNothingUp()
    {
        const QStringList stuck = {QStringLiteral("Weekly"), QStringLiteral("Minute 0"), QStringLiteral("Hourly x")};
        constexpr int kBehind = 10;
        constexpr int kRealSeconds = 10;
        FastClockRun run;
        QList<QStringList> rows;
        for (const QString& rule : stuck)
            rows.append(programTaskFields(int(rows.size()) + 1, QStringLiteral("/bin/true"),
                                          QDateTime(monday, QTime(10, 0)), rule));
        for (int n = 0; n < kBehind; ++n)
            rows.append(programTaskFields(int(rows.size()) + 1, QStringLiteral("/bin/true"),
                                          QDateTime(monday, QTime(10, 0)), QStringLiteral("Minute 1")));
        run.writeTasks(rows);
        QVERIFY(run.startAhead(QDateTime(monday, QTime(10, 0)), 60));
        QTest::qWait(FastClockRun::kStartMarginMs + kRealSeconds * 1000);
        QVERIFY(run.running());
        QVERIFY(run.stop());

        int fewest = INT_MAX;
        for (int n = int(stuck.size()) + 1; n <= int(stuck.size()) + kBehind; ++n)
            fewest = std::min(fewest, run.logCount(QStringLiteral("- Began task %1 /bin/true.").arg(n)));
        qInfo("rows behind the stuck rules: fewest %d launches in about %d fast minutes", fewest, kRealSeconds);
        QVERIFY2(fewest >= kRealSeconds / 2, "a row behind a rule that cannot move was held up");
        for (int n = 1; n <= stuck.size(); ++n) {
            QVERIFY2(run.logCount(QStringLiteral("- Began task %1 /bin/true.").arg(n)) <= 1, qPrintable(stuck[n - 1]));
            QCOMPARE(run.logCount(QStringLiteral("- Task %1 /bin/true was made inactive: its frequency \"%2\"")
                                      .arg(n)
                                      .arg(stuck[n - 1])),
                     1);
        }
        const QList<QByteArray> saved = run.read(QStringLiteral("sktab.dat")).split('\n');
        for (int n = 1; n <= stuck.size(); ++n)
            QVERIFY2(saved.value(n).contains("-!-Inactive-!-"), saved.value(n).constData());
    }

    // Five tasks whose stop-after limits pass in the same tick, in shapes that leave children,
    // ignore SIGTERM or leave their group; a few rounds, since the hang did not come every time.
    void stopsThatPassTogether()
    {
        const QList<QByteArray> shapes = {
            "setsid sleep 600 & echo $! > escaped",
            "sleep 600 & sleep 600",
            "trap '' TERM; sleep 600 & sleep 600",
            "nohup sleep 600 & sleep 600",
            "(setsid sleep 600 & echo $! > escaped); sleep 600",
        };
        for (int round = 1; round <= 2; ++round) {
            FastClockRun run;
            // Whatever happens, no sleep outlives the round: they would hold the test's output open.
            struct KillLeftovers {
                const FastClockRun& run;
                qsizetype count;
                ~KillLeftovers()
                {
                    for (qsizetype n = 1; n <= count; ++n) {
                        const QString name = QStringLiteral("shape%1/").arg(n);
                        if (const pid_t escaped = run.read(name + QStringLiteral("escaped")).trimmed().toInt();
                            escaped > 0)
                            ::kill(escaped, SIGKILL);
                        if (const pid_t group = run.read(name + QStringLiteral("group")).trimmed().toInt(); group > 0)
                            ::kill(-group, SIGKILL);
                    }
                }
            } killLeftovers{run, shapes.size()};
            QList<QStringList> rows;
            for (int n = 1; n <= shapes.size(); ++n) {
                const QString name = QStringLiteral("shape%1").arg(n);
                QDir(run.folder()).mkdir(name);
                writeScript(run, name + QStringLiteral("/job.sh"), "echo $$ > group\n" + shapes[n - 1]);
                QStringList fields =
                    programTaskFields(n, run.file(name + QStringLiteral("/job.sh")), QDateTime(monday, QTime(10, 0)),
                                      QStringLiteral("Daily mon tue wed thu fri sat sun"));
                fields[Field::stopAfter] = QStringLiteral("Minutes 1");
                rows.append(fields);
            }
            run.writeTasks(rows);
            QVERIFY(run.startAhead(QDateTime(monday, QTime(10, 0)), 10));
            QElapsedTimer elapsed;
            elapsed.start();
            QTRY_VERIFY_WITH_TIMEOUT(
                run.logCount(QStringLiteral("- Completed task ")) >= shapes.size() || !run.running(), 40000);
            const int completed = run.logCount(QStringLiteral("- Completed task "));
            qInfo("round %d: %d of %d tasks completed after %lld ms", round, completed, int(shapes.size()),
                  elapsed.elapsed());
            QVERIFY(run.running());
            QVERIFY2(run.stop(10000), "skedo did not end on SIGTERM");
            QCOMPARE(completed, shapes.size());
            QCOMPARE(run.logCount(QStringLiteral("- Began task ")), shapes.size());
            for (int n = 1; n <= shapes.size(); ++n)
                QVERIFY(run.logCount(QStringLiteral("- Terminated task %1 ").arg(n)) <= 1);

            // The group of each task is gone (the sleeps that left it on purpose are killed above,
            // at the end of the round: no group stop reaches them).
            for (int n = 1; n <= shapes.size(); ++n) {
                const QString name = QStringLiteral("shape%1/").arg(n);
                const pid_t group = run.read(name + QStringLiteral("group")).trimmed().toInt();
                QVERIFY(group > 0);
                QTRY_VERIFY_WITH_TIMEOUT(!groupAlive(group), 30000);
            }
        }
    }
};

QTEST_GUILESS_MAIN(LoadTest)
#include "test_load.moc"
