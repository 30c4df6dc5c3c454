// The moment held for one launch: one reading for every step, the outer one kept by nested holds,
// a fresh reading in an event loop run inside the hold and on other threads.
#include "core/Clock.h"
#include "core/HeldMoment.h"

#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace skedo;

class HeldMomentTest : public QObject {
    Q_OBJECT

    const QDateTime start{QDate(2026, 3, 29), QTime(1, 59, 59)};
    FixedClock clock{start};

private Q_SLOTS:
    void init()
    {
        clock.set(start);
        setClock(&clock);
    }
    void cleanup() { setClock(nullptr); }

    void holdKeepsOneReadingUntilItEnds()
    {
        {
            const HeldMoment held;
            clock.advanceSeconds(5);
            QCOMPARE(now(), start);
            QCOMPARE(nowMsecs(), start.toMSecsSinceEpoch());
            {
                const HeldMoment inner;
                QCOMPARE(now(), start); // the outer moment stands
            }
            QCOMPARE(now(), start);
        }
        QCOMPARE(now(), start.addSecs(5));
        QCOMPARE(nowMsecs(), start.addSecs(5).toMSecsSinceEpoch());
    }

    // A modal box opened inside a launch runs a loop of its own, in which time goes on; the launch
    // still sees its moment once the box is closed.
    void eventLoopInsideTheHoldReadsTheClock()
    {
        const HeldMoment held;
        clock.advanceSeconds(60);
        QDateTime inLoop;
        QDateTime heldInLoop;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            inLoop = now();
            {
                const HeldMoment nested;
                clock.advanceSeconds(1);
                heldInLoop = now();
            }
            loop.quit();
        });
        loop.exec();
        QCOMPARE(inLoop, start.addSecs(60));
        QCOMPARE(heldInLoop, start.addSecs(60));
        QCOMPARE(now(), start);
    }

    void otherThreadsReadTheClock()
    {
        const HeldMoment held;
        clock.advanceSeconds(30);
        QDateTime elsewhere;
        QThread* reader = QThread::create([&] { elsewhere = now(); });
        reader->start();
        QVERIFY(reader->wait(10000));
        delete reader;
        QCOMPARE(elsewhere, start.addSecs(30));
        QCOMPARE(now(), start);
    }
};

QTEST_GUILESS_MAIN(HeldMomentTest)
#include "test_heldmoment.moc"
