// The whole program with rows whose rule gives no later start ahead of many ordinary ones: each such
// row runs at most once and is then made inactive, and every row behind it still runs on time.
#include "TestFolder.h"

#include "core/DateText.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace skedo;
using namespace skedo::test;

class StuckRulesTest : public QObject {
    Q_OBJECT

    static QString skedoProgram() { return qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/skedo"); }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static int runsOf(const QByteArray& marker, int row)
    {
        return static_cast<int>(marker.split('\n').count(QByteArray::number(row)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        QVERIFY2(QFile::exists(skedoProgram()), "SKEDO_BIN_DIR must name the build's bin folder");
    }

    void stuckRowsRunOnceAndHoldNothingUp()
    {
        constexpr int kOrdinary = 60;
        const QStringList stuck = {QStringLiteral("Weekly"), QStringLiteral("Minute 0"), QStringLiteral("Hourly x")};
        QTemporaryDir data;
        QTemporaryDir config;
        const QString marker = data.filePath(QStringLiteral("ran.txt"));
        const QString script = data.filePath(QStringLiteral("job.sh"));
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\necho \"$1\" >> \"" + QFile::encodeName(marker) + "\"\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Due a few seconds after the program starts, so that start-up does not bring them forward.
        const QDateTime due = QDateTime::currentDateTime().addSecs(3);
        QByteArray file = defaultSettingsLine();
        const int rows = static_cast<int>(stuck.size()) + kOrdinary;
        for (int row = 1; row <= rows; ++row) {
            const QString frequency = row <= stuck.size() ? stuck[row - 1] : QStringLiteral("Minute 30");
            file += taskLine({QString::number(row), script, datetext::shortDate(due.date()),
                              datetext::longTime(due.time()), QString(), QStringLiteral("Active"), frequency,
                              QStringLiteral("0"), QString(), QStringLiteral("1"), QString::number(row)});
        }
        QFile dat(data.filePath(QStringLiteral("sktab.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(file);
        dat.close();

        QProcess skedo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        skedo.setProcessEnvironment(env);
        skedo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        skedo.start(skedoProgram(), {});
        QVERIFY(skedo.waitForStarted(10000));

        const QString logPath = data.filePath(QStringLiteral("sktab.log"));
        const auto allInactive = [&] {
            const QByteArray log = read(logPath);
            for (int row = 1; row <= stuck.size(); ++row)
                if (!log.contains("- Task " + QByteArray::number(row) + ' ' + QFile::encodeName(script) +
                                  " was made inactive: its frequency \"" + stuck[row - 1].toUtf8() +
                                  "\" gives no next start."))
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(allInactive(), 30000);
        // Every ordinary row ran when it was due; none waited behind the rows before it.
        QTRY_VERIFY_WITH_TIMEOUT(read(marker).count('\n') >= kOrdinary + 2, 30000);
        QTest::qWait(4000); // more than a monitor period: a relaunch would show now
        const QByteArray ran = read(marker);
        QCOMPARE(runsOf(ran, 1), 0);
        QCOMPARE(runsOf(ran, 2), 1);
        QCOMPARE(runsOf(ran, 3), 1);
        for (int row = static_cast<int>(stuck.size()) + 1; row <= rows; ++row)
            QVERIFY2(runsOf(ran, row) == 1, qPrintable(QStringLiteral("row %1").arg(row)));

        const QByteArray saved = read(data.filePath(QStringLiteral("sktab.dat")));
        for (const QString& frequency : stuck)
            QVERIFY2(saved.contains("-!-Inactive-!-" + frequency.toUtf8() + "-!-"), saved.constData());

        ::kill(static_cast<pid_t>(skedo.processId()), SIGTERM);
        QVERIFY(skedo.waitForFinished(20000));
        QCOMPARE(skedo.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(StuckRulesTest)
#include "test_stuckrules.moc"
