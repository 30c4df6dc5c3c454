// The details view's next starts through a change of the clock: at the jump when the clock skips
// the stored time, both occurrences of a repeated time for a clock rule, each start marked.
#include "UiFixture.h"

#include "ui/frmShowDetails.h"

#include <QLabel>

#include <ctime>

using namespace skedo;
using namespace skedo::test;

namespace {

// The process's local zone while it lives.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray& zone) : had_(qEnvironmentVariableIsSet("TZ")), saved_(qgetenv("TZ"))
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

} // namespace

class TestDetailsClockChange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void nextStartsMarkTheChange_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("starts");
        const QString everyDay = QStringLiteral("Daily mon tue wed thu fri sat sun");
        QTest::newRow("daily in the hour the clock skips")
            << QByteArray("Europe/Berlin") << everyDay << "3/27/2027"
            << "02:30 AM"
            << QStringList{"Saturday, 3/27/2027 at 02:30 AM", "Sunday, 3/28/2027 at 03:00 AM (clock goes forward)",
                           "Monday, 3/29/2027 at 02:30 AM", "Tuesday, 3/30/2027 at 02:30 AM",
                           "Wednesday, 3/31/2027 at 02:30 AM"};
        QTest::newRow("daily in the half hour the clock skips")
            << QByteArray("Australia/Lord_Howe") << everyDay << "10/2/2027"
            << "02:15 AM"
            << QStringList{"Saturday, 10/2/2027 at 02:15 AM", "Sunday, 10/3/2027 at 02:30 AM (clock goes forward)",
                           "Monday, 10/4/2027 at 02:15 AM", "Tuesday, 10/5/2027 at 02:15 AM",
                           "Wednesday, 10/6/2027 at 02:15 AM"};
        QTest::newRow("daily in the hour the clock repeats")
            << QByteArray("Europe/Berlin") << everyDay << "10/30/2027"
            << "02:30 AM"
            << QStringList{"Saturday, 10/30/2027 at 02:30 AM",
                           "Sunday, 10/31/2027 at 02:30 AM (clock goes back: first time)",
                           "Monday, 11/1/2027 at 02:30 AM", "Tuesday, 11/2/2027 at 02:30 AM",
                           "Wednesday, 11/3/2027 at 02:30 AM"};
        QTest::newRow("hourly through the hour the clock repeats")
            << QByteArray("America/New_York") << "Hourly 1"
            << "11/7/2027"
            << "12:30 AM"
            << QStringList{"Sunday, 11/7/2027 at 12:30 AM",
                           "Sunday, 11/7/2027 at 01:30 AM (clock goes back: first time)",
                           "Sunday, 11/7/2027 at 01:30 AM (clock goes back: second time)",
                           "Sunday, 11/7/2027 at 02:30 AM", "Sunday, 11/7/2027 at 03:30 AM"};
    }
    void nextStartsMarkTheChange()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, frequency);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QStringList, starts);
        const ScopedTimeZone tz(zone);
        UiFixture f(
            row(1, QStringLiteral("/usr/bin/backup"), date, time, QString(), QStringLiteral("Active"), frequency));
        frmShowDetails d(1);
        const QLabel* label = d.findChild<QLabel*>(QStringLiteral("lblNextStarts"));
        QVERIFY(label);
        QCOMPARE(label->text().split(QLatin1Char('\n')), starts);
    }
};

QTEST_MAIN(TestDetailsClockChange)
#include "test_details_clockchange.moc"
