// The end of the program with mail still on its way: the wait is a bounded state of the event
// loop, and every message that could not be sent has its failure line before the loop ends.
#include "../engine/EngineFixture.h"
#include "../notify/SmtpTestServer.h"
#include "TestFolder.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "engine/Launcher.h"
#include "engine/RunHistory.h"
#include "lifecycle/ProgramEnd.h"
#include "notify/ActivityLog.h"
#include "notify/Email.h"
#include "notify/SmtpTransport.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace skedo;
using namespace skedo::test;
using namespace std::chrono_literals;

namespace {

// Ends the event loop with 1 should the program's end never come; gone with the test.
std::unique_ptr<QTimer> failAfter(int ms)
{
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [] { QCoreApplication::exit(1); });
    timer->start(ms);
    return timer;
}

} // namespace

class ProgramEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
    }

    // A start waiting for its retry when the end begins is dropped: its program, there by the time
    // the retry would come, is never started, not even while the loop still runs after the end.
    void endDropsAStartWaitingForItsRetry()
    {
        TestFolder folder;
        const QDateTime due(QDate(2026, 12, 24), QTime(10, 0));
        FixedClock clock(due);
        setClock(&clock);
        const int shortened = launchRetryWaitMs();
        setLaunchRetryWaitMs(50);
        const QString program = folder.file(QStringLiteral("appears-later.sh"));
        const QString ran = folder.file(QStringLiteral("ran.txt"));
        putTask(1, program, due);
        QString commandLine = program;
        launchTask(QStringLiteral("1"), commandLine);
        QVERIFY(isLaunching(1));
        writeScript(program, "echo ran > '" + QFile::encodeName(ran) + "'");

        QTimer::singleShot(0, [] { endProgramAfterMail(); });
        const std::unique_ptr<QTimer> guard = failAfter(60'000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!isLaunching(1));
        // Far longer than the four retries would have taken.
        QTest::qWait(10 * launchRetryWaitMs());
        setLaunchRetryWaitMs(shortened);
        setClock(nullptr);

        QVERIFY(!QFile::exists(ran));
        QCOMPARE(taskTable().state(1).processId, 0);
        const QString log = logText(folder);
        QVERIFY2(!log.contains(QStringLiteral("Began task")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("did not execute")), qPrintable(log));
        // The occurrence never ran: the next copy of the program finds it still due.
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(due.date()));
        flushRunHistory();
        const QList<RunRecord> runs = recentRuns(1, program, 5);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().outcome, RunOutcome::FailedToStart);
    }

    // Nothing on its way: the loop ends in the next pass, as before there was any outbox.
    void endsAtOnceWithoutMail()
    {
        int endings = 0;
        QObject listening;
        connect(&programEnd(), &ProgramEnd::ending, &listening, [&] { ++endings; });
        endProgramAfterMail();
        QCOMPARE(endings, 1);
        const std::unique_ptr<QTimer> guard = failAfter(60'000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // A server that takes each message and never confirms it: the first message is under way,
    // the others wait behind it. The end waits one send's time limit, not one per message, and
    // then every message has its failure line, in the order sent.
    void endWaitsForMailWithinItsBound()
    {
        TestFolder folder;
        const SmtpTimeouts limits{3s, 3s};
        setSmtpTimeouts(limits);
        SmtpTestServer stalling({QString(), false, false, true});
        QVERIFY2(stalling.start(), qPrintable(stalling.error()));
        installSmtpTransport();
        const QStringList recipients{QStringLiteral("a@example.org"), QStringLiteral("b@example.org"),
                                     QStringLiteral("c@example.org"), QStringLiteral("d@example.org")};
        for (const QString& recipient : recipients)
            sendEmail(recipient, kAutoEmailSubject, QStringLiteral("body"), stalling.server());

        int endings = 0;
        QObject listening;
        connect(&programEnd(), &ProgramEnd::ending, &listening, [&] { ++endings; });
        QElapsedTimer timer;
        timer.start();
        QTimer::singleShot(0, [] { endProgramAfterMail(); });
        const std::unique_ptr<QTimer> guard = failAfter(120'000);
        const int code = QCoreApplication::exec();
        const qint64 took = timer.elapsed();
        setEmailTransport({});
        setSmtpTimeouts({});

        QCOMPARE(code, 0);
        QCOMPARE(endings, 1);
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(took >= limits.total.count() * 95 / 100, qPrintable(QString::number(took)));
        // Waiting for every message in turn would take a limit for each of them.
        QVERIFY2(took < limits.total.count() * recipients.size(), qPrintable(QString::number(took)));
        QStringList log = QString::fromUtf8(folder.read(QStringLiteral("sktab.log"))).split(QStringLiteral("\r\n"));
        log.removeAll(QString());
        QCOMPARE(log.size(), recipients.size());
        for (qsizetype i = 0; i < recipients.size(); ++i)
            QVERIFY2(log.at(i).contains(QStringLiteral("- Your email message to ") + recipients.at(i) +
                                        QStringLiteral(" was not sent.")),
                     qPrintable(log.at(i)));
        // The last ones never started: the bound gave them up.
        QVERIFY2(log.last().endsWith(QStringLiteral(" Reason: the program ended before the message could be sent.")),
                 qPrintable(log.last()));
    }
};

QTEST_GUILESS_MAIN(ProgramEndTest)
#include "test_programend.moc"
