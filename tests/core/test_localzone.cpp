// The held local zone: TZ names the zone file once for the scheduler, local times stay what the
// system zone gives, and the programs it starts see the environment without that entry.
#include "core/LocalZone.h"
#include "core/ProcessSpawn.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <sys/wait.h>

using namespace skedo;

class LocalZoneTest : public QObject {
    Q_OBJECT

    // What `sh -c` prints of TZ in a started program.
    static QByteArray childTz(const QTemporaryDir& dir)
    {
        const QString out = dir.filePath(QStringLiteral("tz.txt"));
        SpawnRequest request;
        request.program = QStringLiteral("sh");
        request.argv = {QStringLiteral("sh"), QStringLiteral("-c"),
                        QStringLiteral("printf '%s' \"${TZ-unset}\" > '%1'").arg(out)};
        const Spawned started = spawnInOwnGroup(request);
        if (started.pid <= 0)
            return "not started";
        int status = 0;
        ::waitpid(started.pid, &status, 0);
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no output");
    }

private Q_SLOTS:
    void heldZoneStaysOutOfStartedPrograms()
    {
        qunsetenv("TZ");
        ::tzset();
        const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'780'000'000);
        const QString before = instant.toLocalTime().toString(Qt::ISODate);
        const long offsetBefore = [] {
            std::time_t t = 1'780'000'000;
            std::tm local{};
            ::localtime_r(&t, &local);
            return local.tm_gmtoff;
        }();

        localzone::hold();
        QVERIFY(localzone::held());
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        // The same zone as before, through the held one, before and after a refresh.
        QCOMPARE(instant.toLocalTime().toString(Qt::ISODate), before);
        localzone::refresh();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        std::time_t t = 1'780'000'000;
        std::tm local{};
        ::localtime_r(&t, &local);
        QCOMPARE(local.tm_gmtoff, offsetBefore);

        QTemporaryDir dir;
        QCOMPARE(childTz(dir), QByteArray("unset"));
        // A zone set by someone else afterwards is theirs and reaches the programs.
        qputenv("TZ", "UTC");
        QCOMPARE(childTz(dir), QByteArray("UTC"));
    }

    void zoneTheUserSetIsLeftAlone()
    {
        // hold() acts once per process; a fresh process with TZ set keeps it, as main's call does.
        QProcess self;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        env.insert(QStringLiteral("LOCALZONE_CHILD"), QStringLiteral("1"));
        self.setProcessEnvironment(env);
        self.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childKeepsUserZone")});
        QVERIFY(self.waitForFinished(30000));
        QCOMPARE(self.exitCode(), 0);
    }

    void childKeepsUserZone()
    {
        if (!qEnvironmentVariableIsSet("LOCALZONE_CHILD"))
            QSKIP("run by zoneTheUserSetIsLeftAlone");
        localzone::hold();
        QVERIFY(!localzone::held());
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
    }
};

QTEST_GUILESS_MAIN(LocalZoneTest)
#include "test_localzone.moc"
