// Frequency texts read into rules and composed back: every form the editor writes, the forms a
// file may hold, and the texts that do not read.
#include "store/FrequencyRule.h"

#include <QtTest>

using namespace skedo;

using Kind = FrequencyRule::Kind;
Q_DECLARE_METATYPE(FrequencyRule::Kind)
Q_DECLARE_METATYPE(skedo::WeekdaySet)

namespace {
WeekdaySet daysOf(std::initializer_list<int> list)
{
    WeekdaySet days{};
    for (const int d : list)
        days[static_cast<size_t>(d)] = true;
    return days;
}
} // namespace

class TestFrequencyRule : public QObject {
    Q_OBJECT

private slots:
    // Every text the editor and the wizard compose reads back as itself.
    void composedTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("number");
        QTest::newRow("working days") << "Daily mon tue wed thu fri" << Kind::Daily << 0;
        QTest::newRow("every day") << "Daily mon tue wed thu fri sat sun" << Kind::Daily << 0;
        QTest::newRow("weekend") << "Daily sat sun" << Kind::Daily << 0;
        QTest::newRow("weekly") << "Weekly wed" << Kind::Weekly << 0;
        QTest::newRow("weekly sunday") << "Weekly sun" << Kind::Weekly << 0;
        QTest::newRow("monthly 1") << "Monthly 1" << Kind::Monthly << 1;
        QTest::newRow("monthly 27") << "Monthly 27" << Kind::Monthly << 27;
        QTest::newRow("month end") << "Monthly Month End" << Kind::MonthEnd << 0;
        QTest::newRow("hourly 1") << "Hourly 1" << Kind::Hourly << 1;
        QTest::newRow("hourly 23") << "Hourly 23" << Kind::Hourly << 23;
        QTest::newRow("once 1") << "Once 1" << Kind::Once << 1;
        QTest::newRow("minute 1") << "Minute 1" << Kind::Minute << 1;
        QTest::newRow("minute 59") << "Minute 59" << Kind::Minute << 59;
    }

    void composedTextsRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(Kind, kind);
        QFETCH(int, number);
        const FrequencyRule rule = FrequencyRule::parse(text);
        QCOMPARE(rule.kind(), kind);
        QVERIFY(rule.isReadable());
        QCOMPARE(rule.text(), text);
        QCOMPARE(rule.interval() + rule.dayOfMonth(), number);
        QCOMPARE(FrequencyRule::parse(rule.text()), rule);
    }

    // Every value the editor's and the wizard's lists offer, and every set of ticked weekdays.
    void everyListValueRoundTrips()
    {
        const auto roundTrips = [](const FrequencyRule& rule, const QString& text) {
            const FrequencyRule read = FrequencyRule::parse(text);
            return rule.text() == text && read == rule && read.isReadable();
        };
        for (int n = 1; n <= 27; ++n)
            QVERIFY(roundTrips(FrequencyRule::monthly(n), QStringLiteral("Monthly %1").arg(n)));
        for (int n = 1; n <= 23; ++n) {
            QVERIFY(roundTrips(FrequencyRule::hourly(n), QStringLiteral("Hourly %1").arg(n)));
            QVERIFY(roundTrips(FrequencyRule::once(n), QStringLiteral("Once %1").arg(n)));
        }
        for (int n = 1; n <= 59; ++n)
            QVERIFY(roundTrips(FrequencyRule::everyMinutes(n), QStringLiteral("Minute %1").arg(n)));
        for (int bits = 1; bits < (1 << kWeekdayCount); ++bits) {
            WeekdaySet ticked{};
            int count = 0;
            for (int d = 0; d < kWeekdayCount; ++d) {
                ticked[static_cast<size_t>(d)] = (bits >> d) & 1;
                count += (bits >> d) & 1;
            }
            const FrequencyRule rule = FrequencyRule::onWeekdays(ticked);
            QCOMPARE(rule.kind(), count == 1 ? Kind::Weekly : Kind::Daily);
            QCOMPARE(rule.days(), ticked);
            QVERIFY(roundTrips(rule, rule.text()));
        }
    }

    // Texts that are not the composed forms: what they read as, and what text() gives back.
    void otherTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("composed");
        QTest::newRow("day names in any case") << "Weekly WED" << Kind::Weekly << true << 0 << "Weekly wed";
        QTest::newRow("day names in any order") << "Daily fri mon" << Kind::Daily << true << 0 << "Daily mon fri";
        QTest::newRow("whole day names") << "Daily monday friday" << Kind::Daily << true << 0 << "Daily mon fri";
        QTest::newRow("blanks around the number") << "Hourly  3 " << Kind::Hourly << true << 3 << "Hourly 3";
        QTest::newRow("a long interval") << "Minute 600" << Kind::Minute << true << 600 << "Minute 600";
        QTest::newRow("monthly 31") << "Monthly 31" << Kind::Monthly << true << 31 << "Monthly 31";
        QTest::newRow("month end, two blanks")
            << "Monthly  Month End" << Kind::MonthEnd << true << 0 << "Monthly Month End";
        // Unreadable: kept as read.
        QTest::newRow("weekly without a day") << "Weekly" << Kind::Weekly << false << 0 << "Weekly";
        QTest::newRow("daily without a day") << "Daily " << Kind::Daily << false << 0 << "Daily ";
        QTest::newRow("minute 0") << "Minute 0" << Kind::Minute << false << 0 << "Minute 0";
        QTest::newRow("hourly x") << "Hourly x" << Kind::Hourly << false << 0 << "Hourly x";
        QTest::newRow("hourly 3x") << "Hourly 3x" << Kind::Hourly << false << 0 << "Hourly 3x";
        QTest::newRow("negative hours") << "Hourly -3" << Kind::Hourly << false << 0 << "Hourly -3";
        QTest::newRow("decimal hours") << "Hourly 1.5" << Kind::Hourly << false << 0 << "Hourly 1.5";
        QTest::newRow("no interval") << "Minute" << Kind::Minute << false << 0 << "Minute";
        QTest::newRow("interval too long") << "Minute 1000001" << Kind::Minute << false << 0 << "Minute 1000001";
        QTest::newRow("once without hours") << "Once" << Kind::Once << false << 0 << "Once";
        QTest::newRow("monthly 32") << "Monthly 32" << Kind::Monthly << false << 0 << "Monthly 32";
        QTest::newRow("monthly 0") << "Monthly 0" << Kind::Monthly << false << 0 << "Monthly 0";
        QTest::newRow("monthly alone") << "Monthly" << Kind::Monthly << false << 0 << "Monthly";
        QTest::newRow("month end in lower case")
            << "Monthly month end" << Kind::Monthly << false << 0 << "Monthly month end";
        QTest::newRow("lower-case word") << "weekly fri" << Kind::Unreadable << false << 0 << "weekly fri";
        QTest::newRow("word run on") << "Oncely 3" << Kind::Unreadable << false << 0 << "Oncely 3";
        QTest::newRow("unknown word") << "Yearly" << Kind::Unreadable << false << 0 << "Yearly";
        QTest::newRow("empty") << "" << Kind::Unreadable << false << 0 << "";
    }

    void otherTexts()
    {
        QFETCH(QString, text);
        QFETCH(Kind, kind);
        QFETCH(bool, readable);
        QFETCH(int, number);
        QFETCH(QString, composed);
        const FrequencyRule rule = FrequencyRule::parse(text);
        QCOMPARE(rule.kind(), kind);
        QCOMPARE(rule.isReadable(), readable);
        QCOMPARE(rule.interval() + rule.dayOfMonth(), number);
        QCOMPARE(rule.text(), composed);
    }

    // The weekday test of the tick: names count wherever they stand, whatever the rule.
    void namedDays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("named");
        // 2026-12-21 is a Monday.
        QTest::newRow("listed") << "Daily mon wed fri" << QDate(2026, 12, 23) << true;
        QTest::newRow("not listed") << "Daily mon wed fri" << QDate(2026, 12, 22) << false;
        QTest::newRow("sunday") << "Weekly sun" << QDate(2026, 12, 27) << true;
        QTest::newRow("upper case") << "Weekly SAT" << QDate(2026, 12, 26) << true;
        QTest::newRow("no names") << "Hourly 3" << QDate(2026, 12, 26) << false;
        QTest::newRow("a name in another rule") << "Minute 5 mon" << QDate(2026, 12, 21) << true;
    }

    void namedDays()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(bool, named);
        QCOMPARE(FrequencyRule::parse(text).namesDayOf(date), named);
    }

    // The editor's weekday composition: the count of ticked days picks the word, the order is fixed.
    void weekdayComposer_data()
    {
        QTest::addColumn<WeekdaySet>("ticked");
        QTest::addColumn<QString>("text");
        QTest::newRow("three, any order") << daysOf({4, 0, 2}) << "Daily mon wed fri";
        QTest::newRow("one") << daysOf({6}) << "Weekly sun";
        QTest::newRow("none ticks monday") << daysOf({}) << "Weekly mon";
        QTest::newRow("all") << daysOf({0, 1, 2, 3, 4, 5, 6}) << "Daily mon tue wed thu fri sat sun";
    }

    void weekdayComposer()
    {
        QFETCH(WeekdaySet, ticked);
        QFETCH(QString, text);
        QCOMPARE(FrequencyRule::onWeekdays(ticked).text(), text);
    }

    void otherComposers()
    {
        QCOMPARE(FrequencyRule::monthly(12).text(), QStringLiteral("Monthly 12"));
        QCOMPARE(FrequencyRule::monthEnd().text(), QStringLiteral("Monthly Month End"));
        QCOMPARE(FrequencyRule::hourly(4).text(), QStringLiteral("Hourly 4"));
        QCOMPARE(FrequencyRule::once(2).text(), QStringLiteral("Once 2"));
        QVERIFY(FrequencyRule::once(2).isOnce());
        QCOMPARE(FrequencyRule::everyMinutes(15).text(), QStringLiteral("Minute 15"));
        QCOMPARE(FrequencyRule::everyMinutes(15).stepSeconds(), 900);
        QCOMPARE(FrequencyRule::hourly(2).stepSeconds(), 7200);
        QCOMPARE(FrequencyRule::monthly(3).stepSeconds(), 0);
        QCOMPARE(weekdayName(0), QStringLiteral("mon"));
        QCOMPARE(weekdayName(6), QStringLiteral("sun"));
        QCOMPARE(weekdayName(7), QString());
        QCOMPARE(weekdayOf(QDate(2026, 12, 27)), 6);
    }
};

QTEST_GUILESS_MAIN(TestFrequencyRule)
#include "test_frequencyrule.moc"
