// The composition of the task e-mails and the test e-mail with its boxes.
#include "ScriptedPrompt.h"
#include "SmtpTestServer.h"
#include "TestFolder.h"

#include "notify/Email.h"
#include "notify/EmailComposition.h"
#include "notify/SmtpOutbox.h"
#include "notify/SmtpTransport.h"
#include "notify/TestEmail.h"
#include "store/TaskTable.h"

#include <QtTest>

using namespace skedo;
using namespace skedo::test;
using namespace std::chrono_literals;

namespace {

struct Sent {
    QString recipient, subject, body, server;
    bool operator==(const Sent&) const = default;
};

struct Recorder {
    QList<Sent> sent;
    Recorder()
    {
        setEmailTransport([this](const QString& r, const QString& s, const QString& b, const QString& server) {
            sent.append({r, s, b, server});
        });
    }
    ~Recorder() { setEmailTransport({}); }
};

TaskRow row(const QString& task, const QString& onLaunch, const QString& onComplete)
{
    TaskRow r;
    r[Field::number] = QStringLiteral("1");
    r[Field::task] = task;
    r[Field::emailOnLaunch] = onLaunch;
    r[Field::launchMessage] = QStringLiteral("  Backup started  ");
    r[Field::launchAddresses] = QStringLiteral("a@example.org b@example.org");
    r[Field::description] = QStringLiteral("  Call the dentist  ");
    r[Field::emailOnComplete] = onComplete;
    r[Field::completeMessage] = QStringLiteral(" Backup done ");
    r[Field::completeAddresses] = QStringLiteral("c@example.org");
    return r;
}

const QString kTestBody =
    QStringLiteral("This is a test email from Skedo! Please do not reply to this email message. If "
                   "you have received this email, you will be able to receive auto-emails from "
                   "Skedo!");

} // namespace

Q_DECLARE_METATYPE(EmailOccasion)

class TestEmailTexts : public QObject {
    Q_OBJECT

private slots:
    void occasions_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("onLaunch");
        QTest::addColumn<QString>("onComplete");
        QTest::addColumn<EmailOccasion>("occasion");
        QTest::addColumn<QStringList>("recipients"); // empty: nothing is sent
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        const QString program = QStringLiteral("/usr/bin/backup");
        const QString reminder = QStringLiteral("** AUTOMATED reminder **");
        const QStringList launch{QStringLiteral("a@example.org"), QStringLiteral("b@example.org")};
        const QStringList complete{QStringLiteral("c@example.org")};
        QTest::newRow("launch") << program << "1"
                                << "0" << EmailOccasion::Launch << launch << kAutoEmailSubject << "Backup started";
        QTest::newRow("launch off") << program << "0"
                                    << "1" << EmailOccasion::Launch << QStringList() << ""
                                    << "";
        QTest::newRow("launch flag read as a number")
            << program << " 1.0"
            << "0" << EmailOccasion::Launch << launch << kAutoEmailSubject << "Backup started";
        QTest::newRow("reminder") << reminder << "1"
                                  << "0" << EmailOccasion::Launch << launch << "Backup started"
                                  << "Call the dentist";
        QTest::newRow("completion") << program << "0"
                                    << "1" << EmailOccasion::Completion << complete << kAutoEmailSubject
                                    << "Backup done";
        QTest::newRow("completion off") << program << "1"
                                        << "" << EmailOccasion::Completion << QStringList() << ""
                                        << "";
        QTest::newRow("remote start") << program << "1"
                                      << "0" << EmailOccasion::RemoteStart << launch << kAutoEmailSubject
                                      << "Backup started";
        QTest::newRow("remote start of a reminder")
            << reminder << "1"
            << "0" << EmailOccasion::RemoteStart << launch << kAutoEmailSubject << "Backup started";
        QTest::newRow("remote completion")
            << program << "0"
            << "1" << EmailOccasion::RemoteCompletion << complete << kAutoEmailSubject << "Backup done";
        QTest::newRow("remote completion wants exactly 1")
            << program << "0"
            << "1.0" << EmailOccasion::RemoteCompletion << QStringList() << ""
            << "";
    }

    void occasions()
    {
        QFETCH(QString, task);
        QFETCH(QString, onLaunch);
        QFETCH(QString, onComplete);
        QFETCH(EmailOccasion, occasion);
        QFETCH(QStringList, recipients);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        TestFolder folder;
        taskTable().smtpServer = QStringLiteral("mail.example.org");
        taskTable().at(0, SettingsField::mailServer) = QStringLiteral("other.example.org");
        Recorder recorder;
        sendTaskEmails(row(task, onLaunch, onComplete), occasion);
        QList<Sent> expected;
        for (const QString& r : recipients)
            expected.append({r, subject, body, QStringLiteral("mail.example.org")});
        QCOMPARE(recorder.sent, expected);
    }

    // A table row is sent as it stood when the sending began, although the completion e-mails let
    // pending events (which may edit or delete the row) run after each message.
    void noEventRunsBetweenRecipients_data()
    {
        QTest::addColumn<EmailOccasion>("occasion");
        QTest::newRow("launch") << EmailOccasion::Launch;
        QTest::newRow("completion") << EmailOccasion::Completion;
        QTest::newRow("remote start") << EmailOccasion::RemoteStart;
        QTest::newRow("remote completion") << EmailOccasion::RemoteCompletion;
    }

    // The messages go out on the mail worker, so no occasion runs an event pass between them;
    // every recipient gets the same message.
    void noEventRunsBetweenRecipients()
    {
        QFETCH(EmailOccasion, occasion);
        TestFolder folder;
        TaskTable& t = taskTable();
        t.taskCount = 1;
        t.rows[1] = row(QStringLiteral("/usr/bin/backup"), QStringLiteral("1"), QStringLiteral("1"));
        t.rows[1][Field::completeAddresses] = QStringLiteral("c@example.org d@example.org");
        bool edited = false;
        QList<bool> editedBefore;
        QList<QString> bodies;
        setEmailTransport([&](const QString&, const QString&, const QString& body, const QString&) {
            editedBefore.append(edited);
            bodies.append(body);
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    edited = true;
                    t.rows[1] = TaskRow{};
                },
                Qt::QueuedConnection);
        });
        sendTaskEmails(t.rows[1], occasion);
        setEmailTransport({});
        QCOMPARE(editedBefore, (QList<bool>{false, false}));
        QCOMPARE(bodies.size(), 2);
        QCOMPARE(bodies[1], bodies[0]);
        QVERIFY(!bodies[0].isEmpty());
        QCoreApplication::processEvents();
    }

    // The launch and completion e-mails of a task reach a real server.
    void taskEmailsReachTheServer()
    {
        TestFolder folder;
        SmtpTestServer server({});
        QVERIFY2(server.start(), qPrintable(server.error()));
        installSmtpTransport();
        taskTable().smtpServer = server.server();
        const TaskRow r = row(QStringLiteral("/usr/bin/backup"), QStringLiteral("1"), QStringLiteral("1"));
        sendTaskEmails(r, EmailOccasion::Launch);
        sendTaskEmails(r, EmailOccasion::Completion);
        QVERIFY(sendsDone());
        setEmailTransport({});
        const QList<ReceivedMail> mails = server.received();
        QCOMPARE(mails.size(), 3);
        QCOMPARE(mails[0].to, QStringList{QStringLiteral("a@example.org")});
        QCOMPARE(mails[1].to, QStringList{QStringLiteral("b@example.org")});
        QCOMPARE(mails[1].body, QStringLiteral("Backup started\r\n"));
        QCOMPARE(mails[2].to, QStringList{QStringLiteral("c@example.org")});
        QCOMPARE(mails[2].subject, kAutoEmailSubject);
        QCOMPARE(mails[2].body, QStringLiteral("Backup done\r\n"));
    }

    void testEmailWithoutServerTellsAndSendsNothing()
    {
        TestFolder folder;
        ScriptedPrompt p;
        Recorder recorder;
        sendTestEmail();
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.last().icon, PromptIcon::Exclamation);
        QCOMPARE(p.last().buttons, PromptButtons::Ok);
        QCOMPARE(p.last().caption, QStringLiteral("Skedo"));
        QCOMPARE(p.last().text,
                 QStringLiteral("Unable to locate your email server. In order for Skedo to send an email, you must "
                                "first configure Skedo to your email server. You can do this by selecting \"Email "
                                "Server Settings\" under the \"Options\" menu on the main form."));
        QVERIFY(recorder.sent.isEmpty());
    }

    void testEmailCancelledOrBlankSendsNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("cancel") << std::optional<QString>();
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral("   "));
    }

    void testEmailCancelledOrBlankSendsNothing()
    {
        QFETCH(std::optional<QString>, answer);
        TestFolder folder;
        taskTable().at(0, SettingsField::mailServer) = QStringLiteral("mail.example.org");
        ScriptedPrompt p;
        p.inputs.push_back(answer);
        Recorder recorder;
        sendTestEmail();
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.last().kind, QStringLiteral("input"));
        QCOMPARE(p.last().caption, QStringLiteral("Email Address"));
        QCOMPARE(p.last().text, QStringLiteral("Please enter in destination email address for test email:"));
        QVERIFY(recorder.sent.isEmpty());
        QCOMPARE(p.unexpected, 0);
    }

    void testEmailSendsAsTypedThenTellsSent()
    {
        TestFolder folder;
        taskTable().at(0, SettingsField::mailServer) = QStringLiteral(" mail.example.org ");
        taskTable().smtpServer = QStringLiteral("stale.example.org");
        ScriptedPrompt p;
        p.inputs.push_back(QStringLiteral(" me@example.org "));
        Recorder recorder;
        sendTestEmail();
        QCOMPARE(recorder.sent, (QList<Sent>{{QStringLiteral(" me@example.org "), kTestEmailSubject, kTestBody,
                                              QStringLiteral("mail.example.org")}}));
        QCOMPARE(p.shown.size(), 2);
        QCOMPARE(p.last().icon, PromptIcon::Information);
        QCOMPARE(p.last().buttons, PromptButtons::Ok);
        QCOMPARE(p.last().caption, QStringLiteral("Message Sent"));
        QCOMPARE(p.last().text, QStringLiteral("A test message has been sent. Please open your default email viewer "
                                               "to see if you have received the test email message."));
    }

    // A failed test send is logged and still followed by the "Message Sent" box, which comes only
    // once the outcome is known (a server that never answers holds it for the time-out), while
    // nothing waits for the send meanwhile.
    void failedTestEmailTellsSentOnceTheOutcomeIsKnown()
    {
        TestFolder folder;
        setSmtpTimeouts({2s, 2s});
        SmtpTestServer silent({QString(), false, true});
        QVERIFY2(silent.start(), qPrintable(silent.error()));
        taskTable().at(0, SettingsField::mailServer) = silent.server();
        ScriptedPrompt p;
        p.inputs.push_back(QStringLiteral("me@example.org"));
        installSmtpTransport();
        qsizetype boxesAtOutcome = -1;
        QObject listening; // the connection ends with the test
        QObject::connect(SmtpOutbox::instance(), &SmtpOutbox::finished, &listening,
                         [&] { boxesAtOutcome = p.shown.size(); });
        sendTestEmail();
        QCOMPARE(p.shown.size(), 1); // the address only: the outcome is not known yet
        QVERIFY(!folder.exists(QStringLiteral("sktab.log")));
        QVERIFY(QTest::qWaitFor([&] { return p.shown.size() == 2; }, 60'000));
        setEmailTransport({});
        setSmtpTimeouts({});
        QCOMPARE(boxesAtOutcome, 1);
        QVERIFY(folder.read(QStringLiteral("sktab.log")).contains("- Your email message to me@example.org was not"));
        QCOMPARE(p.last().caption, QStringLiteral("Message Sent"));
        QCOMPARE(p.unexpected, 0);
    }
};

QTEST_MAIN(TestEmailTexts)
#include "test_emailtexts.moc"
