// Date and time texts under a 12-hour and a 24-hour locale.
#include "core/DateText.h"

#include <QTest>

using namespace skedo;

class DateTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs first, before any test sets a locale: the recorded name must give back the system
    // locale's own date and time forms when a later run reads a file with it.
    void systemLocaleName()
    {
        const QLocale named(datetext::localeName());
        QCOMPARE(named.dateFormat(QLocale::ShortFormat), QLocale::system().dateFormat(QLocale::ShortFormat));
        QCOMPARE(named.timeFormat(QLocale::LongFormat), QLocale::system().timeFormat(QLocale::LongFormat));
        QCOMPARE(named.amText(), QLocale::system().amText());
    }

    void scopedLocale()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_GB")));
        QCOMPARE(datetext::localeName(), QStringLiteral("en_GB"));
        {
            const datetext::ScopedLocale writer{QLocale(QStringLiteral("en_US"))};
            QCOMPARE(datetext::localeName(), QStringLiteral("en_US"));
            QCOMPARE(datetext::parseDate(QStringLiteral("1/2/2027")), std::optional<QDate>(QDate(2027, 1, 2)));
        }
        QCOMPARE(datetext::localeName(), QStringLiteral("en_GB"));
        QCOMPARE(datetext::parseDate(QStringLiteral("01/02/2027")), std::optional<QDate>(QDate(2027, 2, 1)));
    }

    void usForms()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        QCOMPARE(datetext::shortDateFormat(), QStringLiteral("M/d/yyyy"));
        QCOMPARE(datetext::longTimeFormat(), QStringLiteral("h:mm:ss AP"));
        QVERIFY(!datetext::clock24());
        QCOMPARE(datetext::shortDate(QDate(2026, 1, 25)), QStringLiteral("1/25/2026"));
        QCOMPARE(datetext::hhmmAmPm(QTime(17, 5)), QStringLiteral("05:05 PM"));
        QCOMPARE(datetext::hhmm(QTime(17, 5)), QStringLiteral("17:05"));
        QCOMPARE(datetext::defaultText(QDateTime(QDate(2005, 3, 14), QTime(14, 5, 9))),
                 QStringLiteral("3/14/2005 2:05:09 PM"));
        QCOMPARE(datetext::defaultText(QDateTime(QDate(2005, 3, 14), QTime(0, 0))), QStringLiteral("3/14/2005"));
    }

    void gbForms()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_GB")));
        QCOMPARE(datetext::shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
        QVERIFY(datetext::clock24());
        QCOMPARE(datetext::defaultText(QDateTime(QDate(2005, 3, 14), QTime(14, 5, 9))),
                 QStringLiteral("14/03/2005 14:05:09"));
        datetext::setLocale(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(datetext::shortDate(QDate(2026, 1, 5)), QStringLiteral("05.01.2026"));
    }

    // The stamp of a second is formatted once; each step's stamp is its own moment's default text.
    void stampOfEachSecond()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        const QDate day(2026, 3, 14);
        struct Step {
            QDateTime moment;
            const char* locale; // set before the step, or null for no change
            const char* text;
        };
        const Step steps[] = {
            {QDateTime(day, QTime(14, 5, 9)), nullptr, "3/14/2026 2:05:09 PM"},
            {QDateTime(day, QTime(14, 5, 9, 999)), nullptr, "3/14/2026 2:05:09 PM"},
            {QDateTime(day, QTime(14, 5, 10)), nullptr, "3/14/2026 2:05:10 PM"},
            {QDateTime(day.addDays(1), QTime(14, 5, 10)), nullptr, "3/15/2026 2:05:10 PM"},
            {QDateTime(day.addDays(1), QTime(14, 5, 10)), "en_GB", "15/03/2026 14:05:10"},
            {QDateTime(day.addDays(2), QTime(0, 0, 0, 437)), nullptr, "16/03/2026"},
            {QDateTime(day.addDays(2), QTime(0, 0, 1)), nullptr, "16/03/2026 00:00:01"},
        };
        for (const Step& step : steps) {
            if (step.locale)
                datetext::setLocale(QLocale(QString::fromLatin1(step.locale)));
            QCOMPARE(datetext::stampText(step.moment), QString::fromLatin1(step.text));
            QCOMPARE(datetext::stampText(step.moment), datetext::defaultText(step.moment));
        }
    }

    void readsBackEveryWrittenForm_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        const QDate d(2026, 3, 31);
        QTest::newRow("us short") << "en_US"
                                  << "3/31/2026" << d << QTime(0, 0);
        QTest::newRow("us month end") << "en_US"
                                      << "03/31/26" << d << QTime(0, 0);
        QTest::newRow("us default") << "en_US"
                                    << "3/31/2026 5:07:09 PM" << d << QTime(17, 7, 9);
        QTest::newRow("gb short") << "en_GB"
                                  << "31/03/2026" << d << QTime(0, 0);
        QTest::newRow("gb default") << "en_GB"
                                    << "31/03/2026 17:07:09" << d << QTime(17, 7, 9);
        QTest::newRow("de default") << "de_DE"
                                    << "31.03.2026 17:07:09" << d << QTime(17, 7, 9);
        QTest::newRow("iso") << "en_GB"
                             << "2026-03-31" << d << QTime(0, 0);
    }

    void readsBackEveryWrittenForm()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        datetext::setLocale(QLocale(localeName));
        QCOMPARE(datetext::parseDate(text), std::optional<QDate>(date));
        QCOMPARE(datetext::parseDateTime(text), std::optional<QDateTime>(QDateTime(date, time)));
    }

    void readsTimes_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("us hh:mm AMPM") << "en_US"
                                       << "05:05 PM" << QTime(17, 5);
        QTest::newRow("us midnight") << "en_US"
                                     << "12:00 AM" << QTime(0, 0);
        QTest::newRow("us long") << "en_US"
                                 << "5:05:07 PM" << QTime(17, 5, 7);
        QTest::newRow("us 24h form") << "en_US"
                                     << "17:05" << QTime(17, 5);
        QTest::newRow("us date-time") << "en_US"
                                      << "1/25/2004 10:00:00 AM" << QTime(10, 0);
        QTest::newRow("gb hh:mm") << "en_GB"
                                  << "17:05" << QTime(17, 5);
        QTest::newRow("gb AMPM written elsewhere") << "en_GB"
                                                   << "05:05 PM" << QTime(17, 5);
        QTest::newRow("de long") << "de_DE"
                                 << "17:05:07" << QTime(17, 5, 7);
    }

    void readsTimes()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, text);
        QFETCH(QTime, time);
        datetext::setLocale(QLocale(localeName));
        QCOMPARE(datetext::parseTime(text), std::optional<QTime>(time));
    }

    void rejectsNonsense()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        for (const char* text : {"", "   ", "tomorrow", "13/45/2026", "25:99", "-!-"}) {
            QVERIFY2(!datetext::parseDate(QString::fromLatin1(text)), text);
            QVERIFY2(!datetext::parseTime(QString::fromLatin1(text)), text);
        }
    }
};

QTEST_GUILESS_MAIN(DateTextTest)
#include "test_datetext.moc"
