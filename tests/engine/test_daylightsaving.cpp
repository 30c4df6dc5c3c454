// The daylight-saving rule over four zones and both changes of their clocks: the reading of a local
// time, the next-start step through a change, the choice in a repeated hour, and the tick's runs.
#include "ClockShifts.h"
#include "EngineFixture.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "engine/Monitor.h"
#include "engine/NextRun.h"
#include "engine/NextStart.h"
#include "engine/RunHistory.h"
#include "engine/SchedulerTick.h"
#include "store/FrequencyRule.h"

#include <QTest>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

using namespace skedo;
using namespace skedo::test;

namespace {

// The process's local zone for one case (the engine reads the local clock through TZ).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), saved_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    bool had_;
    QByteArray saved_;
};

QString weekdayWord(const QDate& day)
{
    return weekdayName(weekdayOf(day));
}

} // namespace

Q_DECLARE_METATYPE(ClockChange)

class DaylightSavingTest : public QObject {
    Q_OBJECT

    FixedClock clock{QDateTime::fromMSecsSinceEpoch(0)};

    static void addShiftRows()
    {
        QTest::addColumn<QString>("shiftName");
        for (const ClockShift& s : clockShifts())
            QTest::newRow(s.name) << QString::fromLatin1(s.name);
    }

    // The tick over the two hours around the change, every 30 seconds and twice at each moment
    // (a start left due runs again at once); the launches of each row as minutes from the jump.
    QMap<int, Minutes> tickThrough(const ClockShift& s, int rows, bool forgetKnownStarts)
    {
        QMap<int, QList<qint64>> launched;
        for (qint64 ms = s.at(-65); ms <= s.at(65); ms += 30'000) {
            clock.set(QDateTime::fromMSecsSinceEpoch(ms));
            for (int pass = 0; pass < 2; ++pass) {
                if (forgetKnownStarts)
                    for (int row = 1; row <= rows; ++row)
                        taskTable().state(row).knownStart = {};
                schedulerTick();
                for (int row = 1; row <= rows; ++row) {
                    const pid_t pid = taskTable().state(row).processId;
                    if (pid <= 0)
                        continue;
                    launched[row].append(ms);
                    if (!waitChildEnd(pid))
                        qWarning("task %d did not end", row);
                }
                monitorTick();
            }
        }
        QMap<int, Minutes> minutes;
        for (int row = 1; row <= rows; ++row)
            minutes[row] = minutesFrom(s, launched.value(row));
        return minutes;
    }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        for (const ClockShift& s : clockShifts()) {
            // The table itself is checked against the zone data.
            const QTimeZone zone(s.zone);
            QVERIFY2(zone.isValid(), s.zone);
            const int before = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(s.at(-1), Qt::UTC));
            const int after = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(s.at(0), Qt::UTC));
            QCOMPARE((after - before) / 60, s.forward() ? s.shift() : -s.shift());
            QCOMPARE(QDateTime::fromMSecsSinceEpoch(s.at(-1), zone).time(), s.from.addSecs(-60));
            QCOMPARE(QDateTime::fromMSecsSinceEpoch(s.at(0), zone).time(), s.to);
        }
    }

    // Where local times around the change lie, read through the named zone and through the local
    // clock under TZ alike.
    void readingOfLocalTimes_data() { addShiftRows(); }
    void readingOfLocalTimes()
    {
        QFETCH(QString, shiftName);
        const ClockShift& s = shiftNamed(shiftName);
        const ScopedTimeZone tz(s.zone);
        const int k = s.shift();
        struct Point {
            int wallMinutes;  // from the reading before the jump
            Minutes instants; // minutes from the jump: one, two (repeated), or the jump (skipped)
            bool skipped;
        };
        const QList<Point> points =
            s.forward()
                ? QList<Point>{{-1, {-1}, false},
                               {0, {0}, true},
                               {k / 2, {0}, true},
                               {k - 1, {0}, true},
                               {k, {0}, false}}
                : QList<Point>{
                      {-k - 1, {-k - 1}, false}, {-k, {-k, 0}, false}, {-1, {-1, k - 1}, false}, {0, {k}, false}};
        for (const WallClockZone& zone : {WallClockZone::of(QTimeZone(s.zone)), WallClockZone::local()}) {
            for (const Point& p : points) {
                const WallReading r = readWall(s.wall(p.wallMinutes), zone);
                const QByteArray where = QByteArray::number(p.wallMinutes) + " min from the reading before the jump";
                QVERIFY2(r.skipped == p.skipped, where.constData());
                QCOMPARE(minutesFrom(s, {r.firstMs}).first(), p.instants.first());
                QCOMPARE(minutesFrom(s, {r.secondMs}).first(), p.instants.last());
            }
            // Every instant reads back as the local time it stands for.
            QCOMPARE(zone.momentAt(s.at(-1)), s.wall(-1));
            QCOMPARE(zone.momentAt(s.at(0)), (StartMoment{s.day, s.to}));
        }
    }

    // Starts after a start shortly before the change: the clock rules by their real interval,
    // the others at their time of day, on the jump when the clock skips it, at the first
    // occurrence when it repeats it.
    void stepsThroughTheChange_data()
    {
        QTest::addColumn<QString>("shiftName");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<int>("startDays");    // the start's day from the change's day
        QTest::addColumn<int>("startMinutes"); // its time from the reading before the jump
        QTest::addColumn<Minutes>("next");     // the next starts as minutes from the jump
        QTest::addColumn<QList<ClockChange>>("changes");
        const QString everyDay = QStringLiteral("Daily mon tue wed thu fri sat sun");
        constexpr int day = 24 * 60;
        using C = ClockChange;
        for (const ClockShift& s : clockShifts()) {
            const int k = s.shift();
            const QString weekly = QStringLiteral("Weekly ") + weekdayWord(s.day);
            const QString monthly = QStringLiteral("Monthly %1").arg(s.day.day());
            const int monthBack = static_cast<int>(s.day.addMonths(-1).daysTo(s.day));
            auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s: %s", s.name, what); };
            if (s.forward()) {
                row("minute 1 from two minutes before")
                    << s.name << "Minute 1" << 0 << -2 << Minutes{-1, 0, 1} << QList<C>{C::None, C::None, C::None};
                row("minute 30 from one minute before")
                    << s.name << "Minute 30" << 0 << -1 << Minutes{29} << QList<C>{C::None};
                row("hourly 1 from half an hour before")
                    << s.name << "Hourly 1" << 0 << -30 << Minutes{30} << QList<C>{C::None};
                row("daily a minute before the jump")
                    << s.name << everyDay << -1 << -1 << Minutes{-1, day - k - 1} << QList<C>{C::None, C::None};
                row("daily exactly at the jump")
                    << s.name << everyDay << -1 << 0 << Minutes{0, day - k} << QList<C>{C::SkippedTime, C::None};
                row("daily inside the skipped time") << s.name << everyDay << -1 << k / 2 << Minutes{0, day - k / 2}
                                                     << QList<C>{C::SkippedTime, C::None};
                row("weekly at the jump") << s.name << weekly << -7 << 0 << Minutes{0} << QList<C>{C::SkippedTime};
                row("monthly inside the skipped time")
                    << s.name << monthly << -monthBack << k / 2 << Minutes{0} << QList<C>{C::SkippedTime};
            } else {
                row("minute 1 from two minutes before")
                    << s.name << "Minute 1" << 0 << -2 << Minutes{-1, 0, 1}
                    << QList<C>{C::RepeatedFirst, C::RepeatedSecond, C::RepeatedSecond};
                row("minute 30 from one minute before")
                    << s.name << "Minute 30" << 0 << -1 << Minutes{29} << QList<C>{C::RepeatedSecond};
                row("hourly 1 from one minute before") << s.name << "Hourly 1" << 0 << -1 << Minutes{59}
                                                       << QList<C>{k == 60 ? C::RepeatedSecond : C::None};
                row("hourly 2 from before the repeated time") << s.name << "Hourly 2" << 0 << -k - 30 << Minutes{90 - k}
                                                              << QList<C>{90 - k < k ? C::RepeatedSecond : C::None};
                row("daily at the start of the repeated time")
                    << s.name << everyDay << -1 << -k << Minutes{-k, day} << QList<C>{C::RepeatedFirst, C::None};
                row("daily a minute before the jump") << s.name << everyDay << -1 << -1 << Minutes{-1, day + k - 1}
                                                      << QList<C>{C::RepeatedFirst, C::None};
                row("daily exactly at the jump's reading")
                    << s.name << everyDay << -1 << 0 << Minutes{k, day + k} << QList<C>{C::None, C::None};
                row("weekly inside the repeated time")
                    << s.name << weekly << -7 << -k / 2 << Minutes{-k / 2} << QList<C>{C::RepeatedFirst};
                row("monthly a minute before the jump")
                    << s.name << monthly << -monthBack << -1 << Minutes{-1} << QList<C>{C::RepeatedFirst};
            }
        }
    }
    void stepsThroughTheChange()
    {
        QFETCH(QString, shiftName);
        QFETCH(QString, frequency);
        QFETCH(int, startDays);
        QFETCH(int, startMinutes);
        QFETCH(Minutes, next);
        QFETCH(QList<ClockChange>, changes);
        const ClockShift& s = shiftNamed(shiftName);
        const WallClockZone zone = WallClockZone::of(QTimeZone(s.zone));
        const FrequencyRule rule = FrequencyRule::parse(frequency);
        const LocatedStart from = locateStart(s.wall(startMinutes, startDays), rule, {}, zone);
        const QList<LocatedStart> starts =
            upcomingLocatedStarts(rule, from, false, static_cast<int>(next.size()), {}, zone);
        QList<qint64> instants;
        QList<ClockChange> found;
        for (const LocatedStart& start : starts) {
            QVERIFY(start.instantMs);
            instants.append(*start.instantMs);
            found.append(start.change);
            // The texts keep the local time of day: a clock rule's the reading of its instant, a
            // date rule's its own, even where that time does not exist.
            if (rule.isClockRule())
                QCOMPARE(start.moment, zone.momentAt(*start.instantMs));
            else
                QCOMPARE(start.moment.time, from.moment.time);
        }
        QCOMPARE(minutesFrom(s, instants), next);
        QCOMPARE(found, changes);
    }

    // A repeated time read from its texts alone (after a restart): the occurrence after the last
    // run, the one a clock rule's interval reaches from it, else the first.
    void repeatedTimeAfterTheLastRun_data()
    {
        QTest::addColumn<QString>("shiftName");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<int>("wallMinutes");
        QTest::addColumn<std::optional<int>>("lastDue"); // minutes from the jump; the run began 0.3 s later
        QTest::addColumn<int>("expected");
        for (const ClockShift& s : clockShifts()) {
            if (s.forward())
                continue;
            const int k = s.shift();
            auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s: %s", s.name, what); };
            row("minute 1 that ran a minute before the jump") << s.name << "Minute 1" << -k << std::optional(-1) << 0;
            const QString aShift = k == 60 ? QStringLiteral("Hourly 1") : QStringLiteral("Minute 30");
            row("a step of the shift after the first occurrence")
                << s.name << aShift << -1 << std::optional(-1) << k - 1;
            // Both occurrences lie after the last run; its interval reaches only the second.
            const QString twice = k == 60 ? QStringLiteral("Hourly 2") : QStringLiteral("Hourly 1");
            row("the occurrence its interval reaches")
                << s.name << twice << -10 << std::optional(k - 10 - 2 * k) << k - 10;
            row("daily that ran the day before")
                << s.name << "Daily mon tue wed thu fri sat sun" << -1 << std::optional(-1 - 24 * 60) << -1;
            row("no run known") << s.name << "Minute 1" << -1 << std::optional<int>() << -1;
            row("a last run after both") << s.name << "Minute 1" << -k << std::optional(5) << 0;
        }
    }
    void repeatedTimeAfterTheLastRun()
    {
        QFETCH(QString, shiftName);
        QFETCH(QString, frequency);
        QFETCH(int, wallMinutes);
        QFETCH(std::optional<int>, lastDue);
        QFETCH(int, expected);
        const ClockShift& s = shiftNamed(shiftName);
        const WallClockZone zone = WallClockZone::of(QTimeZone(s.zone));
        RunAnchor anchor;
        if (lastDue) {
            anchor.lastDueMs = s.at(*lastDue);
            anchor.lastStartMs = s.at(*lastDue) + 300;
        }
        const LocatedStart start = locateStart(s.wall(wallMinutes), FrequencyRule::parse(frequency), anchor, zone);
        QVERIFY(start.instantMs);
        QCOMPARE(minutesFrom(s, {*start.instantMs}).first(), expected);
    }

    // The local-time forms the older callers use follow the same rule.
    void localStepsFollowTheRule()
    {
        const ClockShift& s = shiftNamed(QStringLiteral("Berlin forward"));
        const ScopedTimeZone tz(s.zone);
        const std::optional<StartMoment> next =
            nextStart(FrequencyRule::parse(QStringLiteral("Minute 1")), s.wall(-1), false, {});
        QVERIFY(next);
        QCOMPARE(*next, (StartMoment{s.day, QTime(3, 0)}));
        const ClockShift& back = shiftNamed(QStringLiteral("Berlin back"));
        const ScopedTimeZone tzBack(back.zone);
        // The same text an hour later is a step, not a start that stays put.
        QVERIFY(!stepStaysPut(FrequencyRule::parse(QStringLiteral("Hourly 1")), back.wall(-1)));
        const QList<StartMoment> starts =
            upcomingStarts(FrequencyRule::parse(QStringLiteral("Hourly 1")), back.wall(-1), false, 2, {});
        QCOMPARE(starts, (QList<StartMoment>{back.wall(-1), back.wall(59)}));
    }

    // A start of the repeated time's first pass met only in its second pass (the machine slept
    // through it) is overdue, though the clock reads earlier: it runs once and moves on.
    void overdueInTheSecondPassRunsOnce_data()
    {
        QTest::addColumn<QString>("shiftName");
        for (const ClockShift& s : clockShifts())
            if (!s.forward())
                QTest::newRow(s.name) << QString::fromLatin1(s.name);
    }
    void overdueInTheSecondPassRunsOnce()
    {
        QFETCH(QString, shiftName);
        const ClockShift& s = shiftNamed(shiftName);
        const ScopedTimeZone tz(s.zone);
        TestFolder folder;
        setClock(&clock);
        const StartMoment start = s.wall(-s.shift() / 2);
        putTask(1, QStringLiteral("/bin/true"), QDateTime(start.date, start.time));
        clock.set(QDateTime::fromMSecsSinceEpoch(s.at(5)));
        int launches = 0;
        for (int pass = 0; pass < 3; ++pass) {
            schedulerTick();
            if (const pid_t pid = taskTable().state(1).processId; pid > 0) {
                ++launches;
                QVERIFY(waitChildEnd(pid));
            }
            monitorTick();
        }
        QCOMPARE(launches, 1);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(s.day.addDays(1)));
    }

    // The whole tick through each change: every start runs once at its instant, a "Minute 1" task
    // every minute with neither a double run nor a lost hour. Once with the instants the steps
    // meant, once with only the texts and the run history to go by, as after a restart.
    void tickRunsEachStartOnce_data()
    {
        QTest::addColumn<QString>("shiftName");
        QTest::addColumn<bool>("forget");
        for (const ClockShift& s : clockShifts()) {
            QTest::addRow("%s", s.name) << QString::fromLatin1(s.name) << false;
            QTest::addRow("%s, from the texts and the runs", s.name) << QString::fromLatin1(s.name) << true;
        }
    }
    void tickRunsEachStartOnce()
    {
        QFETCH(QString, shiftName);
        QFETCH(bool, forget);
        const ClockShift& s = shiftNamed(shiftName);
        const ScopedTimeZone tz(s.zone);
        TestFolder folder;
        setClock(&clock);
        const int k = s.shift();
        const auto local = [&](int minutes) {
            const StartMoment m = s.wall(minutes);
            return QDateTime(m.date, m.time);
        };
        const QString everyDay = QStringLiteral("Daily mon tue wed thu fri sat sun");
        putTask(1, QStringLiteral("/bin/true"), local(-2), QStringLiteral("Minute 1"));
        putTask(2, QStringLiteral("/bin/true"), local(-1), everyDay);
        QMap<int, Minutes> expected;
        expected[1] = range(-2, 65);
        expected[2] = {-1};
        if (s.forward()) {
            putTask(3, QStringLiteral("/bin/true"), local(0), everyDay);
            putTask(4, QStringLiteral("/bin/true"), local(k / 2), everyDay);
            putTask(5, QStringLiteral("/bin/true"), local(-30), QStringLiteral("Hourly 1"));
            expected[3] = {0};
            expected[4] = {0};
            expected[5] = {-30, 30};
        } else {
            putTask(3, QStringLiteral("/bin/true"), local(-k), everyDay);
            putTask(4, QStringLiteral("/bin/true"), local(0), everyDay);
            putTask(5, QStringLiteral("/bin/true"), local(-1), QStringLiteral("Hourly 1"));
            expected[3] = {-k};
            expected[4] = {k};
            expected[5] = {-1, 59};
        }
        const QMap<int, Minutes> launched = tickThrough(s, 5, forget);
        for (int row = 1; row <= 5; ++row) {
            const QByteArray what =
                "task " + QByteArray::number(row) + " " + taskTable().at(row, Field::frequency).toUtf8();
            QVERIFY2(launched.value(row) == expected.value(row),
                     qPrintable(
                         QStringLiteral("%1: launched at %2, expected %3 (minutes from the jump)")
                             .arg(QString::fromUtf8(what), listed(launched.value(row)), listed(expected.value(row)))));
        }
        // The run records name the instants the starts stood for.
        flushRunHistory();
        const QList<RunRecord> hourly = recentRuns(5, QStringLiteral("/bin/true"), 2);
        QCOMPARE(hourly.size(), 2);
        QCOMPARE(minutesFrom(s, {hourly[1].due.toMSecsSinceEpoch(), hourly[0].due.toMSecsSinceEpoch()}),
                 expected.value(5));
    }
};

QTEST_GUILESS_MAIN(DaylightSavingTest)
#include "test_daylightsaving.moc"
