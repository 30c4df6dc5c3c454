// The next-run calculator over every rule, its edge cases and the holiday skip, under several locales.
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Holidays.h"
#include "engine/NextRun.h"
#include "engine/NextStart.h"
#include "store/FrequencyRule.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include <QTest>

using namespace skedo;

namespace {

using DateList = QList<QDate>;

// Writes holiday.inf with the given dates and loads it.
void useHolidays(const test::TestFolder& folder, const DateList& dates)
{
    QByteArray content;
    for (const QDate& d : dates)
        content += d.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + "-!-holiday\r\n";
    folder.write(QStringLiteral("holiday.inf"), content);
    loadHolidays();
}

void setRow(int row, const QString& frequency, const QString& date, const QString& time, bool skip)
{
    TaskTable& t = taskTable();
    t.at(row, Field::number) = QString::number(row);
    t.at(row, Field::task) = QStringLiteral("/bin/true");
    t.at(row, Field::status) = statustext::active;
    t.at(row, Field::frequency) = frequency;
    t.at(row, Field::startDate) = date;
    t.at(row, Field::startTime) = time;
    t.at(row, Field::skipHolidays) = skip ? QStringLiteral("1") : QStringLiteral("0");
    t.taskCount = std::max(t.taskCount, row);
}

const QStringList kLocales = {QStringLiteral("en_US"), QStringLiteral("en_GB"), QStringLiteral("de_DE")};

} // namespace

class NextRunTest : public QObject {
    Q_OBJECT

    FixedClock clock{QDateTime(QDate(2026, 12, 24), QTime(9, 0))};

private Q_SLOTS:
    void init() { holidayTable().clear(); }

    void oneStep_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<bool>("clock24");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<DateList>("holidays");
        QTest::addColumn<QDate>("nextDate");
        QTest::addColumn<QTime>("nextTime");

        const QTime ten(10, 0);
        const DateList none;
        const DateList christmas{QDate(2026, 12, 25)};
        const QString workdays = QStringLiteral("Daily mon tue wed thu fri");
        for (const QString& l : kLocales) {
            const QByteArray n = l.toLatin1();
            auto row = [&](const char* tag) -> QTestData& { return QTest::addRow("%s %s", tag, n.constData()); };
            // 2026-12-23 is a Wednesday, 2026-12-25 a Friday.
            row("weekly from the same weekday") << l << true << "Weekly wed" << QDate(2026, 12, 23) << ten << false
                                                << none << QDate(2026, 12, 30) << ten;
            row("weekly from a monday") << l << true << "Weekly wed" << QDate(2026, 12, 21) << ten << false << none
                                        << QDate(2026, 12, 23) << ten;
            row("weekly names any case") << l << false << "Weekly WED" << QDate(2026, 12, 21) << ten << false << none
                                         << QDate(2026, 12, 23) << ten;
            row("working days from friday")
                << l << true << workdays << QDate(2026, 12, 25) << ten << false << none << QDate(2026, 12, 28) << ten;
            row("daily, next listed day") << l << true << "Daily tue sat" << QDate(2026, 12, 22) << ten << false << none
                                          << QDate(2026, 12, 26) << ten;
            row("daily never stays on its day")
                << l << true << "Daily mon tue wed thu fri sat sun" << QDate(2026, 12, 31) << ten << false << none
                << QDate(2027, 1, 1) << ten;
            row("monthly day 10") << l << true << "Monthly 10" << QDate(2027, 1, 10) << QTime(7, 45) << false << none
                                  << QDate(2027, 2, 10) << QTime(7, 45);
            row("monthly across the year")
                << l << true << "Monthly 5" << QDate(2026, 12, 5) << ten << false << none << QDate(2027, 1, 5) << ten;
            // Day N of every month, or the last day of a shorter one: the rule's N, not the start's day.
            row("monthly 31 from jan 31")
                << l << true << "Monthly 31" << QDate(2027, 1, 31) << ten << false << none << QDate(2027, 2, 28) << ten;
            row("monthly 31 back from feb 28")
                << l << true << "Monthly 31" << QDate(2027, 2, 28) << ten << false << none << QDate(2027, 3, 31) << ten;
            row("monthly 30 from leap feb 29")
                << l << true << "Monthly 30" << QDate(2028, 2, 29) << ten << false << none << QDate(2028, 3, 30) << ten;
            row("monthly 29 from jan 29")
                << l << true << "Monthly 29" << QDate(2027, 1, 29) << ten << false << none << QDate(2027, 2, 28) << ten;
            row("monthly 31 to a 30-day month")
                << l << true << "Monthly 31" << QDate(2027, 3, 31) << ten << false << none << QDate(2027, 4, 30) << ten;
            row("month end jan to leap feb") << l << true << "Monthly Month End" << QDate(2028, 1, 31) << ten << false
                                             << none << QDate(2028, 2, 29) << ten;
            row("month end leap feb to mar") << l << true << "Monthly Month End" << QDate(2028, 2, 29) << ten << false
                                             << none << QDate(2028, 3, 31) << ten;
            row("month end mar to apr") << l << true << "Monthly Month End" << QDate(2028, 3, 31) << ten << false
                                        << none << QDate(2028, 4, 30) << ten;
            row("month end apr to may") << l << true << "Monthly Month End" << QDate(2028, 4, 30) << ten << false
                                        << none << QDate(2028, 5, 31) << ten;
            row("month end jan to feb") << l << true << "Monthly Month End" << QDate(2027, 1, 31) << ten << false
                                        << none << QDate(2027, 2, 28) << ten;
            row("month end dec to jan") << l << true << "Monthly Month End" << QDate(2026, 12, 31) << ten << false
                                        << none << QDate(2027, 1, 31) << ten;
            row("month end drift jan 15") << l << true << "Monthly Month End" << QDate(2027, 1, 15) << ten << false
                                          << none << QDate(2027, 2, 15) << ten;
            row("month end drift feb 15") << l << true << "Monthly Month End" << QDate(2027, 2, 15) << ten << false
                                          << none << QDate(2027, 3, 31) << ten;
            row("hourly 3 across midnight, 24h") << l << true << "Hourly 3" << QDate(2026, 12, 31) << QTime(22, 30)
                                                 << false << none << QDate(2027, 1, 1) << QTime(1, 30);
            row("hourly 3 across midnight, 12h") << l << false << "Hourly 3" << QDate(2026, 12, 31) << QTime(22, 30)
                                                 << false << none << QDate(2027, 1, 1) << QTime(1, 30);
            row("hourly 20 from 9 AM") << l << false << "Hourly 20" << QDate(2026, 12, 24) << QTime(9, 0) << false
                                       << none << QDate(2026, 12, 25) << QTime(5, 0);
            row("hourly 12 to noon, 12h") << l << false << "Hourly 12" << QDate(2026, 12, 24) << QTime(0, 0) << false
                                          << none << QDate(2026, 12, 24) << QTime(12, 0);
            row("once carries its hours") << l << false << "Once 2" << QDate(2026, 12, 24) << ten << false << none
                                          << QDate(2026, 12, 24) << QTime(12, 0);
            row("minute 15 across midnight, 24h") << l << true << "Minute 15" << QDate(2026, 12, 24) << QTime(23, 50)
                                                  << false << none << QDate(2026, 12, 25) << QTime(0, 5);
            row("minute 15 across midnight, 12h") << l << false << "Minute 15" << QDate(2026, 12, 24) << QTime(23, 50)
                                                  << false << none << QDate(2026, 12, 25) << QTime(0, 5);
            row("minute 59 within the hour") << l << true << "Minute 59" << QDate(2026, 12, 24) << QTime(8, 0) << false
                                             << none << QDate(2026, 12, 24) << QTime(8, 59);
            // Holidays.
            row("daily skips a holiday") << l << true << workdays << QDate(2026, 12, 24) << ten << true << christmas
                                         << QDate(2026, 12, 28) << ten;
            row("holiday ignored without the flag") << l << true << workdays << QDate(2026, 12, 24) << ten << false
                                                    << christmas << QDate(2026, 12, 25) << ten;
            row("weekly skips two holidays")
                << l << true << "Weekly fri" << QDate(2026, 12, 18) << ten << true
                << DateList{QDate(2026, 12, 25), QDate(2027, 1, 1)} << QDate(2027, 1, 8) << ten;
            row("monthly skips a holiday") << l << true << "Monthly 25" << QDate(2026, 11, 25) << ten << true
                                           << christmas << QDate(2027, 1, 25) << ten;
            row("hourly moves by whole days")
                << l << true << "Hourly 3" << QDate(2026, 12, 24) << QTime(22, 30) << true
                << DateList{QDate(2026, 12, 25), QDate(2026, 12, 26)} << QDate(2026, 12, 27) << QTime(1, 30);
            row("minute moves by whole days, 12h") << l << false << "Minute 15" << QDate(2026, 12, 25) << ten << true
                                                   << christmas << QDate(2026, 12, 26) << QTime(10, 15);
            row("holiday of another year") << l << true << "Weekly sat" << QDate(2027, 12, 18) << ten << true
                                           << christmas << QDate(2027, 12, 25) << ten;
        }
    }

    void oneStep()
    {
        QFETCH(QString, localeName);
        QFETCH(bool, clock24);
        QFETCH(QString, frequency);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(bool, skip);
        QFETCH(DateList, holidays);
        QFETCH(QDate, nextDate);
        QFETCH(QTime, nextTime);

        datetext::setLocale(QLocale(localeName));
        test::TestFolder folder;
        setClock(&clock);
        useHolidays(folder, holidays);
        taskTable().clock24 = clock24;
        setRow(1, frequency, datetext::defaultText(date), datetext::canonicalTime(time, clock24), skip);

        // The pure step answers without touching the row...
        const std::optional<StartMoment> next = nextStart(FrequencyRule::parse(frequency), {date, time}, skip);
        QVERIFY(next);
        QCOMPARE(next->date, nextDate);
        QCOMPARE(next->time, nextTime);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::defaultText(date));

        // ...and advanceTask writes the same answer into it.
        advanceTask(1);

        const TaskTable& t = taskTable();
        QCOMPARE(t.at(1, Field::startDate), datetext::defaultText(nextDate));
        QCOMPARE(t.at(1, Field::startTime), datetext::canonicalTime(nextTime, clock24));
        QCOMPARE(datetext::parseDate(t.at(1, Field::startDate)), std::optional<QDate>(nextDate));
        QCOMPARE(t.at(1, Field::frequency), frequency);
    }

    // The holiday flag is read as a number, as the tick reads it: a tick that skipped a holiday for
    // "1.0" must not see the next run land on the same holiday.
    void holidayFlagReadAsANumber_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QDate>("nextDate");
        QTest::newRow("decimal one") << "1.0" << QDate(2026, 12, 28);
        QTest::newRow("blank first") << " 1" << QDate(2026, 12, 28);
        QTest::newRow("one and a half") << "1.5" << QDate(2026, 12, 25);
    }

    void holidayFlagReadAsANumber()
    {
        QFETCH(QString, flag);
        QFETCH(QDate, nextDate);
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        test::TestFolder folder;
        setClock(&clock);
        useHolidays(folder, {QDate(2026, 12, 25)});
        setRow(1, QStringLiteral("Daily mon tue wed thu fri"), datetext::defaultText(QDate(2026, 12, 24)),
               QStringLiteral("10:00 AM"), true);
        taskTable().at(1, Field::skipHolidays) = flag;
        advanceTask(1);
        QCOMPARE(datetext::parseDate(taskTable().at(1, Field::startDate)), std::optional<QDate>(nextDate));
    }

    // "Monthly 31" keeps its day through short months instead of settling on the 28th.
    void monthlyDayChain()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_GB")));
        test::TestFolder folder;
        setClock(&clock);
        useHolidays(folder, {});
        setRow(1, QStringLiteral("Monthly 31"), datetext::defaultText(QDate(2027, 1, 31)), QStringLiteral("10:00"),
               false);
        const DateList expected = {QDate(2027, 2, 28), QDate(2027, 3, 31), QDate(2027, 4, 30),
                                   QDate(2027, 5, 31), QDate(2027, 6, 30), QDate(2027, 7, 31)};
        for (const QDate& want : expected) {
            advanceTask(1);
            QCOMPARE(datetext::parseDate(taskTable().at(1, Field::startDate)), std::optional<QDate>(want));
        }
        const QList<StartMoment> five = upcomingStarts(FrequencyRule::parse(QStringLiteral("Monthly 30")),
                                                       {QDate(2028, 1, 30), QTime(10, 0)}, false, 5, {});
        QCOMPARE(five, (QList<StartMoment>{{QDate(2028, 2, 29), QTime(10, 0)},
                                           {QDate(2028, 3, 30), QTime(10, 0)},
                                           {QDate(2028, 4, 30), QTime(10, 0)},
                                           {QDate(2028, 5, 30), QTime(10, 0)},
                                           {QDate(2028, 6, 30), QTime(10, 0)}}));
    }

    // Rules that give no later start from where they stand: the tick must not keep meeting them.
    void stepStaysPut_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("staysPut");
        const QTime ten(10, 0);
        QTest::newRow("weekly without a day") << "Weekly" << ten << true;
        QTest::newRow("daily without a day") << "Daily" << ten << true;
        QTest::newRow("minute 0") << "Minute 0" << ten << true;
        QTest::newRow("hourly x") << "Hourly x" << ten << true;
        QTest::newRow("once without hours") << "Once" << ten << true;
        QTest::newRow("unknown rule") << "Yearly" << ten << true;
        QTest::newRow("clock rule without a time") << "Minute 5" << QTime() << true;
        QTest::newRow("weekly") << "Weekly fri" << ten << false;
        QTest::newRow("minute 1") << "Minute 1" << ten << false;
        QTest::newRow("hourly 24 keeps the time") << "Hourly 24" << ten << false;
        QTest::newRow("monthly without a day") << "Monthly" << ten << false;
        QTest::newRow("date rule without a time") << "Monthly 5" << QTime() << false;
    }

    void stepStaysPut()
    {
        QFETCH(QString, frequency);
        QFETCH(QTime, time);
        QFETCH(bool, staysPut);
        const FrequencyRule rule = FrequencyRule::parse(frequency);
        const StartMoment from{QDate(2026, 12, 24), time};
        QCOMPARE(skedo::stepStaysPut(rule, from), staysPut);
        QCOMPARE(upcomingStarts(rule, from, false, 5, {}).size(), staysPut ? 0 : 5);
        QVERIFY(skedo::stepStaysPut(rule, {QDate(), time})); // no date: nothing to step from
    }

    // The next five starts with holidays skipped, as the details view lists them.
    void upcomingStartsSkipHolidays()
    {
        const DateList holidays = {QDate(2026, 12, 25), QDate(2027, 1, 1)};
        const HolidayTest test = [&](const QDate& d) { return holidays.contains(d); };
        const QList<StartMoment> starts = upcomingStarts(FrequencyRule::parse(QStringLiteral("Daily mon wed fri")),
                                                         {QDate(2026, 12, 21), QTime(8, 30)}, true, 5, test);
        QCOMPARE(starts, (QList<StartMoment>{{QDate(2026, 12, 23), QTime(8, 30)},
                                             {QDate(2026, 12, 28), QTime(8, 30)},
                                             {QDate(2026, 12, 30), QTime(8, 30)},
                                             {QDate(2027, 1, 4), QTime(8, 30)},
                                             {QDate(2027, 1, 6), QTime(8, 30)}}));
    }

    // The month-end chain through a leap year, each date read back from the text written before.
    void monthEndChain()
    {
        for (const QString& l : kLocales) {
            datetext::setLocale(QLocale(l));
            test::TestFolder folder;
            setClock(&clock);
            useHolidays(folder, {});
            setRow(1, QStringLiteral("Monthly Month End"), datetext::defaultText(QDate(2027, 12, 31)),
                   QStringLiteral("10:00"), false);
            QDate expected(2027, 12, 31);
            for (int i = 0; i < 14; ++i) {
                advanceTask(1);
                expected = expected.addMonths(1);
                expected = QDate(expected.year(), expected.month(), expected.daysInMonth());
                QCOMPARE(datetext::parseDate(taskTable().at(1, Field::startDate)), std::optional<QDate>(expected));
            }
            QCOMPARE(expected, QDate(2029, 2, 28));
        }
    }

    // Texts the editor or the file may hold that are not the canonical forms still read.
    void otherStoredForms_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDate>("nextDate");
        QTest::addColumn<QString>("nextTime");
        QTest::newRow("us default time") << "en_US"
                                         << "Hourly 3"
                                         << "12/31/2026"
                                         << "10:30:00 PM" << QDate(2027, 1, 1) << "01:30 AM";
        QTest::newRow("us two-digit month end") << "en_US"
                                                << "Monthly Month End"
                                                << "03/31/27"
                                                << "10:00 AM" << QDate(2027, 4, 30) << "10:00 AM";
        QTest::newRow("us date-time in the date") << "en_US"
                                                  << "Weekly thu"
                                                  << "12/24/2026 9:00:00 AM"
                                                  << "09:00 AM" << QDate(2026, 12, 31) << "09:00 AM";
        QTest::newRow("gb unpadded hour") << "en_GB"
                                          << "Hourly 3"
                                          << "31/12/2026"
                                          << "9:05" << QDate(2026, 12, 31) << "12:05";
        QTest::newRow("de long time") << "de_DE"
                                      << "Minute 30"
                                      << "31.12.2026"
                                      << "23:45:10" << QDate(2027, 1, 1) << "00:15";
    }

    void otherStoredForms()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, frequency);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QDate, nextDate);
        QFETCH(QString, nextTime);
        datetext::setLocale(QLocale(localeName));
        test::TestFolder folder;
        taskTable().clock24 = datetext::clock24();
        setRow(1, frequency, date, time, false);
        advanceTask(1);
        QCOMPARE(datetext::parseDate(taskTable().at(1, Field::startDate)), std::optional<QDate>(nextDate));
        QCOMPARE(taskTable().at(1, Field::startTime), nextTime);
    }

    // Nothing readable to step from: the row is left as it stood, the editor still hears of it.
    void unreadableRowsStayPut_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("date") << "Weekly fri"
                              << "someday"
                              << "10:00 AM";
        QTest::newRow("empty date") << "Monthly 3"
                                    << ""
                                    << "10:00 AM";
        QTest::newRow("time") << "Hourly 3"
                              << "12/24/2026"
                              << "teatime";
        QTest::newRow("interval") << "Hourly x"
                                  << "12/24/2026"
                                  << "10:00 AM";
        QTest::newRow("no interval") << "Minute"
                                     << "12/24/2026"
                                     << "10:00 AM";
        QTest::newRow("zero interval") << "Minute 0"
                                       << "12/24/2026"
                                       << "10:00 AM";
        QTest::newRow("negative interval") << "Hourly -3"
                                           << "12/24/2026"
                                           << "10:00 AM";
        QTest::newRow("unknown rule") << "Yearly"
                                      << "12/25/2026"
                                      << "10:00 AM";
        QTest::newRow("no day named") << "Daily"
                                      << "12/25/2026"
                                      << "10:00 AM";
        QTest::newRow("lower-case rule word") << "weekly fri"
                                              << "12/25/2026"
                                              << "10:00 AM";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void unreadableRowsStayPut()
    {
        QFETCH(QString, frequency);
        QFETCH(QString, date);
        QFETCH(QString, time);
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        test::TestFolder folder;
        setClock(&clock);
        useHolidays(folder, {QDate(2026, 12, 25)}); // on a holiday, skipping: must not spin
        setRow(1, frequency, date, time, true);
        int reloads = 0;
        QObject::connect(&hooks(), &WindowHooks::reloadEditor, [&](int, const QString&, const QString&) { ++reloads; });
        advanceTask(1);
        QCOMPARE(taskTable().at(1, Field::startDate), date);
        QCOMPARE(taskTable().at(1, Field::startTime), time);
        QVERIFY(reloads >= 1);
        advanceTask(0); // the settings row is no task
        advanceTask(501);
        QCOMPARE(taskTable().at(0, Field::startDate), QString());
    }

    // The editor is told of every rule step before the holiday step; day-by-day moves are not shown.
    void editorHearsBeforeHolidayStep()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        test::TestFolder folder;
        setClock(&clock);
        useHolidays(folder, {QDate(2026, 12, 25), QDate(2026, 12, 28)});
        QStringList heard;
        QObject::connect(&hooks(), &WindowHooks::reloadEditor, [&](int, const QString& date, const QString& time) {
            heard << date + QLatin1Char('|') + time;
        });

        setRow(1, QStringLiteral("Hourly 3"), QStringLiteral("12/24/2026"), QStringLiteral("10:30 PM"), true);
        advanceTask(1);
        QCOMPARE(heard, QStringList{QStringLiteral("12/25/2026|01:30 AM")});
        QCOMPARE(taskTable().at(1, Field::startDate), QStringLiteral("12/26/2026"));

        heard.clear();
        setRow(2, QStringLiteral("Daily mon fri"), QStringLiteral("12/21/2026"), QStringLiteral("10:00 AM"), true);
        advanceTask(2);
        QCOMPARE(heard, QStringList({QStringLiteral("12/25/2026|10:00 AM"), QStringLiteral("12/28/2026|10:00 AM"),
                                     QStringLiteral("1/1/2027|10:00 AM")}));
        QCOMPARE(taskTable().at(2, Field::startDate), QStringLiteral("1/1/2027"));
    }

    // Once start-up is complete each call saves the file once, holiday passes included; before, never.
    void savesOnceStartupIsComplete()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        test::TestFolder folder;
        test::ScriptedPrompt prompt;
        setClock(&clock);
        writeDefaultTaskFile();
        QVERIFY(loadTaskFile());
        useHolidays(folder, {QDate(2026, 12, 25), QDate(2026, 12, 28)});
        setRow(1, QStringLiteral("Daily mon fri"), QStringLiteral("12/21/2026"), QStringLiteral("10:00 AM"), true);
        int saves = 0;
        QObject::connect(&hooks(), &WindowHooks::redrawTaskGrid, [&] { ++saves; });
        const QByteArray before = folder.read(QStringLiteral("sktab.dat"));

        advanceTask(1);
        QCOMPARE(saves, 0);
        QCOMPARE(folder.read(QStringLiteral("sktab.dat")), before);
        QCOMPARE(taskTable().at(1, Field::startDate), QStringLiteral("1/1/2027"));

        processFlags().formReady = true;
        advanceTask(1); // Friday 1/1 -> Monday 1/4
        QCOMPARE(saves, 1);
        const QByteArray saved = folder.read(QStringLiteral("sktab.dat"));
        QVERIFY2(saved.contains("-!-1/4/2027-!-10:00 AM-!-"), saved.constData());
        QCOMPARE(prompt.shown.size(), 0);
    }

    void scheduledDay_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("scheduled");
        for (const QString& l : kLocales) {
            const QByteArray n = l.toLatin1();
            auto row = [&](const char* tag) -> QTestData& { return QTest::addRow("%s %s", tag, n.constData()); };
            row("listed") << l << "Daily mon wed fri" << QDate(2026, 12, 23) << true;
            row("not listed") << l << "Daily mon wed fri" << QDate(2026, 12, 22) << false;
            row("weekly sunday") << l << "Weekly sun" << QDate(2026, 12, 27) << true;
            row("any case") << l << "Weekly SAT" << QDate(2026, 12, 26) << true;
            row("no names") << l << "Hourly 3" << QDate(2026, 12, 26) << false;
        }
    }

    void scheduledDay()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, frequency);
        QFETCH(QDate, date);
        QFETCH(bool, scheduled);
        datetext::setLocale(QLocale(localeName));
        test::TestFolder folder;
        setRow(1, frequency, datetext::defaultText(date), QStringLiteral("10:00"), false);
        QCOMPARE(isScheduledDay(1), scheduled);
    }

    void unreadableDateIsScheduled()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        test::TestFolder folder;
        setRow(1, QStringLiteral("Daily mon"), QStringLiteral("never"), QStringLiteral("10:00"), false);
        QVERIFY(isScheduledDay(1));
    }
};

QTEST_GUILESS_MAIN(NextRunTest)
#include "test_nextrun.moc"
