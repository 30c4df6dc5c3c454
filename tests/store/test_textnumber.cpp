// Reading task fields as numbers: the one rule every layer uses for flags, task numbers and limits.
#include "store/TextNumber.h"

#include <QtTest>

using namespace skedo;

class TestTextNumber : public QObject {
    Q_OBJECT

private slots:
    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("one") << "1" << 1.0;
        QTest::newRow("blanks") << "  1" << 1.0;
        QTest::newRow("trailing text") << "1abc" << 1.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("text") << "yes" << 0.0;
        QTest::newRow("decimal") << "0.5" << 0.5;
        QTest::newRow("sign") << "-1" << -1.0;
        QTest::newRow("plus sign") << "+2" << 2.0;
        QTest::newRow("tab and line break before") << "\t\n 3" << 3.0;
        QTest::newRow("point without digits after") << "4." << 4.0;
        QTest::newRow("point without digits before") << ".5" << 0.5;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("blank after the sign") << "- 1" << 0.0;
        QTest::newRow("no exponent") << "1e3" << 1.0;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        QTest::newRow("other script digit ends it") << QStringLiteral("1\u0663") << 1.0;
        QTest::newRow("other script digit alone") << QStringLiteral("\uFF11") << 0.0;
        QTest::newRow("too long to read") << QString(400, QLatin1Char('9')) << 0.0;
        QTest::newRow("flag off") << "0" << 0.0;
        QTest::newRow("decimal one") << "1.0" << 1.0;
        QTest::newRow("leading zero") << "01" << 1.0;
        QTest::newRow("one and a half") << "1.5" << 1.5;
    }

    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(text), value);
        // The flag test takes short cuts for "1" and "0"; it must still agree with the reading.
        QCOMPARE(readsAsOne(text), value == 1.0);
    }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("task number") << "12 /bin/true" << 12;
        QTest::newRow("decimal part dropped") << "3.9" << 3;
        QTest::newRow("negative toward zero") << "-3.9" << -3;
        QTest::newRow("none") << "Month End" << 0;
        QTest::newRow("huge") << "99999999999" << 1'000'000'000;
        QTest::newRow("huge negative") << "-99999999999" << -1'000'000'000;
    }

    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(leadingInteger(text), value);
    }
};

QTEST_MAIN(TestTextNumber)
#include "test_textnumber.moc"
