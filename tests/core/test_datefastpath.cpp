// The quick reading of the program's own date and time forms gives what the general parsing gives.
#include "core/DateText.h"

#include <QTest>

using namespace skedo;

namespace {

struct Results {
    std::optional<QDate> date;
    std::optional<QTime> time;
    std::optional<QDateTime> moment;
};

Results parseAll(const QString& text, bool fast)
{
    datetext::setFastParsing(fast);
    Results r{datetext::parseDate(text), datetext::parseTime(text), datetext::parseDateTime(text)};
    datetext::setFastParsing(true);
    return r;
}

} // namespace

class DateFastPathTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameAsGeneralParsing_data()
    {
        QTest::addColumn<QString>("localeName");
        for (const char* name : {"en_US", "en_GB", "de_DE", "fr_FR", "en_AU", "en_CA", "nl_NL", "sv_SE",
                                 "fi_FI", "pl_PL", "ru_RU", "pt_BR", "it_IT", "es_ES", "ja_JP", "ko_KR",
                                 "zh_CN", "hu_HU", "bg_BG", "ar_EG", "hi_IN", "en_ZA", "da_DK", "cs_CZ"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void sameAsGeneralParsing()
    {
        QFETCH(QString, localeName);
        datetext::setLocale(QLocale(localeName));
        QStringList texts;
        for (QDate d(1999, 12, 31); d.year() < 2032; d = d.addDays(151)) {
            texts << datetext::shortDate(d) << datetext::defaultText(d) << datetext::shortDate(d.addDays(-d.day() + 1));
            const QTime t(int(d.dayOfYear() % 24), int(d.day() * 2 - 1), int(d.month() * 4 % 60));
            texts << datetext::defaultText(QDateTime(d, t))
                  << datetext::defaultText(QDateTime(d, QTime(t.hour(), t.minute())));
        }
        for (int minutes = 0; minutes < 24 * 60; minutes += 61) {
            const QTime t(minutes / 60, minutes % 60, minutes % 7);
            texts << datetext::hhmm(t) << datetext::hhmmAmPm(t) << datetext::longTime(t) << datetext::defaultText(t);
        }
        texts << "12:00 AM"
              << "12:00 PM"
              << "00:00"
              << "24:00"
              << "0:05"
              << "00:05 AM"
              << "13:05 PM"
              << "9:5"
              << "1/25/2004"
              << "01/25/2004"
              << "25/01/2004"
              << "2004-01-25"
              << "03/31/26"
              << "2/30/2026"
              << "1/1/0001";
        const QStringList base = texts;
        for (const QString& t : base)
            texts << QLatin1Char('0') + t << t + QLatin1Char('0') << t.left(t.size() - 1) << t + QStringLiteral(" x");
        for (const QString& text : texts) {
            const Results fast = parseAll(text, true);
            const Results general = parseAll(text, false);
            QVERIFY2(fast.date == general.date, qPrintable(text));
            QVERIFY2(fast.time == general.time, qPrintable(text));
            QVERIFY2(fast.moment == general.moment, qPrintable(text));
        }
    }
};

QTEST_GUILESS_MAIN(DateFastPathTest)
#include "test_datefastpath.moc"
