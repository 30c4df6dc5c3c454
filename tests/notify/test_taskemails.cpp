// A real task with launch and completion e-mails on: both reach a loopback SMTP server.
#include "SmtpTestServer.h"
#include "TaskRows.h"
#include "TestFolder.h"

#include "core/DateText.h"
#include "engine/Launcher.h"
#include "engine/Monitor.h"
#include "notify/Email.h"
#include "notify/SmtpTransport.h"
#include "store/TaskTable.h"

#include <QDeadlineTimer>
#include <QtTest>

using namespace skedo;
using namespace skedo::test;

class TestTaskEmails : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
    }

    void launchAndCompletionEmailsArrive()
    {
        TestFolder folder;
        SmtpTestServer server({});
        QVERIFY2(server.start(), qPrintable(server.error()));
        installSmtpTransport();

        TaskTable& t = taskTable();
        const QDateTime start = QDateTime::currentDateTime();
        t.smtpServer = server.server();
        putTask(1, QStringLiteral("/bin/true"), start);
        t.at(1, Field::emailOnLaunch) = QStringLiteral("1");
        t.at(1, Field::launchMessage) = QStringLiteral(" started ");
        t.at(1, Field::launchAddresses) = QStringLiteral("ops@example.org");
        t.at(1, Field::emailOnComplete) = QStringLiteral("1");
        t.at(1, Field::completeMessage) = QStringLiteral(" finished ");
        t.at(1, Field::completeAddresses) = QStringLiteral("ops@example.org boss@example.org");

        QString commandLine = t.at(1, Field::task);
        launchTask(QStringLiteral("1"), commandLine);
        QVERIFY(t.state(1).processId > 0);
        QDeadlineTimer deadline(30'000);
        while (t.at(1, Field::status) != statustext::active && !deadline.hasExpired()) {
            monitorTick();
            QTest::qWait(20);
        }
        QVERIFY(sendsDone());
        setEmailTransport({});
        QCOMPARE(t.at(1, Field::status), statustext::active);

        const QList<ReceivedMail> mails = server.received();
        QCOMPARE(mails.size(), 3);
        QCOMPARE(mails[0].to, QStringList{QStringLiteral("ops@example.org")});
        QCOMPARE(mails[0].subject, kAutoEmailSubject);
        QCOMPARE(mails[0].body, QStringLiteral("started\r\n"));
        QCOMPARE(mails[1].to, QStringList{QStringLiteral("ops@example.org")});
        QCOMPARE(mails[1].body, QStringLiteral("finished\r\n"));
        QCOMPARE(mails[2].to, QStringList{QStringLiteral("boss@example.org")});
        for (const ReceivedMail& m : mails)
            QCOMPARE(m.from, QStringLiteral("Skedo@127.0.0.1"));
        QVERIFY(!folder.read(QStringLiteral("sktab.log")).contains("EMAIL"));
    }
};

QTEST_MAIN(TestTaskEmails)
#include "test_taskemails.moc"
