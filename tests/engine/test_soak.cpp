// A soak of 5,000 launches of a short task: no zombie, no growing descriptor count or memory.
#include "EngineFixture.h"
#include "TestFolder.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "engine/Launcher.h"
#include "engine/Monitor.h"
#include "engine/RunHistory.h"
#include "store/TaskTable.h"

#include <QTest>

#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

namespace {

qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fiveThousandLaunches()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        TestFolder folder;
        const QDate today(2026, 12, 24);
        FixedClock clock(QDateTime(today, QTime(10, 0)));
        setClock(&clock);
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)), QStringLiteral("Minute 1"));

        constexpr int kLaunches = 5000;
        constexpr int kWarmUp = 500;
        int fdsAfterWarmUp = 0;
        qint64 rssAfterWarmUp = 0;
        for (int i = 1; i <= kLaunches; ++i) {
            QString commandLine = QStringLiteral("/bin/true");
            launchTask(QStringLiteral("1"), commandLine);
            const pid_t pid = taskTable().state(1).processId;
            QVERIFY2(pid > 0, qPrintable(QStringLiteral("launch %1 did not start").arg(i)));
            QVERIFY(waitChildEnd(pid));
            monitorTick();
            QCOMPARE(taskTable().at(1, Field::status), statustext::active);
            if (i == kWarmUp) {
                flushRunHistory(); // its thread holds a file open for a moment at a time
                fdsAfterWarmUp = openFdCount();
                rssAfterWarmUp = residentKiB();
            }
        }
        flushRunHistory();
        const int fds = openFdCount();
        const qint64 rss = residentKiB();
        qInfo("after %d launches: %d descriptors (%d after %d), RSS %lld KiB (%lld KiB after %d)", kLaunches, fds,
              fdsAfterWarmUp, kWarmUp, rss, rssAfterWarmUp, kWarmUp);
        QCOMPARE(zombieChildren(), 0);
        QCOMPARE(ChildProcesses::instance().liveCount(), 0);
        QCOMPARE(fds, fdsAfterWarmUp);
#if !defined(__SANITIZE_ADDRESS__) // its quarantine keeps freed memory resident by design
        QVERIFY2(rss - rssAfterWarmUp < 2048, "resident memory grew by 2 MiB or more");
#endif
        const QString log = QString::fromUtf8(folder.read(QStringLiteral("sktab.log")));
        QCOMPARE(log.count(QStringLiteral("- Began task 1 /bin/true.")), kLaunches);
        QCOMPARE(log.count(QStringLiteral("- Completed task 1 /bin/true.")), kLaunches);
        setClock(nullptr);
    }
};

QTEST_GUILESS_MAIN(SoakTest)
#include "test_soak.moc"
