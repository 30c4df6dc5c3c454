// Start-up: the catch-up of overdue tasks, the single save, the log line, the hooks and the timers.
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Scheduler.h"
#include "lifecycle/Startup.h"
#include "store/TaskTable.h"

#include <QTest>

using namespace skedo;
using namespace skedo::test;

namespace {

QByteArray taskFile(const QList<QStringList>& tasks)
{
    QByteArray content = defaultSettingsLine();
    for (const QStringList& fields : tasks)
        content += taskLine(fields);
    return content;
}

QStringList taskFields(int number, const QString& start, const QString& time, const QString& frequency)
{
    return {QString::number(number),
            QStringLiteral("/bin/true"),
            start,
            time,
            QString(),
            QStringLiteral("Active"),
            frequency,
            QStringLiteral("0"),
            QString(),
            QStringLiteral("0")};
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

    // Thursday 24 December 2026.
    const QDate today{2026, 12, 24};
    FixedClock clock{QDateTime(today, QTime(10, 0))};

    QString log(const TestFolder& folder) { return QString::fromUtf8(folder.read(QStringLiteral("sktab.log"))); }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
    }

    void init() { setClock(&clock); }

    void catchUp_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QDate>("expectedDate");
        QTest::addColumn<QString>("expectedTime");
        const QDate d = today;
        QTest::newRow("once missed yesterday, before its time") << QTime(8, 0) << d.addDays(-1) << "09:00 AM"
                                                                << "Once" << d << "09:00 AM";
        QTest::newRow("once missed yesterday, after its time") << QTime(10, 0) << d.addDays(-1) << "09:00 AM"
                                                               << "Once" << d.addDays(1) << "09:00 AM";
        QTest::newRow("hourly passed today: tomorrow, same time") << QTime(10, 0) << d << "07:00 AM"
                                                                  << "Hourly 1" << d.addDays(1) << "07:00 AM";
        QTest::newRow("minute task 30 days behind") << QTime(10, 0) << d.addDays(-30) << "11:15 AM"
                                                    << "Minute 5" << d << "11:15 AM";
        QTest::newRow("weekly three weeks back") << QTime(10, 0) << d.addDays(-21) << "09:00 AM"
                                                 << "Weekly thu" << d.addDays(7) << "09:00 AM";
        QTest::newRow("weekly three weeks back, still ahead today") << QTime(8, 0) << d.addDays(-21) << "09:00 AM"
                                                                    << "Weekly thu" << d << "09:00 AM";
        QTest::newRow("daily ahead today is left alone") << QTime(10, 0) << d << "11:00 AM"
                                                         << "Daily mon tue wed thu fri" << d << "11:00 AM";
        QTest::newRow("monthly months behind") << QTime(10, 0) << QDate(2026, 9, 24) << "09:00 AM"
                                               << "Monthly 24" << QDate(2027, 1, 24) << "09:00 AM";
        QTest::newRow("future is left alone") << QTime(10, 0) << d.addDays(5) << "09:00 AM"
                                              << "Minute 1" << d.addDays(5) << "09:00 AM";
    }
    void catchUp()
    {
        QFETCH(QTime, now);
        QFETCH(QDate, start);
        QFETCH(QString, time);
        QFETCH(QString, frequency);
        QFETCH(QDate, expectedDate);
        QFETCH(QString, expectedTime);
        clock.set(QDateTime(today, now));
        TestFolder folder;
        folder.write(QStringLiteral("sktab.dat"),
                     taskFile({taskFields(1, datetext::shortDate(start), time, frequency)}));
        folder.write(QStringLiteral("holiday.inf"), QByteArray());
        QList<bool> readyDuringAdvances;
        QObject::connect(&hooks(), &WindowHooks::reloadEditor, [&](int, const QString&, const QString&) {
            readyDuringAdvances.append(processFlags().formReady);
        });
        Scheduler scheduler;
        QVERIFY(runStartup(QStringLiteral("-m"), scheduler));
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(expectedDate));
        QCOMPARE(taskTable().at(1, Field::startTime), expectedTime);
        QCOMPARE(taskTable().at(1, Field::frequency), frequency); // the rule text is put back
        // The advances do not save one by one: the table is saved once, after them.
        QVERIFY(!readyDuringAdvances.contains(true));
        const QByteArray saved = folder.read(QStringLiteral("sktab.dat"));
        QVERIFY(saved.contains(datetext::shortDate(expectedDate).toUtf8() + "-!-" + expectedTime.toUtf8()));
        scheduler.disableTimers();
    }

    void startedByUserLine_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("logged");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("none") << "" << true << false;
        QTest::newRow("-m") << "-m" << false << true;
        QTest::newRow("-start") << "-start" << false << true;
        QTest::newRow("-M is not -m") << "-M" << true << false;
        QTest::newRow("-m with more") << "-m x" << true << false;
    }
    void startedByUserLine()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, logged);
        QFETCH(bool, minimised);
        TestFolder folder;
        folder.write(QStringLiteral("sktab.dat"),
                     taskFile({taskFields(1, datetext::shortDate(today.addDays(1)), "09:00 AM", "Once")}));
        QStringList calls;
        bool shownMinimised = false;
        QObject::connect(&hooks(), &WindowHooks::addTrayIcon, [&] { calls << QStringLiteral("tray"); });
        QObject::connect(&hooks(), &WindowHooks::refillTaskChoosers, [&] { calls << QStringLiteral("choosers"); });
        QObject::connect(&hooks(), &WindowHooks::showSelectedTask, [&] { calls << QStringLiteral("selected"); });
        QObject::connect(&hooks(), &WindowHooks::showMainWindow, [&](bool m) {
            calls << (processFlags().formReady ? QStringLiteral("window after ready") : QStringLiteral("window"));
            shownMinimised = m;
        });
        Scheduler scheduler;
        QVERIFY(!scheduler.timersEnabled());
        QVERIFY(runStartup(commandLine, scheduler));
        QCOMPARE(calls, (QStringList{"tray", "choosers", "selected", "window after ready"}));
        QCOMPARE(shownMinimised, minimised);
        QCOMPARE(log(folder).contains(QStringLiteral(" - Skedo was started by user.\r\n")), logged);
        QVERIFY(processFlags().formReady);
        QVERIFY(scheduler.timersEnabled());
        QCOMPARE(scheduler.fileWaitPoll().interval(), 400);
        QCOMPARE(scheduler.runWatch().interval(), 3000);
        QCOMPARE(scheduler.waitingLineRepeat().interval(), 60000);
        scheduler.disableTimers();
    }

    void emptyScheduleAfterADamagedFile()
    {
        TestFolder folder;
        folder.write(QStringLiteral("sktab.dat"), "this is not a task file\r\n");
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes};
        bool shown = false;
        QObject::connect(&hooks(), &WindowHooks::showMainWindow, [&](bool) { shown = true; });
        Scheduler scheduler;
        QVERIFY(runStartup(QString(), scheduler));
        QVERIFY(shown);
        QCOMPARE(taskTable().taskCount, 0);
        QVERIFY(scheduler.timersEnabled());
        QVERIFY(!prompt.shown.isEmpty());
        scheduler.disableTimers();
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "test_startup.moc"
