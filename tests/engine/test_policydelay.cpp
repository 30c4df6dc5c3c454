// The random delay of a task's occurrences: the chooser's window, and the tick starting each of 200
// occurrences at its own delay within the window, never before it.
#include "EngineFixture.h"
#include "TestFolder.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "engine/Monitor.h"
#include "engine/PolicyHooks.h"
#include "engine/RandomDelay.h"
#include "engine/SchedulerTick.h"
#include "store/TaskPolicies.h"
#include "store/TaskTable.h"

#include <QSet>
#include <QTest>

using namespace skedo;
using namespace skedo::test;

class PolicyDelayTest : public QObject {
    Q_OBJECT

    const QDateTime first{QDate(2026, 12, 24), QTime(10, 0)};
    FixedClock clock{first};

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        setKillGraceMs(500);
    }

    void chooserStaysInItsWindow_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::newRow("none") << 0;
        QTest::newRow("one minute") << 1;
        QTest::newRow("a quarter of an hour") << 15;
        QTest::newRow("a day") << kMaxRandomDelayMinutes;
    }

    void chooserStaysInItsWindow()
    {
        QFETCH(int, minutes);
        QRandomGenerator generator(20261225);
        const qint64 window = qint64(minutes) * 60'000;
        qint64 low = window;
        qint64 high = 0;
        for (int i = 0; i < 200; ++i) {
            const qint64 delay = chooseRandomDelayMs(minutes, generator);
            QVERIFY2(delay >= 0 && delay <= window, qPrintable(QString::number(delay)));
            low = std::min(low, delay);
            high = std::max(high, delay);
        }
        // Spread over the window, not stuck at one end: 200 draws leave no quarter of it empty.
        QVERIFY(low <= window / 4);
        QVERIFY(high >= window - window / 4);
    }

    // A daily task with a delay of up to 15 minutes: for each of 200 days the tick is not due before
    // the chosen instant and starts the task at it; the delays differ from day to day.
    void eachOccurrenceStartsWithinItsWindow()
    {
        TestFolder folder;
        clock.set(first);
        setClock(&clock);
        taskTable().clear();
        putTask(1, QStringLiteral("/bin/true"), first);
        TaskPolicies policies;
        policies.randomDelayMinutes = 15;
        writePolicies(taskTable().rows[1], policies);

        QSet<qint64> delays;
        for (int day = 0; day < 200; ++day) {
            const QDateTime start = first.addDays(day);
            QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(start.date()));
            clock.set(start);
            schedulerTick();
            const qint64 due = policyDueOf(1, start.toMSecsSinceEpoch());
            const qint64 delay = due - start.toMSecsSinceEpoch();
            QVERIFY2(delay >= 0 && delay <= 15 * 60'000, qPrintable(QString::number(delay)));
            delays.insert(delay);
            if (delay > 0) {
                QCOMPARE(taskTable().state(1).processId, 0);
                QCOMPARE(nextDueInstant(), std::optional<qint64>(due));
                clock.set(QDateTime::fromMSecsSinceEpoch(due - 1));
                schedulerTick();
                QCOMPARE(taskTable().state(1).processId, 0);
                clock.set(QDateTime::fromMSecsSinceEpoch(due));
                schedulerTick();
            }
            const pid_t pid = taskTable().state(1).processId;
            QVERIFY2(pid > 0, qPrintable(QStringLiteral("day %1 did not start").arg(day)));
            QVERIFY(waitChildEnd(pid));
            monitorTick();
            QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        }
        QVERIFY2(delays.size() > 190, qPrintable(QString::number(delays.size())));
        taskTable().clear();
    }
};

QTEST_GUILESS_MAIN(PolicyDelayTest)
#include "test_policydelay.moc"
