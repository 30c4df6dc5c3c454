// The small codecs of a task row: the stop-after limit, the priority letter, the reminder marker
// and the two task labels.
#include "store/StopAfter.h"
#include "store/TaskLabels.h"
#include "store/TaskPriority.h"
#include "store/TaskTable.h"

#include <QtTest>

using namespace skedo;

using Unit = StopAfter::Unit;
using Level = TaskPriority::Level;
Q_DECLARE_METATYPE(StopAfter::Unit)
Q_DECLARE_METATYPE(TaskPriority::Level)

class TestFieldCodecs : public QObject {
    Q_OBJECT

private slots:
    void stopAfter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Unit>("unit");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<int>("reachedAt"); // minute boundaries; -1: never
        QTest::newRow("none") << "" << Unit::None << 0.0 << true << "" << -1;
        QTest::newRow("hours 1") << "Hours 1" << Unit::Hours << 1.0 << true << "1" << 60;
        QTest::newRow("hours 23") << "Hours 23" << Unit::Hours << 23.0 << true << "23" << 1380;
        QTest::newRow("minutes 1") << "Minutes 1" << Unit::Minutes << 1.0 << true << "1" << 1;
        QTest::newRow("minutes 59") << "Minutes 59" << Unit::Minutes << 59.0 << true << "59" << 59;
        QTest::newRow("lower case") << "minutes 5" << Unit::Minutes << 5.0 << true << "5" << 5;
        QTest::newRow("hours win over minutes")
            << "Hours 2 minutes" << Unit::Hours << 2.0 << false << "2 minutes" << 120;
        QTest::newRow("decimal hours") << "Hours 1.5" << Unit::Hours << 1.5 << false << "1.5" << 90;
        QTest::newRow("hours 24") << "Hours 24" << Unit::Hours << 24.0 << false << "24" << 1440;
        QTest::newRow("minutes 60") << "Minutes 60" << Unit::Minutes << 60.0 << false << "60" << 60;
        QTest::newRow("hours x reads as 0") << "Hours x" << Unit::Hours << 0.0 << false << "x" << 0;
        QTest::newRow("unit alone") << "Minutes" << Unit::Minutes << 0.0 << false << "" << 0;
        QTest::newRow("other text") << "Days 2" << Unit::None << 0.0 << false << "" << -1;
    }

    void stopAfter()
    {
        QFETCH(QString, text);
        QFETCH(Unit, unit);
        QFETCH(double, amount);
        QFETCH(bool, readable);
        QFETCH(QString, amountText);
        QFETCH(int, reachedAt);
        const StopAfter limit = StopAfter::parse(text);
        QCOMPARE(limit.unit(), unit);
        QCOMPARE(limit.amount(), amount);
        QCOMPARE(limit.isReadable(), readable);
        QCOMPARE(limit.amountText(), amountText);
        // A readable limit is written back in its composed form, any other text as it was read.
        QCOMPARE(limit.text(), text == QLatin1String("minutes 5") ? QStringLiteral("Minutes 5") : text);
        if (reachedAt < 0) {
            QVERIFY(!limit.reached(1'000'000));
        } else {
            QVERIFY(limit.reached(reachedAt));
            if (reachedAt > 0)
                QVERIFY(!limit.reached(reachedAt - 1));
        }
    }

    void stopAfterComposers()
    {
        for (int n = 1; n <= 23; ++n) {
            const StopAfter limit = StopAfter::parse(QStringLiteral("Hours %1").arg(n));
            QVERIFY(limit.isReadable());
            QCOMPARE(limit.text(), StopAfter::hours(n).text());
            QCOMPARE(limit.amountText(), QString::number(n));
        }
        for (int n = 1; n <= 59; ++n) {
            const StopAfter limit = StopAfter::parse(QStringLiteral("Minutes %1").arg(n));
            QVERIFY(limit.isReadable());
            QCOMPARE(limit.text(), StopAfter::minutes(n).text());
        }
        QCOMPARE(StopAfter::hours(3).text(), QStringLiteral("Hours 3"));
        QCOMPARE(StopAfter::minutes(45).text(), QStringLiteral("Minutes 45"));
        QCOMPARE(StopAfter::none().text(), QString());
        QVERIFY(!StopAfter::none().isLimit());
        QCOMPARE(StopAfter::parse(StopAfter::hours(7).text()).amount(), 7.0);
    }

    void priority_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Level>("level");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("code");
        QTest::newRow("h") << "h" << Level::High << true << 4;
        QTest::newRow("n") << "n" << Level::Normal << true << 2;
        QTest::newRow("l") << "l" << Level::Low << true << 1;
        QTest::newRow("upper case H") << "H" << Level::High << true << 4;
        QTest::newRow("upper case L") << "L" << Level::Low << true << 1;
        QTest::newRow("empty") << "" << Level::Normal << false << 2;
        QTest::newRow("word") << "high" << Level::Normal << false << 2;
    }

    void priority()
    {
        QFETCH(QString, text);
        QFETCH(Level, level);
        QFETCH(bool, readable);
        QFETCH(int, code);
        const TaskPriority p = TaskPriority::parse(text);
        QCOMPARE(p.level(), level);
        QCOMPARE(p.isReadable(), readable);
        QCOMPARE(p.code(), code);
        QCOMPARE(p.text(), readable ? text.toLower() : QStringLiteral("n"));
        QCOMPARE(TaskPriority::parse(p.text()).level(), level);
    }

    void priorityList()
    {
        for (const Level level : {Level::High, Level::Normal, Level::Low}) {
            const TaskPriority p(level);
            QCOMPARE(TaskPriority::fromListPosition(p.listPosition()).level(), level);
            QCOMPARE(TaskPriority::fromListText(TaskPriority::listText(level)).level(), level);
        }
        QCOMPARE(TaskPriority::fromListPosition(0).text(), QStringLiteral("h"));
        QCOMPARE(TaskPriority::fromListPosition(1).text(), QStringLiteral("n"));
        QCOMPARE(TaskPriority::fromListPosition(2).text(), QStringLiteral("l"));
        QCOMPARE(TaskPriority::fromListPosition(-1).text(), QStringLiteral("n"));
        QCOMPARE(TaskPriority::fromListText(QStringLiteral("Urgent")).text(), QStringLiteral("n"));
        QCOMPARE(TaskPriority::listText(Level::High), QStringLiteral("High System Priority"));
    }

    void reminder_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<bool>("reminder");
        QTest::newRow("marker") << "** Automated Reminder **" << true;
        QTest::newRow("lower case") << "** automated reminder **" << true;
        QTest::newRow("upper case") << "** AUTOMATED REMINDER **" << true;
        QTest::newRow("blanks around") << "  ** Automated Reminder ** " << true;
        QTest::newRow("program") << "/usr/bin/backup" << false;
        QTest::newRow("marker as argument") << "/bin/echo ** Automated Reminder **" << false;
        QTest::newRow("one star short") << "* Automated Reminder **" << false;
        QTest::newRow("empty") << "" << false;
    }

    void reminder()
    {
        QFETCH(QString, task);
        QFETCH(bool, reminder);
        QCOMPARE(isReminderTask(task), reminder);
        TaskRow row;
        row[Field::task] = task;
        QCOMPARE(isReminder(row), reminder);
    }

    void labels()
    {
        TaskRow row;
        row[Field::number] = QStringLiteral("12");
        row[Field::task] = QStringLiteral("/usr/bin/backup --all");
        QCOMPARE(taskLabel(row), QStringLiteral("12 /usr/bin/backup --all"));
        QCOMPARE(taskLabelInParentheses(row), QStringLiteral("12 (/usr/bin/backup --all)"));
        taskTable().clear();
        taskTable().rows[3] = row;
        QCOMPARE(taskLabel(3), taskLabel(row));
        QCOMPARE(taskLabelInParentheses(3), taskLabelInParentheses(row));
        QCOMPARE(taskLabel(4), QStringLiteral(" "));
    }
};

QTEST_GUILESS_MAIN(TestFieldCodecs)
#include "test_fieldcodecs.moc"
