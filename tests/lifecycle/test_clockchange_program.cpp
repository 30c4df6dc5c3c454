// The whole skedo program through the changes of the clock of four zones, under libfaketime with TZ
// set per zone: every start runs once at its instant, runs.log and sktab.log agree, and a repeated
// time read again after a restart is the occurrence after the last run.
#include "ClockShifts.h"
#include "FastClockRun.h"

#include "engine/RunRecord.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace skedo;
using namespace skedo::test;

namespace {

constexpr int kSpeed = 60; // a fake minute a second

QList<RunRecord> recordsOf(const FastClockRun& run, int task)
{
    QList<RunRecord> records;
    for (const QByteArray& line : run.read(QStringLiteral("runs.log")).split('\n'))
        if (const std::optional<RunRecord> r = decodeRunRecord(line); r && r->task == task)
            records.append(*r);
    return records;
}

// The due instants of a task's runs in runs.log, as minutes from the jump.
Minutes duesOf(const FastClockRun& run, const ClockShift& s, int task)
{
    QList<qint64> dues;
    for (const RunRecord& r : recordsOf(run, task))
        dues.append(r.due.toMSecsSinceEpoch());
    return minutesFrom(s, dues);
}

QDateTime local(const ClockShift& s, int minutes)
{
    const StartMoment m = s.wall(minutes);
    return QDateTime(m.date, m.time);
}

// One change of the clock: its skedo, its tasks, what each must have run.
struct Case {
    const ClockShift& shift;
    std::unique_ptr<FastClockRun> run = std::make_unique<FastClockRun>();
    QMap<int, Minutes> expected;
    int restartAt = 0; // minutes from the jump

    bool hasRun(int task, int minutes) const { return duesOf(*run, shift, task).contains(minutes); }
    // What runs.log holds so far, for a wait that ends without what it waited for.
    QString seen() const
    {
        QString text = QString::fromLatin1(shift.name);
        for (int task = 1; task <= 4; ++task)
            text += QStringLiteral("; task %1 ran at %2").arg(task).arg(listed(duesOf(*run, shift, task)));
        return text;
    }
    int began(int task) const { return run->logCount(QStringLiteral("- Began task %1 /bin/true.").arg(task)); }
};

} // namespace

class ClockChangeProgramTest : public QObject {
    Q_OBJECT

    // A first run from 15 minutes before the jump to 2 after it: a "Minute 1" task every minute
    // through the jump; daily tasks a minute before it, at it and inside the skipped time. The
    // zones that go back have a second run over the hour's second pass, after a restart: the
    // daily task of the first pass does not run again, a task whose step reached the repeated
    // time runs at it (read from runs.log), the reading right after the change runs once.
    void writeTasks(Case& c)
    {
        const ClockShift& s = c.shift;
        const int k = s.shift();
        const QString everyDay = QStringLiteral("Daily mon tue wed thu fri sat sun");
        QList<QStringList> rows;
        rows << programTaskFields(1, QStringLiteral("/bin/true"), local(s, -2), QStringLiteral("Minute 1"))
             << programTaskFields(2, QStringLiteral("/bin/true"), local(s, -1), everyDay);
        c.expected[2] = {-1};
        if (s.forward()) {
            rows << programTaskFields(3, QStringLiteral("/bin/true"), local(s, 0), everyDay)
                 << programTaskFields(4, QStringLiteral("/bin/true"), local(s, k / 2), everyDay);
            c.expected[3] = {0};
            c.expected[4] = {0};
        } else {
            const QString aShift = k == 60 ? QStringLiteral("Hourly 1") : QStringLiteral("Minute 30");
            rows << programTaskFields(3, QStringLiteral("/bin/true"), local(s, -1), aShift)
                 << programTaskFields(4, QStringLiteral("/bin/true"), local(s, 0), everyDay);
            c.expected[3] = {-1, k - 1};
            c.expected[4] = {k};
        }
        c.run->writeTasks(rows);
        c.run->setTimeZone(QString::fromLatin1(s.zone));
    }

private Q_SLOTS:
    void initTestCase()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        QVERIFY2(QFile::exists(skedoProgram()), "SKEDO_BIN_DIR must name the build's bin folder");
        if (fakeTimeLibrary().isEmpty())
            QSKIP("libfaketime is not installed (package faketime, scripts/install-deps.sh)");
    }

    // All eight changes at once, each skedo in its own folder and zone.
    void oneRunPerStartThroughEachChange()
    {
        std::vector<Case> cases;
        for (const ClockShift& s : clockShifts())
            cases.push_back(Case{s});
        for (Case& c : cases) {
            writeTasks(c);
            QVERIFY(c.run->start(QDateTime::fromMSecsSinceEpoch(c.shift.at(-15)), kSpeed));
        }
        for (Case& c : cases) {
            QTRY_VERIFY2_WITH_TIMEOUT(c.hasRun(1, 2) && c.hasRun(2, -1), qPrintable(c.seen()), 120000);
            QVERIFY2(c.run->running(), c.shift.name);
            QVERIFY2(c.run->stop(), c.shift.name);
        }
        // The hour's second pass, after a restart over the same folder: 12 fake minutes before the
        // first start it must make, which leaves start-up 12 s on a busy machine, and after the
        // last run of the first program (a busy machine may have let it run on).
        for (Case& c : cases) {
            if (c.shift.forward())
                continue;
            c.restartAt = std::max(c.shift.shift() - 12, duesOf(*c.run, c.shift, 1).last() + 2);
            QVERIFY(c.run->start(QDateTime::fromMSecsSinceEpoch(c.shift.at(c.restartAt)), kSpeed));
        }
        for (Case& c : cases) {
            if (c.shift.forward())
                continue;
            QTRY_VERIFY2_WITH_TIMEOUT(c.hasRun(4, c.shift.shift()), qPrintable(c.seen()), 120000);
            QVERIFY2(c.run->running(), c.shift.name);
            QVERIFY2(c.run->stop(), c.shift.name);
        }

        for (const Case& c : cases) {
            const QByteArray name = c.shift.name;
            // Every minute from its first start through the jump, none twice, none left out; after
            // the restart, start-up moved the overdue task on to the next day as always.
            const Minutes minute = duesOf(*c.run, c.shift, 1);
            QVERIFY2(minute.size() >= 5 && minute == range(-2, minute.last()),
                     qPrintable(name + ": Minute 1 ran at " + listed(minute).toUtf8()));
            QVERIFY2(c.shift.forward() || minute.last() < c.restartAt, name.constData());
            QCOMPARE(c.began(1), minute.size());
            for (int task = 2; task <= 4; ++task) {
                const Minutes dues = duesOf(*c.run, c.shift, task);
                QVERIFY2(dues == c.expected.value(task),
                         qPrintable(name + ": task " + QByteArray::number(task) + " ran at " + listed(dues).toUtf8() +
                                    ", not " + listed(c.expected.value(task)).toUtf8()));
                QCOMPARE(c.began(task), dues.size());
                // Each began at its instant, not at the other occurrence of its time.
                for (const RunRecord& r : recordsOf(*c.run, task))
                    QVERIFY2(r.start >= r.due && r.due.msecsTo(r.start) < c.shift.shift() * kMinute,
                             qPrintable(name + ": due " + r.due.toString(Qt::ISODate).toUtf8() + ", began " +
                                        r.start.toString(Qt::ISODate).toUtf8()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(ClockChangeProgramTest)
#include "test_clockchange_program.moc"
