// The log throttle: one line per key and interval, the held-back count named in the next line.
#include "core/LogThrottle.h"

#include <QTest>

using namespace skedo;

class LogThrottleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneLinePerKeyAndInterval()
    {
        qint64 now = 0;
        LogThrottle throttle(60'000, [&] { return now; });
        QCOMPARE(throttle.admit(QStringLiteral("a")), std::optional<int>(0));
        for (int i = 0; i < 10'000; ++i)
            QVERIFY(!throttle.admit(QStringLiteral("a")));
        QCOMPARE(throttle.admit(QStringLiteral("b")), std::optional<int>(0)); // another sender has its own line
        now = 59'999;
        QVERIFY(!throttle.admit(QStringLiteral("a")));
        now = 60'000;
        QCOMPARE(throttle.admit(QStringLiteral("a")), std::optional<int>(10'001));
        QVERIFY(!throttle.admit(QStringLiteral("a")));
        now = 200'000;
        QCOMPARE(throttle.admit(QStringLiteral("a")), std::optional<int>(1));
        QCOMPARE(throttle.admit(QStringLiteral("b")), std::optional<int>(0));
        QCOMPARE(LogThrottle::heldBackNote(0), QString());
        QVERIFY(LogThrottle::heldBackNote(5).contains(QStringLiteral("5 more")));
    }

    // Forged senders by the thousand share one line once the table is full; quiet keys make room.
    void manySendersStayBounded()
    {
        qint64 now = 0;
        LogThrottle throttle(60'000, [&] { return now; });
        int written = 0;
        for (int i = 0; i < 100'000; ++i)
            written += throttle.admit(QString::number(i)) ? 1 : 0;
        QCOMPARE(written, 1024 + 1);
        now = 60'000;
        QCOMPARE(throttle.admit(QStringLiteral("new")), std::optional<int>(0));
    }
};

QTEST_GUILESS_MAIN(LogThrottleTest)
#include "test_logthrottle.moc"
