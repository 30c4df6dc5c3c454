// The restart program as skedo starts it: "is", "ss" and "rs" against a running, a stopped, a
// failing, a slow and a missing service (a systemctl stand-in first on PATH), and "rs" without a
// service against real skedo copies. The cases run side by side, each in a folder of its own.
#include "SystemctlStandIn.h"
#include "TestFolder.h"

#include <QElapsedTimer>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include <csignal>
#include <memory>

using namespace skedo::test;

namespace {

QString binary(const char* name)
{
    return qEnvironmentVariable("SKEDO_BIN_DIR") + QLatin1Char('/') + QString::fromLatin1(name);
}

const QString startFailure = QStringLiteral(
    "The Skedo service has been installed, but has failed to start in a timely manner. Please try starting the "
    "Skedo service manually by running \"systemctl --user start skedo\" in a terminal.");
const QString stopFailure = QStringLiteral(
    "The Skedo service has been installed, but has failed to stop in a timely manner. Please try stopping the "
    "Skedo service manually by running \"systemctl --user stop skedo\" in a terminal.");

struct Case {
    QString name;
    QString command;
    QString state; // ActiveState, "" for no service
    QStringList behaviour;
    bool ssIni = false;
    QStringList requests; // what changes the service, in order
    QString message;      // "" for none
    qint64 atMostMs = 15000;
};

// One case under way.
struct Run {
    Case c;
    SystemctlStandIn* standIn = nullptr;
    std::unique_ptr<QTemporaryDir> data;
    std::unique_ptr<QProcess> restart;
    QElapsedTimer clock;
    qint64 tookMs = -1;
};

QProcessEnvironment environmentFor(const SystemctlStandIn& standIn, const QString& data, const QString& config)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), standIn.binFolder() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("SKEDO_STANDIN_DIR"), standIn.folder());
    env.insert(QStringLiteral("SKEDO_DIR"), data);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("SKEDO_PROGRAM"), binary("skedo"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

QStringList serviceRequests(const SystemctlStandIn& standIn)
{
    QStringList requests;
    for (const QString& call : standIn.calls()) {
        if (!call.startsWith(QStringLiteral("--user show ")))
            requests << call;
    }
    return requests;
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class RestartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFile::exists(binary("restart")), "restart is built beside skedo"); }

    void commandsAgainstTheService()
    {
        QTemporaryDir config;
        const std::vector<Case> expected = {
            {"is, service running: nothing to do", "is", "active", {}, false, {}, "", 2500},
            {"is, service stopped", "is", "inactive", {}, true, {"--user start skedo.service"}, ""},
            {"IS with blanks", "  IS ", "inactive", {}, true, {"--user start skedo.service"}, ""},
            {"is, start fails",
             "is",
             "inactive",
             {"start=failed"},
             false,
             {"--user start skedo.service"},
             startFailure},
            {"is, no service", "is", "", {}, false, {"--user start skedo.service"}, startFailure},
            {"is, start slower than 20 s",
             "is",
             "inactive",
             {"start-delay=22"},
             false,
             {"--user start skedo.service"},
             startFailure,
             40000},
            {"ss, service stopped", "ss", "inactive", {}, false, {"--user start skedo.service"}, ""},
            {"ss, service running", "ss", "active", {}, false, {}, "", 2500},
            {"ss, no service", "ss", "", {}, false, {"--user start skedo.service"}, startFailure},
            {"rs, service running",
             "rs",
             "active",
             {},
             false,
             {"--user stop skedo.service", "--user start skedo.service"},
             ""},
            {"rs, service stopped", "rs", "inactive", {}, false, {"--user start skedo.service"}, ""},
            {"rs, the service will not stop",
             "rs",
             "active",
             {"stop=active"},
             false,
             {"--user stop skedo.service"},
             stopFailure},
            {"anything else", "xx", "inactive", {}, false, {}, ""},
        };
        std::vector<std::unique_ptr<SystemctlStandIn>> standIns;
        std::vector<Run> cases(expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            Run& c = cases[i];
            const Case& e = expected[i];
            c.c = e;
            standIns.push_back(std::make_unique<SystemctlStandIn>());
            c.standIn = standIns.back().get();
            c.standIn->setState(e.state);
            c.standIn->setBehaviour(e.behaviour);
            c.data = std::make_unique<QTemporaryDir>();
            c.restart = std::make_unique<QProcess>();
            c.restart->setProcessEnvironment(environmentFor(*c.standIn, c.data->path(), config.path()));
            c.clock.start();
            QObject::connect(c.restart.get(), &QProcess::finished, c.restart.get(),
                             [&c] { c.tookMs = c.clock.elapsed(); });
            c.restart->start(binary("restart"), {e.command});
        }
        for (Run& c : cases)
            QVERIFY2(QTest::qWaitFor([&c] { return c.tookMs >= 0; }, 60000), qPrintable(c.c.name));
        // A command that waits for nothing, started beside the others: how long a start and an end
        // take on this machine right now.
        const auto plain =
            std::find_if(cases.begin(), cases.end(), [](const Run& r) { return r.c.command == QLatin1String("xx"); });
        QVERIFY(plain != cases.end());
        const qint64 baselineMs = plain->tookMs;
        for (Run& run : cases) {
            const Case& c = run.c;
            Run& r = run;
            const QString errors = QString::fromUtf8(r.restart->readAllStandardError());
            QVERIFY2(r.restart->exitStatus() == QProcess::NormalExit && r.restart->exitCode() == 0, qPrintable(c.name));
            // The load's cost of a start comes on top of each bound; a command that must not wait out
            // the 3 s delay ends well before the plain one plus that delay.
            const qint64 bound = c.atMostMs < 3000 ? baselineMs + 2000 : baselineMs + c.atMostMs;
            QVERIFY2(
                r.tookMs <= bound,
                qPrintable(c.name + QStringLiteral(": %1 ms, the plain command %2 ms").arg(r.tookMs).arg(baselineMs)));
            if (c.command.trimmed().toLower() != QLatin1String("ss") || !c.requests.isEmpty())
                QVERIFY2(c.atMostMs < 3000 || r.tookMs >= 3000,
                         qPrintable(c.name + QStringLiteral(": the 3 s delay, %1 ms").arg(r.tookMs)));
            QCOMPARE(QFile::exists(r.data->filePath(QStringLiteral("ss.ini"))), c.ssIni);
            if (c.ssIni)
                QCOMPARE(read(r.data->filePath(QStringLiteral("ss.ini"))), QByteArray("ss.ini\r\n"));
            QCOMPARE(serviceRequests(*r.standIn), c.requests);
            if (c.message.isEmpty())
                QVERIFY2(!errors.contains(QStringLiteral("The Skedo service has been installed")),
                         qPrintable(c.name + QStringLiteral(": ") + errors));
            else
                QVERIFY2(errors.contains(c.message), qPrintable(c.name + QStringLiteral(": ") + errors));
            QVERIFY2(r.standIn->rejected().isEmpty(), qPrintable(r.standIn->rejected().join(QLatin1Char('\n'))));
            for (const QStringList& call : r.standIn->callArguments()) {
                const QString complaint = SystemctlStandIn::realSystemctlComplaint(call);
                QVERIFY2(complaint.isEmpty(),
                         qPrintable(call.join(QLatin1Char(' ')) + QStringLiteral(": ") + complaint));
            }
        }
    }

    // skedo's own switches while the service is installed reach it through systemctl and restart.
    void skedoSwitchesReachTheService()
    {
        QTemporaryDir config;
        struct Step {
            const char* state;
            QStringList arguments;
            QStringList requests;
            QString logged;
        };
        const Step steps[] = {
            {"active",
             {"-stop"},
             {"--user --no-block stop skedo.service"},
             "- User terminiated Skedo with the -stop command line argument."},
            {"active", {}, {}, ""},
            {"inactive",
             {"-start"},
             {"--user start skedo.service"},
             "- User started Skedo with the -start command line argument."},
        };
        for (const Step& step : steps) {
            SystemctlStandIn standIn;
            standIn.setState(QString::fromLatin1(step.state));
            QTemporaryDir data;
            QProcess skedo;
            skedo.setProcessEnvironment(environmentFor(standIn, data.path(), config.path()));
            skedo.start(binary("skedo"), step.arguments);
            QVERIFY(skedo.waitForFinished(15000));
            QCOMPARE(skedo.exitCode(), 0);
            // "-start" hands over to restart "ss", which starts the service after its 3 s.
            QTRY_COMPARE_WITH_TIMEOUT(serviceRequests(standIn), step.requests, 10000);
            const QString log = QString::fromUtf8(read(data.filePath(QStringLiteral("sktab.log"))));
            if (step.logged.isEmpty())
                QVERIFY2(log.isEmpty(), qPrintable(log));
            else
                QVERIFY2(log.contains(QStringLiteral(" ") + step.logged + QStringLiteral("\r\n")), qPrintable(log));
            QVERIFY(!QFile::exists(data.filePath(QStringLiteral("pi.dat"))));
            QVERIFY(!QFile::exists(data.filePath(QStringLiteral("stp.dat"))));
            QVERIFY(standIn.rejected().isEmpty());
        }
    }

    void restartsTheTrayCopyWithoutAService()
    {
        SystemctlStandIn standIn; // answers "not found"
        QTemporaryDir data;
        QTemporaryDir config;
        {
            QFile dat(data.filePath(QStringLiteral("sktab.dat")));
            QVERIFY(dat.open(QIODevice::WriteOnly));
            dat.write(defaultSettingsLine());
        }
        const QProcessEnvironment env = environmentFor(standIn, data.path(), config.path());
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(binary("skedo"), {});
        QVERIFY(first.waitForStarted(10000));
        const auto log = [&] { return QString::fromUtf8(read(data.filePath(QStringLiteral("sktab.log")))); };
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("Skedo was started by user.")), 15000);

        QProcess restart;
        restart.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        restart.start(binary("restart"), {QStringLiteral("rs")});
        QVERIFY(restart.waitForFinished(30000));
        qInfo("rs without a service took %lld ms", timer.elapsed());
        QVERIFY(first.waitForFinished(1000)); // ended by the stp.dat of "skedo -stop"
        QCOMPARE(first.exitCode(), 0);
        // The new copy holds the data folder's lock; it started with -start, so it logged no start line.
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(data.filePath(QStringLiteral("skedo.lock"))), qPrintable(log()), 10000);
        const qint64 second = read(data.filePath(QStringLiteral("skedo.lock"))).split('\n').value(0).toLongLong();
        QVERIFY(second > 0 && second != first.processId());
        QVERIFY(read(QStringLiteral("/proc/%1/cmdline").arg(second)).contains("-start"));
        QCOMPARE(log().count(QStringLiteral("Skedo was started by user.")), 1);
        QVERIFY(log().contains(QStringLiteral(" - User stopped Skedo with the -stop command line argument.\r\n")));
        QVERIFY(!QFile::exists(data.filePath(QStringLiteral("stp.dat"))));
        QVERIFY(serviceRequests(standIn).isEmpty());

        QProcess stop;
        stop.setProcessEnvironment(env);
        stop.start(binary("skedo"), {QStringLiteral("-stop")});
        QVERIFY(stop.waitForFinished(15000));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1").arg(second)) ||
                                     read(QStringLiteral("/proc/%1/stat").arg(second)).contains(") Z "),
                                 10000);
    }
};

QTEST_GUILESS_MAIN(RestartTest)
#include "test_restart.moc"
